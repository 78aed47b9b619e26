#include "fuel/prices/prices.h"

#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"

namespace fuel {

namespace {

const QString Company = QStringLiteral("001");

QDate lastStart(db::Database& db) {
    return db::toDate(db::scalar(
        db, QStringLiteral("SELECT MAX(P_DAT1) FROM MANPRECOS WHERE P_EMP = ?"), {Company}));
}

} // namespace

QList<PricePeriod> readPricePeriods(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_DAT1, P_DAT2, P_ODI, P_MOT, P_CAM, P_HID, P_FRE, P_DIF, P_GRA "
                          "FROM MANPRECOS WHERE P_EMP = ? ORDER BY P_EMP, P_DAT1"),
           {Company});
    QList<PricePeriod> out;
    while (q.next()) {
        PricePeriod v;
        v.P_DAT1 = q.date(0);
        v.P_DAT2 = q.date(1);
        for (int i = 0; i < 7; ++i)
            v.prices[std::size_t(i)] = q.fixed(2 + i, 3);
        out.append(v);
    }
    return out;
}

std::optional<Refusal> checkPeriodStart(db::Database& db, const QDate& start) {
    const QDate last = lastStart(db);
    if (last.isValid() && !(start > last))
        return Refusal{QStringLiteral("dat1"), StartNotAfterLast};
    return std::nullopt;
}

std::optional<Refusal> newPricePeriod(db::Database& db, const PricePeriod& v) {
    // A start the date control refused (emptied) after its exit had enabled the save.
    if (!v.P_DAT1.isValid())
        return Refusal{QStringLiteral("dat1"), StartRequired};
    db::Transaction tx(db);
    // Another workstation adding a period waits here until this one is written.
    db::lockRows(db, QStringLiteral("MANPRECOS"), QStringLiteral("P_EMP = ?"), {Company});
    if (auto refused = checkPeriodStart(db, v.P_DAT1))
        return refused;
    const QDate last = lastStart(db);
    if (last.isValid())
        db::execute(
            db, QStringLiteral("UPDATE MANPRECOS SET P_DAT2 = ? WHERE P_EMP = ? AND P_DAT1 = ?"),
            {v.P_DAT1.addDays(-1), Company, last});
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANPRECOS (P_EMP, P_DAT1, P_DAT2, P_ODI, P_MOT, P_CAM, "
                             "P_HID, P_FRE, P_DIF, P_GRA, P_GAS, P_OUT) VALUES (?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, 0, 0)"));
    q.bind(Company).bind(v.P_DAT1).bind(QDate());
    for (const Fixed& p : v.prices)
        q.bind(p.rounded(3));
    q.exec();
    tx.commit();
    return std::nullopt;
}

void updatePrices(db::Database& db, const PricePeriod& v) {
    db::Transaction tx(db);
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE MANPRECOS SET P_ODI = ?, P_MOT = ?, P_CAM = ?, P_HID = ?, "
                             "P_FRE = ?, P_DIF = ?, P_GRA = ? WHERE P_EMP = ? AND P_DAT1 = ?"));
    for (const Fixed& p : v.prices)
        q.bind(p.rounded(3));
    q.bind(Company).bind(v.P_DAT1);
    q.exec();
    tx.commit();
}

} // namespace fuel
