#pragma once

#include "core/fixed.h"
#include "core/refusal.h"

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

// The km of the special-km record of the company, vehicle and day; nothing when there is none.
std::optional<Fixed> readSpecialKm(db::Database& db, const QString& company, const QDate& day,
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
// Deletes the special-km record and takes its km back from the km plan and the components (C_KM
// stays), in one transaction. False, with nothing changed, when the row is not there or is not a
// special-km row.
bool deleteSpecialKm(db::Database& db, const QString& company, const QDate& day,
                     const QString& vehicle, const Fixed& km);

} // namespace fuel
