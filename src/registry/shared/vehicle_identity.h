#pragma once

#include "core/refusal.h"
#include "core/shown_keys.h"
#include "registry/shared/stored_record.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace registry {

// What the fleet procedures (renumbering, condition change, exclusion) show of the vehicle found:
// its plate and chassis number, and the condition it was found in.
struct VehicleIdentity {
    QString plate, chassis;
    QString condition;
    bool operator==(const VehicleIdentity&) const = default;
};

// The vehicle of `code` in `company`, and in `condition` ("A", "V", "S") when one is given.
std::optional<VehicleIdentity> findVehicleIdentity(db::Database& db, const QString& company,
                                                   const QString& code,
                                                   const QString& condition = {},
                                                   RowRead how = RowRead::Plain);

// Nothing while the vehicle of `code` in `company`, read under the procedure's lock inside its
// transaction, is still the one the procedure found (`loaded`); otherwise the refusal of
// `action` (changedElsewhere) on the fleet number.
std::optional<Refusal> refuseUnlessVehicleFound(db::Database& db, const QString& company,
                                                const QString& code, const VehicleIdentity& loaded,
                                                KeyAction action);

} // namespace registry
