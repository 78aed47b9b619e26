#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace db {

class Database;

// One change of several rows. Rolls back unless commit() was reached, whatever ends the scope
// (an exception, an early return). Scopes nest: only the outermost one talks to the server, and
// an inner scope left without commit makes the outer commit roll back instead. Once the
// transaction is lost (the connection with it), every scope and guarded statement begun inside
// the scopes still alive throws until they end, and their commit throws: no part of the change
// is committed on its own.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& db_;
    quint64 epoch_ = 0;
    bool done_ = false;
};

// Runs `statement` inside a SAVEPOINT of the open transaction. A database error (already shown by
// the notice; a duplicate key shows none) rolls back that statement alone and returns false with
// the server's message in *error; the rest of the transaction goes on. Other exceptions
// propagate, and so does a database error that took the transaction with it (connection lost)
// or found the database busy with another workstation (db::Busy).
// Outside a transaction the statement runs alone and its failure is reported the same way.
bool guarded(Database& db, const std::function<void()>& statement, QString* error = nullptr);

} // namespace db
