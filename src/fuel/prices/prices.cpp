/*
 * Reads and writes the periods of MANPRECOS and their seven prices. Whole periods are read through
 * periods(), while the start check needs only the latest start. Both writers keep one order: open
 * the transaction, lock, repeat the check, write, commit. A refusal returns before the commit, so
 * nothing is stored.
 */
#include "fuel/prices/prices.h"

#include "core/shown_keys.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"

namespace fuel {

namespace {

// Bound in each statement here, which is why callers pass no company.
const QString Company = QStringLiteral("001");

// The periods starting on `start`, or all when it is not given, in start order.
QList<PricePeriod> periods(db::Database& db, const QDate& start = {}) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT P_DAT1, P_DAT2, P_ODI, P_MOT, P_CAM, P_HID, P_FRE, P_DIF, "
                             "P_GRA FROM MANPRECOS WHERE P_EMP = ?") +
              (start.isValid() ? QStringLiteral(" AND P_DAT1 = ?") : QString()) +
              QStringLiteral(" ORDER BY P_EMP, P_DAT1"));
    q.bind(Company);
    // The second marker exists only when a start is given, so this test must match the one that
    // built the text.
    if (start.isValid())
        q.bind(start);
    q.exec();
    QList<PricePeriod> out;
    while (q.next()) {
        PricePeriod v;
        v.P_DAT1 = q.date(0);
        v.P_DAT2 = q.date(1);
        // Columns 2 to 8 become prices 0 to 6: i = 3 reads column 5, P_HID.
        for (int i = 0; i < 7; ++i)
            v.prices[std::size_t(i)] = q.fixed(2 + i, 3);
        out.append(v);
    }
    return out;
}

// `start` must be valid: without one, periods() returns the whole table and the first would be the
// oldest period.
std::optional<PricePeriod> storedPeriod(db::Database& db, const QDate& start) {
    const QList<PricePeriod> found = periods(db, start);
    return found.isEmpty() ? std::nullopt : std::optional<PricePeriod>(found.first());
}

// MAX over no rows yields NULL; callers test isValid for a table without periods.
QDate lastStart(db::Database& db) {
    return db::toDate(db::scalar(
        db, QStringLiteral("SELECT MAX(P_DAT1) FROM MANPRECOS WHERE P_EMP = ?"), {Company}));
}

} // namespace

QList<PricePeriod> readPricePeriods(db::Database& db) {
    return periods(db);
}

std::optional<Refusal> checkPeriodStart(db::Database& db, const QDate& start) {
    const QDate last = lastStart(db);
    // An equal start is refused too, as the last period would end before it began. With the last
    // start on 10/05, a new one on 11/05 leaves it the single day 10/05.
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
    // Read before the insert, after which MAX would return the new period itself.
    const QDate last = lastStart(db);
    if (last.isValid())
        db::execute(
            db, QStringLiteral("UPDATE MANPRECOS SET P_DAT2 = ? WHERE P_EMP = ? AND P_DAT1 = ?"),
            {v.P_DAT1.addDays(-1), Company, last});
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANPRECOS (P_EMP, P_DAT1, P_DAT2, P_ODI, P_MOT, P_CAM, "
                             "P_HID, P_FRE, P_DIF, P_GRA, P_GAS, P_OUT) VALUES (?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, 0, 0)"));
    // The invalid date stored as the end is what marks the period as open.
    q.bind(Company).bind(v.P_DAT1).bind(QDate());
    for (const Fixed& p : v.prices)
        q.bind(p.rounded(3));
    q.exec();
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> periodChanged(db::Database& db, const PricePeriod& loaded) {
    return unlessAsLoaded(storedPeriod(db, loaded.P_DAT1), loaded, KeyAction::Alteration);
}

std::optional<Refusal> updatePrices(db::Database& db, const PricePeriod& loaded,
                                    const PricePeriod& v) {
    db::Transaction tx(db);
    // Locked before the comparison, so the row cannot change between being found as loaded and
    // being updated.
    db::lockRows(db, QStringLiteral("MANPRECOS"), QStringLiteral("P_EMP = ? AND P_DAT1 = ?"),
                 {Company, loaded.P_DAT1});
    if (auto refused = periodChanged(db, loaded))
        return refused;
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE MANPRECOS SET P_ODI = ?, P_MOT = ?, P_CAM = ?, P_HID = ?, "
                             "P_FRE = ?, P_DIF = ?, P_GRA = ? WHERE P_EMP = ? AND P_DAT1 = ?"));
    for (const Fixed& p : v.prices)
        q.bind(p.rounded(3));
    // The row is found by the loaded start; the dates in `v` are not used.
    q.bind(Company).bind(loaded.P_DAT1);
    q.exec();
    tx.commit();
    return std::nullopt;
}

} // namespace fuel
