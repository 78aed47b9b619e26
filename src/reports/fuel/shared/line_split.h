#pragma once

#include "core/fixed.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace db {
class Query;
}

// The split of a vehicle's km and diesel over the bus lines it served.
namespace reports::fuel {

enum class LineShareMode {
    Hundredths, // one entry per line; shares cut to hundredths, the remainder on the first entry
    Exact,      // one share per row, kept to four decimals, no correction
};

// A line row as the caller's query returns it: the line (with its company where the report
// keeps lines per company) and the km of the row on it.
struct LineRow {
    QString emp;
    QString line;
    Fixed km;
};

struct LineShare {
    QString emp;
    QString line;
    Fixed lineKm;
    Fixed percentage;
    Fixed km;
    Fixed litres;
};

// Hundredths mode: one entry per line in first-seen order (callers read their rows ordered by
// line code), km and litres cut to hundredths, and when the whole parts of the sums differ from
// those of the totals the first entry takes the difference. Exact mode: one share per row with km
// above zero; a line-km total of zero or less attributes nothing. Quotients are rounded to four
// decimals, ties to even.
QList<LineShare> rateia_por_linha(LineShareMode mode, Fixed km_total, Fixed litros_total,
                                  const QList<LineRow>& rows);

// The line rows of an executed query in date order (column 0 the day, column 1 the vehicle code
// as stored; `read` makes the row), handed out a day at a time. Asked for days in ascending order,
// it holds the rows of the day asked for only.
class LineRowsByDay {
public:
    using Read = std::function<LineRow(db::Query&)>;
    LineRowsByDay(db::Query& q, Read read);
    // The rows of the vehicle on the day, in the query's order; null when it has none.
    const QList<LineRow>* of(const QString& car, const QDate& day);

private:
    db::Query& q_;
    Read read_;
    bool more_;
    QDate day_;
    QHash<QString, QList<LineRow>> rows_;
};

} // namespace reports::fuel
