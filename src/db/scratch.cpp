/*
 * Keeps the rows of shared work tables apart by session key and sweeps out those of sessions no
 * longer seen. Starting a session creates or remakes the tables under a schema lock, stamps the
 * key in DVOSESSAO with the server's time, then deletes stale stamps and rows that have no stamp.
 * Clearing a table renews the stamp, and ending the session removes both rows and stamp.
 * prepareSession() does the whole start, with the baseline and lock names ensured before any
 * scratch table is touched.
 */
#include "db/scratch.h"

#include "db/database.h"
#include "db/locks.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/server_time.h"
#include "db/transaction.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>
#include <stdexcept>

namespace db {

namespace {

// Pairs a table with its session column, whose name differs from table to table.
struct ScratchTable {
    QString table;
    QString column;
};

// Every table that keeps rows per session.
const QList<ScratchTable>& scratchTables() {
    static const QList<ScratchTable> tables{
        {QStringLiteral("MANTEMPO"), QStringLiteral("T_SESSAO")},
        {QStringLiteral("MANTEMPO2"), QStringLiteral("T_SESSAO")},
        {QStringLiteral("MANTEMP_SOLIC"), QStringLiteral("TS_SESSAO")},
        {QStringLiteral("DVOCOMPARA_TEMP"), QStringLiteral("T_SESSAO")},
        {QStringLiteral("MANAGENDAMENTO_TEMP"), QStringLiteral("A_SESSAO")},
    };
    return tables;
}

const QString Sessions = QStringLiteral("DVOSESSAO");

// A miss means the names in this code and the baseline disagree, which no database state can
// cause, hence logic_error.
const Table& baselineTable(const QString& name) {
    const Table* t = baselineSchema().table(name);
    if (!t)
        throw std::logic_error("table missing from the baseline: " + name.toStdString());
    return *t;
}

void create(Database& db, const Table& t) {
    for (const QString& sql : createStatements(t, db.dialect()))
        execute(db, sql);
    // Indexes are created here as well because dropping a table drops its indexes with it.
    for (const Index& i : baselineSchema().indexes)
        if (i.table.compare(t.name, Qt::CaseInsensitive) == 0)
            execute(db, createStatement(i, db.dialect()));
}

// A database made before the session table existed gets it here.
void ensureSessionTable(Database& db) {
    // A first look without the lock, so an ordinary start does not have to wait for other
    // workstations.
    if (existingTables(db).contains(Sessions))
        return;
    Transaction tx(db);
    // Workstations starting at once: the first creates it, the others find it made.
    lockForWriting(db, {LockKind::Schema, Sessions});
    // Looked up again because another workstation may have created the table before this one got
    // the lock.
    if (!existingTables(db).contains(Sessions))
        create(db, baselineTable(Sessions));
    tx.commit();
}

} // namespace

bool isScratchTable(const QString& table) {
    const QList<ScratchTable>& tables = scratchTables();
    return std::any_of(tables.begin(), tables.end(), [&](const ScratchTable& t) {
        return t.table.compare(table, Qt::CaseInsensitive) == 0;
    });
}

bool scratchTableOutdated(Database& db, const QString& table) {
    if (!isScratchTable(table))
        throw std::invalid_argument("not a scratch table: " + table.toStdString());
    // A missing table is not outdated; beginScratchSession() tests for absence separately.
    if (!existingTables(db).contains(table.toUpper()))
        return false;
    const Table& baseline = baselineTable(table);
    // PostgreSQL stores unquoted names in lower case, and the driver's lookup needs the stored
    // form.
    const QString native = db.dialect() == Dialect::Postgres ? table.toLower() : table;
    const QSqlRecord record = db.handle().record(native);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i).toUpper();
    QStringList expected;
    for (const Column& c : baseline.columns)
        expected << c.name.toUpper();
    // Sorted so that only the set of names counts. Types are not compared, so a column whose type
    // alone changed does not make the table outdated.
    columns.sort();
    expected.sort();
    // SQLite tells a key's columns in the table's order: the order is not compared.
    const QSqlIndex key = db.handle().primaryIndex(native);
    QStringList keyColumns;
    for (int i = 0; i < key.count(); ++i)
        keyColumns << key.fieldName(i).toUpper();
    // Taken without changing case, so the baseline must list its key columns in upper case to
    // match.
    QStringList expectedKey = baseline.primaryKey;
    keyColumns.sort();
    expectedKey.sort();
    return columns != expected || keyColumns != expectedKey;
}

QString sessionKey() {
    // Created on the first call and kept for the life of the process, so all callers share one
    // key.
    static const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key;
}

void clearScratch(Database& db, const QString& table, const QString& column, const QString& key) {
    // Table and column names cannot be bound as parameters and are joined into the SQL, so they
    // must be plain identifiers; the key itself is bound.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(table).hasMatch() || !identifier.match(column).hasMatch())
        throw std::invalid_argument("not a table or column name");
    // Renews the stamp so that another workstation's start does not sweep this session's rows as
    // abandoned.
    keepScratchSession(db, key);
    execute(db,
            QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + column +
                QStringLiteral(" = ?"),
            {key});
}

void keepScratchSession(Database& db, const QString& key) {
    // The clock text carries a placeholder of its own for an offset in seconds. It comes before
    // the key in the UPDATE, hence {0, key}, and after it in the INSERT, hence {key, 0}.
    const QString now = serverClock(db);
    Query seen(db);
    seen.exec(QStringLiteral("UPDATE DVOSESSAO SET SE_VISTA = ") + now +
                  QStringLiteral(" WHERE SE_SESSAO = ?"),
              {0, key});
    // Only this program writes its own key, so the insert cannot meet another one.
    if (seen.rowsAffected() == 0)
        execute(db,
                QStringLiteral("INSERT INTO DVOSESSAO (SE_SESSAO, SE_VISTA) VALUES (?, ") + now +
                    u')',
                {key, 0});
}

void beginScratchSession(Database& db, const QString& key) {
    ensureSessionTable(db);
    Transaction tx(db);
    // Under one lock, so workstations starting at once create or remake each table once.
    lockForWriting(db, {LockKind::Schema, Sessions});
    const QStringList existing = existingTables(db);
    for (const ScratchTable& t : scratchTables()) {
        const bool outdated = scratchTableOutdated(db, t.table);
        if (outdated)
            execute(db, QStringLiteral("DROP TABLE ") + t.table);
        if (outdated || !existing.contains(t.table))
            create(db, baselineTable(t.table));
    }
    // Must precede the sweep below: without its own stamp, this session's rows would be deleted as
    // belonging to nobody.
    keepScratchSession(db, key);
    // The negative offset puts the limit SessionGoneAfterSeconds before the server's present time,
    // so workstation clocks play no part.
    execute(db, QStringLiteral("DELETE FROM DVOSESSAO WHERE SE_VISTA < ") + serverClock(db),
            {-SessionGoneAfterSeconds});
    for (const ScratchTable& t : scratchTables())
        execute(db, QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ") +
                        t.column + QStringLiteral(" NOT IN (SELECT SE_SESSAO FROM DVOSESSAO)"));
    tx.commit();
}

void prepareSession(Database& db, const QString& key) {
    if (!hasBaseline(db))
        createBaseline(db);
    ensureLockNames(db);
    beginScratchSession(db, key);
}

void endScratchSession(Database& db, const QString& key) {
    // One transaction, so rows and stamp disappear together. If this is not reached, a later
    // session's start removes them once the stamp is old enough.
    Transaction tx(db);
    for (const ScratchTable& t : scratchTables())
        execute(db,
                QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ") + t.column +
                    QStringLiteral(" = ?"),
                {key});
    execute(db, QStringLiteral("DELETE FROM DVOSESSAO WHERE SE_SESSAO = ?"), {key});
    tx.commit();
}

} // namespace db
