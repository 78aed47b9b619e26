/*
 * Supplies the database server's time in two forms: a value fetched by a query, and an SQL
 * fragment that a caller puts into its own statement, each chosen by the connection's dialect.
 */
#include "db/server_time.h"

#include "core/clock.h"
#include "db/database.h"
#include "db/query.h"

namespace db {

QDateTime serverNow(Database& db) {
    if (Clock::isFixed())
        return Clock::now();
    QString sql;
    switch (db.dialect()) {
    case Dialect::Postgres:
        sql = QStringLiteral("SELECT CAST(LOCALTIMESTAMP(0) AS TIMESTAMP)");
        break;
    case Dialect::Oracle:
        sql = QStringLiteral("SELECT SYSDATE FROM DUAL");
        break;
    case Dialect::SqlServer:
        sql = QStringLiteral("SELECT GETDATE()");
        break;
    case Dialect::Sqlite:
    case Dialect::None:
        return Clock::now();
    }
    const QVariant v = scalar(db, sql);
    const QDateTime moment = v.toDateTime();
    // A result that cannot be read as a date is replaced by the workstation's clock.
    return moment.isValid() ? moment : Clock::now();
}

QString serverClock(Database& db) {
    switch (db.dialect()) {
    case Dialect::Postgres:
        return QStringLiteral(
            "((CURRENT_TIMESTAMP AT TIME ZONE 'UTC') + CAST(? AS INTEGER) * INTERVAL '1 second')");
    case Dialect::Oracle:
        return QStringLiteral("(SYS_EXTRACT_UTC(SYSTIMESTAMP) + NUMTODSINTERVAL(?, 'SECOND'))");
    case Dialect::SqlServer:
        return QStringLiteral("DATEADD(SECOND, ?, SYSUTCDATETIME())");
    case Dialect::Sqlite:
    case Dialect::None:
        break;
    }
    // SQLite takes the shift as a text modifier: a bound -3600 becomes '-3600 seconds', one hour
    // earlier.
    return QStringLiteral("datetime('now', CAST(? AS INTEGER) || ' seconds')");
}

} // namespace db
