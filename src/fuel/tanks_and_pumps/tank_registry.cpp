#include "fuel/tanks_and_pumps/tank_registry.h"

#include "db/query.h"
#include "db/transaction.h"
#include "fuel/shared/ledger.h"

namespace fuel {

namespace {

std::optional<Refusal> checkTank(const lookups::Tank& t) {
    if (t.T_ALM.trimmed().isEmpty())
        return Refusal{QStringLiteral("alm"), WarehouseRequired};
    return std::nullopt;
}

int run(db::Database& db, const QString& sql, std::initializer_list<QVariant> values) {
    db::Transaction tx(db);
    const int rows = db::execute(db, sql, values);
    tx.commit();
    return rows;
}

} // namespace

std::optional<Refusal> insertTank(db::Database& db, const lookups::Tank& t) {
    if (auto r = checkTank(t))
        return r;
    run(db,
        QStringLiteral("INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES (?, ?, ?, "
                       "?, ?)"),
        {TankCompany, t.T_COD.trimmed(), t.T_DES, t.T_TIP, t.T_ALM.left(3)});
    return std::nullopt;
}

std::optional<Refusal> updateTank(db::Database& db, const lookups::Tank& t) {
    if (auto r = checkTank(t))
        return r;
    run(db, QStringLiteral("UPDATE MANTANQU SET T_DES = ?, T_TIP = ?, T_ALM = ? WHERE T_COD = ?"),
        {t.T_DES, t.T_TIP, t.T_ALM.left(3), t.T_COD.trimmed()});
    return std::nullopt;
}

bool deleteTank(db::Database& db, const QString& code) {
    return 0 < run(db, QStringLiteral("DELETE FROM MANTANQU WHERE T_COD = ?"), {code.trimmed()});
}

void insertPump(db::Database& db, const lookups::Pump& b) {
    run(db,
        QStringLiteral("INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) VALUES (?, "
                       "?, ?, ?, ?, ?)"),
        {TankCompany, b.B_COD.trimmed(), b.B_DES, b.B_NUM, b.B_LOC, b.B_TIP});
}

void updatePump(db::Database& db, const lookups::Pump& b) {
    run(db,
        QStringLiteral(
            "UPDATE MANBOMBA SET B_DES = ?, B_NUM = ?, B_LOC = ?, B_TIP = ? WHERE B_COD = ?"),
        {b.B_DES, b.B_NUM, b.B_LOC, b.B_TIP, b.B_COD.trimmed()});
}

bool deletePump(db::Database& db, const QString& code) {
    return 0 < run(db, QStringLiteral("DELETE FROM MANBOMBA WHERE B_COD = ?"), {code.trimmed()});
}

} // namespace fuel
