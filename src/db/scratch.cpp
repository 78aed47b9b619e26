#include "db/scratch.h"

#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/server_time.h"
#include "db/transaction.h"

#include <QRegularExpression>
#include <QUuid>
#include <stdexcept>

namespace db {

namespace {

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

// A database made before the session table existed gets it here.
void ensureSessionTable(Database& db) {
    if (existingTables(db).contains(Sessions))
        return;
    const Table* t = baselineSchema().table(Sessions);
    if (!t)
        throw std::logic_error("session table missing from the baseline");
    Transaction tx(db);
    for (const QString& sql : createStatements(*t, db.dialect()))
        execute(db, sql);
    tx.commit();
}

} // namespace

QString sessionKey() {
    static const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key;
}

void clearScratch(Database& db, const QString& table, const QString& column, const QString& key) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(table).hasMatch() || !identifier.match(column).hasMatch())
        throw std::invalid_argument("not a table or column name");
    keepScratchSession(db, key);
    execute(db,
            QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + column +
                QStringLiteral(" = ?"),
            {key});
}

void keepScratchSession(Database& db, const QString& key) {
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
    keepScratchSession(db, key);
    execute(db, QStringLiteral("DELETE FROM DVOSESSAO WHERE SE_VISTA < ") + serverClock(db),
            {-SessionGoneAfterSeconds});
    for (const ScratchTable& t : scratchTables())
        execute(db, QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ") +
                        t.column + QStringLiteral(" NOT IN (SELECT SE_SESSAO FROM DVOSESSAO)"));
    tx.commit();
}

void endScratchSession(Database& db, const QString& key) {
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
