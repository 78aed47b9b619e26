/*
 * Holds the small rules for matching and filtering fuel data, and the arithmetic of
 * ConsumptionFigures. Blank-padded codes are trimmed before they are joined or compared, so
 * padding does not affect a match.
 */
#include "reports/fuel/shared/fuel_data.h"

#include "core/generic.h"
#include "db/query.h"
#include "reports/base/text_columns.h"

namespace reports::fuel {

// All gives an empty string, which period_consumption::graphic() takes as no condition.
QString conditionLetter(VehicleCondition c) {
    switch (c) {
    case VehicleCondition::Active:
        return QStringLiteral("A");
    case VehicleCondition::Sold:
        return QStringLiteral("V");
    case VehicleCondition::Scrapped:
        return QStringLiteral("S");
    case VehicleCondition::All:
        break;
    }
    return {};
}

namespace {
// Cuts trailing spaces only; leading ones stay part of the code.
QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}
} // namespace

// "01 " and "7  " give "01|7". Both sides of a lookup must build their key here.
QString vehicleKey(const QString& emp, const QString& car) {
    return rtrim(emp) + u'|' + rtrim(car);
}

// Both limits are inclusive and an empty one is open. The comparison is by text, so "10" comes
// before "9".
bool inRange(const QString& code, const QString& lower, const QString& upper) {
    const QString c = rtrim(code);
    const QString lo = lower.trimmed();
    const QString hi = upper.trimmed();
    if (!lo.isEmpty() && QString::compare(c, lo, Qt::CaseSensitive) < 0)
        return false;
    if (!hi.isEmpty() && QString::compare(c, hi, Qt::CaseSensitive) > 0)
        return false;
    return true;
}

QString dateText(const QDate& date) {
    return date.isValid() ? generic::texto_data(date) : QStringLiteral("  /  /    ");
}

bool keepDeviation(Fixed km, Fixed diesel, std::optional<Fixed> standard, Fixed desvio,
                   Fixed desvio2) {
    // With neither deviation above zero there is no filter, and vehicles without a standard are
    // kept too.
    if (!(desvio > Fixed()) && !(desvio2 > Fixed()))
        return true;
    // Must come before the division: no rate can be worked out or compared without these values.
    if (!standard || km.isZero() || diesel.isZero() || standard->isZero())
        return false;
    const Fixed hundred = Fixed::fromInt(100);
    const Fixed kml = km / diesel;
    // With a standard of 3 and desvio 10, a rate above 2.7 is dropped.
    if (desvio > Fixed() && kml > *standard * (hundred - desvio) / hundred)
        return false;
    // With a standard of 3 and desvio2 10, a rate below 3.3 is dropped.
    if (desvio2 > Fixed() && kml < *standard * (hundred + desvio2) / hundred)
        return false;
    return true;
}

ConsumptionFigures& ConsumptionFigures::operator+=(const ConsumptionFigures& o) {
    km += o.km;
    diesel += o.diesel;
    rep += o.rep;
    water += o.water;
    arla += o.arla;
    records += o.records;
    return *this;
}

Fixed ConsumptionFigures::kml() const {
    return text::ratio(km, diesel);
}

Fixed ConsumptionFigures::topUpRate() const {
    return text::percent(rep, diesel);
}

// Expects six consecutive columns from first, in exactly this order.
ConsumptionFigures ConsumptionFigures::read(const db::Query& q, int first) {
    ConsumptionFigures f;
    f.km = q.fixed(first);
    f.diesel = q.fixed(first + 1);
    f.rep = q.fixed(first + 2);
    f.water = q.fixed(first + 3);
    f.arla = q.fixed(first + 4);
    f.records = q.integer(first + 5);
    return f;
}

} // namespace reports::fuel
