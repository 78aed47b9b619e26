#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Query;
}

// The year and twelve month boxes of the monthly reports.
namespace reports::fuel::months {

using Boxes = std::array<bool, 12>;

struct Range {
    QDate first, last;
};
using Ranges = std::array<Range, 12>;

// Month m of the year from its first to its last day. A year that gives no date ("0000") stops
// the run with the conversion message.
Ranges ranges(int year);
// The year typed ("2024"); an empty or zero year stops the run as above.
int yearOf(const QString& ano);

// The boxes proposed when the year is left, `today` giving the current year and month: the
// current year checks the months before the current one (January always, December only in
// December). With `resetOthers` an earlier year checks all twelve and a later one none; without
// it another year keeps the boxes (nothing is returned). Nothing for an empty year.
std::optional<Boxes> proposal(const QString& ano, const QDate& today, bool resetOthers);

// ", SUM(CASE WHEN <column> >= ? AND <column> <= ? THEN <expression> ELSE 0 END)" for each
// month, to follow the leading columns of a SELECT; bindRanges binds the months in that order.
QString sumColumns(const QString& column, const QString& expression);
void bindRanges(db::Query& q, const Ranges& r);

// "JAN" .. "DEZ".
QString abbreviation(int month);
// "Janeiro" .. "Dezembro".
QString name(int month);

} // namespace reports::fuel::months
