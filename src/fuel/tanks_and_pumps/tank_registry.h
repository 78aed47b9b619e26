#pragma once

#include "core/refusal.h"
#include "core/shown_keys.h"
#include "lookups/tanks_pumps.h"

#include <optional>

namespace db {
class Database;
}

// The tank and pump registers (MANTANQU, MANBOMBA): rows under company "001", found by code
// alone. Each write is one transaction; a code stored meanwhile from another workstation raises
// db::DuplicateKey for the form to report.
namespace fuel {

inline const QString WarehouseRequired = QStringLiteral("Informe o Almoxarifado do tanque");

// What the refusals of a code no longer shown call the tank or pump looked up.
inline const QString TankLookedUp = QStringLiteral("o tanque consultado");
inline const QString PumpLookedUp = QStringLiteral("a bomba consultada");

// The refusal of an alteration or a deletion of the tank (pump) `loaded` when the row stored under
// its code is no longer it (changedElsewhere): deleted, changed, or deleted and entered again at
// another workstation. The form shows it before it asks; the writes make it again under the row's
// lock.
std::optional<Refusal> tankChanged(db::Database& db, const lookups::Tank& loaded, KeyAction action);
std::optional<Refusal> pumpChanged(db::Database& db, const lookups::Pump& loaded, KeyAction action);

// Refused (nothing written) when the tank has no warehouse.
std::optional<Refusal> insertTank(db::Database& db, const lookups::Tank& t);
// The tank `loaded` altered to `t`: refused as the inclusion is, and as tankChanged says.
std::optional<Refusal> updateTank(db::Database& db, const lookups::Tank& loaded,
                                  const lookups::Tank& t);
std::optional<Refusal> deleteTank(db::Database& db, const lookups::Tank& loaded);

void insertPump(db::Database& db, const lookups::Pump& b);
std::optional<Refusal> updatePump(db::Database& db, const lookups::Pump& loaded,
                                  const lookups::Pump& b);
std::optional<Refusal> deletePump(db::Database& db, const lookups::Pump& loaded);

} // namespace fuel
