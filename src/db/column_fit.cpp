/*
 * Checks whether a number fits its database column, taking precision and scale from the type texts
 * of the baseline schema. The columns are collected into a hash on the first lookup and reused
 * afterwards.
 */
#include "db/column_fit.h"

#include "db/schema.h"

#include <QHash>
#include <QRegularExpression>
#include <stdexcept>
#include <utility>

namespace db {

namespace {

// "TABLE.COLUMN" -> (precision, scale) of every NUMBER column of the baseline.
QHash<QString, std::pair<int, int>> numericColumns() {
    // "NUMBER(10,2)" gives 10 and 2, "NUMBER(5)" gives 5 and scale 0; a type without a precision
    // does not match and is left out.
    static const QRegularExpression number(QStringLiteral(R"(^NUMBER\((\d+)(?:,\s*(\d+))?\)$)"));
    QHash<QString, std::pair<int, int>> out;
    for (const Table& t : baselineSchema().tables)
        for (const Column& c : t.columns)
            if (const auto m = number.match(c.type); m.hasMatch())
                out.insert(
                    t.name + u'.' + c.name,
                    {m.captured(1).toInt(), m.captured(2).isEmpty() ? 0 : m.captured(2).toInt()});
    return out;
}

} // namespace

NumericColumn numericColumn(const QString& table, const QString& column) {
    static const QHash<QString, std::pair<int, int>> columns = numericColumns();
    // Only the requested names are put in upper case, so a baseline name is found only if it is
    // written that way.
    const auto c = columns.constFind(table.toUpper() + u'.' + column.toUpper());
    // An unknown name and a column of another type both throw, and fitsColumn lets the exception
    // through.
    if (c == columns.cend())
        throw std::logic_error(("not a numeric column: " + table + u'.' + column).toStdString());
    return {c->first, c->second};
}

bool fitsColumn(const Fixed& value, const QString& table, const QString& column) {
    const NumericColumn c = numericColumn(table, column);
    return value.fits(c.precision, c.scale);
}

} // namespace db
