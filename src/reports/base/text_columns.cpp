/*
 * Makes the pieces of fixed-width report lines: masked numbers, fitted texts, runs of blanks,
 * headings and zero-guarded ratios. The append functions write straight into the line being built,
 * and the forms that return a masked number start from an empty string and call them, so both give
 * the same text. Widths are counted in characters, so each piece relies on the ones before it
 * having kept theirs.
 */
#include "reports/base/text_columns.h"

#include "core/generic.h"
#include "core/number_format.h"

namespace reports::text {

namespace {

QString padded(const QString& s, int width) {
    return s.size() >= width ? s : QString(width - s.size(), u' ') + s;
}

// A number's text by itself, made as a line being built makes it.
QString alone(void (*append)(QString&, Fixed, int), Fixed value, int width) {
    QString out;
    append(out, value, width);
    return out;
}

} // namespace

// Each mask is parsed once: a report formats hundreds of thousands of numbers.
void appendMilhar(QString& line, Fixed value, int width) {
    static const controls::NumberMask mask(QStringLiteral("#,##0"));
    mask.appendTo(line, value, width);
}

QString milhar(Fixed value, int width) {
    QString out;
    appendMilhar(out, value, width);
    return out;
}

void appendMilhar1(QString& line, Fixed value, int width) {
    static const controls::NumberMask mask(QStringLiteral("#,##0.0"));
    mask.appendTo(line, value, width);
}

QString milhar1(Fixed value, int width) {
    return alone(appendMilhar1, value, width);
}

void appendValor(QString& line, Fixed value, int width) {
    static const controls::NumberMask mask(QStringLiteral("#,##0.00"));
    mask.appendTo(line, value, width);
}

QString valor(Fixed value, int width) {
    return alone(appendValor, value, width);
}

void appendDecimal1(QString& line, Fixed value, int width) {
    static const controls::NumberMask mask(QStringLiteral("#0.0"));
    mask.appendTo(line, value, width);
}

QString decimal1(Fixed value, int width) {
    return alone(appendDecimal1, value, width);
}

void appendDecimal2(QString& line, Fixed value, int width) {
    static const controls::NumberMask mask(QStringLiteral("#0.00"));
    mask.appendTo(line, value, width);
}

QString decimal2(Fixed value, int width) {
    return alone(appendDecimal2, value, width);
}

QString inteiro(qint64 value, int width) {
    return padded(QString::number(value), width);
}

QString fit(const QString& text, int width) {
    return generic::ajusta_texto(text, width);
}

QString blanks(int count) {
    return QString(count > 0 ? count : 0, u' ');
}

// The cut comes before the trim, so leading blanks use up width: "   ABCDE" in 5 is cut to "
// AB", trimmed to "AB" and filled with three blanks.
void appendFit(QString& line, QStringView text, int width) {
    const QStringView kept = text.left(width).trimmed();
    line += kept;
    appendBlanks(line, width - int(kept.size()));
}

void appendColumn(QString& line, QStringView text, int width) {
    appendFit(line, text, width);
    line += u' ';
}

void appendBlanks(QString& line, int count) {
    if (count > 0)
        line.resize(line.size() + count, u' ');
}

QString asChar(const QString& text, int width) {
    // Only trailing blanks go, unlike in appendFit: leading ones belong to the value and keep
    // their place.
    QString t = text;
    while (t.endsWith(u' '))
        t.chop(1);
    return t.left(width).leftJustified(width, u' ');
}

QString placed(std::initializer_list<Heading> words) {
    QString line;
    for (const Heading& w : words) {
        // A word for column 10 after a line of 4 characters gets 5 blanks, so it starts on the
        // tenth. A line that already reaches the column gets none and the word follows on
        // directly, so words are given in column order.
        if (line.size() < w.column - 1)
            line += blanks(w.column - 1 - int(line.size()));
        line += QString::fromUtf8(w.text);
    }
    return line;
}

QString pageNumber(int page) {
    return QString::number(page).rightJustified(4, u'0');
}

Fixed ratio(Fixed dividend, Fixed divisor) {
    return dividend > Fixed() && divisor > Fixed() ? dividend / divisor : Fixed();
}

Fixed percent(Fixed part, Fixed whole) {
    // Multiplying first keeps decimals that a fixed-point quotient would drop before the scaling
    // by 100.
    return part > Fixed() && whole > Fixed() ? part * Fixed::fromInt(100) / whole : Fixed();
}

} // namespace reports::text
