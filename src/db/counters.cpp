#include "db/counters.h"

#include "db/column_fit.h"
#include "db/database.h"
#include "db/locks.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QHash>
#include <QSqlDriver>
#include <cmath>
#include <sqlite3.h>
#include <stdexcept>
#include <utility>

namespace db {

namespace {

// Every running counter, with what the user calls it.
const QHash<QString, QString>& counterCaptions() {
    static const QHash<QString, QString> captions{
        {QStringLiteral("MANCARRO.C_KM"), QStringLiteral("Km do veículo")},
        {QStringLiteral("MANCARRO.C_MCA"),
         QStringLiteral("Combustível desde a última troca de óleo do veículo")},
        {QStringLiteral("MANCARRO.C_MME"),
         QStringLiteral("Reposição de óleo desde a última troca do veículo")},
        {QStringLiteral("MANKMSER.K_KM"), QStringLiteral("Km do plano de revisão")},
        {QStringLiteral("MANMOTOR.M_KM"), QStringLiteral("Km total do componente")},
        {QStringLiteral("MANMOTOR.M_KR"), QStringLiteral("Km de troca do componente")},
        {QStringLiteral("MANMOTOR.M_KT"), QStringLiteral("Km de vida atual do componente")},
        {QStringLiteral("MANMOVTA.M_CAR"), QStringLiteral("Saída do tanque para veículos")},
        {QStringLiteral("MANMOVTA.M_OUT"), QStringLiteral("Outras saídas do tanque")},
        {QStringLiteral("MANMOVTA.M_SIN"), QStringLiteral("Saldo inicial do tanque")},
        {QStringLiteral("MANMOVTA.M_SFI"), QStringLiteral("Saldo final do tanque")},
        {QStringLiteral("MANMOVBO.M_CAR"), QStringLiteral("Saída da bomba no dia")},
        {QStringLiteral("ESTITEM.IE_SA"), QStringLiteral("Saldo do item em estoque")},
        {QStringLiteral("ESTITEM.IE_SF"), QStringLiteral("Valor do saldo do item em estoque")},
        {QStringLiteral("MANABAST.A_HKM"), QStringLiteral("Km do abastecimento")},
    };
    return captions;
}

// The least magnitude a NUMERIC(p,s) column refuses, as an SQL literal: 10^(p-s) less half a unit
// of its scale (the servers round half away from zero), "99999999999.95" for (12,1).
QString refusedFrom(const NumericColumn& c) {
    return QString(c.precision - c.scale, u'9') + u'.' + QString(c.scale, u'9') + u'5';
}

// The largest value the column holds, as the user reads it: "99.999.999.999,9".
QString largest(const NumericColumn& c) {
    QString whole(c.precision - c.scale, u'9');
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    return c.scale > 0 ? whole + u',' + QString(c.scale, u'9') : whole;
}

// PostgreSQL: `value` where the column takes it, NULL where it does not, with `value` evaluated
// once: clamped to the refused magnitude, which then reads as NULL.
QString judged(const QString& value, const NumericColumn& c) {
    return QStringLiteral("NULLIF(NULLIF(LEAST(GREATEST(%1, -%2), %2), %2), -%2)")
        .arg(value, refusedFrom(c));
}

// SQLite: the least place (in the statement's SET list) of a counter whose new value its column
// refused, noted by counter_within() while a statement of updateCounters runs on this thread.
thread_local int refusedCounter = -1;

// counter_within(value, limit, place): `value` as it is. A value that is not a number (NULL
// included), or whose magnitude reaches `limit`, notes its place as refused: a C call a row, where
// judging it in SQL and handing every row back cost the posting as much as its statements.
void counterWithin(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_value* value = arguments[0];
    const int type = sqlite3_value_type(value);
    const bool fits = (type == SQLITE_INTEGER || type == SQLITE_FLOAT) &&
                      std::fabs(sqlite3_value_double(value)) < sqlite3_value_double(arguments[1]);
    if (!fits) {
        const int place = sqlite3_value_int(arguments[2]);
        if (refusedCounter < 0 || place < refusedCounter)
            refusedCounter = place;
    }
    sqlite3_result_value(context, value);
}

// An UPDATE of running counters and the counters it sets, in the order of its SET list.
struct CounterStatement {
    QString sql;
    QStringList columns;
};

CounterStatement makeCounterStatement(const QString& table, const QList<CounterValue>& counters,
                                      const QString& where, const QList<ColumnValue>& sets,
                                      bool pg) {
    // PostgreSQL counts the rows it changed and the values it took; on SQLite the connection's
    // counter_within() notes a refused counter as the statement runs.
    QStringList assigned, columns;
    for (const CounterValue& v : counters) {
        if (!counterCaptions().contains(table + u'.' + v.column))
            throw std::logic_error(
                ("not a running counter: " + table + u'.' + v.column).toStdString());
        const NumericColumn c = numericColumn(table, v.column);
        assigned << v.column + QStringLiteral(" = ") +
                        (pg ? judged(v.expression, c)
                            : QStringLiteral("counter_within(%1, %2, %3)")
                                  .arg(v.expression, refusedFrom(c))
                                  .arg(columns.size()));
        columns << v.column;
    }
    for (const ColumnValue& s : sets)
        assigned << s.column + QStringLiteral(" = ?");
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE (%3)")
                      .arg(table, assigned.join(QStringLiteral(", ")),
                           where.isEmpty() ? QStringLiteral("1 = 1") : where);
    if (pg) {
        QStringList taken{QStringLiteral("COUNT(*)")};
        for (const QString& c : columns)
            taken << QStringLiteral("COUNT(%1)").arg(c);
        sql = QStringLiteral("WITH changed AS (%1 RETURNING %2) SELECT %3 FROM changed")
                  .arg(sql, columns.join(QStringLiteral(", ")), taken.join(QStringLiteral(", ")));
    }
    return {sql, columns};
}

// The statement of a shape, made once a thread: the postings run the same few shapes at every
// save, and making the text (the columns' limits looked up and written out) cost them more than
// binding its values.
CounterStatement counterStatement(const QString& table, const QList<CounterValue>& counters,
                                  const QString& where, const QList<ColumnValue>& sets, bool pg) {
    thread_local QHash<QString, CounterStatement> made;
    QString shape;
    shape.reserve(table.size() + where.size() + 64 * (counters.size() + sets.size()));
    shape += pg ? u'p' : u's';
    shape += table;
    for (const CounterValue& v : counters) {
        shape += u'\x1f';
        shape += v.column;
        shape += u'=';
        shape += v.expression;
    }
    for (const ColumnValue& c : sets) {
        shape += u'\x1e';
        shape += c.column;
    }
    shape += u'\x1d';
    shape += where;
    if (const auto found = made.constFind(shape); found != made.cend())
        return *found;
    // A caller that wrote its values into the text would make a shape of every call.
    if (made.size() >= 256)
        made.clear();
    return *made.insert(shape, makeCounterStatement(table, counters, where, sets, pg));
}

} // namespace

QString counterOverflowMessage(const QString& table, const QString& column) {
    return QStringLiteral("%1 passaria do limite de %2. Nada foi gravado.")
        .arg(counterCaptions().value(table + u'.' + column), largest(numericColumn(table, column)));
}

void addCounterCheck(const QSqlDatabase& connection) {
    const QVariant handle = connection.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3* c = *static_cast<sqlite3* const*>(handle.constData()))
        sqlite3_create_function_v2(c, "counter_within", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                   counterWithin, nullptr, nullptr, nullptr);
}

CounterValue addedTo(const QString& column, const Fixed& amount) {
    return {column,
            QStringLiteral("COALESCE(%1, 0) + CAST(? AS NUMERIC)").arg(column),
            {amount.toVariant()}};
}

int updateCounters(Database& db, const QString& table, const QList<CounterValue>& counters,
                   const QString& where, const QVariantList& whereValues,
                   const QList<ColumnValue>& sets) {
    if (counters.isEmpty())
        throw std::logic_error("no counter to change");
    const bool pg = db.dialect() == Dialect::Postgres;
    const CounterStatement made = counterStatement(table, counters, where, sets, pg);
    const QString& sql = made.sql;
    const QStringList& columns = made.columns;
    // A refused value stands until the scope below takes it back, with the caller's transaction
    // when there is one.
    Transaction tx(db);
    // The rows it changes stay locked until the transaction ends.
    noteRowsLocked(db);
    Query q(db);
    q.prepare(sql);
    for (const CounterValue& v : counters)
        for (const QVariant& value : v.values)
            q.bind(value);
    for (const ColumnValue& s : sets)
        q.bind(s.value);
    for (const QVariant& value : whereValues)
        q.bind(value);
    refusedCounter = -1;
    q.exec();
    int rows = 0;
    qsizetype refused = std::exchange(refusedCounter, -1);
    if (pg && q.next()) {
        rows = int(q.integer(0));
        for (qsizetype i = 0; i < columns.size() && refused < 0; ++i)
            if (q.integer(int(i) + 1) < rows)
                refused = i;
    } else if (!pg) {
        rows = q.raw().numRowsAffected();
    }
    if (refused >= 0)
        throw CounterOverflow(counterOverflowMessage(table, columns.at(refused)));
    tx.commit();
    return rows;
}

} // namespace db
