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
    enum class Keep {
        // Dropped when the scope ends: a run of records.
        Scope,
        // Kept by the connection until it closes or opens again, and handed to every later scope
        // of this kind: an operation saved one at a time over a session (a fuelling from its entry
        // form) parses its statements at its first save only.
        Connection,
    };
    explicit ReusedStatements(Database& db, Keep keep = Keep::Scope);
    ~ReusedStatements();
    ReusedStatements(const ReusedStatements&) = delete;
    ReusedStatements& operator=(const ReusedStatements&) = delete;

private:
    Database& db_;
    std::unique_ptr<StatementStore> own_; // the scope's own statements (Keep::Scope)
    bool inCharge_ = false;               // false when an outer scope keeps the statements
};

} // namespace db
