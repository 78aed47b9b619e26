/*
 * Builds and runs the shared write statements: guarded updates, deletes ahead of a replacement,
 * and numbering under locks. alterRow reduces an edited row to its changed columns, passes them to
 * updateGuarded and, when no row was updated, reads the row again to find out why. takeNumber
 * takes the locks listed by numberingLocks before it reads the highest number. Names are joined
 * into the SQL text, while values go through placeholders and must be bound in the order in which
 * these appear.
 */
#include "db/writes.h"

#include "db/database.h"
#include "db/query.h"

#include "core/fixed.h"

#include <stdexcept>

namespace db {

int updateGuarded(Database& db, const QString& table, const QList<ColumnValue>& sets,
                  const QString& where, const QVariantList& whereValues,
                  const QList<ColumnValue>& guards) {
    // Without columns to set there is no valid UPDATE; the 0 returned is the same answer as for no
    // matching row.
    if (sets.isEmpty())
        return 0;
    QStringList columns;
    for (const ColumnValue& s : sets)
        columns << s.column;
    QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE (%3)")
            .arg(table, assignments(columns), where.isEmpty() ? QStringLiteral("1 = 1") : where);
    // A null guard becomes IS NULL and has no placeholder, which is why the binding loop below
    // skips it. For the others, a loaded 120.5 still matches a stored 120.50003 but not 120.6.
    for (const ColumnValue& g : guards)
        sql += g.value.isNull()
                   ? QStringLiteral(" AND %1 IS NULL").arg(g.column)
                   : QStringLiteral(" AND ABS(COALESCE(%1, 0) - ?) < 0.00005").arg(g.column);
    Query q(db);
    q.prepare(sql);
    for (const ColumnValue& s : sets)
        q.bind(s.value);
    for (const QVariant& v : whereValues)
        q.bind(v);
    for (const ColumnValue& g : guards)
        if (!g.value.isNull())
            q.bind(g.value);
    q.exec();
    return q.rowsAffected();
}

QString changedMeanwhileMessage(const QString& caption, const QString& current) {
    return QStringLiteral("%1 foi alterado em outra estação enquanto era editado.\r\n"
                          "Valor atual: %2. Confira e altere novamente.")
        .arg(caption, current);
}

std::optional<ChangedMeanwhile> alterRow(Database& db, const QString& table,
                                         const QStringList& columns, const QVariantList& loaded,
                                         const QVariantList& edited, const QList<Counter>& counters,
                                         const QString& where, const QVariantList& whereValues) {
    QList<ColumnValue> sets, guards;
    QList<Counter> guarded;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (loaded.value(i) == edited.value(i))
            continue;
        sets.append({columns.at(i), edited.value(i)});
        // `guards` and `guarded` grow together, so one index means the same counter in both; the
        // search for the moved counter below relies on it.
        for (const Counter& c : counters)
            if (c.column == columns.at(i)) {
                guards.append({c.column, loaded.value(i)});
                guarded.append(c);
            }
    }
    // With nothing changed the UPDATE is not sent, so the row's existence is not checked either.
    if (sets.isEmpty() || updateGuarded(db, table, sets, where, whereValues, guards) > 0)
        return std::nullopt;
    // Nothing matched: the row is gone, or a guarded counter moved. Say which, with its value.
    QStringList names;
    for (const Counter& c : guarded)
        names << c.column;
    Query q(db);
    // The constant 1 keeps the select list valid when no counter is guarded, and it moves the
    // first counter to position 1.
    q.prepare(QStringLiteral("SELECT 1%1%2 FROM %3 WHERE (%4)")
                  .arg(names.isEmpty() ? QString() : QStringLiteral(", "),
                       names.join(QStringLiteral(", ")), table, where));
    for (const QVariant& v : whereValues)
        q.bind(v);
    q.exec();
    if (!q.next())
        return ChangedMeanwhile{{}, RowGone};
    for (qsizetype i = 0; i < guarded.size(); ++i) {
        const Fixed now = q.fixed(int(i) + 1, guarded.at(i).scale);
        if (now != Fixed::fromVariant(guards.at(i).value, guarded.at(i).scale))
            return ChangedMeanwhile{
                guarded.at(i).column,
                changedMeanwhileMessage(guarded.at(i).caption, now.toString(guarded.at(i).scale))};
    }
    return ChangedMeanwhile{{}, RowGone};
}

void deleteForReplacing(Database& db, const QString& table, const QString& where,
                        const QVariantList& whereValues) {
    // Table T with the values 001 and ANA gives the lock key T|001|ANA. The text of `where` is not
    // part of it, so jobs that must wait for each other have to pass the same values in the same
    // order.
    QStringList owner{table};
    for (const QVariant& v : whereValues)
        owner << toText(v).trimmed();
    lockForWriting(db, {LockKind::Replacing, owner.join(u'|')});
    Query q(db);
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE (%2)").arg(table, where));
    for (const QVariant& v : whereValues)
        q.bind(v);
    q.exec();
}

std::optional<qint64> takeNumber(Database& db, const QString& table, const QString& column,
                                 const QString& where, const QVariantList& whereValues,
                                 const NumberScope& scope, qint64 ceiling) {
    // The lock comes before the read: otherwise two workstations could both read 41 and both take
    // 42.
    lockNumbering(db, table, column, scope);
    Query q(db);
    q.prepare(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE (%3)")
                  .arg(column, table, where.isEmpty() ? QStringLiteral("1 = 1") : where));
    for (const QVariant& v : whereValues)
        q.bind(v);
    q.exec();
    qint64 highest = 0;
    // MAX over no rows returns one row holding NULL; `highest` then stays 0 and the first number
    // is 1.
    if (q.next() && !q.isNull(0)) {
        const QVariant v = q.value(0);
        const QString text = v.toString().trimmed();
        Fixed f;
        if (v.typeId() == QMetaType::QString && !text.isEmpty() && !Fixed::parse(text, &f))
            throw std::runtime_error(QStringLiteral("Número não numérico em %1.%2: %3")
                                         .arg(table, column, text)
                                         .toStdString());
        highest = q.integer(0);
    }
    const qint64 next = highest + 1;
    // With a ceiling of 999, a highest number of 998 still gives 999, while 999 gives nothing.
    if (ceiling > 0 && next > ceiling)
        return std::nullopt;
    return next;
}

QString numbersExhausted(const QString& caption, qint64 ceiling) {
    return QStringLiteral("%1 esgotada: o limite é %2. Nada foi gravado.")
        .arg(caption)
        .arg(ceiling);
}

LockName seriesLock(const QString& table, const QString& column, qint64 number, LockKind kind) {
    return {kind, table + u'.' + column, number};
}

QList<LockRequest> numberingLocks(Database& db, const QString& table, const QString& column,
                                  const NumberScope& scope) {
    const LockName whole = seriesLock(table, column, scope.number, scope.kind);
    // A writer holding the whole series numbers in any of its scopes.
    if (holdsLock(db, whole))
        return {};
    if (scope.key.isEmpty())
        return {{whole, LockMode::Exclusive}};
    // Two writers with different keys share the series lock and number side by side; one that
    // wants the whole series exclusively waits for both. Both kinds of writer must therefore ask
    // for the same series lock.
    return {{whole, LockMode::Shared},
            {{scope.kind, whole.key + u'|' + scope.key, scope.number}, LockMode::Exclusive}};
}

void lockNumbering(Database& db, const QString& table, const QString& column,
                   const NumberScope& scope) {
    takeLocks(db, numberingLocks(db, table, column, scope));
}

// Dereferencing is valid because the ceiling stays at its default 0, and takeNumber returns
// nothing only for a positive ceiling.
qint64 nextNumber(Database& db, const QString& table, const QString& column, const QString& where,
                  const QVariantList& whereValues, const NumberScope& scope) {
    return *takeNumber(db, table, column, where, whereValues, scope);
}

} // namespace db
