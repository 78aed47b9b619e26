#include "db/counters.h"
#include "db/error_policy.h"
#include "db/forward_read.h"
#include "db/insert_rows.h"
#include "db/list_query.h"
#include "db/named_rows.h"
#include "db/query.h"
#include "db/reused_statements.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "workstations.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QtTest>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using db::Query;

// Transactions, guarded statements, fixed-point and date values on the server under test.
class TestDataLayer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void failureInsideTransactionLeavesNothing_data();
    void failureInsideTransactionLeavesNothing();
    void earlyReturnRollsBack();
    void guardedSkipsOnlyTheFailingStatement_data();
    void guardedSkipsOnlyTheFailingStatement();
    void guardedUndoesScopesOpenedInside();
    void guardedUndoesEveryPageItChanged_data();
    void guardedUndoesEveryPageItChanged();
    void guardedOutsideTransaction();
    void nestedScopes();
    void innerScopeLeftWithoutCommit();
    void transactionLostIsNotCommitted();
    void scopesInsideALostOneFail_data();
    void scopesInsideALostOneFail();
    void changeOpensTheConnectionLeftClosed();
    void tlsModeReachesTheServer_data();
    void tlsModeReachesTheServer();
    void changeThatReadsFirstWaitsForTheWriter();
    void whileHeldTellsWhetherTheTwoCollided_data();
    void whileHeldTellsWhetherTheTwoCollided();
    void whileHeldOpenGivesUpOnALockOfAThird_data();
    void whileHeldOpenGivesUpOnALockOfAThird();
    void reusedStatementHeldIsNotSharedAndIsResetWhenLeft();
    void reusedStatementsOutliveReconnection();
    void queryMovedFromIsDestroyedAlone_data();
    void queryMovedFromIsDestroyedAlone();

    void fixedRoundTrip_data();
    void fixedRoundTrip();
    void fixedIntoIntegerColumn();
    void fixedSums();
    void dateRoundTrip();
    void dateRanges_data();
    void dateRanges();
    void datesAsServersGiveThem_data();
    void datesAsServersGiveThem();
    void textsAndIntegers();
    void likePatternsAreLiteral();
    void namedRowsByUpperCaseNames();

    void forwardOnlyReadKeepsItsRows_data();
    void forwardOnlyReadKeepsItsRows();
    void forwardOnlyReadBindsAsAPreparedRead_data();
    void forwardOnlyReadBindsAsAPreparedRead();
    void forwardOnlyReadLeftEarlyLeavesNothingOpen();
    void forwardOnlyReadsUnderWayTogether_data();
    void forwardOnlyReadsUnderWayTogether();
    void forwardOnlyReadLostPartWayFails();
    void forwardOnlyReadClosedUnderItFails_data();
    void forwardOnlyReadClosedUnderItFails();
    void heldCursorClosedInAFailedChangeGoesWithIt_data();
    void heldCursorClosedInAFailedChangeGoesWithIt();
    void forwardOnlyReadFailingAtItsCommitFails_data();
    void forwardOnlyReadFailingAtItsCommitFails();
    void forwardOnlyReadGivesNumbersExactly_data();
    void forwardOnlyReadGivesNumbersExactly();
    void marksNumberedAsTheServerReadsThem_data();
    void marksNumberedAsTheServerReadsThem();
    void firstRowsSoonNotCompiled();
    void forwardOnlyReadInterruptedKeepsEveryRow_data();
    void forwardOnlyReadInterruptedKeepsEveryRow();
    void forwardOnlyReadGivesThePlainReadsValues();
    void forwardOnlyTypedReadersGiveThePlainReadsValues_data();
    void forwardOnlyTypedReadersGiveThePlainReadsValues();
    void listReadGivesThePlainReadsValues_data();
    void listReadGivesThePlainReadsValues();
    void readKeptPastItsChangeLeavesTheNextWhole_data();
    void readKeptPastItsChangeLeavesTheNextWhole();
    void phaseChangesOutsideTheReadsTableAreCaught_data();
    void phaseChangesOutsideTheReadsTableAreCaught();

    void insertRowsKeepsEveryRow_data();
    void insertRowsKeepsEveryRow();
    void insertRowsFailureLeavesNothing();

    void scratchRowsGoWhenTheirSessionEnds();
    void scratchRowsOfGoneSessionsGoAtTheNextStart();
    void liveSessionsOutliveAWorkstationInAnotherZone_data();
    void liveSessionsOutliveAWorkstationInAnotherZone();

    void countersJudgedByTheirColumns_data();
    void countersJudgedByTheirColumns();
    void refusedCounterNamedAlikeOnEveryServer();
    void guardedCorrectionOfACounter_data();
    void guardedCorrectionOfACounter();

private:
    std::unique_ptr<TestDb> t_;
    QStringList notices_;
    qint64 count(const QString& table) {
        return db::scalar(t_->db(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    QList<int> ids(const QString& table) {
        QList<int> out;
        Query q(t_->db());
        q.exec(QStringLiteral("SELECT id FROM ") + table + QStringLiteral(" ORDER BY id"));
        while (q.next())
            out << int(q.integer(0));
        return out;
    }
    void insert(int id, const QVariant& v) {
        db::execute(t_->db(), QStringLiteral("INSERT INTO tx_t (id, v) VALUES (?, ?)"), {id, v});
    }
    // Rows 1..n of a table of every kind of column a report reads.
    void fillReadTable(int n) {
        db::Database& d = t_->db();
        db::execute(d, QStringLiteral("CREATE TABLE fo (id INTEGER PRIMARY KEY, v VARCHAR(10), "
                                      "d DATE, n NUMERIC(15,4))"));
        db::Transaction tx(d);
        Query ins(d, QStringLiteral("INSERT INTO fo (id, v, d, n) VALUES (?, ?, ?, ?)"));
        for (int i = 1; i <= n; ++i)
            ins.bind(i)
                .bind(i % 7 ? QVariant(QString::number(i)) : QVariant())
                .bind(QDate(2024, 1, 1).addDays(i))
                .bind(Fixed::fromRaw(i * 12345))
                .exec();
        tx.commit();
    }
    // Table ty: two rows of every kind of column, the second of NULLs where a column takes one.
    void fillTypesTable() {
        db::Database& d = t_->db();
        const bool postgres = t_->dialect() == db::Dialect::Postgres;
        db::execute(d,
                    QStringLiteral("CREATE TABLE ty (id INTEGER PRIMARY KEY, i SMALLINT, b BIGINT, "
                                   "n NUMERIC(15,4), f DOUBLE PRECISION, r REAL, v VARCHAR(20), "
                                   "c CHAR(6), t TEXT, d DATE, ts TIMESTAMP, ok BOOLEAN, ") +
                        (postgres ? QStringLiteral("bl BYTEA)") : QStringLiteral("bl BLOB)")));
        Query ins(d,
                  QStringLiteral("INSERT INTO ty VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        ins.bindAll({1, -32000, Q_INT64_C(-9000000000123), Fixed::fromRaw(-123456789).toVariant(),
                     2.5e-7, 1.5, QStringLiteral("ação ' \\ ?"), QStringLiteral("ab"),
                     QStringLiteral("texto\nlongo"), QDate(1999, 12, 31),
                     QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 250)), true,
                     QByteArray("\x00\x01\\'\xff", 5)})
            .exec();
        ins.bindAll({2, 7, Q_INT64_C(9000000000123), Fixed::fromInt(5).toVariant(), -1.0, 0.0,
                     QString(), QString(), QString(), QDate(), QDateTime(), false, QByteArray()})
            .exec();
    }
    // Cursors the connection holds on the server (PostgreSQL; elsewhere none).
    int openCursors() {
        if (t_->dialect() != db::Dialect::Postgres)
            return 0;
        return db::scalar(t_->db(), QStringLiteral("SELECT COUNT(*) FROM pg_cursors")).toInt();
    }
    // The server ends the session of the test's connection, as a restart does (PostgreSQL).
    void endSession() {
        db::Database other(QStringLiteral("ending_station"));
        other.configure(t_->settings());
        QVERIFY(other.open());
        const int pid = db::scalar(t_->db(), QStringLiteral("SELECT pg_backend_pid()")).toInt();
        // Waits until it is gone.
        QVERIFY(db::scalar(other, QStringLiteral("SELECT pg_terminate_backend(?, 60000)"), {pid})
                    .toBool());
    }
    // Rows 1..n of a statement of no table, alike on every server.
    static QString series() {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < ?) SELECT i FROM n");
    }
    // Sessions open on the test's database (PostgreSQL; elsewhere one).
    int sessions() {
        if (t_->dialect() != db::Dialect::Postgres)
            return 1;
        // Client backends only: the autovacuum's worker visits the table after its thousands of
        // rows.
        return db::scalar(t_->db(), QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                   "datname = current_database() AND "
                                                   "backend_type = 'client backend'"))
            .toInt();
    }
};

void TestDataLayer::init() {
    notices_.clear();
    db::ErrorPolicy::setNotice([this](db::Database&, const QString& m) { notices_ << m; });
    t_ = std::make_unique<TestDb>(false);
    db::execute(
        t_->db(),
        QStringLiteral("CREATE TABLE tx_t (id INTEGER PRIMARY KEY, v VARCHAR(10) NOT NULL)"));
}

void TestDataLayer::cleanup() {
    t_.reset();
    db::ErrorPolicy::setNotice(nullptr);
}

void TestDataLayer::failureInsideTransactionLeavesNothing_data() {
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("refused statement") << false;
    QTest::newRow("duplicate key") << true;
}

void TestDataLayer::failureInsideTransactionLeavesNothing() {
    QFETCH(bool, duplicate);
    db::Database& d = t_->db();
    try {
        db::Transaction tx(d);
        insert(1, QStringLiteral("a"));
        insert(2, QStringLiteral("b"));
        if (duplicate)
            insert(1, QStringLiteral("c"));
        else
            insert(3, QVariant()); // NOT NULL
        tx.commit();
        QFAIL("the failing statement did not throw");
    } catch (const db::DuplicateKey&) {
        QVERIFY(duplicate);
    } catch (const db::Cancelled&) {
        QVERIFY(!duplicate);
    }
    QCOMPARE(notices_.size(), duplicate ? 0 : 1);
    QVERIFY(!d.inTransaction());
    QCOMPARE(count(QStringLiteral("tx_t")), 0);
    // The next operation runs on its own and stays.
    insert(4, QStringLiteral("d"));
    d.rollback(); // nothing open: must not undo the insert above
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>{4});
}

void TestDataLayer::earlyReturnRollsBack() {
    {
        db::Transaction tx(t_->db());
        insert(1, QStringLiteral("a"));
    }
    QVERIFY(!t_->db().inTransaction());
    QCOMPARE(count(QStringLiteral("tx_t")), 0);
}

void TestDataLayer::guardedSkipsOnlyTheFailingStatement_data() {
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("refused statement") << false;
    QTest::newRow("duplicate key") << true;
}

void TestDataLayer::guardedSkipsOnlyTheFailingStatement() {
    QFETCH(bool, duplicate);
    db::Database& d = t_->db();
    db::Transaction tx(d);
    insert(1, QStringLiteral("a"));
    QString error;
    const bool done = db::guarded(
        d,
        [&] {
            insert(2, QStringLiteral("b"));
            duplicate ? insert(1, QStringLiteral("c")) : insert(3, QVariant());
        },
        &error);
    QVERIFY(!done);
    QVERIFY(!error.isEmpty());
    // The skip was reported: the notice with the server's message, except for a duplicate key,
    // which the caller reports in its own words.
    QCOMPARE(notices_, duplicate ? QStringList() : QStringList{error});
    QVERIFY(db::guarded(
        d, [&] { insert(5, QStringLiteral("e")); }, &error));
    insert(6, QStringLiteral("f"));
    tx.commit();
    QCOMPARE(ids(QStringLiteral("tx_t")), (QList<int>{1, 5, 6}));
}

void TestDataLayer::guardedUndoesScopesOpenedInside() {
    db::Database& d = t_->db();
    db::Transaction tx(d);
    insert(1, QStringLiteral("a"));
    QVERIFY(!db::guarded(d, [&] {
        db::Transaction inner(d);
        insert(2, QStringLiteral("b"));
        insert(3, QVariant());
        inner.commit();
    }));
    QCOMPARE(d.depth(), 1);
    tx.commit();
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>{1});
}

// A guarded statement's rollback restores every row it changed, whatever their number: a page,
// the tens of pages a journal keeps in memory, and the hundreds and thousands it writes to a file.
void TestDataLayer::guardedUndoesEveryPageItChanged_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("a page") << 5;
    QTest::newRow("tens of pages") << 400;
    QTest::newRow("hundreds of pages") << 2000;
    QTest::newRow("thousands of pages") << 30000;
}

void TestDataLayer::guardedUndoesEveryPageItChanged() {
    QFETCH(int, rows);
    db::Database& d = t_->db();
    db::execute(d, QStringLiteral("CREATE TABLE wide_t (id INTEGER PRIMARY KEY, v VARCHAR(200))"));
    const QString before(200, u'a');
    db::Transaction tx(d);
    // Rows written in the same transaction before the guard, and left out of the rollback.
    db::execute(d,
                QStringLiteral("INSERT INTO wide_t (id, v) WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                               "ALL SELECT i + 1 FROM n WHERE i < ?) SELECT i, '%1' FROM n")
                    .arg(before),
                {rows});
    QVERIFY(!db::guarded(d, [&] {
        db::execute(d, QStringLiteral("UPDATE wide_t SET v = '%1'").arg(QString(200, u'b')));
        db::execute(d, QStringLiteral("DELETE FROM wide_t WHERE id > ?"), {rows / 2});
        insert(3, QVariant());
    }));
    QVERIFY(db::guarded(d, [&] { insert(5, QStringLiteral("e")); }));
    tx.commit();
    QCOMPARE(count(QStringLiteral("wide_t")), qint64(rows));
    QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM wide_t WHERE v = ?"), {before})
                 .toLongLong(),
             qint64(rows));
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>{5});
}

void TestDataLayer::guardedOutsideTransaction() {
    QString error;
    QVERIFY(!db::guarded(
        t_->db(), [&] { insert(1, QVariant()); }, &error));
    QCOMPARE(notices_, QStringList{error});
    QVERIFY(db::guarded(t_->db(), [&] { insert(2, QStringLiteral("b")); }));
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>{2});
}

void TestDataLayer::nestedScopes() {
    db::Database& d = t_->db();
    {
        db::Transaction outer(d);
        insert(1, QStringLiteral("a"));
        {
            db::Transaction inner(d);
            insert(2, QStringLiteral("b"));
            inner.commit();
            QVERIFY(d.inTransaction()); // only the outermost scope commits
        }
        outer.commit();
    }
    QVERIFY(!d.inTransaction());
    QCOMPARE(ids(QStringLiteral("tx_t")), (QList<int>{1, 2}));
}

void TestDataLayer::innerScopeLeftWithoutCommit() {
    db::Database& d = t_->db();
    ScriptedDialogs dialogs;
    try {
        db::Transaction outer(d);
        insert(1, QStringLiteral("a"));
        {
            db::Transaction inner(d);
            insert(2, QStringLiteral("b"));
        }
        insert(3, QStringLiteral("c"));
        outer.commit();
        QFAIL("the outer commit did not report the undone change");
    } catch (const db::Cancelled&) {
        QFAIL("an undone change must not pass silently");
    } catch (const db::DbError& e) {
        // Reported as any unhandled error is: shown, then rolled back.
        db::handleException(d, std::current_exception());
        QCOMPARE(dialogs.texts(), QStringList{db::transactionUndoneMessage()});
    }
    QVERIFY(!d.inTransaction());
    QCOMPARE(count(QStringLiteral("tx_t")), 0);
    QVERIFY(notices_.isEmpty());
}

void TestDataLayer::transactionLostIsNotCommitted() {
    db::Database& d = t_->db();
    db::Transaction tx(d);
    insert(1, QStringLiteral("a"));
    // The connection is opened again (as the reconnecting notice does): the transaction is gone.
    d.close();
    QVERIFY(d.open());
    insert(2, QStringLiteral("b"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, tx.commit());
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>{2});
}

void TestDataLayer::scopesInsideALostOneFail_data() {
    // How the job's transaction goes: the connection opened again (as the notice does), the
    // session ended by the server, or the transaction rolled back under the job.
    QTest::addColumn<QString>("lost");
    QTest::addColumn<bool>("guardedNext"); // the job's next item is guarded; else a scope
    for (const char* lost : {"opened again", "session ended", "rolled back"}) {
        QTest::addRow("%s, then a scope", lost) << QString::fromLatin1(lost) << false;
        QTest::addRow("%s, then a guarded statement", lost) << QString::fromLatin1(lost) << true;
    }
}

// A job that notes a failed item and goes on with the next: once its connection is lost, no item
// of it is written (a scope or a guarded statement opened after the loss would otherwise run in a
// transaction of its own and commit), and its end says that nothing was saved. Changes after the
// job are written again.
void TestDataLayer::scopesInsideALostOneFail() {
    QFETCH(QString, lost);
    QFETCH(bool, guardedNext);
    const bool sessionEnded = lost == u"session ended";
    if (sessionEnded && !TestDb::postgres())
        QSKIP("an embedded database has no session to end");
    db::Database& d = t_->db();
    QStringList itemFailures;
    const auto item = [&](int id) {
        try {
            if (guardedNext) {
                db::guarded(d, [&] { insert(id, QStringLiteral("i")); });
            } else {
                db::Transaction scope(d);
                insert(id, QStringLiteral("i"));
                scope.commit();
            }
        } catch (const db::DbError& e) {
            itemFailures << e.message();
        }
    };
    {
        db::Transaction job(d);
        item(1);
        if (sessionEnded) {
            endSession();
            QVERIFY_THROWS_EXCEPTION(db::Cancelled, insert(2, QStringLiteral("i")));
        } else if (lost == u"rolled back") {
            d.rollback();
        } else {
            d.close();
            QVERIFY(d.open());
        }
        item(3);
        item(4);
        QVERIFY_THROWS_EXCEPTION(db::DbError, job.commit());
    }
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>());
    QCOMPARE(itemFailures, QStringList(2, db::transactionUndoneMessage()));
    QCOMPARE(notices_.size(), sessionEnded ? 1 : 0);
    item(5);
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>{5});
    QCOMPARE(itemFailures.size(), 2);
}

// The notice leaves the connection closed when the server did not answer while it was open; once
// the server is back, the next change opens it again and is written, with no notice.
void TestDataLayer::changeOpensTheConnectionLeftClosed() {
    db::Database& d = t_->db();
    d.close();
    try {
        db::Transaction tx(d);
        insert(1, QStringLiteral("a"));
        tx.commit();
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(QStringLiteral("the change failed: ") + e.message()));
    }
    QCOMPARE(notices_, QStringList());
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>{1});
}

// The TLS mode named in the configuration is libpq's: the test server offers no TLS, so a
// connection that requires it is refused, and one that does without it opens.
void TestDataLayer::tlsModeReachesTheServer_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("opens");
    QTest::newRow("none named") << QString() << true;
    QTest::newRow("disable") << "disable" << true;
    QTest::newRow("require") << "require" << false;
    QTest::newRow("verify-full") << "verify-full" << false;
}

void TestDataLayer::tlsModeReachesTheServer() {
    if (!TestDb::postgres())
        QSKIP("TLS is the server's");
    QFETCH(QString, mode);
    QFETCH(bool, opens);
    db::ConnectionSettings s = t_->settings();
    s.sslMode = mode;
    db::Database station(QStringLiteral("tls_station"));
    station.configure(s);
    QString error;
    QCOMPARE(station.open(&error), opens);
    if (!opens)
        QVERIFY2(error.contains(QStringLiteral("SSL"), Qt::CaseInsensitive), qPrintable(error));
    station.close();
}

// A change that reads before it writes, as every next number and "already done" check does:
// while another workstation writes, it waits for it and then reads what that one wrote, instead
// of failing at its first write with the database busy.
void TestDataLayer::changeThatReadsFirstWaitsForTheWriter() {
    if (TestDb::postgres())
        QSKIP("PostgreSQL waits at each lock a change meets; this is SQLite's one write lock");
    db::Transaction held(t_->db());
    insert(1, QStringLiteral("a"));
    const QString failure = testsupport::whileHeld(*t_, held, [](db::Database& station) {
        db::Transaction tx(station);
        const int next =
            db::scalar(station, QStringLiteral("SELECT MAX(id) FROM tx_t")).toInt() + 1;
        db::execute(station, QStringLiteral("INSERT INTO tx_t (id, v) VALUES (?, 'b')"), {next});
        tx.commit();
    });
    QCOMPARE(failure, QString());
    QCOMPARE(ids(QStringLiteral("tx_t")), (QList<int>{1, 2}));
}

// The helper of every concurrency test: a second workstation that never waits for the first's
// lock did not collide with it, and the helper says so (a test of two at once would otherwise
// pass with one after the other).
void TestDataLayer::whileHeldTellsWhetherTheTwoCollided_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("onPostgres"); // whether it collides there
    QTest::addColumn<bool>("onSqlite");   // one write lock: any write waits
    QTest::newRow("the row held") << "UPDATE tx_t SET v = 'b' WHERE id = 1" << true << true;
    QTest::newRow("another row") << "UPDATE tx_t SET v = 'b' WHERE id = 2" << false << true;
    QTest::newRow("a read") << "SELECT COUNT(*) FROM tx_t" << false << false;
}

void TestDataLayer::whileHeldTellsWhetherTheTwoCollided() {
    QFETCH(QString, second);
    QFETCH(bool, onPostgres);
    QFETCH(bool, onSqlite);
    insert(1, QStringLiteral("a"));
    insert(2, QStringLiteral("a"));
    db::Transaction held(t_->db());
    db::execute(t_->db(), QStringLiteral("UPDATE tx_t SET v = 'x' WHERE id = 1"));
    const QString failure = testsupport::whileHeld(
        *t_, held, [&](db::Database& station) { db::execute(station, second); });
    QCOMPARE(failure,
             (TestDb::postgres() ? onPostgres : onSqlite) ? QString() : testsupport::NeverWaited);
}

void TestDataLayer::whileHeldOpenGivesUpOnALockOfAThird_data() {
    QTest::addColumn<int>("heldRow"); // the row a third connection holds
    QTest::addColumn<QString>("said");
    QTest::newRow("the second's row") << 1 << "the second workstation did not end within";
    QTest::newRow("the first's row") << 2 << "the first workstation did not get its lock within";
}

// A workstation waits for a lock that a third connection holds: the helper gives up after its
// time limit and says what was waited for, rather than wait without end. The second workstation
// is ended.
void TestDataLayer::whileHeldOpenGivesUpOnALockOfAThird() {
    QFETCH(int, heldRow);
    QFETCH(QString, said);
    if (!TestDb::postgres())
        QSKIP("SQLite's one write lock keeps the first from beginning; its wait ends by itself");
    insert(1, QStringLiteral("a"));
    insert(2, QStringLiteral("a"));
    db::Database& d = t_->db();
    const QString third = db::scalar(d, QStringLiteral("SELECT pg_backend_pid()")).toString();
    const testsupport::WaitLimits shorter(std::chrono::milliseconds(500),
                                          std::chrono::milliseconds(500));
    QStringList failures;
    {
        db::Transaction holder(d);
        db::execute(d, QStringLiteral("UPDATE tx_t SET v = 'x' WHERE id = ?"), {heldRow});
        failures = testsupport::whileHeldOpen(
            *t_,
            [](db::Database& first) {
                db::execute(first, QStringLiteral("UPDATE tx_t SET v = 'y' WHERE id = 2"));
            },
            [](db::Database& second) {
                db::execute(second, QStringLiteral("UPDATE tx_t SET v = 'z' WHERE id = 1"));
            });
        holder.commit();
    }
    const QString told = failures.join(u'\n');
    QVERIFY2(told.contains(said), qPrintable(told));
    if (heldRow == 1)
        QVERIFY2(told.contains(QStringLiteral("held by backend ") + third), qPrintable(told));
    QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM tx_t WHERE v = 'z'")).toInt(), 0);
}

void TestDataLayer::reusedStatementHeldIsNotSharedAndIsResetWhenLeft() {
    db::Database& d = t_->db();
    for (int id : {1, 2, 3})
        insert(id, QString(QChar(u'a' + id - 1)));
    db::ReusedStatements reused(d);
    const QString from = QStringLiteral("SELECT v FROM tx_t WHERE id >= ? ORDER BY id");
    {
        Query outer(d);
        outer.exec(from, {1});
        QVERIFY(outer.next());
        QCOMPARE(outer.text(0), QStringLiteral("a"));
        {
            Query inner(d);
            inner.exec(from, {3});
            QVERIFY(inner.next());
            QCOMPARE(inner.text(0), QStringLiteral("c"));
            QVERIFY(!inner.next());
        }
        // The outer reading goes on where it was.
        QVERIFY(outer.next());
        QCOMPARE(outer.text(0), QStringLiteral("b"));
    }
    {
        Query again(d);
        again.exec(from, {2});
        QVERIFY(again.next());
        QCOMPARE(again.text(0), QStringLiteral("b"));
        // Left half read.
    }
    // No read stays open on the connection (SQLite refuses to drop a table being read).
    db::execute(d, QStringLiteral("DROP TABLE tx_t"));
    QVERIFY(notices_.isEmpty());
}

void TestDataLayer::reusedStatementsOutliveReconnection() {
    db::Database& d = t_->db();
    insert(1, QStringLiteral("a"));
    db::ReusedStatements reused(d);
    const QString byId = QStringLiteral("SELECT v FROM tx_t WHERE id = ?");
    QCOMPARE(db::scalar(d, byId, {1}).toString(), QStringLiteral("a"));
    // The connection is opened again (as the reconnecting notice does): the statements kept were
    // prepared on the old one.
    d.close();
    QVERIFY(d.open());
    QCOMPARE(db::scalar(d, byId, {1}).toString(), QStringLiteral("a"));
    QVERIFY(notices_.isEmpty());
}

void TestDataLayer::queryMovedFromIsDestroyedAlone_data() {
    QTest::addColumn<bool>("reused");
    QTest::addColumn<bool>("forward");
    QTest::newRow("its own statement") << false << false;
    QTest::newRow("a statement reused") << true << false;
    QTest::newRow("a forward-only read") << false << true;
}

// A query handed on part way (a read kept by what returns it): the one it was moved from goes
// first, and the one that took it reads on to its end.
void TestDataLayer::queryMovedFromIsDestroyedAlone() {
    QFETCH(bool, reused);
    QFETCH(bool, forward);
    db::Database& d = t_->db();
    for (int id : {1, 2, 3})
        insert(id, QStringLiteral("a"));
    std::optional<db::ReusedStatements> kept;
    if (reused)
        kept.emplace(d);
    std::optional<Query> taken;
    {
        Query from(d);
        if (forward)
            db::forwardOnly(from);
        from.exec(QStringLiteral("SELECT id FROM tx_t WHERE id > ? ORDER BY id"), {0});
        QVERIFY(from.next());
        taken.emplace(std::move(from));
    }
    QList<int> read{1};
    while (taken->next())
        read << int(taken->integer(0));
    QCOMPARE(read, (QList<int>{1, 2, 3}));
    taken.reset();
    QCOMPARE(count(QStringLiteral("tx_t")), 3);
    QVERIFY(notices_.isEmpty());
}

void TestDataLayer::fixedRoundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("0.1") << "0.1";
    QTest::newRow("smallest") << "0.0001";
    QTest::newRow("negative smallest") << "-0.0001";
    QTest::newRow("largest of the column") << "99999999999.9999";
    QTest::newRow("negative") << "-12345.6789";
    QTest::newRow("zero") << "0";
    QTest::newRow("price") << "5.8299";
}

void TestDataLayer::fixedRoundTrip() {
    QFETCH(QString, value);
    db::Database& d = t_->db();
    db::execute(d, QStringLiteral("CREATE TABLE fx (id INTEGER PRIMARY KEY, v NUMERIC(15,4))"));
    Fixed written;
    QVERIFY(Fixed::parse(value, &written));
    Query(d, QStringLiteral("INSERT INTO fx (id, v) VALUES (?, ?)")).bind(1).bind(written).exec();
    Query q(d);
    q.exec(QStringLiteral("SELECT v FROM fx WHERE v = ?"), {written.toVariant()});
    QVERIFY(q.next());
    QCOMPARE(q.fixed(0), written);
    QCOMPARE(q.fixed(0).toString(), written.toString());
}

// A whole amount bound into an integer column (a counter moved in SQL) is taken on both servers.
void TestDataLayer::fixedIntoIntegerColumn() {
    db::Database& d = t_->db();
    db::execute(d, QStringLiteral("CREATE TABLE ix (id INTEGER PRIMARY KEY, n INTEGER)"));
    Query(d, QStringLiteral("INSERT INTO ix (id, n) VALUES (1, ?)"))
        .bind(Fixed::fromInt(40))
        .exec();
    Query(d, QStringLiteral("UPDATE ix SET n = n + ? WHERE n = ?"))
        .bind(Fixed::fromInt(2))
        .bind(Fixed::fromInt(40))
        .exec();
    QCOMPARE(db::toInteger(db::scalar(d, QStringLiteral("SELECT n FROM ix"))), 42);
}

void TestDataLayer::fixedSums() {
    db::Database& d = t_->db();
    db::execute(d, QStringLiteral("CREATE TABLE fx (id INTEGER PRIMARY KEY, a NUMERIC(15,4), "
                                  "b NUMERIC(15,4))"));
    Fixed sumA, sumB;
    {
        db::Transaction tx(d);
        Query ins(d, QStringLiteral("INSERT INTO fx (id, a, b) VALUES (?, ?, ?)"));
        for (int i = 1; i <= 1000; ++i) {
            const Fixed a = Fixed::fromDouble(0.1);
            const Fixed b = Fixed::fromRaw(i * 137 % 100003) - Fixed::fromDouble(3.7);
            ins.bind(i).bind(a).bind(b).exec();
            sumA += a;
            sumB += b;
        }
        tx.commit();
    }
    Query q(d);
    q.exec(QStringLiteral("SELECT SUM(a), SUM(b), COUNT(*) FROM fx"));
    QVERIFY(q.next());
    QCOMPARE(q.integer(2), 1000);
    QCOMPARE(sumA.toString(), QStringLiteral("100.0000"));
    QCOMPARE(q.fixed(0), sumA);
    QCOMPARE(q.fixed(1), sumB);
    // Read back row by row and summed in Fixed: the same total.
    Fixed reread;
    q.exec(QStringLiteral("SELECT b FROM fx ORDER BY id"));
    while (q.next())
        reread += q.fixed(0);
    QCOMPARE(reread, sumB);
}

void TestDataLayer::dateRoundTrip() {
    db::Database& d = t_->db();
    db::execute(d, QStringLiteral("CREATE TABLE dt (id INTEGER PRIMARY KEY, d DATE)"));
    const QDate leap(2024, 2, 29);
    Query(d, QStringLiteral("INSERT INTO dt (id, d) VALUES (?, ?)")).bind(1).bind(leap).exec();
    Query(d, QStringLiteral("INSERT INTO dt (id, d) VALUES (?, ?)")).bind(2).bind(QDate()).exec();
    Query q(d);
    q.exec(QStringLiteral("SELECT d FROM dt ORDER BY id"));
    QVERIFY(q.next());
    QCOMPARE(q.date(0), leap);
    QVERIFY(q.next());
    QVERIFY(q.isNull(0));
    QVERIFY(!q.date(0).isValid());
    QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM dt WHERE d IS NULL")).toInt(), 1);
}

void TestDataLayer::dateRanges_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("one month") << QDate(2024, 1, 1) << QDate(2024, 1, 31) << QList<int>{2, 3};
    QTest::newRow("across the year")
        << QDate(2023, 12, 15) << QDate(2024, 2, 1) << QList<int>{1, 2, 3, 4};
    QTest::newRow("day before month")
        << QDate(2024, 9, 30) << QDate(2024, 10, 5) << QList<int>{6, 7};
    QTest::newRow("february of a leap year")
        << QDate(2024, 2, 2) << QDate(2024, 2, 29) << QList<int>{5};
    QTest::newRow("single day") << QDate(2025, 1, 1) << QDate(2025, 1, 1) << QList<int>{8};
    QTest::newRow("reversed is empty") << QDate(2024, 2, 1) << QDate(2024, 1, 1) << QList<int>{};
}

void TestDataLayer::dateRanges() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, expected);
    db::Database& d = t_->db();
    db::execute(d, QStringLiteral("CREATE TABLE dt (id INTEGER PRIMARY KEY, d DATE)"));
    // Orders that text in dd/mm/yyyy would get wrong: 31/12/2023 > 01/01/2024.
    const QList<QDate> dates{QDate(2023, 12, 31), QDate(2024, 1, 1),  QDate(2024, 1, 31),
                             QDate(2024, 2, 1),   QDate(2024, 2, 29), QDate(2024, 9, 30),
                             QDate(2024, 10, 5),  QDate(2025, 1, 1)};
    Query ins(d, QStringLiteral("INSERT INTO dt (id, d) VALUES (?, ?)"));
    for (int i = 0; i < dates.size(); ++i)
        ins.bind(i + 1).bind(dates[i]).exec();
    Query q(d);
    q.prepare(QStringLiteral("SELECT id FROM dt WHERE d BETWEEN ? AND ? ORDER BY id"))
        .bind(from)
        .bind(to)
        .exec();
    QList<int> got;
    while (q.next())
        got << int(q.integer(0));
    QCOMPARE(got, expected);
}

// A date as each server gives it: the "yyyy-mm-dd" text read in place, anything else as before.
void TestDataLayer::datesAsServersGiveThem_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDate>("date");
    QTest::newRow("iso") << QVariant(QString("2024-05-02")) << QDate(2024, 5, 2);
    QTest::newRow("iso with time")
        << QVariant(QString("2024-12-31 10:30:00")) << QDate(2024, 12, 31);
    QTest::newRow("leading blank") << QVariant(QString(" 2024-05-02")) << QDate(2024, 5, 2);
    QTest::newRow("day first") << QVariant(QString("02/05/2024")) << QDate(2024, 5, 2);
    QTest::newRow("no such day") << QVariant(QString("2024-02-30")) << QDate();
    QTest::newRow("leap day") << QVariant(QString("2024-02-29")) << QDate(2024, 2, 29);
    QTest::newRow("one-digit month") << QVariant(QString("2024-5-02")) << QDate();
    QTest::newRow("letters") << QVariant(QString("2024-0a-02")) << QDate();
    QTest::newRow("empty") << QVariant(QString()) << QDate();
    QTest::newRow("null") << QVariant() << QDate();
    QTest::newRow("date") << QVariant(QDate(2023, 1, 9)) << QDate(2023, 1, 9);
    QTest::newRow("date and time")
        << QVariant(QDateTime(QDate(2023, 1, 9), QTime(23, 59))) << QDate(2023, 1, 9);
}

void TestDataLayer::datesAsServersGiveThem() {
    QFETCH(QVariant, value);
    QFETCH(QDate, date);
    QCOMPARE(db::toDate(value), date);
}

void TestDataLayer::textsAndIntegers() {
    db::Database& d = t_->db();
    const bool sqlite = d.dialect() == db::Dialect::Sqlite;
    db::execute(d, QStringLiteral("CREATE TABLE ti (id INTEGER PRIMARY KEY, c CHAR(6)%1, "
                                  "n NUMERIC(15,4), big BIGINT)")
                       .arg(sqlite ? QStringLiteral(" COLLATE RTRIM") : QString()));
    Query ins(d, QStringLiteral("INSERT INTO ti (id, c, n, big) VALUES (?, ?, ?, ?)"));
    ins.bind(1).bind(QStringLiteral("AB")).bind(2.5).bind(qint64(1234567890123456789LL)).exec();
    ins.bind(2).bind(QVariant()).bind(QVariant()).bind(QVariant()).exec();
    Query q(d);
    q.exec(QStringLiteral("SELECT c, n, big FROM ti WHERE c = ? ORDER BY id"),
           {QStringLiteral("AB    ")});
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QStringLiteral("AB"));
    QCOMPARE(q.fixed(1).toString(), QStringLiteral("2.5000")); // a double binds with decimals
    QCOMPARE(q.integer(1), 3);                                 // half away from zero
    QCOMPARE(q.integer(2), 1234567890123456789LL);
    q.exec(QStringLiteral("SELECT c, n, big FROM ti WHERE id = 2"));
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QString());
    QVERIFY(q.fixed(1).isZero());
    QCOMPARE(q.integer(2), 0);
}

// Rows read by name whatever case the statement and the server give the names in; the values
// bound in order.
void TestDataLayer::namedRowsByUpperCaseNames() {
    db::Database& d = t_->db();
    for (int id : {1, 2, 3})
        insert(id, QStringLiteral("v%1").arg(id));
    const QList<QVariantMap> rows = db::namedRows(
        d,
        QStringLiteral("SELECT id AS Codigo, v, 'x' AS \"lower_alias\" FROM tx_t WHERE id >= ? "
                       "AND v <> ? ORDER BY id DESC"),
        {2, QStringLiteral("v3")});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).keys(), (QStringList{"CODIGO", "LOWER_ALIAS", "V"}));
    QCOMPARE(db::toInteger(rows.at(0).value("CODIGO")), 2);
    QCOMPARE(db::toText(rows.at(0).value("V")), QStringLiteral("v2"));
    QVERIFY(db::namedRows(d, QStringLiteral("SELECT id FROM tx_t WHERE id > ?"), {9}).isEmpty());
}

void TestDataLayer::likePatternsAreLiteral() {
    db::Database& d = t_->db();
    Query ins(d, QStringLiteral("INSERT INTO tx_t (id, v) VALUES (?, ?)"));
    const QStringList values{QStringLiteral("50%off"), QStringLiteral("50xoff"),
                             QStringLiteral("a_b"), QStringLiteral("axb"), QStringLiteral("c\\d")};
    for (int i = 0; i < values.size(); ++i)
        ins.bind(i + 1).bind(values[i]).exec();
    auto matches = [&](const QString& pattern) {
        QStringList out;
        Query q(d);
        q.exec(QStringLiteral("SELECT v FROM tx_t WHERE v LIKE ? ESCAPE '\\' ORDER BY id"),
               {pattern});
        while (q.next())
            out << q.text(0);
        return out;
    };
    QCOMPARE(matches(db::likePattern(QStringLiteral("50%"), false, true)),
             QStringList{QStringLiteral("50%off")});
    QCOMPARE(matches(db::likePattern(QStringLiteral("_"), true, true)),
             QStringList{QStringLiteral("a_b")});
    QCOMPARE(matches(db::likePattern(QStringLiteral("\\"), true, true)),
             QStringList{QStringLiteral("c\\d")});
    QCOMPARE(matches(db::likePattern(QStringLiteral("off"), true, false)).size(), 2);
}

void TestDataLayer::forwardOnlyReadKeepsItsRows_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<bool>("oneAtATimeRefused");
    // Around the batches in which a server sends a large result.
    for (int n : {0, 1, 999, 1000, 1001, 2503})
        QTest::newRow(qPrintable(QStringLiteral("%1 rows").arg(n))) << n << false << false;
    // Read inside a change that writes meanwhile (scratch rows and marks of a report).
    QTest::newRow("1 row in a transaction") << 1 << true << false;
    QTest::newRow("1001 rows in a transaction") << 1001 << true << false;
    // libpq refuses to send the rows one at a time: they come as one result.
    QTest::newRow("1 row, not one at a time") << 1 << false << true;
    QTest::newRow("2503 rows, not one at a time") << 2503 << false << true;
}

// A report reads its rows forward only while it runs other statements between them (reads,
// changes committed or rolled back): every row comes, in order, with its values, and nothing stays
// open once read.
void TestDataLayer::forwardOnlyReadKeepsItsRows() {
    QFETCH(int, rows);
    QFETCH(bool, inTransaction);
    QFETCH(bool, oneAtATimeRefused);
    db::Database& d = t_->db();
    fillReadTable(rows);
    const bool postgres = t_->dialect() == db::Dialect::Postgres;
    const db::SingleRowSwitch libpqs = db::replaceSingleRowSwitch(nullptr);
    db::replaceSingleRowSwitch(oneAtATimeRefused ? +[](void*) { return 0; } : libpqs);
    const auto restore = qScopeGuard([libpqs] { db::replaceSingleRowSwitch(libpqs); });
    {
        std::optional<db::Transaction> change;
        if (inTransaction)
            change.emplace(d);
        Query q(d);
        db::forwardOnly(q);
        q.prepare(QStringLiteral("SELECT id, v, d, n FROM fo WHERE id >= ? ORDER BY id"))
            .bind(1)
            .exec();
        int seen = 0;
        while (q.next()) {
            ++seen;
            QCOMPARE(q.integer(0), seen);
            QCOMPARE(q.text(1), seen % 7 ? QString::number(seen) : QString());
            QCOMPARE(q.isNull(1), seen % 7 == 0);
            QCOMPARE(q.date(2), QDate(2024, 1, 1).addDays(seen));
            QCOMPARE(q.fixed(3), Fixed::fromRaw(seen * 12345));
            // More than a batch of rows waits on the server: inside the change in a cursor of it;
            // outside one streamed to the program as it reads, no cursor held.
            if (seen == 1 && postgres && rows >= 1000)
                QCOMPARE(openCursors(), inTransaction ? 1 : 0);
            if (seen % 400 != 1)
                continue;
            QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM fo")).toInt(), rows);
            if (inTransaction) {
                insert(seen, QStringLiteral("between"));
                continue;
            }
            db::Transaction tx(d);
            insert(seen, QStringLiteral("between"));
            if (seen % 800 == 1)
                tx.commit();
        }
        QCOMPARE(seen, rows);
        QCOMPARE(openCursors(), 0);
        if (change)
            change->commit();
    }
    QVERIFY(notices_.isEmpty());
    QCOMPARE(count(QStringLiteral("tx_t")),
             qint64(rows + (inTransaction ? 399 : 799)) / (inTransaction ? 400 : 800));
    // No read stays open on the table.
    db::execute(d, QStringLiteral("DROP TABLE fo"));
}

void TestDataLayer::forwardOnlyReadBindsAsAPreparedRead_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("text with a quote")
        << "v = ?" << QVariantList{QStringLiteral("it's")} << QList<int>{2};
    QTest::newRow("marks inside quoted texts stay")
        << "v <> '?' AND v <> 'a''?' AND id > ?" << QVariantList{1} << QList<int>{2, 5};
    QTest::newRow("backslash is a character")
        << "v = ?" << QVariantList{QStringLiteral("c\\d")} << QList<int>{5};
    QTest::newRow("null text matches nothing")
        << "v = ? OR id = ?" << QVariantList{QVariant(QString()), 3} << QList<int>{3};
    QTest::newRow("dates") << "d >= ? AND d <= ?"
                           << QVariantList{QDate(2024, 1, 2), QDate(2024, 1, 4)}
                           << QList<int>{2, 3, 4};
    QTest::newRow("fixed point") << "n = ?" << QVariantList{Fixed::fromRaw(-5).toVariant()}
                                 << QList<int>{4};
    QTest::newRow("no values") << "id = 1" << QVariantList{} << QList<int>{1};
    // Qt's own driver numbers these marks too on PostgreSQL (where the server then refuses the
    // statement): only the forward-only read is asked there.
    QTest::newRow("marks inside comments stay")
        << "id > ? -- or id = ?\n AND v <> ? /* it's ? */" << QVariantList{1, QStringLiteral("?")}
        << QList<int>{2, 4, 5};
}

// The forward-only read takes its values as the prepared read does, texts that look like SQL
// included.
void TestDataLayer::forwardOnlyReadBindsAsAPreparedRead() {
    QFETCH(QString, where);
    QFETCH(QVariantList, values);
    QFETCH(QList<int>, expected);
    db::Database& d = t_->db();
    db::execute(d, QStringLiteral("CREATE TABLE fo (id INTEGER PRIMARY KEY, v VARCHAR(10), "
                                  "d DATE, n NUMERIC(15,4))"));
    const QList<QVariantList> rows{
        {1, QStringLiteral("a"), QDate(2024, 1, 1), Fixed::fromInt(1).toVariant()},
        {2, QStringLiteral("it's"), QDate(2024, 1, 2), Fixed::fromInt(2).toVariant()},
        {3, QStringLiteral("?"), QDate(2024, 1, 3), Fixed::fromInt(3).toVariant()},
        {4, QStringLiteral("a'?"), QDate(2024, 1, 4), Fixed::fromRaw(-5).toVariant()},
        {5, QStringLiteral("c\\d"), QDate(2024, 1, 5), Fixed().toVariant()}};
    Query ins(d, QStringLiteral("INSERT INTO fo (id, v, d, n) VALUES (?, ?, ?, ?)"));
    for (const QVariantList& r : rows) {
        for (const QVariant& v : r)
            ins.bind(v);
        ins.exec();
    }
    const QString sql =
        QStringLiteral("SELECT id FROM fo WHERE ") + where + QStringLiteral(" ORDER BY id");
    const bool plainToo = t_->dialect() != db::Dialect::Postgres ||
                          !QByteArray(QTest::currentDataTag()).contains("comment");
    for (const bool forward : {false, true}) {
        if (!forward && !plainToo)
            continue;
        Query q(d);
        if (forward)
            db::forwardOnly(q);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.bind(v);
        q.exec();
        QList<int> got;
        while (q.next())
            got << int(q.integer(0));
        QCOMPARE(got, expected);
    }
    QVERIFY(notices_.isEmpty());
}

// A read left half way, run again, or refused by the server leaves nothing open.
void TestDataLayer::forwardOnlyReadLeftEarlyLeavesNothingOpen() {
    db::Database& d = t_->db();
    fillReadTable(1500);
    {
        Query q(d);
        db::forwardOnly(q);
        q.exec(QStringLiteral("SELECT id FROM fo ORDER BY id"));
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 1);
    }
    QCOMPARE(openCursors(), 0);
    {
        Query q(d);
        db::forwardOnly(q);
        q.prepare(QStringLiteral("SELECT id FROM fo WHERE id > ? ORDER BY id"));
        q.bind(0).exec();
        QVERIFY(q.next());
        q.bind(1400).exec();
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 1401);
        QVERIFY(openCursors() <= 1);
    }
    QCOMPARE(openCursors(), 0);
    QVERIFY(notices_.isEmpty());
    {
        Query q(d);
        db::forwardOnly(q);
        QVERIFY_THROWS_EXCEPTION(
            db::Cancelled, q.exec(QStringLiteral("SELECT nothing FROM fo WHERE id = ?"), {1}));
    }
    QCOMPARE(notices_.size(), 1);
    QCOMPARE(openCursors(), 0);
    QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM fo")).toInt(), 1500);
    db::execute(d, QStringLiteral("DROP TABLE fo"));
}

void TestDataLayer::forwardOnlyReadsUnderWayTogether_data() {
    QTest::addColumn<int>("reads");
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<bool>("firstRowsSoon");
    for (int n : {1, 2, 3, 4})
        QTest::newRow(qPrintable(QStringLiteral("%1 at once").arg(n))) << n << false << false;
    QTest::newRow("3 at once in a change") << 3 << true << false;
    QTest::newRow("2 at once, first rows soon") << 2 << false << true;
}

// Reads under way together (a report's rows and, for each, the rows of another statement), each
// read forward only: every one gets its rows in
// order; inside a change each sees the change's own rows; after the connection was opened again
// the reads go on as before.
void TestDataLayer::forwardOnlyReadsUnderWayTogether() {
    QFETCH(int, reads);
    QFETCH(bool, inTransaction);
    QFETCH(bool, firstRowsSoon);
    db::Database& d = t_->db();
    fillReadTable(1200);
    for (int round = 0; round < 2; ++round) {
        std::optional<db::Transaction> change;
        int last = 1200;
        if (inTransaction) {
            change.emplace(d);
            ++last;
            Query(d, QStringLiteral("INSERT INTO fo (id, v) VALUES (?, ?)"))
                .bind(last)
                .bind("new")
                .exec();
        }
        std::vector<std::unique_ptr<Query>> open;
        for (int r = 0; r < reads; ++r) {
            open.push_back(std::make_unique<Query>(d));
            db::forwardOnly(*open.back(),
                            firstRowsSoon ? db::ReadPlan::FirstRowsSoon : db::ReadPlan::AllRows);
            open.back()->prepare(QStringLiteral("SELECT id FROM fo WHERE id > ? ORDER BY id"));
            open.back()->bind(r).exec();
        }
        // The id each read gives next.
        std::vector<int> expected;
        for (int r = 0; r < reads; ++r)
            expected.push_back(r + 1);
        for (bool any = true; any;) {
            any = false;
            for (int r = 0; r < reads; ++r) {
                Query& q = *open[size_t(r)];
                if (expected[size_t(r)] > last) {
                    QVERIFY(!q.next());
                    continue;
                }
                any = true;
                QVERIFY(q.next());
                QCOMPARE(q.integer(0), expected[size_t(r)]++);
            }
            // A statement of the connection between the rows.
            QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM fo")).toInt(), last);
        }
        open.clear();
        QCOMPARE(openCursors(), 0);
        change.reset(); // rolled back
        d.close();
        QVERIFY(d.open());
    }
    QVERIFY(notices_.isEmpty());
    db::execute(d, QStringLiteral("DROP TABLE fo"));
}

// A read planned for its first rows soon is not compiled by the server first: on a costly plan
// (a layout over a year of fuellings) the compilation took seconds before the first row.
void TestDataLayer::firstRowsSoonNotCompiled() {
    if (t_->dialect() != db::Dialect::Postgres)
        QSKIP("only PostgreSQL compiles plans");
    Query q(t_->db());
    db::forwardOnly(q, db::ReadPlan::FirstRowsSoon);
    q.exec(QStringLiteral("SELECT current_setting('jit')"));
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QStringLiteral("off"));
}

// A read whose connection is lost part way is a failure, not the end of its rows: a report must
// not print the rows it read so far as if they were all.
void TestDataLayer::forwardOnlyReadLostPartWayFails() {
    if (t_->dialect() != db::Dialect::Postgres)
        QSKIP("only PostgreSQL streams a result");
    db::Database& d = t_->db();
    fillReadTable(2500);
    Query q(d);
    db::forwardOnly(q);
    // More than the connection's buffers hold (about 100 MB), so that rows are still to come.
    constexpr int Copies = 200;
    q.exec(QStringLiteral("SELECT f.id, REPEAT('x', 200) FROM fo f CROSS JOIN "
                          "generate_series(1, ?) ORDER BY f.id"),
           {Copies});
    QVERIFY(q.next());
    {
        // Every connection of the program to the database goes (the server restarted).
        db::Database other(QStringLiteral("terminating_station"));
        other.configure(t_->settings());
        QVERIFY(other.open());
        db::scalar(other,
                   QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                  "WHERE datname = current_database() AND pid <> "
                                  "pg_backend_pid()"));
    }
    int read = 1;
    QVERIFY_THROWS_EXCEPTION(db::Cancelled, [&] {
        while (q.next())
            ++read;
    }());
    QVERIFY(read < 2500 * Copies);
    QCOMPARE(notices_.size(), 1);
}

void TestDataLayer::forwardOnlyReadClosedUnderItFails_data() {
    QTest::addColumn<bool>("inChange"); // read inside a change; else for its first rows soon
    QTest::newRow("first rows soon") << false;
    QTest::newRow("inside a change") << true;
}

// The connection closed under a read whose rows come a batch at a time (the notice leaves it
// closed while the server is away): the read fails where its rows stop, rather than end there as
// if it had them all.
void TestDataLayer::forwardOnlyReadClosedUnderItFails() {
    QFETCH(bool, inChange);
    db::Database& d = t_->db();
    constexpr int Rows = 2500; // past the first batch
    std::optional<db::Transaction> change;
    if (inChange)
        change.emplace(d);
    Query q(d);
    db::forwardOnly(q, inChange ? db::ReadPlan::AllRows : db::ReadPlan::FirstRowsSoon);
    q.exec(series(), {Rows});
    QVERIFY(q.next());
    d.close();
    int read = 1;
    QVERIFY_THROWS_EXCEPTION(db::Cancelled, [&] {
        while (q.next())
            ++read;
    }());
    QVERIFY(read < Rows);
    QCOMPARE(notices_, QStringList{db::connectionLostMessage()});
}

void TestDataLayer::heldCursorClosedInAFailedChangeGoesWithIt_data() {
    QTest::addColumn<bool>("ofAChange"); // declared in a change that committed; else on its own
    QTest::addColumn<bool>("destroyed"); // the read destroyed; else finished
    QTest::newRow("its own, finished") << false << false;
    QTest::newRow("its own, destroyed") << false << true;
    QTest::newRow("of a change, finished") << true << false;
}

// A read whose rest waits in a cursor held past its transaction, closed while a later change has
// already failed (the cursor cannot be closed there): the cursor goes once that change is rolled
// back, not at the end of the session.
void TestDataLayer::heldCursorClosedInAFailedChangeGoesWithIt() {
    QFETCH(bool, ofAChange);
    QFETCH(bool, destroyed);
    if (t_->dialect() != db::Dialect::Postgres)
        QSKIP("only PostgreSQL keeps a read's rows in a cursor");
    db::Database& d = t_->db();
    std::optional<Query> q(std::in_place, d);
    {
        std::optional<db::Transaction> change;
        if (ofAChange)
            change.emplace(d);
        db::forwardOnly(*q, ofAChange ? db::ReadPlan::AllRows : db::ReadPlan::FirstRowsSoon);
        q->exec(series(), {2500});
        QVERIFY(q->next());
        if (change)
            change->commit();
    }
    QCOMPARE(openCursors(), 1);
    {
        db::Transaction failed(d);
        QVERIFY_THROWS_EXCEPTION(db::Cancelled, insert(1, QVariant()));
        if (destroyed)
            q.reset();
        else
            q->finish();
    }
    QCOMPARE(openCursors(), 0);
    QCOMPARE(notices_.size(), 1);
    insert(2, QStringLiteral("b"));
    QCOMPARE(ids(QStringLiteral("tx_t")), QList<int>{2});
}

void TestDataLayer::forwardOnlyReadFailingAtItsCommitFails_data() {
    QTest::addColumn<bool>("statementBetween");
    QTest::newRow("read alone") << false;
    QTest::newRow("a statement between its rows") << true;
}

// A read for its first rows soon keeps the rest on the server when its own transaction commits;
// a row that fails there fails that commit, and the read with it, with the row's own failure,
// whatever ran on the connection meanwhile. Its first rows are not passed off as all of them.
void TestDataLayer::forwardOnlyReadFailingAtItsCommitFails() {
    QFETCH(bool, statementBetween);
    if (t_->dialect() != db::Dialect::Postgres)
        QSKIP("only PostgreSQL keeps a read's rows in a cursor of its own transaction");
    db::Database& d = t_->db();
    constexpr int Rows = 2500;
    constexpr int Failing = 1500; // past the first batch
    Query q(d);
    db::forwardOnly(q, db::ReadPlan::FirstRowsSoon);
    q.exec(QStringLiteral("SELECT g, 1 / (g - ?) FROM generate_series(1, ?) g"), {Failing, Rows});
    int read = 0;
    QVERIFY_THROWS_EXCEPTION(db::Cancelled, [&] {
        while (q.next()) {
            QCOMPARE(q.integer(0), ++read);
            if (statementBetween && read == 10)
                QCOMPARE(db::scalar(d, QStringLiteral("SELECT 1")).toInt(), 1);
        }
    }());
    QVERIFY(read < Failing);
    QCOMPARE(notices_.size(), 1);
    QCOMPARE(q.raw().lastError().nativeErrorCode(), QStringLiteral("22012")); // division by zero
    // Nothing of the read is left on the connection, which goes on outside any transaction.
    QCOMPARE(openCursors(), 0);
    {
        db::Transaction tx(d);
        insert(1, QStringLiteral("after"));
        tx.commit();
    }
    QCOMPARE(count(QStringLiteral("tx_t")), 1);
}

void TestDataLayer::forwardOnlyReadGivesNumbersExactly_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<qint64>("raw");
    // More digits than a double holds.
    QTest::newRow("sixteen digits") << "123456789012.3456" << Q_INT64_C(1234567890123456);
    QTest::newRow("nineteen digits") << "123456789012345.6789" << Q_INT64_C(1234567890123456789);
    QTest::newRow("the lowest the type holds")
        << "-922337203685477.5807" << Q_INT64_C(-9223372036854775807);
}

// A number read forward only becomes the fixed-point value of its decimal text, every digit of
// it, however the rows come (streamed, from a cursor in a change, for the first rows soon).
void TestDataLayer::forwardOnlyReadGivesNumbersExactly() {
    QFETCH(QString, number);
    QFETCH(qint64, raw);
    if (t_->dialect() != db::Dialect::Postgres)
        QSKIP("SQLite keeps such a number as a double itself");
    db::Database& d = t_->db();
    for (const QString how : {"streamed", "in a change", "first rows soon"}) {
        std::optional<db::Transaction> change;
        if (how == u"in a change")
            change.emplace(d);
        Query q(d);
        db::forwardOnly(q, how == u"first rows soon" ? db::ReadPlan::FirstRowsSoon
                                                     : db::ReadPlan::AllRows);
        q.exec(QStringLiteral("SELECT CAST(? AS NUMERIC(40, 20)) FROM generate_series(1, 2)"),
               {number});
        for (int row = 0; row < 2; ++row) {
            QVERIFY(q.next());
            QVERIFY2(q.fixed(0) == Fixed::fromRaw(raw),
                     qPrintable(QStringLiteral("%1: %2").arg(how, q.fixed(0).toString())));
        }
        QVERIFY(!q.next());
    }
    QVERIFY(notices_.isEmpty());
}

void TestDataLayer::marksNumberedAsTheServerReadsThem_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("numbered");
    const auto row = [](const char* name, const char* sql, const char* numbered) {
        QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(numbered);
    };
    row("plain", "a = ? AND b = ?", "a = $1 AND b = $2");
    row("texts, quotes doubled", "'?' || 'it''s ?' || ?", "'?' || 'it''s ?' || $1");
    row("names, quotes doubled", "\"a?\"\"?\" = ?", "\"a?\"\"?\" = $1");
    row("line comment", "a = ? -- why? it's\nAND b = ?", "a = $1 -- why? it's\nAND b = $2");
    row("line comment at the end", "a = ? -- why?", "a = $1 -- why?");
    row("block comment", "a = ? /* it's? */ AND b = ?", "a = $1 /* it's? */ AND b = $2");
    row("nested block comments", "/* a /* ? */ ? */ ?", "/* a /* ? */ ? */ $1");
    row("comment marks inside a text", "'--' || ? || '/*' || ?", "'--' || $1 || '/*' || $2");
    row("a minus is no comment", "a - ? - ?", "a - $1 - $2");
    row("escaped text", "E'it\\'s ?' || ?", "E'it\\'s ?' || $1");
    row("escaped backslash", "e'\\\\' || ?", "e'\\\\' || $1");
    row("a name ending in e is no escape", "name'?' ?", "name'?' $1");
    row("dollar quoted", "$$it's ?$$ || ?", "$$it's ?$$ || $1");
    row("dollar quoted with a tag", "$t$ $$ ? $t$ || ?", "$t$ $$ ? $t$ || $1");
    row("a name holding a dollar", "a$b = ? AND c$ = ?", "a$b = $1 AND c$ = $2");
}

// "?" marks are numbered where the server reads a value, never inside a text, a quoted name, a
// comment or a dollar-quoted text, which would move every value after it.
void TestDataLayer::marksNumberedAsTheServerReadsThem() {
    QFETCH(QString, sql);
    QFETCH(QString, numbered);
    QCOMPARE(db::numberedParameters(sql), numbered);
}

void TestDataLayer::forwardOnlyReadInterruptedKeepsEveryRow_data() {
    QTest::addColumn<QString>("between");
    for (const char* what : {"statement", "prepared statement dropped", "statement finished",
                             "change committed", "change rolled back", "reused statements",
                             "forward read to its end", "forward read left part way"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

// Whatever runs on the connection while a forward-only read is under way (statements prepared,
// run, finished or dropped, changes, other reads), before its first
// row or part way: the read still gives every row, in order, on the program's one connection.
void TestDataLayer::forwardOnlyReadInterruptedKeepsEveryRow() {
    QFETCH(QString, between);
    constexpr int Rows = 2500;
    db::Database& d = t_->db();
    fillReadTable(Rows);
    const auto interrupt = [&](int at) {
        if (between == u"statement") {
            QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM fo")).toInt(), Rows);
        } else if (between == u"prepared statement dropped") {
            Query q(d, QStringLiteral("SELECT v FROM fo WHERE id = ?"));
            q.bind(at + 1).exec();
            QVERIFY(q.next());
        } else if (between == u"statement finished") {
            Query q(d);
            q.exec(QStringLiteral("SELECT id FROM fo WHERE id > ? ORDER BY id"), {at});
            QVERIFY(q.next());
            q.finish();
        } else if (between.startsWith(u"change")) {
            db::Transaction tx(d);
            insert(at, QStringLiteral("between"));
            if (between.endsWith(u"committed"))
                tx.commit();
        } else if (between == u"value by name") {
            Query q(d);
            q.exec(QStringLiteral("SELECT v FROM fo WHERE id = ?"), {at + 1});
            QVERIFY(q.next());
            QCOMPARE(q.text(QStringLiteral("v")),
                     (at + 1) % 7 ? QString::number(at + 1) : QString());
        } else if (between == u"reused statements") {
            db::ReusedStatements reuse(d);
            for (int i = 1; i <= 3; ++i)
                Query(d, QStringLiteral("SELECT v FROM fo WHERE id = ?")).bind(i).exec();
        } else if (between.startsWith(u"forward read")) {
            Query other(d);
            db::forwardOnly(other);
            other.exec(QStringLiteral("SELECT id FROM fo WHERE id > ? ORDER BY id"), {at});
            int next = at + 1;
            while (next <= Rows && other.next()) {
                QCOMPARE(other.integer(0), next++);
                if (between.endsWith(u"part way") && next > at + 3)
                    break;
            }
        }
        // Nothing of the read waits on another connection.
        QCOMPARE(sessions(), 1);
    };
    for (const int at : {0, 1, 1700}) {
        Query q(d);
        db::forwardOnly(q);
        q.exec(QStringLiteral("SELECT id, v FROM fo WHERE id > ? ORDER BY id"), {0});
        int seen = 0;
        if (at == 0)
            interrupt(at);
        while (q.next()) {
            ++seen;
            QCOMPARE(q.integer(0), seen);
            QCOMPARE(q.text(1), seen % 7 ? QString::number(seen) : QString());
            if (seen == at)
                interrupt(at);
        }
        QCOMPARE(seen, Rows);
    }
    QCOMPARE(openCursors(), 0);
    QVERIFY(notices_.isEmpty());
}

// A row read forward only holds the values, of the same types, that the plain read gives, for
// every kind of column and for NULL; but a number on PostgreSQL, which comes as the server's
// decimal text rather than through a double. The typed readers (text, date, integer) give what
// they make of the plain read's values from the columns they read in place on a streamed row:
// texts, dates and whole or decimal numbers.
void TestDataLayer::forwardOnlyReadGivesThePlainReadsValues() {
    db::Database& d = t_->db();
    const bool postgres = t_->dialect() == db::Dialect::Postgres;
    fillTypesTable();
    const QString sql = QStringLiteral("SELECT * FROM ty ORDER BY id");
    Query plain(d);
    plain.exec(sql);
    Query forward(d);
    db::forwardOnly(forward);
    forward.exec(sql);
    for (int row = 1; row <= 2; ++row) {
        QVERIFY(plain.next());
        const bool read = forward.next();
        const QSqlRecord names = plain.raw().record();
        // Before anything else asks the read for its result: the columns read in place (a
        // number's text is its decimal text, as its value below).
        for (const QString column : {"id", "i", "b", "n", "v", "c", "t", "d"}) {
            const int c = names.indexOf(column);
            const bool same = read && (column == u"n" || forward.text(c) == plain.text(c)) &&
                              forward.date(c) == plain.date(c) &&
                              forward.integer(c) == plain.integer(c);
            QVERIFY2(same, qPrintable(QStringLiteral("row %1, %2: %3, %4, %5; expected %6, %7, %8")
                                          .arg(row)
                                          .arg(column, forward.text(c),
                                               forward.date(c).toString(Qt::ISODate))
                                          .arg(forward.integer(c))
                                          .arg(plain.text(c), plain.date(c).toString(Qt::ISODate))
                                          .arg(plain.integer(c))));
        }
        QVERIFY2(read, qPrintable(forward.raw().lastError().text()));
        QCOMPARE(forward.raw().record().count(), names.count());
        for (int c = 0; c < names.count(); ++c) {
            const QString column = names.fieldName(c);
            QCOMPARE(forward.raw().record().fieldName(c), column);
            QVariant want = plain.value(c);
            if (postgres && column == u"n")
                want = Fixed::fromVariant(want).toString(); // NUMERIC(15,4)
            const QVariant got = forward.value(column);
            QVERIFY2(got.metaType() == want.metaType() && got == want &&
                         forward.isNull(c) == plain.isNull(c),
                     qPrintable(QStringLiteral("row %1, %2: %3 (%4), expected %5 (%6)")
                                    .arg(row)
                                    .arg(column, got.toString(), got.metaType().name(),
                                         want.toString(), want.metaType().name())));
        }
    }
    QVERIFY(!forward.next());
    QVERIFY(notices_.isEmpty());
}

void TestDataLayer::forwardOnlyTypedReadersGiveThePlainReadsValues_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("doubles");
    // Texts that repeat a recent one of their column, after more than a few others between,
    // differ from one in a ninth byte only, carry letters beyond ASCII, blanks at either end or
    // a tab at the end; empty and NULL.
    const QVariantList texts{"ABCDEFGH1",
                             "ABCDEFGH2",
                             "ABCDEFGH1",
                             "ABCDEFGH",
                             "ABCDEFGH ",
                             "A",
                             "B",
                             "C",
                             "D",
                             "E",
                             "F",
                             "G",
                             "H",
                             "I",
                             "A",
                             "ç",
                             "ação",
                             "ação",
                             "ab  ",
                             "ab",
                             " ab",
                             "ab\t",
                             "",
                             QVariant(),
                             "ABCDEFG",
                             "ABCDEFGH2",
                             "çç",
                             "çç",
                             "ABCDEFGH1",
                             "ç",
                             "maçã com uma descrição longa",
                             "maçã com uma descrição longo"};
    // Dates at the ends of four-digit years, a leap day, and those the server writes otherwise.
    const QVariantList dates{"1999-12-31", "0001-01-01",  "2000-02-29",    QVariant(), "9999-12-31",
                             "1999-12-31", "10000-01-01", "0044-03-15 BC", "infinity"};
    const QVariantList wholes{
        "0", "-1", "2147483647", QVariant(), "9223372036854775807", "-9223372036854775808", "-1"};
    // Whole or not, rounded half away from zero.
    const QVariantList decimals{"5",        "-12345.6789",      "0.5", "-0.5", "2.5",
                                QVariant(), "99999999999.9999", "-7"};
    // More digits than a double holds, within those read in place.
    const QVariantList numbers{
        "12345678901234", "-12345678901234", "123456789012345",    "0", QVariant(), "-7", "7.5",
        "0.0001",         "-1.23456",        "12345678901234.5678"};
    const struct {
        const char* name;
        const char* type;
        QVariantList values;
    } cases[] = {
        {"varchar", "VARCHAR(40)", texts}, {"char", "CHAR(40)", texts},
        {"text", "TEXT", texts},           {"date", "DATE", dates},
        {"bigint", "BIGINT", wholes},      {"numeric(15,4)", "NUMERIC(15,4)", decimals},
        {"numeric", "NUMERIC", numbers},
    };
    for (const auto& c : cases)
        for (const bool kept : {false, true})
            QTest::addRow("%s, %s", c.name, kept ? "rows kept" : "rows streamed")
                << QString::fromLatin1(c.type) << c.values << kept << false;
    // Numbers as a list reads them: the driver's double.
    for (const bool kept : {false, true})
        QTest::addRow("numeric as doubles, %s", kept ? "rows kept" : "rows streamed")
            << QStringLiteral("NUMERIC") << numbers << kept << true;
}

// The typed readers (text, date, integer) of a read forward only give what they make of the plain
// read's values, row after row, whether the rows stream or were kept when another statement ran;
// a text read stays what it was when later rows differ. NULL and empty texts stay distinct. A text
// put after another is the text read; a number, read in place or not, is what Fixed makes of the
// driver's value.
void TestDataLayer::forwardOnlyTypedReadersGiveThePlainReadsValues() {
    QFETCH(QString, type);
    QFETCH(QVariantList, values);
    QFETCH(bool, kept);
    QFETCH(bool, doubles);
    db::Database& d = t_->db();
    db::execute(d, QStringLiteral("CREATE TABLE tv (id INTEGER PRIMARY KEY, x %1)").arg(type));
    for (int i = 0; i < values.size(); ++i)
        db::execute(d, QStringLiteral("INSERT INTO tv (id, x) VALUES (?, ?)"), {i, values.at(i)});
    const QString sql = QStringLiteral("SELECT x FROM tv ORDER BY id");
    Query plain(d);
    plain.exec(sql);
    Query forward(d);
    db::forwardOnly(forward);
    if (doubles)
        forward.raw().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    forward.exec(sql);
    const bool number = type.startsWith(u"NUMERIC");
    // A NUMERIC comes forward only as its decimal text, the plain read's through a double.
    const bool sameText = !type.startsWith(u"NUMERIC");
    QStringList plainTexts, forwardTexts;
    for (int row = 0; row < values.size(); ++row) {
        QVERIFY(plain.next());
        // Nothing asks the read for its raw result, which would take the values the driver's way.
        QVERIFY(forward.next());
        if (kept && row == 0)
            QCOMPARE(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM tv")).toInt(),
                     values.size());
        const QString want = plain.text(0);
        const QString got = forward.text(0);
        const QDate wantDate = plain.date(0);
        const QDate gotDate = forward.date(0);
        const qint64 wantNumber = plain.integer(0);
        const qint64 gotNumber = forward.integer(0);
        QString appended = QStringLiteral("<");
        forward.appendText(0, appended);
        QCOMPARE(appended, u'<' + got);
        // The bytes read in place are that text, and the date's text that date.
        if (const std::optional<QByteArrayView> bytes = forward.textBytes(0))
            QCOMPARE(QString::fromUtf8(*bytes), got);
        if (const std::optional<QByteArrayView> iso = forward.isoDateText(0))
            QCOMPARE(iso->isEmpty() ? QDate() : db::isoDate(QLatin1StringView(*iso)), gotDate);
        if (const std::optional<Fixed> inPlace = forward.number(0)) {
            QVERIFY(!values.at(row).isNull());
            QCOMPARE(inPlace->raw(), Fixed::fromVariant(forward.value(0)).raw());
        }
        if (number)
            QCOMPARE(forward.fixed(0).raw(), Fixed::fromVariant(forward.value(0)).raw());
        QVERIFY2((!sameText || (got == want && got.isNull() == want.isNull())) &&
                     gotDate == wantDate && gotNumber == wantNumber,
                 qPrintable(QStringLiteral("row %1 (%2): \"%3\"%4, %5, %6; expected \"%7\"%8, "
                                           "%9, %10")
                                .arg(row)
                                .arg(values.at(row).toString(), got,
                                     got.isNull() ? QStringLiteral(" (null)") : QString(),
                                     gotDate.toString(Qt::ISODate))
                                .arg(gotNumber)
                                .arg(want, want.isNull() ? QStringLiteral(" (null)") : QString(),
                                     wantDate.toString(Qt::ISODate))
                                .arg(wantNumber)));
        plainTexts << want;
        forwardTexts << got;
    }
    QVERIFY(!forward.next());
    if (sameText)
        QCOMPARE(forwardTexts, plainTexts);
    QVERIFY(notices_.isEmpty());
}

// A list (a picker's, a grid's) holds the values, of the same types, that the plain read gives,
// NULLs and numbers included (a number as a double: its text is the key the list shows), whether
// its rows stream or come from a cursor in a change.
void TestDataLayer::listReadGivesThePlainReadsValues_data() {
    QTest::addColumn<bool>("inAChange");
    QTest::newRow("streamed") << false;
    QTest::newRow("in a change") << true;
}

void TestDataLayer::listReadGivesThePlainReadsValues() {
    QFETCH(bool, inAChange);
    db::Database& d = t_->db();
    fillTypesTable();
    const QString sql = QStringLiteral("SELECT * FROM ty WHERE id >= ? ORDER BY id");
    Query plain(d);
    plain.exec(sql, {1});
    std::optional<db::Transaction> change;
    if (inAChange)
        change.emplace(d);
    const db::Rows rows = db::fetch(d, {sql, {1}});
    QCOMPARE(rows.size(), 2);
    for (const QVariantList& row : rows) {
        QVERIFY(plain.next());
        const QSqlRecord names = plain.raw().record();
        QCOMPARE(row.size(), names.count());
        for (int c = 0; c < names.count(); ++c) {
            const QVariant want = plain.value(c);
            const QVariant got = row.at(c);
            QVERIFY2(got.metaType() == want.metaType() && got == want &&
                         got.isNull() == want.isNull(),
                     qPrintable(QStringLiteral("%1: %2 (%3), expected %4 (%5)")
                                    .arg(names.fieldName(c), got.toString(), got.metaType().name(),
                                         want.toString(), want.metaType().name())));
        }
    }
    QVERIFY(notices_.isEmpty());
}

// Rows written several to a statement come back in order, with their values, whatever the count
// against the rows per statement (none, a part, exactly full, one over, several statements and a
// remainder), with few columns and with enough to shrink the statement.
void TestDataLayer::readKeptPastItsChangeLeavesTheNextWhole_data() {
    QTest::addColumn<bool>("committed");
    QTest::newRow("its change rolled back") << false;
    QTest::newRow("its change committed") << true;
}

// A read begun in a change and dropped only inside the next one: the change under way keeps its
// work whether the read's rows went with a rollback or were kept by a commit, and nothing of the
// read stays on the server.
void TestDataLayer::readKeptPastItsChangeLeavesTheNextWhole() {
    QFETCH(bool, committed);
    db::Database& d = t_->db();
    fillReadTable(1500);
    auto read = std::make_unique<Query>(d);
    {
        db::Transaction first(d);
        db::forwardOnly(*read);
        read->exec(QStringLiteral("SELECT id FROM fo ORDER BY id"));
        QVERIFY(read->next());
        if (t_->dialect() == db::Dialect::Postgres)
            QCOMPARE(openCursors(), 1);
        if (committed)
            first.commit();
    }
    try {
        db::Transaction second(d);
        insert(1, QStringLiteral("before"));
        read.reset();
        insert(2, QStringLiteral("after"));
        second.commit();
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(QStringLiteral("the next change failed: ") + e.message()));
    }
    QCOMPARE(notices_, QStringList());
    QCOMPARE(ids(QStringLiteral("tx_t")), (QList<int>{1, 2}));
    QCOMPARE(openCursors(), 0);
}

void TestDataLayer::phaseChangesOutsideTheReadsTableAreCaught_data() {
    using P = db::ReadPhase;
    QTest::addColumn<db::ReadPhase>("from");
    QTest::addColumn<db::ReadPhase>("to");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("streamed rows kept") << P::Streaming << P::Kept << true;
    QTest::newRow("committed with rows left") << P::Committing << P::Cursor << true;
    QTest::newRow("closed before its commit is read") << P::Committing << P::Closed << false;
    QTest::newRow("kept rows streamed again") << P::Kept << P::Streaming << false;
    QTest::newRow("the last batch back to the cursor") << P::LastBatch << P::Cursor << false;
    QTest::newRow("closed rows kept") << P::Closed << P::Kept << false;
}

// A change of a read's phase that its table does not allow is caught in the build the program
// and the tests run, not only where assertions are compiled in.
void TestDataLayer::phaseChangesOutsideTheReadsTableAreCaught() {
    QFETCH(db::ReadPhase, from);
    QFETCH(db::ReadPhase, to);
    QFETCH(bool, allowed);
    if (allowed)
        QVERIFY_THROWS_NO_EXCEPTION(db::checkPhaseChange(from, to));
    else
        QVERIFY_THROWS_EXCEPTION(std::logic_error, db::checkPhaseChange(from, to));
}

void TestDataLayer::insertRowsKeepsEveryRow_data() {
    QTest::addColumn<int>("extra"); // text columns besides id, n, d
    QTest::addColumn<int>("perStatement");
    QTest::addColumn<QList<int>>("counts"); // rows written, one run each
    QTest::newRow("three columns") << 0 << 100 << QList<int>{0, 1, 99, 100, 101, 203};
    QTest::newRow("sixty columns") << 57 << 16 << QList<int>{1, 15, 16, 17, 35};
}

void TestDataLayer::insertRowsKeepsEveryRow() {
    QFETCH(int, extra);
    QFETCH(int, perStatement);
    QFETCH(QList<int>, counts);
    db::Database& d = t_->db();
    QStringList columns{QStringLiteral("id"), QStringLiteral("n"), QStringLiteral("d")};
    QString ddl = QStringLiteral("CREATE TABLE ir (id INTEGER NOT NULL, n NUMERIC(15,4), d DATE");
    for (int c = 0; c < extra; ++c) {
        columns << QStringLiteral("c%1").arg(c);
        ddl += QStringLiteral(", c%1 VARCHAR(10)").arg(c);
    }
    db::execute(d, ddl + u')');
    for (int count : counts) {
        db::execute(d, QStringLiteral("DELETE FROM ir"));
        db::Transaction tx(d);
        db::InsertRows ins(d, QStringLiteral("ir"), columns);
        QCOMPARE(ins.rowsPerStatement(), perStatement);
        for (int i = 0; i < count; ++i) {
            // Every third row has no date and every fifth no amount: both stay NULL.
            const QVariant n = i % 5 == 4 ? QVariant() : Fixed::fromRaw(i * 12345).toVariant();
            const QDate date = i % 3 == 2 ? QDate() : QDate(2024, 1, 1).addDays(i);
            if (extra == 0) {
                ins.add({i, n, date});
                continue;
            }
            // Only the first and last of the many text columns are read back.
            QVariantList row{i, n, date};
            for (int c = 0; c < extra; ++c)
                row << QStringLiteral("r%1c%2").arg(i).arg(c);
            QCOMPARE(row.size(), columns.size());
            ins.add(row);
        }
        ins.flush();
        tx.commit();
        QCOMPARE(ins.rows(), qint64(count));
        Query q(d);
        q.exec(QStringLiteral("SELECT id, n, d") +
               (extra ? QStringLiteral(", c0, c%1").arg(extra - 1) : QString()) +
               QStringLiteral(" FROM ir ORDER BY id"));
        int i = 0;
        while (q.next()) {
            QCOMPARE(q.integer(0), qint64(i));
            QCOMPARE(q.isNull(1), i % 5 == 4);
            if (i % 5 != 4)
                QCOMPARE(q.fixed(1), Fixed::fromRaw(i * 12345));
            QCOMPARE(q.date(2), i % 3 == 2 ? QDate() : QDate(2024, 1, 1).addDays(i));
            if (extra) {
                QCOMPARE(q.text(3), QStringLiteral("r%1c0").arg(i));
                QCOMPARE(q.text(4), QStringLiteral("r%1c%2").arg(i).arg(extra - 1));
            }
            ++i;
        }
        QCOMPARE(i, count);
    }
}

// A refused row in a later statement cancels the run: the statements already sent roll back with
// the transaction, and the notice is given once.
void TestDataLayer::insertRowsFailureLeavesNothing() {
    db::Database& d = t_->db();
    try {
        db::Transaction tx(d);
        db::InsertRows ins(d, QStringLiteral("tx_t"), {QStringLiteral("id"), QStringLiteral("v")});
        for (int i = 1; i <= 150; ++i)
            ins.add({i, i == 130 ? QVariant() : QVariant(QStringLiteral("x"))}); // NOT NULL
        ins.flush();
        tx.commit();
        QFAIL("the refused row did not throw");
    } catch (const db::Cancelled&) {
    }
    QCOMPARE(notices_.size(), 1);
    QVERIFY(!d.inTransaction());
    QCOMPARE(count(QStringLiteral("tx_t")), 0);
    QVERIFY_THROWS_EXCEPTION(
        std::invalid_argument,
        db::InsertRows(d, QStringLiteral("tx_t; DROP TABLE tx_t"), {QStringLiteral("id")}));
}

namespace {

// One row of each scratch table for the session `key`.
void scratchRows(db::Database& d, const QString& key) {
    const QString sql[] = {
        QStringLiteral("INSERT INTO MANTEMPO (T_EMP, T_CAR, T_SESSAO) VALUES ('001', '1', ?)"),
        QStringLiteral("INSERT INTO MANTEMPO2 (T_EMP, T_CAR, T_SER, T_SESSAO) VALUES ('001', "
                       "'1', '01', ?)"),
        QStringLiteral("INSERT INTO MANTEMP_SOLIC (TS_SS_USU, TS_SS_DAT, TS_SEQ, TS_SESSAO) "
                       "VALUES ('ADMIN', '2026-01-05', 1, ?)"),
        QStringLiteral("INSERT INTO DVOCOMPARA_TEMP (T_EMP, T_SEQ, T_SESSAO) VALUES ('001', 1, ?)"),
        QStringLiteral("INSERT INTO MANAGENDAMENTO_TEMP (A_EMP, A_DAT, A_CAR, A_SER, A_SESSAO) "
                       "VALUES ('001', '2026-01-05', '1', '01', ?)"),
    };
    for (const QString& s : sql)
        db::execute(d, s, {key});
}

// The session's rows in each scratch table, in the order above.
QList<int> scratchCounts(db::Database& d, const QString& key) {
    const QStringList tables{"MANTEMPO:T_SESSAO", "MANTEMPO2:T_SESSAO", "MANTEMP_SOLIC:TS_SESSAO",
                             "DVOCOMPARA_TEMP:T_SESSAO", "MANAGENDAMENTO_TEMP:A_SESSAO"};
    QList<int> out;
    for (const QString& t : tables) {
        const QStringList p = t.split(u':');
        out << db::scalar(d,
                          QStringLiteral("SELECT COUNT(*) FROM ") + p[0] +
                              QStringLiteral(" WHERE ") + p[1] + QStringLiteral(" = ?"),
                          {key})
                   .toInt();
    }
    return out;
}

const QList<int> Kept{1, 1, 1, 1, 1};
const QList<int> Gone{0, 0, 0, 0, 0};

// A workstation of its own on the database under test.
std::unique_ptr<db::Database> secondStation(const TestDb& t) {
    auto other = std::make_unique<db::Database>(QStringLiteral("second_station"));
    other->configure(t.settings());
    return other->open() ? std::move(other) : nullptr;
}

// Time passing for the sessions: every one was last seen `seconds` earlier, by the server's
// clock.
void ageSessions(db::Database& d, int seconds) {
    if (d.dialect() == db::Dialect::Postgres)
        db::execute(d,
                    QStringLiteral("UPDATE DVOSESSAO SET SE_VISTA = SE_VISTA - CAST(? AS INTEGER) "
                                   "* INTERVAL '1 second'"),
                    {seconds});
    else
        db::execute(d, QStringLiteral("UPDATE DVOSESSAO SET SE_VISTA = datetime(SE_VISTA, ?)"),
                    {QStringLiteral("-%1 seconds").arg(seconds)});
}

// The process's time zone (what Qt and the C library take as local time), as a workstation in
// another state has it, until the scope ends.
class ProcessZone {
public:
    explicit ProcessZone(const QByteArray& zone)
        : had_(qEnvironmentVariableIsSet("TZ"))
        , old_(qgetenv("TZ")) {
        set(zone);
    }
    ~ProcessZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ProcessZone(const ProcessZone&) = delete;
    ProcessZone& operator=(const ProcessZone&) = delete;
    void set(const QByteArray& zone) {
        qputenv("TZ", zone);
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

} // namespace

// A program that ends takes its scratch rows with it, and only its own: the other workstation's
// rows stay.
void TestDataLayer::scratchRowsGoWhenTheirSessionEnds() {
    TestDb t;
    auto other = secondStation(t);
    QVERIFY(other);
    db::beginScratchSession(t.db(), QStringLiteral("a"));
    db::beginScratchSession(*other, QStringLiteral("b"));
    scratchRows(t.db(), QStringLiteral("a"));
    scratchRows(*other, QStringLiteral("b"));
    db::endScratchSession(t.db(), QStringLiteral("a"));
    QCOMPARE(scratchCounts(*other, QStringLiteral("a")), Gone);
    QCOMPARE(scratchCounts(*other, QStringLiteral("b")), Kept);
    // The ended session is no longer live: a new start elsewhere keeps "b" only.
    db::beginScratchSession(t.db(), QStringLiteral("c"));
    QCOMPARE(scratchCounts(t.db(), QStringLiteral("b")), Kept);
}

// At a start, the rows of sessions that ended without clearing (a crash: no longer seen for the
// limit, or not registered at all) go; a session seen within the limit keeps its rows, also one
// that only refilled a scratch table since.
void TestDataLayer::scratchRowsOfGoneSessionsGoAtTheNextStart() {
    TestDb t;
    auto other = secondStation(t);
    QVERIFY(other);
    db::beginScratchSession(t.db(), QStringLiteral("crashed"));
    db::beginScratchSession(*other, QStringLiteral("working"));
    db::beginScratchSession(*other, QStringLiteral("reporting"));
    for (const char* key : {"crashed", "working", "reporting", "unregistered"})
        scratchRows(t.db(), QString::fromLatin1(key));
    ageSessions(t.db(), db::SessionGoneAfterSeconds + 60);
    db::keepScratchSession(*other, QStringLiteral("working"));
    db::clearScratch(*other, QStringLiteral("MANTEMPO"), QStringLiteral("T_SESSAO"),
                     QStringLiteral("reporting"));
    db::execute(*other,
                QStringLiteral("INSERT INTO MANTEMPO (T_EMP, T_CAR, T_SESSAO) VALUES ('001', '2', "
                               "'reporting')"));
    db::beginScratchSession(t.db(), QStringLiteral("new"));
    QCOMPARE(scratchCounts(*other, QStringLiteral("crashed")), Gone);
    QCOMPARE(scratchCounts(*other, QStringLiteral("unregistered")), Gone);
    QCOMPARE(scratchCounts(*other, QStringLiteral("working")), Kept);
    QCOMPARE(scratchCounts(*other, QStringLiteral("reporting")), Kept);
    QCOMPARE(db::scalar(*other, QStringLiteral("SELECT COUNT(*) FROM DVOSESSAO WHERE SE_SESSAO = "
                                               "'crashed'"))
                 .toInt(),
             0);
}

// Workstations in other time zones than the server's (Brazil has four), by their process's zone
// or their connection's, share the sessions: a start elsewhere never takes a live session's rows
// (seen ten minutes ago), and still takes those of a session gone for two hours.
void TestDataLayer::liveSessionsOutliveAWorkstationInAnotherZone_data() {
    QTest::addColumn<QByteArray>("processZone");
    QTest::addColumn<QString>("connectionZone");
    QTest::newRow("Manaus workstation") << QByteArray("America/Manaus") << QString();
    QTest::newRow("Rio Branco workstation") << QByteArray("America/Rio_Branco") << QString();
    QTest::newRow("Tokyo workstation") << QByteArray("Asia/Tokyo") << QString();
    QTest::newRow("Tokyo connection") << QByteArray() << QStringLiteral("Asia/Tokyo");
}

void TestDataLayer::liveSessionsOutliveAWorkstationInAnotherZone() {
    QFETCH(QByteArray, processZone);
    QFETCH(QString, connectionZone);
    if (!connectionZone.isEmpty() && !TestDb::postgres())
        QSKIP("an SQLite connection has no time zone of its own");
    // The garage's own workstations run in the server's zone.
    ProcessZone zone("America/Sao_Paulo");
    TestDb t;
    auto other = secondStation(t);
    QVERIFY(other);
    if (!connectionZone.isEmpty())
        db::execute(*other, QStringLiteral("SELECT set_config('TimeZone', ?, false)"),
                    {connectionZone});
    db::beginScratchSession(t.db(), QStringLiteral("crashed"));
    scratchRows(t.db(), QStringLiteral("crashed"));
    ageSessions(t.db(), 2 * 60 * 60);
    db::beginScratchSession(t.db(), QStringLiteral("live"));
    scratchRows(t.db(), QStringLiteral("live"));
    ageSessions(t.db(), 10 * 60);

    if (!processZone.isEmpty())
        zone.set(processZone);
    db::beginScratchSession(*other, QStringLiteral("elsewhere"));
    scratchRows(*other, QStringLiteral("elsewhere"));
    QCOMPARE(scratchCounts(t.db(), QStringLiteral("live")), Kept);
    QCOMPARE(scratchCounts(t.db(), QStringLiteral("crashed")), Gone);
    db::keepScratchSession(*other, QStringLiteral("elsewhere"));

    // Back home, a start keeps the rows of the workstation elsewhere.
    zone.set("America/Sao_Paulo");
    db::beginScratchSession(t.db(), QStringLiteral("again"));
    QCOMPARE(scratchCounts(t.db(), QStringLiteral("elsewhere")), Kept);
    QCOMPARE(scratchCounts(t.db(), QStringLiteral("live")), Kept);
    QStringList sessions;
    Query q(t.db());
    q.exec(QStringLiteral("SELECT SE_SESSAO FROM DVOSESSAO ORDER BY SE_SESSAO"));
    while (q.next())
        sessions << q.text(0);
    QCOMPARE(sessions, (QStringList{"again", "elsewhere", "live"}));
}

// A running counter takes what its column holds, rounded to its scale as the servers round; a
// result past the column (either sign) is refused with the counter's name and limit, and no row of
// the statement changes, alike on both servers. A NULL counter counts as 0.
void TestDataLayer::countersJudgedByTheirColumns_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("result"); // the first vehicle's counter, or the refusal
    const QString km =
        QStringLiteral("Km do veículo passaria do limite de 99.999.999.999,9. Nada foi gravado.");
    const QString litres = QStringLiteral("Combustível desde a última troca de óleo do veículo "
                                          "passaria do limite de 999.999. Nada foi gravado.");
    QTest::newRow("km up to the limit") << "C_KM" << QVariant(99999999949.9) << "50"
                                        << "99999999999.9";
    QTest::newRow("km past the limit") << "C_KM" << QVariant(99999999990.0) << "50" << km;
    QTest::newRow("km rounded within") << "C_KM" << QVariant(99999999999.9) << "0.04"
                                       << "99999999999.9";
    QTest::newRow("km rounded to the limit") << "C_KM" << QVariant(99999999999.9) << "0.06" << km;
    QTest::newRow("km taken back past the limit")
        << "C_KM" << QVariant(-99999999990.0) << "-50" << km;
    QTest::newRow("litres from none") << "C_MCA" << QVariant() << "999999"
                                      << "999999";
    QTest::newRow("litres past the limit") << "C_MCA" << QVariant(500000) << "600000" << litres;
}

void TestDataLayer::countersJudgedByTheirColumns() {
    QFETCH(QString, column);
    QFETCH(QVariant, start);
    QFETCH(QString, amount);
    QFETCH(QString, result);
    TestDb t;
    db::Database& d = t.db();
    for (const char* code : {"1", "2"})
        db::execute(d, QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD) VALUES ('001', ?)"),
                    {QString::fromLatin1(code)});
    db::execute(d, QStringLiteral("UPDATE MANCARRO SET %1 = ? WHERE C_COD = '1'").arg(column),
                {start});
    const auto counters = [&] {
        QStringList out;
        Query q(d);
        q.exec(QStringLiteral("SELECT %1 FROM MANCARRO ORDER BY C_COD").arg(column));
        while (q.next())
            out << (q.isNull(0) ? QStringLiteral("null") : q.fixed(0, 1).toString(1));
        return out;
    };
    const QStringList before = counters();
    Fixed a;
    QVERIFY(Fixed::parse(amount, &a));
    QString refusal;
    try {
        QCOMPARE(db::updateCounters(d, QStringLiteral("MANCARRO"), {db::addedTo(column, a)},
                                    QStringLiteral("C_EMP = ?"), {QStringLiteral("001")}),
                 2);
    } catch (const db::CounterOverflow& e) {
        refusal = e.message();
    }
    if (result.contains(u' ')) {
        QCOMPARE(refusal, result);
        QCOMPARE(counters(), before);
        return;
    }
    QCOMPARE(refusal, QString());
    Fixed expected;
    QVERIFY(Fixed::parse(result, &expected));
    QCOMPARE(counters(), (QStringList{expected.toString(1), a.rounded(1).toString(1)}));
}

// Rows refusing different counters of one statement: the refusal names the statement's first
// counter refused on any row, whatever the order the rows are changed in, and the next statement
// is judged afresh.
void TestDataLayer::refusedCounterNamedAlikeOnEveryServer() {
    TestDb t;
    db::Database& d = t.db();
    db::execute(d, QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_KM, C_MCA) VALUES "
                                  "('001', '1', 0, 999000)"));
    db::execute(d, QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_KM, C_MCA) VALUES "
                                  "('001', '2', 99999999990, 0)"));
    const auto counters = [&] {
        QStringList out;
        Query q(d);
        q.exec(QStringLiteral("SELECT C_KM, C_MCA FROM MANCARRO ORDER BY C_COD"));
        while (q.next())
            out << q.fixed(0, 1).toString(1) + u'/' + q.fixed(1, 0).toString(0);
        return out;
    };
    const QStringList before = counters();
    QString refusal;
    try {
        db::updateCounters(d, QStringLiteral("MANCARRO"),
                           {db::addedTo(QStringLiteral("C_KM"), Fixed::fromInt(50)),
                            db::addedTo(QStringLiteral("C_MCA"), Fixed::fromInt(5000))},
                           QStringLiteral("C_EMP = ?"), {QStringLiteral("001")});
    } catch (const db::CounterOverflow& e) {
        refusal = e.message();
    }
    QCOMPARE(refusal,
             QStringLiteral("Km do veículo passaria do limite de 99.999.999.999,9. Nada foi "
                            "gravado."));
    QCOMPARE(counters(), before);
    QCOMPARE(db::updateCounters(d, QStringLiteral("MANCARRO"),
                                {db::addedTo(QStringLiteral("C_KM"), Fixed::fromInt(50))},
                                QStringLiteral("C_COD = ?"), {QStringLiteral("1")}),
             1);
    QCOMPARE(counters().first(), QStringLiteral("50.0/999000"));
}

DARVO_TEST(TestDataLayer)
#include "test_data_layer.moc"

void TestDataLayer::guardedCorrectionOfACounter_data() {
    QTest::addColumn<QStringList>("added"); // the amounts added in SQL before the form loads
    QTest::addColumn<QString>("meanwhile"); // added by another workstation after it loaded
    QTest::addColumn<int>("written");
    // Decimals summed by the server may keep binary noise that the value loaded has not.
    QTest::newRow("summed decimals") << QStringList(10, QStringLiteral("0.1")) << QString() << 1;
    QTest::newRow("never counted") << QStringList() << QString() << 1;
    QTest::newRow("moved meanwhile")
        << QStringList{QStringLiteral("0.3")} << QStringLiteral("0.1") << 0;
}

// A correction guarded by the km loaded goes through while nobody moved them, and only then.
void TestDataLayer::guardedCorrectionOfACounter() {
    QFETCH(QStringList, added);
    QFETCH(QString, meanwhile);
    QFETCH(int, written);
    TestDb t;
    db::Database& d = t.db();
    db::execute(d, QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD) VALUES ('001', '1')"));
    const auto add = [&](const QString& amount) {
        Fixed a;
        QVERIFY(Fixed::parse(amount, &a));
        db::updateCounters(d, QStringLiteral("MANCARRO"), {db::addedTo(QStringLiteral("C_KM"), a)},
                           QStringLiteral("C_COD = ?"), {QStringLiteral("1")});
    };
    for (const QString& amount : std::as_const(added))
        add(amount);
    Query q(d);
    q.exec(QStringLiteral("SELECT C_KM FROM MANCARRO WHERE C_COD = '1'"));
    QVERIFY(q.next());
    const Fixed loaded = q.fixed(0);
    q.finish();
    if (!meanwhile.isEmpty())
        add(meanwhile);
    QCOMPARE(db::updateGuarded(d, QStringLiteral("MANCARRO"),
                               {{QStringLiteral("C_KM"), Fixed::fromRaw(50000).toVariant()}},
                               QStringLiteral("C_COD = ?"), {QStringLiteral("1")},
                               {{QStringLiteral("C_KM"), loaded.toVariant()}}),
             written);
}
