#include "core/number_format.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>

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
            ++s.maxDecimals;
            if (c == u'0')
                s.minDecimals = s.maxDecimals;
        } else if (c == u'0') {
            ++s.minIntDigits;
        }
    }
    if (seenPlaceholder)
        s.suffix = pendingLiteral;
    else
        s.prefix = pendingLiteral;
    return s;
}

} // namespace

bool NumberMask::Section::showsSign() const {
    const QString literals = prefix + suffix;
    return literals.contains(u'-') || literals.contains(u'(');
}

NumberMask::NumberMask(const QString& mask) {
    const QStringList texts = splitSections(mask);
    positive_ = parseSection(texts.value(0));
    negative_ = parseSection(texts.value(1));
    zero_ = parseSection(texts.value(2));
}

QString formatNumber(Fixed value, const QString& mask) {
    return NumberMask(mask).format(value);
}

QString NumberMask::format(Fixed value) const {
    QString out;
    appendTo(out, value);
    return out;
}

void NumberMask::appendTo(QString& line, Fixed value, int width) const {
    const Section& positive = positive_;
    const Section& negative = negative_;
    const Section& zero = zero_;
    const bool isNegative = value < Fixed();
    const Section* section = isNegative && !negative.empty ? &negative : &positive;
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

    // Made right to left in a buffer, each digit once, and put at the end of the line at once: a
    // report formats hundreds of thousands of numbers.
    static constexpr std::int64_t unitOf[] = {10000, 1000, 100, 10, 1};
    // The magnitude in units of its last kept place (it was rounded to the section's places).
    int fractionDigits = std::clamp(section->maxDecimals, 0, Fixed::Decimals);
    std::uint64_t scaled = std::uint64_t(magnitude.raw() / unitOf[fractionDigits]);
    // Optional places down to the required ones while they are zero (places past the four kept
    // are zero).
    int decimals = section->maxDecimals;
    while (decimals > section->minDecimals) {
        if (decimals <= fractionDigits) {
            if (scaled % 10 != 0)
                break;
            scaled /= 10;
            --fractionDigits;
        }
        --decimals;
    }
    const int intDigits = std::max(section->minIntDigits, 19);
    QVarLengthArray<char16_t, 64> buffer(2 * intDigits + decimals + 3);
    char16_t* const end = buffer.data() + buffer.size();
    char16_t* p = end;
    for (int i = fractionDigits; i < decimals; ++i)
        *--p = u'0';
    for (int i = 0; i < fractionDigits; ++i) {
        *--p = char16_t(u'0' + scaled % 10);
        scaled /= 10;
    }
    if (decimals > 0)
        *--p = u'.';
    for (int written = 0; scaled > 0 || written < section->minIntDigits; ++written) {
        if (section->thousands && written > 0 && written % 3 == 0)
            *--p = u',';
        *--p = char16_t(u'0' + scaled % 10);
        scaled /= 10;
    }
    if (minus)
        *--p = u'-';

    const qsizetype digits = end - p;
    const qsizetype length = section->prefix.size() + digits + section->suffix.size();
    const qsizetype pad = std::max<qsizetype>(0, width - length);
    const qsizetype at = line.size();
    line.resize(at + pad + length);
    char16_t* out = reinterpret_cast<char16_t*>(line.data()) + at;
    out = std::fill_n(out, pad, u' ');
    out = std::copy_n(reinterpret_cast<const char16_t*>(section->prefix.constData()),
                      section->prefix.size(), out);
    out = std::copy_n(p, digits, out);
    std::copy_n(reinterpret_cast<const char16_t*>(section->suffix.constData()),
                section->suffix.size(), out);
}

} // namespace controls
