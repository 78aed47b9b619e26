#pragma once

#include "core/fixed.h"
#include "db/writes.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <stdexcept>

// The running counters that several workstations move in SQL (km of vehicles, components and
// the km plan; litres since the oil change; tank, pump and stock balances) change through one
// statement here, which checks every row's result against its column.
class QSqlDatabase;

namespace db {

class Database;

// An operation would carry a running counter past what its column holds: it is refused with this
// message, the same on every server (no driver text, no value stored beyond the column), and the
// caller's transaction rolls back with it.
class CounterOverflow : public std::runtime_error {
public:
    explicit CounterOverflow(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The new value of a counter column: an SQL expression of the code over the row as it was, with
// the values it binds. A value bound on its own is written CAST(? AS NUMERIC).
struct CounterValue {
    QString column;
    QString expression;
    QVariantList values;
};

// A number bound on its own in a counter's expression.
inline const QString BoundNumber = QStringLiteral("CAST(? AS NUMERIC)");

// The common change: `amount` added to the column (negative to take back), NULL counting as 0.
CounterValue addedTo(const QString& column, const Fixed& amount);

// UPDATE table SET <counters>, <sets> WHERE (<where>); returns the rows changed. The server
// judges each counter's new value in the statement itself, row by row, as its column takes it
// (rounded to its scale, within its precision); when one does not fit, CounterOverflow names the
// counter and its limit, and nothing of the statement stays. `table`, the columns, expressions
// and `where` are text of the code (each counter column one of the known running counters);
// every value is bound.
int updateCounters(Database& db, const QString& table, const QList<CounterValue>& counters,
                   const QString& where, const QVariantList& whereValues,
                   const QList<ColumnValue>& sets = {});

// The message of a counter that its column cannot take.
QString counterOverflowMessage(const QString& table, const QString& column);

// Gives an SQLite connection the function updateCounters judges counters with; done once as the
// connection opens (defining a function later would expire the statements it keeps).
void addCounterCheck(const QSqlDatabase& connection);

} // namespace db
