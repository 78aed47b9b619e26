#include "core/fixed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

__extension__ typedef __int128 Wide;

// Rounds a plain decimal text (optional sign, digits, optional '.' or ',' and digits; blanks
// around it) to `decimals` places, half away from zero, and returns it in units of
// 10^-decimals. Read in place: reports and imports convert millions of values.
template <typename Char>
bool plainDecimalToScaled(const Char* p, const Char* end, int decimals, std::int64_t* out) {
    const auto blank = [](Char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (p < end && blank(*p))
        ++p;
    while (end > p && blank(end[-1]))
        --end;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    const auto digit = [](Char c) { return c >= '0' && c <= '9'; };
    while (p < end && *p == '0' && p + 1 < end && digit(p[1]))
        ++p; // leading zeros
    const Char* intEnd = p;
    while (intEnd < end && digit(*intEnd))
        ++intEnd;
    const Char* frac = intEnd;
    const Char* fracEnd = intEnd;
    if (intEnd < end) {
        if (*intEnd != '.' && *intEnd != ',')
            return false;
        frac = intEnd + 1;
        fracEnd = frac;
        while (fracEnd < end && digit(*fracEnd))
            ++fracEnd;
        if (fracEnd != end)
            return false;
    }
    if (intEnd == p && fracEnd == frac)
        return false;
    if (intEnd - p > 18)
        return false;
    Wide v = 0;
    for (const Char* c = p; c < intEnd; ++c)
        v = v * 10 + (*c - '0');
    for (int i = 0; i < decimals; ++i)
        v = v * 10 + (frac + i < fracEnd ? frac[i] - '0' : 0);
    if (fracEnd - frac > decimals && frac[decimals] >= '5')
        ++v;
    // A value beyond the range is refused rather than wrapped round.
    if (v > std::numeric_limits<std::int64_t>::max())
        return false;
    *out = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return true;
}

bool hasExponent(QStringView t) {
    return t.contains(u'e') || t.contains(u'E');
}

// The same for any text: exponent forms, as QVariant(double).toString() can give for very small
// or large values, are written out first.
bool decimalTextToScaled(const QString& text, int decimals, std::int64_t* out) {
    const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
    if (!hasExponent(text))
        return plainDecimalToScaled(chars, chars + text.size(), decimals, out);
    bool ok = false;
    const double d = QString(text).replace(u',', u'.').trimmed().toDouble(&ok);
    if (!ok)
        return false;
    const QString t = QString::number(d, 'f', 10);
    const auto* written = reinterpret_cast<const char16_t*>(t.constData());
    return plainDecimalToScaled(written, written + t.size(), decimals, out);
}

std::int64_t checked(Wide v) {
    if (v > std::numeric_limits<std::int64_t>::max() ||
        v < std::numeric_limits<std::int64_t>::min())
        throw FixedOverflow();
    return static_cast<std::int64_t>(v);
}

std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Fixed Fixed::fromInt(std::int64_t units) {
    return fromRaw(checked(static_cast<Wide>(units) * Scale));
}

Fixed Fixed::fromDouble(double value) {
    // Rounded through its 15 significant digits, as it was typed, not through its binary value.
    std::int64_t raw = 0;
    if (!std::isfinite(value))
        throw FixedOverflow();
    // Nearly every value read has at most four places: when the double is the nearest one to a
    // whole number of ten-thousandths (below 10^15 of them), that number is the one its 15
    // significant digits spell, found without writing them out.
    if (std::fabs(value) < 1e11) {
        const double scaled = std::nearbyint(value * double(Scale));
        if (scaled / double(Scale) == value)
            return fromRaw(std::int64_t(scaled));
    }
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    const bool plain =
        written.ec == std::errc() && std::find(text, written.ptr, 'e') == written.ptr;
    if (plain ? !plainDecimalToScaled(text, written.ptr, Decimals, &raw)
              : !decimalTextToScaled(QString::number(value, 'g', 15), Decimals, &raw))
        throw FixedOverflow();
    return fromRaw(raw);
}

bool Fixed::parse(const QString& text, Fixed* out) {
    std::int64_t raw = 0;
    if (!decimalTextToScaled(text, Decimals, &raw))
        return false;
    *out = fromRaw(raw);
    return true;
}

Fixed Fixed::fromVariant(const QVariant& value, int scale) {
    if (value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Fixed>())
        return value.value<Fixed>().rounded(scale);
    Fixed f;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        f = fromDouble(value.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        f = fromInt(value.toLongLong());
        break;
    default: {
        const QString text = value.toString();
        if (!parse(text, &f)) {
            // A number too large for the type is an error; anything else that is not a number
            // reads as zero, as an empty value does.
            bool number = false;
            text.trimmed().toDouble(&number);
            if (number)
                throw FixedOverflow();
            f = {};
        }
    }
    }
    return f.rounded(scale);
}

QVariant Fixed::toVariant() const {
    QString s = toString(Decimals);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

QString Fixed::toString(int decimals) const {
    if (decimals < 0)
        decimals = 0;
    const int kept = decimals < Decimals ? decimals : Decimals;
    const Fixed r = rounded(kept);
    // Unsigned, so that the bottom of the range has its magnitude too.
    const std::uint64_t a =
        r.raw_ < 0 ? 0 - static_cast<std::uint64_t>(r.raw_) : static_cast<std::uint64_t>(r.raw_);
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        const std::uint64_t frac = (a % Scale) / pow10(Decimals - kept);
        s += u'.' + QString::number(frac).rightJustified(kept, u'0') +
             QString(decimals - kept, u'0');
    }
    return r.raw_ < 0 ? u'-' + s : s;
}

Fixed Fixed::rounded(int decimals) const {
    if (decimals >= Decimals)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const std::int64_t step = pow10(Decimals - decimals);
    // Away from the ends of the range the sum cannot wrap: plain 64-bit arithmetic, which a
    // report formatting every number it prints spends far less on.
    constexpr std::int64_t safe = std::numeric_limits<std::int64_t>::max() / 2;
    if (raw_ > -safe && raw_ < safe) {
        const std::int64_t a = raw_ < 0 ? -raw_ : raw_;
        const std::int64_t r = (a + step / 2) / step * step;
        return fromRaw(raw_ < 0 ? -r : r);
    }
    // Wide, so that a value near either end rounds past it into an error, never wraps round.
    const Wide unit = step;
    const Wide a = raw_ < 0 ? -static_cast<Wide>(raw_) : static_cast<Wide>(raw_);
    const Wide r = (a + unit / 2) / unit * unit;
    return fromRaw(checked(raw_ < 0 ? -r : r));
}

bool Fixed::fits(int precision, int scale) const {
    scale = std::clamp(scale, 0, Decimals);
    const int whole = precision - scale;
    if (whole < 0)
        return false;
    if (whole > 18)
        return true; // beyond the range of the type itself
    const Wide unit = pow10(Decimals - scale);
    const Wide a = raw_ < 0 ? -static_cast<Wide>(raw_) : static_cast<Wide>(raw_);
    const Wide units = (a + unit / 2) / unit; // in 10^-scale
    return units < static_cast<Wide>(pow10(whole)) * pow10(scale);
}

Fixed Fixed::operator+(Fixed o) const {
    return fromRaw(checked(static_cast<Wide>(raw_) + o.raw_));
}

Fixed Fixed::operator-(Fixed o) const {
    return fromRaw(checked(static_cast<Wide>(raw_) - o.raw_));
}

Fixed Fixed::operator*(Fixed o) const {
    const Wide p = static_cast<Wide>(raw_) * o.raw_;
    const Wide half = Scale / 2;
    const Wide q = p >= 0 ? (p + half) / Scale : (p - half) / Scale;
    return fromRaw(checked(q));
}

Fixed Fixed::operator/(Fixed o) const {
    if (o.raw_ == 0)
        return {};
    const Wide n = static_cast<Wide>(raw_) * Scale;
    const Wide d = o.raw_;
    const bool negative = (n < 0) != (d < 0);
    const Wide an = n < 0 ? -n : n;
    const Wide ad = d < 0 ? -d : d;
    const Wide q = (an + ad / 2) / ad;
    return fromRaw(checked(negative ? -q : q));
}
