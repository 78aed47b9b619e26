#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace registry {

// What the fleet procedures (renumbering, condition change, exclusion) show of the vehicle found:
// its plate and chassis number.
struct VehicleIdentity {
    QString plate, chassis;
};

// The vehicle of `code` in `company`, and in `condition` ("A", "V", "S") when one is given.
std::optional<VehicleIdentity> findVehicleIdentity(db::Database& db, const QString& company,
                                                   const QString& code,
                                                   const QString& condition = {});

} // namespace registry
