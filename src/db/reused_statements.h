#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <memory>

namespace db {

class Database;

// A prepared statement kept for reuse, and whether a Query holds it now.
struct ReusedStatement {
    explicit ReusedStatement(const QSqlDatabase& handle)
        : query(handle) {}
    QSqlQuery query;
    bool inUse = false;
};

// The statements kept by the open ReusedStatements scope of a connection, by their text.
class StatementStore {
public:
    // The statement of `sql`, marked in use; `*fresh` tells that it still has to be prepared.
    // Null when the one kept is held by another Query (or the store is full): that Query
    // prepares one of its own.
    std::shared_ptr<ReusedStatement> take(const QString& sql, const QSqlDatabase& handle,
                                          bool* fresh);
    // Drops the statement of `sql` (it could not be prepared).
    void forget(const QString& sql);
    // Drops every statement: the connection they were prepared on is gone.
    void clear();

private:
    QHash<QString, std::shared_ptr<ReusedStatement>> statements_;
};

// While alive, the statements that db::Query prepares on `db` are kept by their text and handed
// to later Queries of the same text, already prepared: a run that posts record after record
// through the shared posting functions parses each statement once (on PostgreSQL, prepares it on
// the server once) instead of once a record. Nothing else changes: values are bound anew by
// every Query. A scope opened inside another leaves the outer one in charge.
class ReusedStatements {
public:
    explicit ReusedStatements(Database& db);
    ~ReusedStatements();
    ReusedStatements(const ReusedStatements&) = delete;
    ReusedStatements& operator=(const ReusedStatements&) = delete;

private:
    Database& db_;
    std::unique_ptr<StatementStore> store_; // null when an outer scope keeps the statements
};

} // namespace db
