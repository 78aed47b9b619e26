#pragma once

#include "core/refusal.h"
#include "registry/shared/vehicle_identity.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// The change of a vehicle's condition (active, sold, scrapped), carried over to the tyres that
// the sibling tyre system keeps on it.
namespace registry {

inline const QString ExitDateMissing = QStringLiteral("Indique a data de Saída de Operação");

struct ConditionChange {
    QString company;
    QString code;
    QString from; // the present condition: "A", "V" or "S"
    QString to;
    QDate exitDate; // required unless the new condition is "A"
};

// In one transaction: the vehicle of the company in its present condition gets the new one, with
// the exit date (none for "A"); tyres of company "001" on the vehicle go from "4" to "1" when it
// becomes active, from "1" to "4" when it is sold, and stay when it is scrapped. Refused, writing
// nothing, without an exit date, and (changedElsewhere) when the vehicle is no longer stored as
// it was found (`loaded`: its plate, chassis and present condition).
std::optional<Refusal> changeCondition(db::Database& db, const ConditionChange& change,
                                       const VehicleIdentity& loaded);

} // namespace registry
