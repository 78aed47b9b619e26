#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <stdexcept>

// A value or a result beyond the range of Fixed: raised instead of giving 0 or a wrapped number.
class FixedOverflow : public std::overflow_error {
public:
    FixedOverflow()
        : std::overflow_error("Valor numérico fora dos limites.") {}
};

// Fixed point with four decimals, held in ten-thousandths. Quantities and amounts are summed in
// this type so that totals never drift the way binary floating point does. It never passes
// through double on its way to or from the database (bound and read as decimal text), and every
// conversion or operation that leaves the range throws FixedOverflow.
class Fixed {
public:
    static constexpr int Decimals = 4;
    static constexpr std::int64_t Scale = 10000;

    constexpr Fixed() = default;
    static constexpr Fixed fromRaw(std::int64_t raw) {
        Fixed f;
        f.raw_ = raw;
        return f;
    }
    static Fixed fromInt(std::int64_t units);
    // Rounds half away from zero to four decimals (through the shortest decimal text of the
    // double, so 0.1 + 0.2 style noise never decides the rounding). Not finite or out of range:
    // FixedOverflow.
    static Fixed fromDouble(double value);
    // Accepts "1234.5678", "-0.5", "12"; a ',' is taken as the decimal point too. Returns false
    // (and leaves *out untouched) on anything else.
    static bool parse(const QString& text, Fixed* out);
    // Database values (and a QVariant holding a Fixed): null, empty and non-numeric text read as
    // zero; rounded to `scale` decimals (0..4); a number out of range throws FixedOverflow.
    static Fixed fromVariant(const QVariant& value, int scale = Decimals);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Plain decimal text with exactly `decimals` digits after the point, no grouping.
    QString toString(int decimals = Decimals) const;
    // The value to bind as a query parameter: its decimal text, which every server converts
    // to the NUMERIC column exactly.
    // The value to bind: its shortest exact decimal text ("40", "40.5"), so a whole value also
    // goes into an integer column.
    QVariant toVariant() const;
    Fixed rounded(int decimals) const;
    bool isZero() const { return raw_ == 0; }
    // Whether a NUMERIC(precision, scale) column takes the value: rounded to `scale` decimals as
    // the servers round it, at most precision - scale whole digits.
    bool fits(int precision, int scale) const;

    Fixed operator+(Fixed o) const;
    Fixed operator-(Fixed o) const;
    Fixed operator-() const { return Fixed() - *this; }
    Fixed operator*(Fixed o) const;
    // Division by zero gives zero: callers test the divisor where the rule says otherwise.
    Fixed operator/(Fixed o) const;
    Fixed& operator+=(Fixed o) { return *this = *this + o; }
    Fixed& operator-=(Fixed o) { return *this = *this - o; }
    constexpr auto operator<=>(const Fixed&) const = default;

private:
    std::int64_t raw_ = 0;
};
