#pragma once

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

// The dialect fragment that locks the rows a SELECT reads until the transaction ends:
// " FOR UPDATE" on PostgreSQL, empty on SQLite (a transaction there holds the one write lock from
// its start).
QString forUpdate(Database& db);

// Locks the rows of `table` that `where` selects until the open transaction ends (SELECT ... FOR
// UPDATE on PostgreSQL, the database's write lock on SQLite): a value read from them afterwards
// and written back in the same transaction cannot be changed by another workstation meanwhile.
// `table` and `where` are text of the code; every value is bound.
void lockRows(Database& db, const QString& table, const QString& where,
              const QVariantList& whereValues);

// Makes the writers of `name` (any text naming what is protected, "MANCARRO.C_COD") wait for one
// another until the open transaction ends: a transaction advisory lock on PostgreSQL, the
// database's write lock on SQLite. Call it first in the writing transaction, before the check it
// protects (a uniqueness rule with no unique index, a MAX + 1), so two workstations cannot both
// pass the check.
void lockForWriting(Database& db, const QString& name);

// Takes, in this order and in one statement (one round trip), the shared side of the lock of each
// of `shared`, then the lock of each of `exclusive` as lockForWriting takes it. Any number of
// transactions hold a name's shared side at once, and one that takes the name by lockForWriting
// waits for them all, as they wait for it: the writers of a whole that a job must find either
// before or after them, never halfway (a company's day and its daily closing), share the name and
// the job takes it alone. On SQLite the database's write lock, as lockForWriting.
void lockInOrder(Database& db, const QStringList& shared, const QStringList& exclusive);

// The first step of a job that replaces a stored result (a report's figures of a company or a
// user, an import's refused list): deletes the rows of `table` that `where` selects, having
// taken lockForWriting on `table` and the values first, so a second workstation replacing the
// same rows waits for the first and the rows kept are one run's, never two runs mixed. Call it
// first in the writing transaction. `table` and `where` are text of the code; every value is
// bound.
void deleteForReplacing(Database& db, const QString& table, const QString& where,
                        const QVariantList& whereValues);

// The one way numbers and sequences are taken: the next number of `column` in `table` over the
// rows of `where` (true when empty), MAX + 1 or 1 when there is none, read under
// lockForWriting(table.column, scope) inside the caller's transaction, so the insert that
// follows in the same transaction cannot clash with another workstation's. `scope` narrows the
// lock to the rows numbered together (an order, a vehicle's day); every writer of the series
// passes the same. Nothing when the next number would pass `ceiling` (0: none): a column of few
// digits that is full, which the caller refuses at once with numbersExhausted. A highest value
// that is not a number (a text column holding other text) is an error, never read as 0.
std::optional<qint64> takeNumber(Database& db, const QString& table, const QString& column,
                                 const QString& where, const QVariantList& whereValues,
                                 const QString& scope = {}, qint64 ceiling = 0);
QString numbersExhausted(const QString& caption, qint64 ceiling);

// The lock takeNumber takes on the series of `table`.`column` within `scope`, for a writer that
// must hold its series before it locks other rows.
void lockNumbering(Database& db, const QString& table, const QString& column,
                   const QString& scope = {});

// takeNumber without a ceiling.
qint64 nextNumber(Database& db, const QString& table, const QString& column, const QString& where,
                  const QVariantList& whereValues, const QString& scope = {});

} // namespace db
