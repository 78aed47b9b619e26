#pragma once

#include "core/refusal.h"
#include "core/shown_keys.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// How the registry's and the follow-up's writes read a loaded record again: inside the write's
// own transaction, under the lock its write takes, judged by unlessAsLoaded. No widgets here.
namespace registry {

// How a rule reads a row: as it stands, or locked for the writing transaction it runs in, so
// that what it compares is what its write then changes.
enum class RowRead { Plain, Locked };

// The clause that a read of `how` ends with: the row lock on the servers that take one (SQLite's
// transaction holds the write lock from its start).
QString lockClause(db::Database& db, RowRead how);

// unlessAsLoaded (core/shown_keys.h) with the refusal on `field`, the code that looks the record
// up again.
template <class Row, class Same = std::equal_to<>>
std::optional<Refusal> refuseUnlessLoaded(const std::optional<Row>& stored, const Row& loaded,
                                          KeyAction action, const QString& field = {},
                                          Same same = {}) {
    std::optional<Refusal> refused = unlessAsLoaded(stored, loaded, action, same);
    if (refused)
        refused->field = field;
    return refused;
}

} // namespace registry
