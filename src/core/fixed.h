#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

// Fixed point with four decimals, held in ten-thousandths. Quantities and amounts are summed in
// this type so that totals never drift the way binary floating point does.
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
    static Fixed fromInt(std::int64_t units) { return fromRaw(units * Scale); }
    // Rounds half away from zero to four decimals (through the shortest decimal text of the
    // double, so 0.1 + 0.2 style noise never decides the rounding).
    static Fixed fromDouble(double value);
    // Accepts "1234.5678", "-0.5", "12"; a ',' is taken as the decimal point too. Returns false
    // (and leaves *out untouched) on anything else.
    static bool parse(const QString& text, Fixed* out);
    // Database values: null and empty read as zero; rounded to `scale` decimals (0..4).
    static Fixed fromVariant(const QVariant& value, int scale = Decimals);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Plain decimal text with exactly `decimals` digits after the point, no grouping.
    QString toString(int decimals = Decimals) const;
    // The value to bind as a query parameter.
    QVariant toVariant() const { return toDouble(); }
    Fixed rounded(int decimals) const;
    bool isZero() const { return raw_ == 0; }

    constexpr Fixed operator+(Fixed o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Fixed operator-(Fixed o) const { return fromRaw(raw_ - o.raw_); }
    constexpr Fixed operator-() const { return fromRaw(-raw_); }
    Fixed operator*(Fixed o) const;
    // Division by zero gives zero: callers test the divisor where the rule says otherwise.
    Fixed operator/(Fixed o) const;
    Fixed& operator+=(Fixed o) {
        raw_ += o.raw_;
        return *this;
    }
    Fixed& operator-=(Fixed o) {
        raw_ -= o.raw_;
        return *this;
    }
    constexpr auto operator<=>(const Fixed&) const = default;

private:
    std::int64_t raw_ = 0;
};
