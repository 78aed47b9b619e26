// The locks of the writing transactions: one order checked where each is taken, keys of the
// server that no two names share, and a workstation that froze holding some does not hold them
// for ever.

#include "db/errors.h"
#include "db/locks.h"
#include "db/query.h"
#include "db/transaction.h"
#include "test_db.h"
#include "test_registry.h"
#include "workstations.h"

#include <QTest>
#include <optional>

namespace test_locks {

namespace {

const QDate Day(2024, 3, 10);

db::LockName tank(const QString& code) {
    return {db::LockKind::Tank, code};
}

db::LockName day(const QString& company) {
    return {db::LockKind::ClosingDay, company, db::dayNumber(Day)};
}

// A step of a transaction: "Tank 002", "shared Day 001", "Day 001", "rows", "commit" (and a new
// transaction), "savepoint Tank 003" (taken in a savepoint then undone), "require Tank 001", or
// several locks at once joined by " + ".
db::LockRequest request(const QString& text) {
    const bool shared = text.startsWith(QStringLiteral("shared "));
    const QStringList w = text.mid(shared ? 7 : 0).split(u' ');
    const db::LockName name = w.at(0) == u"Tank" ? tank(w.at(1)) : day(w.at(1));
    return {name, shared ? db::LockMode::Shared : db::LockMode::Exclusive};
}

void step(db::Database& db, std::optional<db::Transaction>& tx, const QString& text) {
    if (text == u"rows") {
        db::lockRows(db, QStringLiteral("MANPARAM"), QStringLiteral("1 = 0"), {});
    } else if (text == u"commit") {
        tx->commit();
        tx.emplace(db);
    } else if (text.startsWith(QStringLiteral("savepoint "))) {
        db::guarded(db, [&] {
            db::takeLocks(db, {request(text.mid(10))});
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("undone"));
        });
    } else if (text.startsWith(QStringLiteral("require "))) {
        db::requireLock(db, request(text.mid(8)).name);
    } else {
        QList<db::LockRequest> locks;
        for (const QString& one : text.split(QStringLiteral(" + ")))
            locks << request(one);
        db::takeLocks(db, locks);
    }
}

int advisoryLocksHeld(db::Database& db) {
    return db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = "
                                         "'advisory' AND pid = pg_backend_pid()"))
        .toInt();
}

} // namespace

class TestLocks : public QObject {
    Q_OBJECT

private slots:
    void takenInOneOrder_data();
    void takenInOneOrder();
    void namesWhoseFirstKeysMeetDoNotWait();
    void frozenWorkstationsLocksGoWithinItsLimit();
};

void TestLocks::takenInOneOrder_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<int>("held"); // advisory locks held at the end, on PostgreSQL
    const QString dayName = QStringLiteral("ClosingDay 001#%1").arg(db::dayNumber(Day));
    QTest::newRow("given in any order, taken in the one order")
        << QStringList{"Tank 002 + Tank 001 + shared Day 001", "Tank 002", "shared Day 001"}
        << QStringList() << 3;
    QTest::newRow("a tank after a greater one")
        << QStringList{"Tank 002", "Tank 001"} << QStringList{"Tank 001 taken after Tank 002"} << 2;
    QTest::newRow("a day after a tank") << QStringList{"Tank 001", "shared Day 001"}
                                        << QStringList{dayName + " taken after Tank 001"} << 2;
    QTest::newRow("a lock after rows")
        << QStringList{"rows", "Tank 001"} << QStringList{"Tank 001 taken after rows"} << 1;
    QTest::newRow("shared, then alone")
        << QStringList{"shared Day 001", "Day 001"}
        << QStringList{dayName + " taken alone while the transaction shares it"} << 2;
    QTest::newRow("another transaction starts afresh")
        << QStringList{"Tank 002", "commit", "Tank 001"} << QStringList() << 1;
    QTest::newRow("a savepoint undone gives its locks back")
        << QStringList{"Tank 001", "savepoint Tank 003", "Tank 002"} << QStringList() << 2;
    QTest::newRow("a change under its lock")
        << QStringList{"Tank 001", "require Tank 001"} << QStringList() << 1;
    QTest::newRow("a change without its lock")
        << QStringList{"Tank 002", "require Tank 001"}
        << QStringList{"Tank 001 not held by the change it covers"} << 1;
}

// A lock is taken only while the transaction holds none after it in the one order, whatever
// order the caller gives; one that comes out of order, or a change made without the lock that
// covers it, is a fault of the code, said where it happens.
void TestLocks::takenInOneOrder() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, faults);
    QFETCH(int, held);
    TestDb t;
    testsupport::LockFaults said;
    std::optional<db::Transaction> tx(std::in_place, t.db());
    for (const QString& s : steps)
        step(t.db(), tx, s);
    QCOMPARE(said.said, faults);
    if (TestDb::postgres())
        QCOMPARE(advisoryLocksHeld(t.db()), held);
}

// Two names whose first keys are the same (FNV-1a of "Tank:U948" and "Tank:18PA") get keys of
// their own: a workstation taking the second never waits for the one holding the first. (Both
// registered before: a name's first use registers it in the taker's transaction, and a second
// workstation registering a name of the same first key at that moment waits for it once.)
void TestLocks::namesWhoseFirstKeysMeetDoNotWait() {
    if (!TestDb::postgres())
        QSKIP("SQLite has one write lock: any two writers wait for each other");
    TestDb t;
    {
        db::Transaction tx(t.db());
        db::takeLocks(t.db(), {{tank(QStringLiteral("U948"))}, {tank(QStringLiteral("18PA"))}});
        tx.commit();
    }
    db::Transaction held(t.db());
    db::lockForWriting(t.db(), tank(QStringLiteral("U948")));
    const QString failure = testsupport::whileHeld(t, held, [](db::Database& station) {
        db::Transaction tx(station);
        db::lockForWriting(station, tank(QStringLiteral("18PA")));
        tx.commit();
    });
    QCOMPARE(failure, testsupport::NeverWaited);
    // The one registered second took the key after the other's.
    QCOMPARE(db::scalar(t.db(), QStringLiteral("SELECT MAX(TR_CHAVE) - MIN(TR_CHAVE) FROM DVOTRAVA "
                                               "WHERE TR_NOME IN ('Tank:U948', 'Tank:18PA')"))
                 .toInt(),
             1);
}

// A workstation that froze inside a transaction (or whose network went) holds its locks only
// until the server's limit of a transaction left open: another one waiting for them then goes on.
void TestLocks::frozenWorkstationsLocksGoWithinItsLimit() {
    if (!TestDb::postgres())
        QSKIP("an SQLite workstation holds the file's lock while its program lives");
    TestDb t;
    const testsupport::DatabaseWaits waits(std::chrono::seconds(20), std::chrono::seconds(1));
    const QString said = testsupport::whileFrozen(
        t, [](db::Database& frozen) { db::lockForWriting(frozen, tank(QStringLiteral("001"))); },
        [](db::Database& other) {
            db::Transaction tx(other);
            db::lockForWriting(other, tank(QStringLiteral("001")));
            tx.commit();
        },
        std::chrono::seconds(30));
    QCOMPARE(said, QString());
}

DARVO_TEST(TestLocks)

} // namespace test_locks

#include "test_locks.moc"
