#pragma once

#include "core/refusal.h"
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

// Refused (nothing written) when the tank has no warehouse.
std::optional<Refusal> insertTank(db::Database& db, const lookups::Tank& t);
std::optional<Refusal> updateTank(db::Database& db, const lookups::Tank& t);
bool deleteTank(db::Database& db, const QString& code);

void insertPump(db::Database& db, const lookups::Pump& b);
void updatePump(db::Database& db, const lookups::Pump& b);
bool deletePump(db::Database& db, const QString& code);

} // namespace fuel
