#pragma once

#include "core/fixed.h"

#include <QList>
#include <QString>

// The split of a vehicle's km and diesel over the bus lines it served.
namespace reports::fuel {

enum class RateioMode {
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
QList<LineShare> rateia_por_linha(RateioMode mode, Fixed km_total, Fixed litros_total,
                                  const QList<LineRow>& rows);

} // namespace reports::fuel
