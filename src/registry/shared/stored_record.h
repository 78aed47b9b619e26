#pragma once

#include "core/refusal.h"
#include "core/shown_keys.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The one judgement every alteration, deletion or reversal of a loaded record makes before it
// writes: inside its own transaction it reads the stored row again under the lock its write takes
// and acts only while that row is still the record the form loaded. A row deleted, changed at
// another workstation, or deleted and entered again under the same keys with other values is not;
// nothing is then done, and the refusal says why. No widgets here.
namespace registry {

// How a rule reads a row: as it stands, or locked for the writing transaction it runs in, so
// that what it compares is what its write then changes.
enum class RowRead { Plain, Locked };

// The clause that a read of `how` ends with: the row lock on the servers that take one (SQLite's
// transaction holds the write lock from its start).
QString lockClause(db::Database& db, RowRead how);

// Nothing when `stored` (read under the write's lock; nothing when it is gone) is still `loaded`
// by `same` (the columns that count for that table); otherwise the refusal of `action`, on
// `field`.
template <class Row, class Same = std::equal_to<>>
std::optional<Refusal> refuseUnlessLoaded(const std::optional<Row>& stored, const Row& loaded,
                                          KeyAction action, const QString& field = {},
                                          Same same = {}) {
    if (stored && same(*stored, loaded))
        return std::nullopt;
    return changedElsewhere(action, field);
}

} // namespace registry
