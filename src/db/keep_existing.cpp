/*
 * Runs inserts in which a key already present counts as zero rows instead of an error.
 * insertIfAbsent() builds the statement with the dialect's tail and hands it to
 * insertKeepingExisting(), which tests the same tail to choose between a plain run and one under a
 * savepoint.
 */
#include "db/keep_existing.h"

#include "db/errors.h"
#include "db/query.h"

#include <QSqlQuery>

namespace db {

QString keepExistingRow(Dialect dialect) {
    switch (dialect) {
    case Dialect::Sqlite:
    case Dialect::Postgres:
        return QStringLiteral(" ON CONFLICT DO NOTHING");
    default:
        return {};
    }
}

int insertKeepingExisting(Database& db, Query& insert) {
    if (!keepExistingRow(db.dialect()).isEmpty() || !db.inTransaction()) {
        try {
            insert.exec();
        } catch (const DuplicateKey&) {
            return 0; // outside a transaction nothing else was undone
        }
        return insert.rowsAffected();
    }
    // A failed statement must not take the caller's transaction with it.
    static int counter = 0;
    // The counter gives each savepoint a name of its own: sp_keep_1, then sp_keep_2.
    const QString name = QStringLiteral("sp_keep_%1").arg(++counter);
    QSqlQuery sp(db.handle());
    if (!sp.exec(QStringLiteral("SAVEPOINT ") + name))
        throw DbError(ErrorKind::Other, transactionUndoneMessage());
    try {
        insert.exec();
    } catch (const DuplicateKey&) {
        // Undoes only the failed insert; the caller's earlier changes stay in the transaction.
        // Rolling back to a savepoint leaves it defined, hence the release that follows.
        sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
        sp.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
        return 0;
    }
    sp.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
    return insert.rowsAffected();
}

bool insertIfAbsent(Database& db, const QString& table, const QStringList& columns,
                    const QVariantList& values) {
    Query q(db);
    q.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
              columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
              QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')' +
              keepExistingRow(db.dialect()));
    // Bound by position, so the values must match the columns in number and order.
    for (const QVariant& v : values)
        q.bind(v);
    return insertKeepingExisting(db, q) == 1;
}

} // namespace db
