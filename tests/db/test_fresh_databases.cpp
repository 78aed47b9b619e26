// Each test's database is as made, whatever the test before it left: rows, a transaction or a
// second connection left open, tables, columns and indexes added or dropped. On PostgreSQL a
// database whose test changed only its rows serves the next test, emptied.
#include "test_db.h"
#include "test_registry.h"

#include "db/query.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <functional>
#include <memory>

namespace test_fresh_databases {

// Its tables with their columns and rows, and its indexes.
QStringList contents(db::Database& d) {
    // Plain text lines, so that a failed comparison shows which table, column, count or index
    // differs.
    QStringList out;
    QStringList tables = db::existingTables(d);
    // Sorted, as the order in which a server lists its tables may change without the database
    // being any different.
    tables.sort();
    for (const QString& t : tables) {
        // PostgreSQL keeps unquoted names in lower case, so the table is looked up that way; the
        // column names are then brought to upper case.
        const QSqlRecord record =
            d.handle().record(d.dialect() == db::Dialect::Postgres ? t.toLower() : t);
        QStringList columns;
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i).toUpper();
        // The first arg fills %1 and %2 together and the second puts the row count into %3, as in
        // "EXTRA_T (ID): 0 rows".
        out << QStringLiteral("%1 (%2): %3 rows")
                   .arg(t, columns.join(u','))
                   .arg(db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM ") + t).toInt());
    }
    QSqlQuery q(d.handle());
    // The SQLite query leaves out the indexes it makes by itself, whose names begin with sqlite_;
    // the PostgreSQL one lists those of primary keys as well. That does no harm, as only databases
    // on the same server are compared.
    q.exec(d.dialect() == db::Dialect::Postgres
               ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = 'public'")
               : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT "
                                "LIKE 'sqlite_%'"));
    QStringList indexes;
    while (q.next())
        indexes << q.value(0).toString().toUpper();
    indexes.sort();
    // Always the last line, even without any index, so that lists of two databases with the same
    // tables line up.
    out << QStringLiteral("indexes: ") + indexes.join(u',');
    return out;
}

// What a test does to its database; what it returns lives on until the next test has run.
using Leave = std::function<std::shared_ptr<void>(TestDb&)>;

// Returns a null pointer: what the statement left is in the database or its session, and no object
// has to be kept alive for it.
std::shared_ptr<void> run(TestDb& t, const QString& sql) {
    db::execute(t.db(), sql);
    return {};
}

} // namespace test_fresh_databases

// Needed for a column of this type in QtTest's data tables. The macro specialises a Qt template,
// so it stands outside the namespace.
Q_DECLARE_METATYPE(test_fresh_databases::Leave)

class TestFreshDatabases : public QObject {
    Q_OBJECT

private slots:
    void nextTestFindsTheDatabaseAsMade_data() {
        using namespace test_fresh_databases;
        // True starts from the baseline tables, false from an empty database.
        QTest::addColumn<bool>("baseline");
        QTest::addColumn<Leave>("leave");
        // A statement whose answer the next test finds as the first found it before it began.
        QTest::addColumn<QString>("probe");
        const QString insert =
            QStringLiteral("INSERT INTO CTBEMPR2 (E_CO, E_NO) VALUES ('001', 'A')");
        // Captures by copy: the function runs in the test, after this one has returned and its
        // local text is gone.
        QTest::newRow("rows") << true << Leave([=](TestDb& t) { return run(t, insert); })
                              << QString();
        // The BEGIN goes through the driver's handle, so the db::Database object is not told of
        // the transaction. The row shows in the contents all the same, because they are read on
        // the same connection.
        QTest::newRow("rows of a transaction left open") << true << Leave([=](TestDb& t) {
            QSqlQuery q(t.db().handle());
            q.exec(QStringLiteral("BEGIN"));
            q.exec(insert);
            return std::shared_ptr<void>();
        }) << QString();
        // The first connection cannot see this uncommitted row, so its contents look unchanged.
        // The connection returned is what shows that something was left.
        QTest::newRow("a second connection inside a transaction") << true << Leave([=](TestDb& t) {
            auto other = std::make_shared<db::Database>(QStringLiteral("left_open"));
            other->configure(t.settings());
            // A null pointer with unchanged contents fails the test's check, so a connection that
            // did not open is not passed over.
            if (!other->open())
                return std::shared_ptr<void>();
            other->begin();
            db::execute(*other, insert);
            return std::shared_ptr<void>(other);
        }) << QString();
        QTest::newRow("a table added") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("CREATE TABLE EXTRA_T (ID INTEGER PRIMARY KEY)"));
        }) << QString();
        QTest::newRow("a table added to an empty database") << false << Leave([](TestDb& t) {
            return run(t, QStringLiteral("CREATE TABLE EXTRA_T (ID INTEGER PRIMARY KEY)"));
        }) << QString();
        QTest::newRow("a column added") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("ALTER TABLE CTBEMPR2 ADD COLUMN E_EXTRA INTEGER"));
        }) << QString();
        QTest::newRow("a table dropped") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("DROP TABLE CTBEMPR2"));
        }) << QString();
        // Shows only in the line of indexes; tables, columns and row counts stay the same.
        QTest::newRow("an index added") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("CREATE INDEX EXTRA_I ON CTBEMPR2 (E_NO)"));
        }) << QString();
        // The rows below leave their mark on the session, which is why each brings a probe of its
        // own.
        if (!TestDb::postgres())
            return;
        // The session, kept for the next test on PostgreSQL.
        QTest::newRow("a setting changed") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("SET lock_timeout = '1s'"));
        }) << QStringLiteral("SHOW lock_timeout");
        // Going back to the server's default is not enough here: the value that the connection set
        // for itself has to return.
        QTest::newRow("a setting the connection made changed") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("SET DateStyle = 'ISO, MDY'"));
        }) << QStringLiteral("SHOW DateStyle");
        // Such a lock belongs to the session and outlasts the transaction that took it. The view
        // covers the whole server, so the count is limited to this database.
        QTest::newRow("an advisory lock held")
            << true << Leave([](TestDb& t) {
                   return run(t, QStringLiteral("SELECT pg_advisory_lock(4711)"));
               })
            << QStringLiteral(
                   "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                   "(SELECT oid FROM pg_database WHERE datname = current_database())");
        QTest::newRow("a temporary table") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("CREATE TEMPORARY TABLE tmp_t (id INTEGER)"));
        }) << QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relpersistence = 't'");
        QTest::newRow("a statement prepared") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("PREPARE left_p AS SELECT 1"));
        }) << QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements");
        // WITH HOLD lets the cursor be declared outside a transaction block and stay open after
        // the statement.
        QTest::newRow("a cursor kept open") << true << Leave([](TestDb& t) {
            return run(t, QStringLiteral("DECLARE left_c CURSOR WITH HOLD FOR SELECT 1"));
        }) << QStringLiteral("SELECT COUNT(*) FROM pg_cursors");
    }

    void nextTestFindsTheDatabaseAsMade() {
        using namespace test_fresh_databases;
        QFETCH(bool, baseline);
        QFETCH(Leave, leave);
        QFETCH(QString, probe);
        QStringList asMade;
        QVariant probed;
        // Declared before both databases, so what was left is still alive when the next one is
        // made and until that one is gone.
        std::shared_ptr<void> left;
        {
            TestDb first(baseline);
            asMade = contents(first.db());
            if (!probe.isEmpty())
                probed = db::scalar(first.db(), probe);
            left = leave(first);
            // Makes sure that the row tests something: the probe's answer, or else the contents,
            // must have changed before the next database is asked for.
            if (!probe.isEmpty())
                QVERIFY(db::scalar(first.db(), probe) != probed);
            else
                QVERIFY(left || contents(first.db()) != asMade);
        }
        // The first TestDb has been destroyed at the end of its block, so this one is made, or
        // taken over, after it was given back.
        TestDb next(baseline);
        QCOMPARE(contents(next.db()), asMade);
        if (!probe.isEmpty())
            QCOMPARE(db::scalar(next.db(), probe), probed);
        // Nothing the first left holds the next one's tables.
        if (baseline)
            QCOMPARE(db::execute(next.db(), QStringLiteral("INSERT INTO CTBEMPR2 (E_CO, E_NO) "
                                                           "VALUES ('001', 'A')")),
                     1);
    }

    // Making a database costs the server a copy of the template and two checkpoints, dropping
    // it a third; emptying one costs a few statements.
    void emptiedDatabaseServesTheNextTest() {
        if (!TestDb::postgres())
            QSKIP("a file of its own on SQLite");
        // Kept outside the block to be compared once the first database has been given back.
        QString name;
        {
            TestDb first;
            // The setting writes a version as one number, with version 15 beginning at 150000.
            if (db::scalar(first.db(), QStringLiteral("SHOW server_version_num")).toInt() < 150000)
                QSKIP("made anew for each test before version 15");
            name = first.settings().database;
            // A change of rows only, the case in which a database is passed on.
            db::execute(first.db(),
                        QStringLiteral("INSERT INTO CTBEMPR2 (E_CO, E_NO) VALUES ('001', 'A')"));
        }
        TestDb next;
        // The same name tells that the database was handed on and not made anew; the count that
        // follows, that its row is gone.
        QCOMPARE(next.settings().database, name);
        QCOMPARE(db::scalar(next.db(), QStringLiteral("SELECT COUNT(*) FROM CTBEMPR2")).toInt(), 0);
    }
};

DARVO_TEST(TestFreshDatabases)
#include "test_fresh_databases.moc"
