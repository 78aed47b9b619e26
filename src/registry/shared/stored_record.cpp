/*
 * Gives the database's row-lock clause for locked reads, nothing for plain ones.
 */
#include "registry/shared/stored_record.h"

#include "db/writes.h"

namespace registry {

QString lockClause(db::Database& db, RowRead how) {
    return how == RowRead::Locked ? db::forUpdate(db) : QString();
}

} // namespace registry
