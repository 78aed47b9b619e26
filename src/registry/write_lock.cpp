/*
 * Hands out the next number of a column under a named write lock, taken in the way each dialect
 * allows. The lock comes before the maximum is read, and the caller must insert in the same
 * transaction, because the lock ends with it.
 */
#include "registry/write_lock.h"

#include "db/database.h"
#include "db/query.h"

namespace registry {

void lockForWriting(db::Database& db, const QString& name) {
    switch (db.dialect()) {
    case db::Dialect::Postgres:
        db::execute(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {name});
        break;
    case db::Dialect::Sqlite:
        // A write that changes nothing takes the write lock now rather than at the first write.
        db::execute(db, QStringLiteral("UPDATE MANPARAM SET P_EMP = P_EMP WHERE 1 = 0"));
        break;
    default:
        break;
    }
}

qint64 nextNumber(db::Database& db, const QString& table, const QString& column,
                  const QString& where, const QVariantList& whereValues) {
    lockForWriting(db, table + u'.' + column);
    db::Query q(db);
    // Only `whereValues` are bound, in the order of the placeholders in `where`.
    q.prepare(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3").arg(column, table, where));
    for (const QVariant& v : whereValues)
        q.bind(v);
    q.exec();
    return (q.next() ? q.integer(0) : 0) + 1;
}

} // namespace registry
