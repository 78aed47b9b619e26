/*
 * Works out the year, the month periods and the SQL for reports with one column per month. yearOf
 * turns the typed text into a number, ranges turns that into twelve periods, and sumColumns and
 * bindRanges belong together: the first writes two placeholders per month, the second fills them
 * in the same order.
 */
#include "reports/fuel/shared/months.h"

#include "db/query.h"

#include <stdexcept>

namespace reports::fuel::months {

namespace {

const char* const Abbreviations[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                     "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const char* const Names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                             "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

} // namespace

Ranges ranges(int year) {
    Ranges r;
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        // QDate has no year 0, so that year fails on the first pass, in January, the date the
        // message names.
        if (!first.isValid())
            throw std::runtime_error((QStringLiteral("'01/01/") +
                                      QString::number(year).rightJustified(4, u'0') +
                                      QStringLiteral("' não é uma data válida"))
                                         .toStdString());
        r[m - 1] = {first, QDate(year, m, first.daysInMonth())};
    }
    return r;
}

int yearOf(const QString& ano) {
    const int y = ano.trimmed().toInt();
    // toInt gives 0 for text that is no number, so such text ends here too; ranges(0) throws and
    // the return is not reached.
    if (y <= 0)
        ranges(0); // the conversion message
    return y;
}

std::optional<Boxes> proposal(const QString& ano, const QDate& today, bool resetOthers) {
    const QString typed = ano.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const QString current = QString::number(today.year()).rightJustified(4, u'0');
    Boxes b{};
    if (typed == current) {
        // In March this checks January and February, in January only January, and in December all
        // twelve.
        for (int m = 1; m <= 12; ++m)
            b[m - 1] = m == 1 || (m == 12 ? today.month() == 12 : today.month() > m);
        return b;
    }
    if (!resetOthers)
        return std::nullopt;
    // Compared as text, which matches the order of the years when both have four digits.
    b.fill(typed < current);
    return b;
}

// Column and expression go into the SQL as they are, so they must be fixed program text.
QString sumColumns(const QString& column, const QString& expression) {
    QString s;
    for (int m = 0; m < 12; ++m)
        s += QStringLiteral(", SUM(CASE WHEN ") + column + QStringLiteral(" >= ? AND ") + column +
             QStringLiteral(" <= ? THEN ") + expression + QStringLiteral(" ELSE 0 END)");
    return s;
}

void bindRanges(db::Query& q, const Ranges& r) {
    for (const Range& m : r)
        q.bind(m.first).bind(m.last);
}

// The month counts from 1 and is not checked against 1 to 12.
QString abbreviation(int month) {
    return QString::fromLatin1(Abbreviations[month - 1]);
}

QString name(int month) {
    return QString::fromUtf8(Names[month - 1]);
}

} // namespace reports::fuel::months
