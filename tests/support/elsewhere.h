#pragma once

#include "core/refusal.h"
#include "db/query.h"
#include "test_db.h"
#include "workstations.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace testsupport {

// A write that must go through, on whichever workstation: a refusal ends the test.
inline void written(const std::optional<Refusal>& refused) {
    if (refused)
        throw std::runtime_error(refused->message.toStdString());
}

// What another workstation does to a record after a form of this one loaded it.
enum class Meanwhile { Changed, Deleted, EnteredAgain };

inline const char* meanwhileName(Meanwhile m) {
    switch (m) {
    case Meanwhile::Changed:
        return "changed";
    case Meanwhile::Deleted:
        return "deleted";
    case Meanwhile::EnteredAgain:
        break;
    }
    return "entered again";
}

// A record's row, and a text column of it that tells one record from another.
struct RecordRow {
    QString table, where, column;
};

// Does `m` to `row` at another workstation: the column set to 'OUTRA', the row deleted, or the
// row deleted and the record stored again by `store` (after `undo`: what taking it back moves
// back) with 'OUTRA'. What failed there comes back.
inline QStringList changeElsewhere(TestDb& t, Meanwhile m, const RecordRow& row,
                                   const std::function<void(db::Database&)>& store,
                                   const QStringList& undo = {}) {
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 = 'OUTRA' WHERE %3").arg(row.table, row.column, row.where);
    const QString remove = QStringLiteral("DELETE FROM %1 WHERE %2").arg(row.table, row.where);
    return onWorkstations(t, 1, [&](db::Database& other, int) {
        if (m != Meanwhile::Changed)
            db::execute(other, remove);
        if (m == Meanwhile::Deleted)
            return;
        if (m == Meanwhile::EnteredAgain) {
            for (const QString& sql : undo)
                db::execute(other, sql);
            store(other);
        }
        db::execute(other, update);
    });
}

} // namespace testsupport
