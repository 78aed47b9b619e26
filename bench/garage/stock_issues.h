#pragma once

#include "garage/garage.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
}

// Stock issued to vehicles, as the stock system writes it (ESTMOVIM movements of type "6", some
// of type "8", and a few receipts of type "1" that no cost counts), and the fuel price periods of
// company "001" that price the fuellings.
namespace garage {

struct IssueVehicle {
    QString company, code;
};

// Issues to the vehicles on every day from `first` to `last`, about `per100` a day for each
// hundred vehicles, items drawn with their weights (parts, outside services, lubricants and
// fuel, tyres, others); each issue goes to the vehicle's own company. The same seed gives the
// same rows. Returns the movements written.
qint64 addStockIssues(db::Database& db, const QList<IssueVehicle>& vehicles, const QDate& first,
                      const QDate& last, int per100, quint64 seed);

// Price periods of company "001" from `first` to `last`, a new one on the first of each month
// (prices rising a little each time). Returns the periods written.
qint64 addPricePeriods(db::Database& db, const QDate& first, const QDate& last, quint64 seed);

struct CostSize {
    int days = 365;  // ending on the garage's last day
    int per100 = 20; // issues a day per hundred vehicles
};

// Both of the above for a database that `generate` filled with `size`: every vehicle, the
// last `cost.days` days.
qint64 generateCosts(db::Database& db, const Size& size, const CostSize& cost,
                     const StepReport& report = {});

} // namespace garage
