#include "db/transaction.h"

#include "db/database.h"
#include "db/errors.h"

#include <QSqlQuery>

namespace db {

Transaction::Transaction(Database& db)
    : db_(db) {
    db_.refuseInsideUndone();
    db_.begin();
    epoch_ = db_.epoch();
    db_.scopeBegun();
}

Transaction::~Transaction() {
    if (done_)
        return;
    db_.scopeEnded();
    // A transaction already undone (rolled back, or lost with the connection) is not touched: the
    // depth now belongs to whatever runs on the connection since.
    if (db_.epoch() != epoch_ || db_.depth() <= 0)
        return;
    if (db_.depth() > 1) {
        db_.depth_--;
        db_.failed_ = true;
    } else {
        db_.rollback();
    }
}

void Transaction::commit() {
    if (done_)
        return;
    done_ = true;
    db_.scopeEnded();
    if (db_.epoch() != epoch_ || db_.depth() <= 0)
        throw DbError(ErrorKind::Other, transactionUndoneMessage());
    db_.commit();
}

bool guarded(Database& db, const std::function<void()>& statement, QString* error) {
    db.refuseInsideUndone();
    static int counter = 0;
    const QString name = QStringLiteral("sp_guard_%1").arg(++counter);
    const quint64 epoch = db.epoch();
    const int depth = db.depth();
    const bool failed = db.failed_;
    // The locks taken inside the savepoint go with it when it is rolled back.
    const HeldLocks heldBefore = db.heldLocks();
    bool haveSavepoint = false;
    if (depth > 0) {
        QSqlQuery q(db.handle());
        haveSavepoint = q.exec(QStringLiteral("SAVEPOINT ") + name);
        if (!haveSavepoint) // without it a failure would abort the whole transaction
            throw DbError(ErrorKind::Other, transactionUndoneMessage());
    }
    try {
        db.enterGuarded();
        try {
            statement();
        } catch (...) {
            db.leaveGuarded();
            throw;
        }
        db.leaveGuarded();
    } catch (const DbError& e) {
        // Another workstation holds what the change needs: the change as a whole waits for a
        // new attempt, nothing of it is passed off as a statement skipped.
        if (e.kind() == ErrorKind::Busy)
            throw;
        if (haveSavepoint) {
            // The transaction went with the connection: nothing is left to go on with.
            if (db.epoch() != epoch || db.depth() != depth)
                throw;
            QSqlQuery q(db.handle());
            if (!q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name))
                throw;
            q.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
            // Scopes opened inside the statement were undone with it, and its locks.
            db.failed_ = failed;
            db.heldLocks() = heldBefore;
        }
        if (error)
            *error = e.message();
        return false;
    }
    if (haveSavepoint) {
        QSqlQuery q(db.handle());
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
    }
    return true;
}

} // namespace db
