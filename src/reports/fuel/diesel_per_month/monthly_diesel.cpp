/*
 * Builds a one-year report of diesel litres per vehicle and month. litres() reads the month sums
 * of the whole year in one query, keyed by company and vehicle code; graphic() lays out the bands,
 * then walks the vehicle registry and picks each vehicle's sums out of that hash, so no query runs
 * per vehicle. Cells are named by a prefix and a column number, 1 to 12 for the months, 13 for the
 * total and 14 for the average, and these names tie the layout to the values.
 */
#include "reports/fuel/diesel_per_month/monthly_diesel.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QHash>

namespace reports::fuel::monthly_diesel {

namespace {

namespace rpt = printing::report;
using Sums = std::array<Fixed, 12>;

QString blankOr(bool shown, const QString& text) {
    return shown ? text : QStringLiteral(" ");
}

// The month sums of every vehicle, read once: company and code -> twelve litres.
QHash<QString, Sums> litres(db::Database& db, const months::Ranges& r, const QString& company,
                            bool consolidar) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT A_EMP, A_CAR") +
              months::sumColumns(QStringLiteral("A_DAT"), QStringLiteral("A_ODI")) +
              QStringLiteral(" FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ?") +
              (consolidar ? QString() : QStringLiteral(" AND A_EMP = ?")) +
              QStringLiteral(" GROUP BY A_EMP, A_CAR"));
    // Values are bound in the order of their placeholders: the month ranges stand in the select
    // list, ahead of the year's limits in WHERE, and the company comes last, if at all.
    months::bindRanges(q, r);
    q.bind(r.front().first).bind(r.back().last);
    if (!consolidar)
        q.bind(company);
    q.exec();
    QHash<QString, Sums> out;
    while (q.next()) {
        Sums s;
        // Columns 0 and 1 hold company and vehicle, so January is column 2 and December column 13.
        for (int m = 0; m < 12; ++m)
            s[m] = q.fixed(2 + m);
        out.insert(vehicleKey(q.text(0), q.text(1)), s);
    }
    return out;
}

} // namespace

LayoutRun graphic(db::Database& db, const Params& p) {
    using namespace reports::text;
    const months::Ranges ranges = months::ranges(p.year);
    const QHash<QString, Sums> sums = litres(db, ranges, p.session.company, p.consolidar);

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Consumo de Diesel por Mês");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    double y = layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"),
                                 QStringLiteral("Consumo de Diesel por Mês - ") +
                                     QString::number(p.year).rightJustified(4, u'0'));
    r.pageHeader.add(rpt::Item::label(QStringLiteral("estoque"), {0, y, 80, 4},
                                      QStringLiteral("Controle de Estoque"))
                         .pointSize(7));
    y += 5;
    QList<layout::ReportColumn> cols;
    for (int m = 1; m <= 12; ++m)
        cols.append({QString::number(m), 48, months::abbreviation(m)});
    cols.append({QStringLiteral("13"), 54, QStringLiteral("TOTAL")});
    cols.append({QStringLiteral("14"), 48, QStringLiteral("MÉDIA")});
    const double first = rpt::px(48);
    const layout::Grid grid({}, cols, first);
    r.pageHeader.add(
        rpt::Item::label(QStringLiteral("carros"), {0, y, first, 4}, QStringLiteral("CARROS"))
            .bold()
            .pointSize(7)
            .fill(QColor(192, 192, 192))
            .align(Qt::AlignCenter));
    r.pageHeader.height = y + grid.headings(r.pageHeader, y) + 0.5;

    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, rpt::px(16));
    r.detail.add(rpt::Item::dataField(QStringLiteral("C_COD"), {0, 0, first, rpt::px(16)},
                                      QStringLiteral("C_COD"))
                     .pointSize(7)
                     .align(Qt::AlignCenter));
    grid.cells(r.detail, 0, rpt::px(16), false, QStringLiteral("v"));

    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, 3 * 4.5 + 1);
    const QStringList rowNames = {QStringLiteral("TOTAL"), QStringLiteral("% MES"),
                                  QStringLiteral("MÉDIA DIA")};
    const QStringList prefixes = {QStringLiteral("t"), QStringLiteral("m"), QStringLiteral("r")};
    // The prefixes name the labels that the totals map fills at print time: t3, m3 and r3 are
    // March's total, share and daily average.
    for (int i = 0; i < 3; ++i) {
        r.summary.add(rpt::Item::label(QStringLiteral("linha%1").arg(i + 1),
                                       {0, 1 + i * 4.5, first, 4}, rowNames.at(i))
                          .bold()
                          .pointSize(7));
        grid.labels(r.summary, 1 + i * 4.5, 4, prefixes.at(i), i == 0);
    }

    // The vehicles: the current company's, or every company's when consolidated.
    db::Query q(db);
    // Consolidated, the code sorts before the company, so vehicles with the same code in different
    // companies stand together.
    if (p.consolidar)
        q.prepare(QStringLiteral("SELECT C_EMP, C_COD, C_CON FROM MANCARRO ORDER BY C_COD, C_EMP"));
    else
        q.prepare(QStringLiteral(
                      "SELECT C_EMP, C_COD, C_CON FROM MANCARRO WHERE C_EMP = ? ORDER BY C_EMP, "
                      "C_COD"))
            .bind(p.session.company);
    q.exec();
    Sums columns{};
    QList<rpt::Row> out;
    while (q.next()) {
        if (p.ativos && q.text(2) != QStringLiteral("A"))
            continue;
        // A vehicle without fuellings in the year is missing from the hash and gets twelve zeros,
        // so it drops out at the zero total.
        const Sums s = sums.value(vehicleKey(q.text(0), q.text(1)));
        Fixed total;
        int count = 0;
        rpt::Row cells;
        for (int m = 0; m < 12; ++m) {
            // litres() reads all twelve months whatever was chosen; an unticked month becomes zero
            // here and so leaves the line, the column and the averages alike.
            const Fixed v = p.boxes[m] ? s[m] : Fixed();
            columns[m] += v; // counted also when the line is left out below
            total += v;
            count += v > Fixed() ? 1 : 0;
            cells.insert(QStringLiteral("v%1").arg(m + 1), blankOr(v > Fixed(), milhar1(v, 0)));
        }
        if (total.isZero())
            continue;
        cells.insert(QStringLiteral("C_COD"), q.text(1));
        cells.insert(QStringLiteral("v13"), milhar1(total, 0));
        // The average divides by the months with litres above zero, not by the months chosen: 300
        // in January and 100 in March give 400 / 2 = 200, even with all twelve ticked.
        cells.insert(QStringLiteral("v14"),
                     blankOr(count > 0, milhar1(total / Fixed::fromInt(count), 0)));
        out.append(cells);
    }

    Fixed grand;
    int months = 0;
    for (const Fixed& c : columns) {
        grand += c;
        months += c > Fixed() ? 1 : 0;
    }
    QVariantMap totals;
    // January with 310 litres and April with 930 make 1240: January's share is 25 percent and its
    // daily average 310 / 31 = 10. The divisor is the day number of the month's last date, not the
    // count of days with fuellings.
    for (int m = 0; m < 12; ++m) {
        const Fixed c = columns[m];
        const QString n = QString::number(m + 1);
        totals.insert(u't' + n, blankOr(c > Fixed(), milhar1(c, 0)));
        totals.insert(u'm' + n,
                      blankOr(c > Fixed() && grand > Fixed(), milhar(percent(c, grand), 0)));
        totals.insert(u'r' + n,
                      blankOr(c > Fixed(), milhar1(c / Fixed::fromInt(ranges[m].last.day()), 0)));
    }
    totals.insert(QStringLiteral("t13"), milhar1(grand, 0));
    totals.insert(QStringLiteral("t14"),
                  blankOr(months > 0, milhar1(grand / Fixed::fromInt(months), 0)));
    // The hook runs when the band is printed, after this function has returned, so it holds its
    // own copy of the totals.
    r.summary.beforePrint = [totals](rpt::BandEvent& ev) { layout::Grid::show(ev, totals); };
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::fuel::monthly_diesel
