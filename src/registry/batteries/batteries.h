#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/stored_record.h"
#include "registry/shared/vehicles.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// Batteries of a company (MANBATER).
namespace registry {

struct Battery {
    QString B_NO, B_NF, B_SE, B_MA, B_TI, B_FO;
    QDate B_DA;
    Fixed B_VA;
    QString B_CO = QStringLiteral("0"); // "0" Estoque .. "4" Vendido
    QString B_CA, B_PO;
    Fixed B_KM, B_KT;
    bool operator==(const Battery&) const = default;
};

inline constexpr int BatteryNumberWidth = 20;
// The number as stored: trimmed and zero-filled on the left to 20; empty stays empty.
QString normaliseBatteryNumber(const QString& typed);

std::optional<Battery> findBattery(db::Database& db, const QString& company, const QString& number,
                                   RowRead how = RowRead::Plain);

// The vehicle field: trimmed, filled with blanks to eight, and refused unless some company has
// the vehicle active. Returns the refusal, nothing when the vehicle is accepted (or blank).
std::optional<Refusal> checkBatteryVehicle(db::Database& db, const QString& vehicle);

// The checks before writing: condition "1" (Carro) needs a vehicle, then a side; then a number
// that is not one of up to 20 digits and texts wider than their columns.
std::optional<Refusal> checkBattery(const Battery& b);

// One transaction each; refused, writing nothing, by checkBattery and, inside the transaction,
// by what the supplier's and the vehicle's exits refuse, for what the write writes (all of an
// inclusion, what an alteration changed). The alteration and the deletion act only on the
// battery of `company` still stored as `loaded` (the km counters apart, which other postings
// move): otherwise they refuse with changedElsewhere. The alteration writes only the columns
// that `edited` changed from `loaded`; a km corrected there is written only while the row still
// holds the loaded km (else refused, saying so, with the km now stored).
std::optional<Refusal> includeBattery(db::Database& db, const QString& company, const Battery& b);
std::optional<Refusal> alterBattery(db::Database& db, const QString& company, const Battery& loaded,
                                    const Battery& edited);
std::optional<Refusal> deleteBattery(db::Database& db, const QString& company,
                                     const Battery& loaded);

// The picker: batteries of the company in one condition (0..4), or all of them (-1), ordered by
// the clicked column (NUMERO, Nº FOGO, MARCA, TIPO, VEÍCULO; KM re-reads with no order).
std::optional<db::ListRequest> batteryList(const QString& company, int condition, int column);

} // namespace registry
