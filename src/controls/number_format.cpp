/*
 * Turns a Fixed into text by a mask of up to three sections split at ";", for positive, negative
 * and zero values. The constructor parses each section once into literals and digit counts, and
 * format() only reads those, so one NumberMask serves many values while formatNumber() parses its
 * mask on each call. The section is chosen by sign, then again once rounding has shown whether
 * anything is left.
 */
#include "controls/number_format.h"

#include <QStringList>

namespace controls {

namespace {

using Section = NumberMask::Section;

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Splits at ";" outside quotes.
QStringList splitSections(const QString& mask) {
    QStringList out{QString()};
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out << QString();
            continue;
        }
        // Quotes are kept here because parseSection() still needs them to tell literals from
        // placeholders.
        out.last() += c;
    }
    return out;
}

Section parseSection(const QString& text) {
    Section s;
    s.empty = text.isEmpty();
    bool seenPlaceholder = false;
    bool afterPoint = false;
    QString pendingLiteral; // literal text since the last placeholder
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                pendingLiteral += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (!isPlaceholder(c)) {
            pendingLiteral += c;
            continue;
        }
        if (!seenPlaceholder)
            s.prefix = pendingLiteral;
        // Literals between placeholders are not shown.
        pendingLiteral.clear();
        seenPlaceholder = true;
        if (c == u',') {
            s.thousands = true;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (afterPoint) {
            // The last "0" after the point sets how many decimals must show: "0.0#" gives 1 to 2,
            // "0.#0" gives exactly 2.
            ++s.maxDecimals;
            if (c == u'0')
                s.minDecimals = s.maxDecimals;
        } else if (c == u'0') {
            ++s.minIntDigits;
        }
    }
    // Without a placeholder the whole text is prefix, so a zero section of "nil" prints just that.
    if (seenPlaceholder)
        s.suffix = pendingLiteral;
    else
        s.prefix = pendingLiteral;
    return s;
}

QString grouped(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts from the right: "1234567" gets commas where 6 and 3 digits remain, giving
        // "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

} // namespace

bool NumberMask::Section::showsSign() const {
    const QString literals = prefix + suffix;
    return literals.contains(u'-') || literals.contains(u'(');
}

NumberMask::NumberMask(const QString& mask) {
    const QStringList texts = splitSections(mask);
    // value() gives an empty string for a section the mask lacks, which marks it empty and makes
    // format() fall back to the positive one.
    positive_ = parseSection(texts.value(0));
    negative_ = parseSection(texts.value(1));
    zero_ = parseSection(texts.value(2));
}

QString formatNumber(Fixed value, const QString& mask) {
    return NumberMask(mask).format(value);
}

QString NumberMask::format(Fixed value) const {
    const Section& positive = positive_;
    const Section& negative = negative_;
    const Section& zero = zero_;
    const bool isNegative = value < Fixed();
    const Section* section = isNegative && !negative.empty ? &negative : &positive;
    // Rounding precedes the zero test: -0.004 under "0.00" becomes zero and shows as "0.00",
    // without a minus.
    Fixed magnitude = (isNegative ? -value : value).rounded(section->maxDecimals);
    bool minus = isNegative && section == &positive;
    if (magnitude.isZero()) {
        section = zero.empty ? &positive : &zero;
        magnitude = Fixed();
        minus = false;
    } else if (isNegative && section == &negative && !negative.showsSign()) {
        // A negative section without a sign of its own would show the number as positive, and
        // reading the field back would flip it.
        minus = true;
    }

    const QString plain = magnitude.toString(section->maxDecimals);
    const qsizetype point = plain.indexOf(u'.');
    QString intPart = point < 0 ? plain : plain.left(point);
    QString decimals = point < 0 ? QString() : plain.mid(point + 1);
    while (decimals.size() > section->minDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    // A lone zero is dropped so that the mask decides: 0.5 is ".5" under "#.##" but "0.5" under
    // "0.##".
    if (intPart == QStringLiteral("0"))
        intPart.clear();
    // Zeros go in before grouping, so 5 under "0,000" gives "0005" and then "0,005".
    intPart = intPart.rightJustified(section->minIntDigits, u'0');
    if (section->thousands)
        intPart = grouped(intPart);

    QString out = section->prefix;
    if (minus)
        out += u'-';
    out += intPart;
    if (!decimals.isEmpty())
        out += u'.' + decimals;
    return out + section->suffix;
}

} // namespace controls
