#pragma once

#include "db/locks.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

// The write rules that keep data sound when several workstations share the database. Forms and
// their logic call these instead of writing their own variant.
namespace db {

class Database;

struct ColumnValue {
    QString column;
    QVariant value;
};

// UPDATE `table` SET <sets> WHERE <where> [AND guard = ?]...; returns the rows changed.
// An alteration passes only the columns the user changed, so a counter that another workstation
// moved meanwhile (SET K = K + ?) is not written back. A deliberate correction of such a counter
// passes the value the form loaded as a guard: when no row still holds it nothing is written and
// 0 comes back, for the form to say so with changedMeanwhileMessage. A guard still holds when the
// counter differs by less than half of its fourth decimal (a sum of decimals on the server may
// keep binary noise below it) and when a counter never counted (NULL) was loaded as 0. `table`,
// the columns and `where` are identifiers and text of the code; every value is bound.
int updateGuarded(Database& db, const QString& table, const QList<ColumnValue>& sets,
                  const QString& where, const QVariantList& whereValues,
                  const QList<ColumnValue>& guards = {});

// What the form says when a guarded correction found the value changed by another workstation.
QString changedMeanwhileMessage(const QString& caption, const QString& current);

// A counter column of a table (km, litres) that other workstations move in SQL, with the caption
// the form gives it and its scale.
struct Counter {
    QString column;
    QString caption;
    int scale = 0;
};

// The alteration of one row from what the form loaded to what it shows: `loaded` and `edited`
// hold the bound values of `columns`, in order. Only the columns that changed are written; the
// counters among them are guarded by their loaded value. Returns nothing when written (or when
// nothing changed); else the counter found changed meanwhile, as the message to show (empty
// column when the row itself is gone).
struct ChangedMeanwhile {
    QString column;
    QString message;
};
std::optional<ChangedMeanwhile> alterRow(Database& db, const QString& table,
                                         const QStringList& columns, const QVariantList& loaded,
                                         const QVariantList& edited, const QList<Counter>& counters,
                                         const QString& where, const QVariantList& whereValues);
inline const QString RowGone = QStringLiteral("O registro foi excluído em outra estação.");

// The first step of a job that replaces a stored result (a report's figures of a company or a
// user, an import's refused list): deletes the rows of `table` that `where` selects, having
// taken the lock of `table` and the values first (LockKind::Replacing), so a second workstation
// replacing the same rows waits for the first and the rows kept are one run's, never two runs
// mixed. Call it first in the writing transaction. `table` and `where` are text of the code; every
// value is bound.
void deleteForReplacing(Database& db, const QString& table, const QString& where,
                        const QVariantList& whereValues);

// What a numbered series is narrowed to: the rows numbered together (`key`: a vehicle, a
// warehouse; empty for the whole series) of a day or other number (0 for none). The lines of a
// numbered document (an order's defects) are numbered after the document: LockKind::Lines.
struct NumberScope {
    NumberScope(const QString& key = {}, qint64 number = 0, LockKind kind = LockKind::Numbering)
        : key(key)
        , number(number)
        , kind(kind) {}
    QString key;
    qint64 number = 0;
    LockKind kind = LockKind::Numbering;
};

// The one way numbers and sequences are taken: the next number of `column` in `table` over the
// rows of `where` (true when empty), MAX + 1 or 1 when there is none, read under the series' lock
// inside the caller's transaction (numberingLocks), so the insert that follows in the same
// transaction cannot clash with another workstation's. `scope` narrows the lock to the rows
// numbered together; every writer of the series passes the same. Nothing when the next number
// would pass `ceiling` (0: none): a column of few digits that is full, which the caller refuses at
// once with numbersExhausted. A highest value that is not a number (a text column holding other
// text) is an error, never read as 0.
std::optional<qint64> takeNumber(Database& db, const QString& table, const QString& column,
                                 const QString& where, const QVariantList& whereValues,
                                 const NumberScope& scope = {}, qint64 ceiling = 0);
QString numbersExhausted(const QString& caption, qint64 ceiling);

// The locks of the series of `table`.`column` within `scope`: the series of the scope's number
// shared and the scope alone, or the series alone when the scope has no key. None when the open
// transaction holds the series alone: a job numbering many scopes of a day at once takes numbers
// in all of them.
QList<LockRequest> numberingLocks(Database& db, const QString& table, const QString& column,
                                  const NumberScope& scope = {});

// The lock of the whole series of `table`.`column` of one number (a day's fuelling sequences).
LockName seriesLock(const QString& table, const QString& column, qint64 number = 0,
                    LockKind kind = LockKind::Numbering);

// takeLocks of numberingLocks, for a writer that must hold its series before it locks other rows.
void lockNumbering(Database& db, const QString& table, const QString& column,
                   const NumberScope& scope = {});

// takeNumber without a ceiling.
qint64 nextNumber(Database& db, const QString& table, const QString& column, const QString& where,
                  const QVariantList& whereValues, const NumberScope& scope = {});

} // namespace db
