#pragma once

#include "core/refusal.h"
#include "db/list_query.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

// Tanks (MANTANQU) and pumps (MANBOMBA) as every form that names one reads them: shared by all
// companies, stored under "001" and found by code alone. They live here, below the subsystems,
// because the fuel forms and the work order both look them up and pick them.
namespace lookups {

struct Tank {
    QString T_EMP, T_COD, T_DES;
    QString T_TIP; // "D" diesel, "L" lubricant, "A" ARLA
    QString T_ALM; // stock warehouse
};

struct Pump {
    QString B_EMP, B_COD, B_DES, B_NUM, B_LOC;
    QString B_TIP; // "D" diesel, "L" lubricant
};

inline const QString Diesel = QStringLiteral("D");
inline const QString Lubricant = QStringLiteral("L");
inline const QString Arla = QStringLiteral("A");

// By the code exactly as stored ("1" and "001" are different tanks).
std::optional<Tank> findTank(db::Database& db, const QString& code);
std::optional<Pump> findPump(db::Database& db, const QString& code);

// The exit of a tank or pump field that takes one product ("D" or "L"): nothing when the code
// names a tank (pump) of that product; otherwise the warning to show ("Tanque não encontrado",
// "Tanque não classificado para armazenamento de Diesel", ...). A blank code is not checked.
std::optional<Refusal> checkTank(db::Database& db, const QString& code, const QString& product);
std::optional<Refusal> checkPump(db::Database& db, const QString& code, const QString& product);
// The same judgement from a type already read (nothing: the code names no tank or pump), for a
// caller that reads the types with its other checks.
std::optional<Refusal> tankRefusal(const std::optional<QString>& type, const QString& product);
std::optional<Refusal> pumpRefusal(const std::optional<QString>& type, const QString& product);

// The pickers' lists ordered by the clicked column. Tanks: CÓDIGO, DESCRIÇÃO, TIPO, ALMOX; only
// lubricant tanks for the caller code "H". Pumps: CÓDIGO, DESCRIÇÃO, LOCALIZAÇÃO, TIPO; only
// lubricant pumps for the caller code "F".
std::optional<db::ListRequest> tankList(const QString& callerCode, int column);
std::optional<db::ListRequest> pumpList(const QString& callerCode, int column);

} // namespace lookups
