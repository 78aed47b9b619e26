#pragma once

#include "core/fixed.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

// What the fuel reports share: the vehicle condition of the forms, codes compared as the reports
// compare them, and the consumption figures of a set of fuelling records.
namespace reports::fuel {

// The radio buttons "Ativo", "Vendido", "Sucata" and "Todos".
enum class VehicleCondition { Active, Sold, Scrapped, All };
// "A", "V", "S"; empty for Todos.
QString conditionLetter(VehicleCondition c);

// A vehicle of one company: company and code without trailing blanks.
QString vehicleKey(const QString& emp, const QString& car);

// A vehicle code (as given) and a day: the hash key of the per-day maps, cheaper to build than a
// text key on a year of rows.
struct CarDay {
    QString car;
    qint64 day = 0; // Julian day
    CarDay() = default;
    CarDay(const QString& code, const QDate& date)
        : car(code)
        , day(date.toJulianDay()) {}
    friend bool operator==(const CarDay&, const CarDay&) = default;
};
inline size_t qHash(const CarDay& k, size_t seed = 0) {
    return qHashMulti(seed, k.car, k.day);
}

// The vehicle range of the forms: codes compare byte by byte without trailing blanks; an empty
// bound is no bound.
bool inRange(const QString& code, const QString& lower, const QString& upper);

// A date as the forms show it ("dd/mm/yyyy"); the empty mask when there is none.
QString dateText(const QDate& date);

// The choices the consumption reports share: the period, the vehicle range (blank-filled to 8),
// the company scope and the deviation percentages (0: no filter).
struct ConsumptionFilter {
    QDate dat, dat2;
    QString car1, car2;
    bool consolidar = false;
    Fixed desvio;          // "INFERIOR a"
    Fixed desvio2;         // "SUPERIOR a"
    ReportSession session; // whom the report runs for
};

// The deviation filter of the consumption reports: with a percentage, figures without a
// standard, or with zero km, diesel or standard, are left out; "INFERIOR" keeps km per litre <=
// standard - standard x desvio / 100, "SUPERIOR" keeps >= standard + standard x desvio2 / 100 (km
// per litre and bounds rounded to four decimals). Without a percentage everything is kept.
bool keepDeviation(Fixed km, Fixed diesel, std::optional<Fixed> standard, Fixed desvio,
                   Fixed desvio2);

// km, diesel, top-up oil, water and ARLA of a set of fuelling records, with how many records.
struct ConsumptionFigures {
    Fixed km, diesel, rep, water, arla;
    qint64 records = 0;

    ConsumptionFigures& operator+=(const ConsumptionFigures& o);
    Fixed kml() const;       // km / diesel, when both are above zero
    Fixed topUpRate() const; // top-up x 100 / diesel, when both are above zero
    // Reads km, diesel, top-up, water, ARLA and the record count from `first` on.
    static ConsumptionFigures read(const db::Query& q, int first);
};

} // namespace reports::fuel
