#pragma once

#include <QString>
#include <QVariantList>

namespace db {
class Database;
}

namespace registry {

// Makes the writers of `name` wait for one another until the open transaction ends (an advisory
// transaction lock on PostgreSQL, the one write lock on SQLite). Taken first in the writing
// transaction, before the check or the MAX + 1 it protects.
void lockForWriting(db::Database& db, const QString& name);

// MAX(column) + 1 over the rows of `where` (1 when there is none), under lockForWriting, inside
// the caller's transaction.
qint64 nextNumber(db::Database& db, const QString& table, const QString& column,
                  const QString& where, const QVariantList& whereValues);

} // namespace registry
