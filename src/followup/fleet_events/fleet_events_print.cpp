/*
 * Turns the monthly sums into a line chart and a printable report. For the chart, eventsChart
 * reads the year itself; for the report, the caller passes the months to eventsPages, which takes
 * the empty form from eventsReport and fills it. Form and data meet by item name: a0 to a6 in the
 * month rows, total and t1 to t6 in the totals line. A name changed on one side must change on the
 * other.
 */
#include "followup/fleet_events/fleet_events_print.h"

#include "core/generic.h"
#include "printing/layout_kit.h"
#include "printing/report_layout.h"

#include <QColor>

namespace followup {

printing::chart::Spec eventsChart(db::Database& db, int year, const QStringList& title) {
    const QList<EventMonth> months = monthlyEvents(db, {QDate(year, 1, 1), QDate(year, 12, 31)});
    struct Line {
        const char* name;
        int event;
        QColor colour;
    };
    // The series follow this order, not that of the enum; `event` picks the counter for each line.
    const Line lines[] = {{"Pendência", PendingIssue, QColor(255, 128, 255)},
                          {"Reboque", Tow, QColor(0, 255, 0)},
                          {"Socorro", Rescue, QColor(128, 0, 0)},
                          {"Retorno", ReturnTrip, QColor(0, 0, 255)},
                          {"Troca Técnica", TechnicalSwap, QColor(255, 0, 0)}};
    printing::chart::Spec spec;
    spec.kind = printing::chart::Kind::Line;
    spec.title = title;
    spec.legend = true;
    spec.axisDecimals = 0;
    // The test below is on the month's total of all five events, so the five series share the same
    // labels. A month with 3 tows and nothing else gives 3 on the tow line and 0 on the other
    // four.
    for (const Line& l : lines) {
        printing::chart::Series s;
        s.name = QString::fromUtf8(l.name);
        s.color = l.colour;
        s.penWidth = 2;
        // Months without events get no point.
        for (const EventMonth& m : months)
            if (total(m.counts) > 0)
                s.points.append(
                    {QStringLiteral("%1/%2").arg(m.month, 2, 10, QChar(u'0')).arg(m.year),
                     double(m.counts[l.event])});
        spec.series.append(s);
    }
    return spec;
}

namespace {

using printing::report::Band;
using printing::report::Item;
using reports::layout::Grid;
using reports::layout::ReportColumn;

// Used for both the month rows and the totals line, so equal widths keep the totals under their
// columns. Prefix "a" names the events a1 to a5 and the total a6.
QList<ReportColumn> columnsNamed(const QString& prefix, const QString& first) {
    QList<ReportColumn> c{
        {first, 100, QStringLiteral("MÊS / ANO"), {}, Qt::AlignLeft | Qt::AlignVCenter}};
    for (int i = 0; i < FleetEventCount; ++i)
        c.append({prefix + QString::number(i + 1), 100, fleetEventCaption(i)});
    c.append({prefix + QStringLiteral("6"), 90, QStringLiteral("TOTAL")});
    return c;
}

// Blank where there is nothing to count.
QString countText(qint64 n) {
    // Blank below 1, so a negative sum is not printed either.
    return n < 1 ? QString() : QString::number(n);
}

} // namespace

printing::report::Report eventsReport() {
    printing::report::Report r;
    r.title = QStringLiteral("Eventos de Frota");
    r.printIfEmpty = true;
    // The paper width less both side margins, for the header.
    const double width =
        r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
    const Grid details({{}, {QStringLiteral("eventos"), QStringLiteral("EVENTOS DE FROTA"), 5}, {}},
                       columnsNamed(QStringLiteral("a"), QStringLiteral("a0")));
    // `y` runs down the title band as header and headings are added, so the band's height can be
    // set only after both.
    double y = reports::layout::addHeader(r.titleBand, width, QStringLiteral("nome_relat"),
                                          QStringLiteral("EVENTOS DE FROTA"));
    r.titleBand.find(QStringLiteral("sistema"))->text = QStringLiteral("Controle de Darvo");
    y += details.headings(r.titleBand, y + 2) + 2;
    r.titleBand.height = y + 1;
    details.cells(r.detail, 0, 4.5);
    r.detail.height = 4.5;
    const Grid totals({}, columnsNamed(QStringLiteral("t"), QStringLiteral("total")));
    totals.cells(r.summary, 1, 4.5, false);
    // The totals line prints texts of its own, set by eventsPages.
    for (Item& item : r.summary.items)
        item.kind = printing::report::ItemKind::Label;
    r.summary.find(QStringLiteral("total"))->text = QStringLiteral("TOTAL");
    r.summary.find(QStringLiteral("total"))->font.setBold(true);
    // Added after the loop above, which would otherwise turn this rule into a label as well.
    r.summary.add(Item::hline(QStringLiteral("linha_total"), 0, 0.5, details.width()));
    r.summary.height = 6;
    return r;
}

printing::report::PageModel eventsPages(const QList<EventMonth>& months) {
    printing::report::Report r = eventsReport();
    QList<printing::report::Row> rows;
    EventCounts sums{};
    for (const EventMonth& m : months) {
        printing::report::Row row;
        // The month's name is cut to three letters, giving "Jan / 2024" for month 1.
        row.insert(QStringLiteral("a0"), generic::nome_do_mes(QString::number(m.month)).left(3) +
                                             QStringLiteral(" / ") + QString::number(m.year));
        // Events count from 0 but cell names from 1: event 0 goes to a1 here and to t1 in the
        // totals.
        for (int i = 0; i < FleetEventCount; ++i) {
            row.insert(QStringLiteral("a") + QString::number(i + 1), countText(m.counts[i]));
            sums[i] += m.counts[i];
        }
        // The month's total is printed also when it is 0.
        row.insert(QStringLiteral("a6"), QString::number(total(m.counts)));
        rows.append(row);
    }
    for (int i = 0; i < FleetEventCount; ++i)
        r.summary.find(QStringLiteral("t") + QString::number(i + 1))->text = countText(sums[i]);
    // The grand total adds the five column sums. With no months they stay 0, so the totals line
    // shows just the word TOTAL.
    r.summary.find(QStringLiteral("t6"))->text = countText(total(sums));
    return printing::report::layout(r, printing::report::rowsOf(rows));
}

} // namespace followup
