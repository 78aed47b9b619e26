#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "db/list_query.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// Odometer replacements (MAN_TROCA_HODOMETRO): one per company, vehicle and day, written with an
// odometer-only fuelling row (initial = final = the new reading) that the fuelling entry takes as
// the vehicle's reset reading. No counter moves.
namespace fuel {

struct OdometerReplacement {
    QString company;
    QDate day;
    QString vehicle;
    Fixed odometer;
    int sequence = 0; // TH_IND: A_SEQ of the odometer-only row

    bool operator==(const OdometerReplacement&) const = default;
};

inline const QString ReplacementAlreadySaved =
    QStringLiteral("Troca de hodômetro já gravada para este veículo nesta data");

std::optional<OdometerReplacement> readOdometerReplacement(db::Database& db, const QString& company,
                                                           const QDate& day,
                                                           const QString& vehicle);
// The plate of the vehicle, by code alone; nothing when there is no such vehicle.
std::optional<QString> vehiclePlate(db::Database& db, const QString& vehicle);

// Writes the replacement and its odometer-only row (the next free sequence of the vehicle's day
// in any company) in one transaction; `t.sequence` takes that sequence. Refused, with nothing
// written, when the day has no free sequence or the replacement was saved meanwhile elsewhere
// (the form looks the key up again, so the refusal names no field), and, on their fields, when
// there is no day or no such vehicle (read in the transaction, whatever path filled the form).
std::optional<Refusal> addOdometerReplacement(db::Database& db, OdometerReplacement& t);
// The refusal of the deletion of the replacement `loaded` when it is no longer stored as loaded
// (changedElsewhere): deleted, or entered again with another reading or sequence. The form shows
// it before it asks; deleteOdometerReplacement makes it again under the row's lock.
std::optional<Refusal> replacementChanged(db::Database& db, const OdometerReplacement& loaded);
// Deletes the replacement `loaded` and, when its stored sequence still holds it, its odometer-only
// row, in one transaction: a fuelling saved since under that sequence stays. Refused, nothing
// changed, as replacementChanged says.
std::optional<Refusal> deleteOdometerReplacement(db::Database& db,
                                                 const OdometerReplacement& loaded);

// The look-up's list of the company's replacements ordered by the clicked column (DATA, VEÍCULO,
// HODÔMETRO).
std::optional<db::ListRequest> odometerReplacementList(const QString& company, int column);

} // namespace fuel
