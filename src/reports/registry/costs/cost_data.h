#pragma once

#include "core/fixed.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

namespace db {
class Database;
}

// What the cost reports share: the fuel prices in force on each day, the stock divisions and
// their types, the vehicle filter and the vehicles it selects, and the stock issues of a period.
namespace reports::registry::cost {

struct Prices {
    Fixed diesel; // P_ODI
    Fixed oil;    // P_MOT
};

// The price periods of company "001", loaded once: a period is in force from its start until
// the next one starts; prices are taken at three decimals.
class PriceList {
public:
    explicit PriceList(db::Database& db);
    // The prices in force on `day`; zero before the first period.
    Prices on(const QDate& day) const;

private:
    QMap<QDate, Prices> periods_;
};

// The stock divisions by the code that begins an item code ("01-02"), with the first character
// of their type, loaded once.
class Divisions {
public:
    explicit Divisions(db::Database& db);
    // The type of the division an item code begins with; blank when there is none.
    QChar typeOf(const QString& item) const;

private:
    QHash<QString, QChar> types_;
};

// The vehicle filter of the cost forms: an empty bound is no bound; years are numbers.
struct VehicleFilter {
    QString car1, car2, cha1, cha2, ano1, ano2;
    void apply(ReportConditions& c) const;
};

struct CostVehicle {
    QString emp, cod, pla, cma, ma, mo;
    int cfa = 0, cmo = 0, tfo = 0;
};

// MANCARRO joined with MANCHASS: the filter, `company` unless `allCompanies`, in `order`.
QList<CostVehicle> vehicles(db::Database& db, const VehicleFilter& f, const QString& company,
                            bool allCompanies, const QString& order, bool withoutSupport);

// Stock issues (types "6" and "8") of a period: value and quantity per company, vehicle and
// item, summed in fixed point. `sql` gives the FROM and joins (ESTMOVIM as its first table) and
// may add conditions after "WHERE".
struct Issue {
    QString emp, car, mat;
    Fixed value, quantity;
};
QList<Issue> issues(db::Database& db, const QString& from, const QDate& first, const QDate& last,
                    const QString& extra = {}, const QList<QVariant>& values = {});

// The key of a vehicle of a company in the maps above.
inline QString key(const QString& emp, const QString& cod) {
    return emp.trimmed() + u'|' + cod.trimmed();
}

} // namespace reports::registry::cost
