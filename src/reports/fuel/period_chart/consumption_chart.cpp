/*
 * Reads the points of the consumption chart from the fuellings and describes the chart to be
 * drawn. first() and second() share one query builder: the first groups by the first reference,
 * the second by the second reference within one value of the first. Both return points and
 * reference codes in parallel lists, so a clicked point can be traced back to its code. spec()
 * then turns such a chart into a drawing description without touching the database.
 */
#include "reports/fuel/period_chart/consumption_chart.h"

#include "core/generic.h"
#include "db/query.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/references.h"

namespace reports::fuel::consumption_chart {

namespace {

// The first four characters of the company text, the code and its space ("001 "), are cut off.
// second() adds a fourth line to these three.
QStringList titleOf(const Params& p) {
    static const QStringList shown = {QStringLiteral("Km Rodado"), QStringLiteral("Combustível"),
                                      QStringLiteral("Km / Litro")};
    return {p.company.mid(4).left(40),
            QStringLiteral("ESTATÍSTICA DE CONSUMO (") + shown.value(p.apresentar) + u')',
            QStringLiteral("No período de ") + p.d1Text + QStringLiteral(" a ") + p.d2Text};
}

Fixed valueOf(int apresentar, Fixed km, Fixed fuel) {
    switch (apresentar) {
    case KmRun:
        return km;
    case Fuel:
        return fuel;
    default:
        return text::ratio(km, fuel).rounded(4);
    }
}

// The points of the groups of `by`, restricted to a value of the first reference when `code`
// is given.
void read(db::Database& db, const Params& p, int by, const QString* code, bool secondChart,
          Chart& chart) {
    // One index into references::all() selects the column, the code reading and the label, so all
    // three must use the same `by`.
    const QList<references::Reference>& refs = references::all();
    const QString column = refs.at(by).column;
    // Joined on company and vehicle code together, as a code alone may occur in several companies.
    // The inner join drops fuellings without a vehicle record.
    QString sql = QStringLiteral("SELECT ") + column +
                  QStringLiteral(", SUM(A_HKM), SUM(A_ODI) FROM MANABAST JOIN MANCARRO ON C_EMP "
                                 "= A_EMP AND C_COD = A_CAR WHERE A_DAT >= ? AND A_DAT <= ? AND "
                                 "C_TFO <> 2");
    // Each condition added below appends its value in the same step, which keeps the values in the
    // order of the question marks.
    QList<QVariant> values{p.d1, p.d2};
    if (!p.consolidar) {
        sql += QStringLiteral(" AND A_EMP = ?");
        values << p.session.company;
    }
    const QString letter = conditionLetter(p.condicao);
    // An empty letter means vehicles of every condition, so no filter is added.
    if (!letter.isEmpty()) {
        sql += QStringLiteral(" AND C_CON = ?");
        values << letter;
    }
    if (code) {
        // The restriction is on the first reference even though the grouping is by the second.
        sql += QStringLiteral(" AND ") + refs.at(p.first).column + QStringLiteral(" = ?");
        // Number columns (year, fleet type and model) compare as numbers.
        const bool number = refs.at(p.first).integer || p.first == 0;
        values << (number ? QVariant(code->toLongLong()) : QVariant(*code));
    }
    sql += QStringLiteral(" GROUP BY ") + column + QStringLiteral(" ORDER BY ") + column;
    const references::VehicleCatalogues catalogues = references::VehicleCatalogues::read(db);
    db::Query q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    while (q.next()) {
        const Fixed value = valueOf(p.apresentar, q.fixed(1), q.fixed(2));
        if (value.isZero())
            continue;
        const QString c = references::codeAt(q, 0, by);
        // Points and codes are appended together and skipped together, so index i means the same
        // group in both.
        chart.points.append({catalogues.label(by, c, secondChart), value.toDouble()});
        chart.codes.append(c);
    }
}

} // namespace

Chart first(db::Database& db, const Params& p) {
    Chart chart;
    chart.title = titleOf(p);
    chart.foot = references::all().at(p.first).caption;
    read(db, p, p.first, nullptr, false, chart);
    return chart;
}

Chart second(db::Database& db, const Params& p, const QString& label, const QString& code) {
    Chart chart;
    chart.title = titleOf(p);
    chart.title << references::all().at(p.first).caption + QStringLiteral(": ") + label;
    chart.foot = references::all().at(p.second).caption;
    read(db, p, p.second, &code, true, chart);
    return chart;
}

printing::chart::Spec spec(const Chart& chart, printing::chart::Kind kind, bool marks,
                           const QColor& front, const QColor& back) {
    printing::chart::Spec s;
    s.kind = kind;
    s.title = chart.title;
    s.axisTitle = chart.foot;
    s.valueLabels = marks;
    s.valueDecimals = 2;
    s.axisDecimals = 1;
    s.background = back;
    printing::chart::Series series;
    // Points are categories by label: equal labels (two models of one name, codes missing from
    // their catalogue) are kept apart by invisible marks, so each point keeps its own place.
    QStringList seen;
    // Works on a copy, so the labels in `chart` stay without marks. Three points labelled "X"
    // become "X", "X" with one mark and "X" with two.
    for (printing::chart::Point point : chart.points) {
        while (seen.contains(point.label))
            point.label += QChar(0x200B);
        seen << point.label;
        series.points.append(point);
    }
    series.color = front;
    s.series.append(series);
    return s;
}

} // namespace reports::fuel::consumption_chart
