#include "db/reused_statements.h"

#include "db/database.h"

namespace db {

namespace {

// Statement texts are the program's own, so a run meets a few dozen; the cap only guards
// against a caller that builds its text from values.
constexpr qsizetype MostKept = 256;

} // namespace

std::shared_ptr<ReusedStatement> StatementStore::take(const QString& sql,
                                                      const QSqlDatabase& handle, bool* fresh) {
    *fresh = false;
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        if (statements_.size() >= MostKept)
            return nullptr;
        it = statements_.insert(sql, std::make_shared<ReusedStatement>(handle));
        *fresh = true;
    } else if (it.value()->inUse) {
        return nullptr;
    }
    it.value()->inUse = true;
    return it.value();
}

void StatementStore::forget(const QString& sql) {
    statements_.remove(sql);
}

void StatementStore::clear() {
    statements_.clear();
}

ReusedStatements::ReusedStatements(Database& db, Keep keep)
    : db_(db) {
    if (db_.reused_)
        return;
    inCharge_ = true;
    if (keep == Keep::Connection) {
        if (!db_.kept_)
            db_.kept_ = std::make_unique<StatementStore>();
        db_.reused_ = db_.kept_.get();
        return;
    }
    own_ = std::make_unique<StatementStore>();
    db_.reused_ = own_.get();
}

ReusedStatements::~ReusedStatements() {
    if (!inCharge_)
        return;
    db_.reused_ = nullptr;
    // The statements dropped with the scope are statements on the connection too.
    if (own_)
        db_.freeConnection();
}

} // namespace db
