#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "fuel/shared/fuelling.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// Special km: kilometres typed by hand for a vehicle and day, added to its counters outside the
// fuelling records. The record of a vehicle and day that the form shows and takes back is its
// sequence-9 MANABAST row when that row is a special-km row (no tank, no pump, no litres), never
// a real ninth fuelling of the day.
namespace fuel {

inline constexpr int SpecialKmSequence = 9;

// The special-km record of the company, vehicle and day as stored (its km is A_HKM); nothing
// when there is none.
std::optional<Fuelling> readSpecialKm(db::Database& db, const QString& company, const QDate& day,
                                      const QString& vehicle);

// The vehicle of the current company with condition "A": plate and chassis number.
struct SpecialKmVehicle {
    QString C_PLA, C_CNU;
};
std::optional<SpecialKmVehicle> readSpecialKmVehicle(db::Database& db, const QString& company,
                                                     const QString& vehicle);

// Adds `km` (as typed: zero or negative too) to every km plan row of the vehicle, to its mounted
// components and to its C_KM, in one transaction; no MANABAST row is written. Km the km columns
// cannot take, or that would carry one of those counters past its column, are refused on the km
// field, and a vehicle that is not an active one of `company` (read in the transaction) on the
// vehicle field, with nothing written.
std::optional<Refusal> addSpecialKm(db::Database& db, const QString& company,
                                    const QString& vehicle, const Fixed& km);
// The refusal of the deletion of the record `loaded` when its row is no longer stored as loaded
// (changedElsewhere): gone, no longer a special-km row, or entered again with other km. The form
// shows it; deleteSpecialKm makes it again under the row's lock.
std::optional<Refusal> specialKmChanged(db::Database& db, const Fuelling& loaded);
// Deletes the special-km record `loaded` and takes its km, as stored, back from the km plan and
// the components (C_KM stays), in one transaction; refused, nothing changed, as specialKmChanged
// says.
std::optional<Refusal> deleteSpecialKm(db::Database& db, const Fuelling& loaded);

} // namespace fuel
