/*
 * Writes the tank rows of MANTANQU and the pump rows of MANBOMBA, and keeps an alteration or
 * deletion from landing on a record that changed after it was loaded. Inserts go through run,
 * while updates and deletes hand the loaded record to writeLoaded, which locks the row, reads it
 * again and compares before it executes the SQL. tankChanged and pumpChanged make the same
 * comparison without a lock, so their answer can be out of date by the time a write starts. An
 * empty optional means there was no refusal.
 */
#include "fuel/tanks_and_pumps/tank_registry.h"

#include "core/shown_keys.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/ledger.h"

#include <tuple>

namespace fuel {

namespace {

// A warehouse made of blanks alone counts as missing, and the refusal carries "alm" as its field.
std::optional<Refusal> checkTank(const lookups::Tank& t) {
    if (t.T_ALM.trimmed().isEmpty())
        return Refusal{QStringLiteral("alm"), WarehouseRequired};
    return std::nullopt;
}

// Every column the registries show, the code among them.
bool sameTank(const lookups::Tank& a, const lookups::Tank& b) {
    // Tying references compares the columns in one expression without copying them. A column added
    // to the forms has to join both lists, or a change made to it elsewhere would pass unnoticed.
    return std::tie(a.T_EMP, a.T_COD, a.T_DES, a.T_TIP, a.T_ALM) ==
           std::tie(b.T_EMP, b.T_COD, b.T_DES, b.T_TIP, b.T_ALM);
}

bool samePump(const lookups::Pump& a, const lookups::Pump& b) {
    return std::tie(a.B_EMP, a.B_COD, a.B_DES, a.B_NUM, a.B_LOC, a.B_TIP) ==
           std::tie(b.B_EMP, b.B_COD, b.B_DES, b.B_NUM, b.B_LOC, b.B_TIP);
}

// The row of `code` held until the transaction ends, then read as stored.
std::optional<lookups::Tank> lockedTank(db::Database& db, const QString& code) {
    // Lock first, read second: the other way round, another workstation could change the row
    // between the read and the lock.
    db::lockRows(db, QStringLiteral("MANTANQU"), QStringLiteral("T_COD = ?"), {code.trimmed()});
    return lookups::findTank(db, code);
}

std::optional<lookups::Pump> lockedPump(db::Database& db, const QString& code) {
    db::lockRows(db, QStringLiteral("MANBOMBA"), QStringLiteral("B_COD = ?"), {code.trimmed()});
    return lookups::findPump(db, code);
}

// `write` in one transaction, once the row of `loaded`, read under its lock, is still the one
// loaded.
template <class Record, class Locked, class Same>
std::optional<Refusal> writeLoaded(db::Database& db, const Record& loaded, const QString& code,
                                   KeyAction action, Locked locked, Same same, const QString& sql,
                                   std::initializer_list<QVariant> values) {
    db::Transaction tx(db);
    // A refusal returns before the SQL is executed and without reaching the commit.
    if (auto refused = unlessAsLoaded(locked(db, code), loaded, action, same))
        return refused;
    db::execute(db, sql, values);
    tx.commit();
    return std::nullopt;
}

void run(db::Database& db, const QString& sql, std::initializer_list<QVariant> values) {
    db::Transaction tx(db);
    db::execute(db, sql, values);
    tx.commit();
}

} // namespace

std::optional<Refusal> tankChanged(db::Database& db, const lookups::Tank& loaded,
                                   KeyAction action) {
    return unlessAsLoaded(lookups::findTank(db, loaded.T_COD), loaded, action, sameTank);
}

std::optional<Refusal> pumpChanged(db::Database& db, const lookups::Pump& loaded,
                                   KeyAction action) {
    return unlessAsLoaded(lookups::findPump(db, loaded.B_COD), loaded, action, samePump);
}

std::optional<Refusal> insertTank(db::Database& db, const lookups::Tank& t) {
    if (auto r = checkTank(t))
        return r;
    // Only the first three characters of the warehouse are stored, so "0012" becomes "001";
    // updateTank cuts it the same way.
    run(db,
        QStringLiteral("INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES (?, ?, ?, "
                       "?, ?)"),
        {TankCompany, t.T_COD.trimmed(), t.T_DES, t.T_TIP, t.T_ALM.left(3)});
    return std::nullopt;
}

std::optional<Refusal> updateTank(db::Database& db, const lookups::Tank& loaded,
                                  const lookups::Tank& t) {
    if (auto r = checkTank(t))
        return r;
    // The row is found by the loaded code and T_COD is not among the columns set, so a different
    // code in `t` has no effect.
    return writeLoaded(
        db, loaded, loaded.T_COD, KeyAction::Alteration, lockedTank, sameTank,
        QStringLiteral("UPDATE MANTANQU SET T_DES = ?, T_TIP = ?, T_ALM = ? WHERE T_COD = ?"),
        {t.T_DES, t.T_TIP, t.T_ALM.left(3), loaded.T_COD.trimmed()});
}

std::optional<Refusal> deleteTank(db::Database& db, const lookups::Tank& loaded) {
    return writeLoaded(db, loaded, loaded.T_COD, KeyAction::Deletion, lockedTank, sameTank,
                       QStringLiteral("DELETE FROM MANTANQU WHERE T_COD = ?"),
                       {loaded.T_COD.trimmed()});
}

// Pumps have no required field checked here, hence no refusal to return.
void insertPump(db::Database& db, const lookups::Pump& b) {
    run(db,
        QStringLiteral("INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) VALUES (?, "
                       "?, ?, ?, ?, ?)"),
        {TankCompany, b.B_COD.trimmed(), b.B_DES, b.B_NUM, b.B_LOC, b.B_TIP});
}

std::optional<Refusal> updatePump(db::Database& db, const lookups::Pump& loaded,
                                  const lookups::Pump& b) {
    // Values are bound by position: their order must follow the question marks, with the key last.
    return writeLoaded(
        db, loaded, loaded.B_COD, KeyAction::Alteration, lockedPump, samePump,
        QStringLiteral(
            "UPDATE MANBOMBA SET B_DES = ?, B_NUM = ?, B_LOC = ?, B_TIP = ? WHERE B_COD = ?"),
        {b.B_DES, b.B_NUM, b.B_LOC, b.B_TIP, loaded.B_COD.trimmed()});
}

std::optional<Refusal> deletePump(db::Database& db, const lookups::Pump& loaded) {
    return writeLoaded(db, loaded, loaded.B_COD, KeyAction::Deletion, lockedPump, samePump,
                       QStringLiteral("DELETE FROM MANBOMBA WHERE B_COD = ?"),
                       {loaded.B_COD.trimmed()});
}

} // namespace fuel
