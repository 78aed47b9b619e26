#pragma once

#include "core/refusal.h"
#include "registry/shared/vehicle_identity.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The exclusion of a sold or scrapped vehicle with its whole history.
namespace registry {

// One deletion: the status text shown before it (empty: the text stays) and the statement, whose
// values are the vehicle code and its company (the rows of another company's vehicle of the same
// number stay).
struct ExclusionStep {
    QString status;
    QString sql;
};
const QList<ExclusionStep>& exclusionSteps();

// In one transaction, the steps in order, then the vehicle row itself (of that company and
// condition). Refused, deleting nothing, unless the company has the vehicle in `condition`, "V"
// or "S", and (changedElsewhere) unless it is still stored as it was found (`loaded`). A database
// error propagates after the rollback; the last status shown names the table that failed.
std::optional<Refusal> excludeVehicle(db::Database& db, const QString& company, const QString& code,
                                      const QString& condition, const VehicleIdentity& loaded,
                                      const std::function<void(const QString&)>& status = {});

} // namespace registry
