#include "core/number_format.h"

#include <QStringList>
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

    // Written straight into the line: a report formats hundreds of thousands of numbers.
    const std::int64_t whole = magnitude.raw() / Fixed::Scale;
    const std::int64_t fraction = magnitude.raw() % Fixed::Scale;
    char16_t digits[20]; // of the whole part, units first
    int count = 0;
    for (std::int64_t w = whole; w > 0; w /= 10)
        digits[count++] = char16_t(u'0' + w % 10);
    const int intDigits = std::max(count, section->minIntDigits);
    // Decimal k (from 0) of the magnitude; it was rounded to the section's places already.
    const auto decimal = [fraction](int k) {
        if (k >= Fixed::Decimals)
            return 0;
        std::int64_t f = fraction;
        for (int i = k + 1; i < Fixed::Decimals; ++i)
            f /= 10;
        return int(f % 10);
    };
    int decimals = section->maxDecimals;
    while (decimals > section->minDecimals && decimal(decimals - 1) == 0)
        --decimals;

    const qsizetype length = section->prefix.size() + (minus ? 1 : 0) + intDigits +
                             (section->thousands && intDigits > 0 ? (intDigits - 1) / 3 : 0) +
                             (decimals > 0 ? 1 + decimals : 0) + section->suffix.size();
    const qsizetype pad = std::max<qsizetype>(0, width - length);
    const qsizetype at = line.size();
    line.resize(at + pad + length);
    char16_t* out = reinterpret_cast<char16_t*>(line.data()) + at;
    for (qsizetype i = 0; i < pad; ++i)
        *out++ = u' ';
    const auto put = [&out](const QString& text) {
        std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), text.size(), out);
        out += text.size();
    };
    put(section->prefix);
    if (minus)
        *out++ = u'-';
    for (int i = 0; i < intDigits; ++i) {
        if (section->thousands && i > 0 && (intDigits - i) % 3 == 0)
            *out++ = u',';
        const int fromUnits = intDigits - 1 - i;
        *out++ = fromUnits < count ? digits[fromUnits] : u'0';
    }
    if (decimals > 0) {
        *out++ = u'.';
        for (int k = 0; k < decimals; ++k)
            *out++ = char16_t(u'0' + decimal(k));
    }
    put(section->suffix);
}

} // namespace controls
