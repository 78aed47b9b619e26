#include "db/transaction.h"

#include "db/database.h"
#include "db/errors.h"

#include <QSqlQuery>

namespace db {

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }

Transaction::~Transaction() {
    if (done_)
        return;
    if (db_.depth() > 1) {
        db_.depth_--;
        db_.failed_ = true;
    } else if (db_.depth() == 1) {
        db_.rollback();
    }
}

void Transaction::commit() {
    done_ = true;
    db_.commit();
}

bool guarded(Database& db, const std::function<void()>& statement, QString* error) {
    static int counter = 0;
    const QString name = QStringLiteral("sp_guard_%1").arg(++counter);
    QSqlQuery q(db.handle());
    const bool haveSavepoint = db.inTransaction() && q.exec(QStringLiteral("SAVEPOINT ") + name);
    try {
        statement();
    } catch (const DbError& e) {
        if (haveSavepoint)
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
        if (error)
            *error = e.message();
        return false;
    }
    if (haveSavepoint)
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
    return true;
}

} // namespace db
