#pragma once

#include "core/fixed.h"
#include "core/refusal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The fuel and lubricant price table (MANPRECOS, company "001"): validity periods that follow
// each other without gap, the last one open.
namespace fuel {

struct PricePeriod {
    QDate P_DAT1; // start
    QDate P_DAT2; // end; invalid for the current period
    // Diesel, engine oil, gearbox oil, hydraulic oil, brake fluid, differential oil, grease.
    std::array<Fixed, 7> prices{};

    bool operator==(const PricePeriod&) const = default;
};

// Every period in start order.
QList<PricePeriod> readPricePeriods(db::Database& db);

inline const QString StartRequired = QStringLiteral("Informe o Início de Vigência");
inline const QString StartNotAfterLast =
    QStringLiteral("Início de vigência deverá ser superior a última declarada");

// The start date check of a new period: nothing when it may start on `start` (after the start of
// the last period, or any date when there is none); otherwise the refusal, on the start field.
std::optional<Refusal> checkPeriodStart(db::Database& db, const QDate& start);

// A new period from `v.P_DAT1`, open: the last period ends the day before. One transaction, in
// which the start is checked again under a lock of the table's rows, so two workstations cannot
// both end the same period; refused as checkPeriodStart says otherwise, and without a start.
std::optional<Refusal> newPricePeriod(db::Database& db, const PricePeriod& v);
// The refusal of an alteration of the period `loaded` when it is no longer stored as loaded
// (changedElsewhere): its prices changed, its end set by a period started since, or gone, at
// another workstation. The form shows it before it asks; updatePrices makes it again under the
// row's lock.
std::optional<Refusal> periodChanged(db::Database& db, const PricePeriod& loaded);
// The seven prices of the period `loaded` from `v`; its dates stay. Refused, nothing written, as
// periodChanged says.
std::optional<Refusal> updatePrices(db::Database& db, const PricePeriod& loaded,
                                    const PricePeriod& v);

} // namespace fuel
