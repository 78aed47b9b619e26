/*
 * Sums a month's fuellings per vehicle and day and lays them out as a landscape grid with a total
 * per vehicle and per day. graphic() first loads the fuellings into a hash, then walks the
 * vehicles in code order, building the printed rows and the day totals in the same pass. Km,
 * diesel and top-up oil are summed separately and turned into the chosen figure only at the end.
 * Heading, detail and total bands take their rectangles from one Geometry, which keeps their
 * columns in line.
 */
#include "reports/fuel/monthly_average/vehicle_days_grid.h"

#include "core/fixed.h"
#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QHash>
#include <array>

namespace reports::fuel::vehicle_days_grid {

namespace {

namespace rpt = printing::report;

// The raw sums of one vehicle and day, or of a whole row or column. All three are kept whatever
// the figure, since km per litre can be worked out only from summed km and summed diesel.
struct DayFigures {
    Fixed km, od, rep;
};
using Days = std::array<DayFigures, 31>;

// Zero and negative values print as a blank, so a day without fuelling stays empty instead of
// showing 0.
QString cell(Fixed v) {
    using namespace reports::text;
    return v > Fixed() ? milhar1(v, 0) : QStringLiteral(" ");
}

// The value of a day or a total: the reference's sum, or km per litre (blank without fuel).
Fixed valueOf(const DayFigures& d, int figure) {
    using namespace reports::text;
    // KmPerLitre has no case of its own: it takes the default branch, as would a figure outside
    // the enum.
    switch (figure) {
    case DieselUsed:
        return d.od;
    case KmRun:
        return d.km;
    case TopUpOil:
        return d.rep;
    default:
        return ratio(d.km, d.od);
    }
}

// The grid: a vehicle column, the day columns (on two rows of 16, or one row of 31) and the total.
struct Geometry {
    // `day` and `row` have no default; graphic() must set both before any rectangle or height is
    // asked for.
    bool twoRows;
    double vehicle = rpt::px(55), day, total = rpt::px(59), row;
    QRectF dayRect(int d) const {
        // Days count from 1. On two rows day 16 is column 15 of the first row and day 17 column 0
        // of the second; on one row day 31 is column 30.
        const int col = twoRows ? (d - 1) % 16 : d - 1;
        const int line = twoRows ? (d - 1) / 16 : 0;
        return {vehicle + col * day, line * row, day, row};
    }
    // On two rows the width is that of 16 columns, although the second row fills only 15 of them
    // (days 17 to 31).
    double totalLeft() const { return vehicle + (twoRows ? 16 : 31) * day; }
    double height() const { return twoRows ? 2 * row : row; }
};

// Item names are the prefix plus the day number, "t1" to "t31" for the total row. The day labels
// are created empty, and their names must match the keys of the values shown in them at print
// time.
void addCells(rpt::Band& band, const Geometry& g, const QString& prefix, const QString& first,
              double y, double points, bool boxed) {
    band.add(rpt::Item::label(prefix + QStringLiteral("car"), {0, y, g.vehicle, g.height()}, first)
                 .pointSize(points)
                 .bold(prefix == QStringLiteral("t"))
                 .align(Qt::AlignCenter));
    for (int d = 1; d <= 31; ++d) {
        const QRectF r = g.dayRect(d).translated(0, y);
        if (boxed)
            band.add(
                rpt::Item::rectangle(prefix + QString::number(d) + QStringLiteral("_box"), r, 0.1));
        band.add(rpt::Item::label(prefix + QString::number(d), r.adjusted(0.3, 0, -0.3, 0), {})
                     .pointSize(points)
                     .align(Qt::AlignRight | Qt::AlignVCenter));
    }
    band.add(rpt::Item::label(prefix + QStringLiteral("tot"),
                              {g.totalLeft(), y, g.total, g.height()}, {})
                 .pointSize(points)
                 .bold()
                 .align(Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

LayoutRun graphic(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QDate first(p.year, p.month, 1);
    const QDate last(p.year, p.month, first.daysInMonth());
    const bool kml = p.figure == KmPerLitre;

    // The month's fuellings per company, vehicle and day, read once.
    QHash<QString, Days> days;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT A_EMP, A_CAR, A_DAT, SUM(A_HKM), SUM(A_ODI), SUM(A_REP) "
                                 "FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ?") +
                  (p.consolidar ? QString() : QStringLiteral(" AND A_EMP = ?")) +
                  QStringLiteral(" GROUP BY A_EMP, A_CAR, A_DAT"));
        // Bound in the order of the question marks: the two dates, then the company only when its
        // condition was added.
        q.bind(first).bind(last);
        if (!p.consolidar)
            q.bind(p.session.company);
        q.exec();
        while (q.next()) {
            // The first fuelling of a vehicle creates its 31 zeroed days, and day 1 goes to index
            // 0. The key holds company and vehicle code, so vehicles of two companies with the
            // same code stay apart when companies are consolidated.
            DayFigures& d = days[vehicleKey(q.text(0), q.text(1))][q.date(2).day() - 1];
            d.km += q.fixed(3);
            d.od += q.fixed(4);
            d.rep += q.fixed(5);
        }
    }

    db::Query v(db);
    if (p.consolidar)
        v.prepare(QStringLiteral("SELECT C_EMP, C_COD FROM MANCARRO ORDER BY C_COD, C_EMP"));
    else
        v.prepare(QStringLiteral("SELECT C_EMP, C_COD FROM MANCARRO WHERE C_EMP = ? ORDER BY "
                                 "C_COD"))
            .bind(p.session.company);
    v.exec();
    Days totals{};
    QList<rpt::Row> out;
    while (v.next()) {
        // A vehicle without fuellings in the month gets no row. The loop follows MANCARRO, so
        // fuellings of a vehicle that is not there reach neither the rows nor the day totals.
        const auto it = days.constFind(vehicleKey(v.text(0), v.text(1)));
        if (it == days.constEnd())
            continue;
        DayFigures whole;
        rpt::Row row;
        for (int d = 0; d < 31; ++d) {
            const DayFigures& day = (*it)[d];
            whole.km += day.km;
            whole.od += day.od;
            whole.rep += day.rep;
            totals[d].km += day.km; // a vehicle not printed still counts in the day's total
            totals[d].od += day.od;
            totals[d].rep += day.rep;
            // The keys "1" to "31" are the ones the detail band's data fields read.
            row.insert(QString::number(d + 1), cell(valueOf(day, p.figure)));
        }
        // For km per litre the test is on km, not on the ratio: a vehicle that ran but took no
        // diesel is still printed, while one with diesel and no km is left out.
        if ((kml ? whole.km : valueOf(whole, p.figure)).isZero())
            continue;
        row.insert(QStringLiteral("car"), v.text(1));
        // The ratio is taken from the sums, not averaged over the days: 300 km on 100 litres and
        // 100 km on 50 litres give 400 / 150, not the mean of 3 and 2. Without diesel the total is
        // blank.
        row.insert(QStringLiteral("tot"), kml && whole.od <= Fixed()
                                              ? QStringLiteral(" ")
                                              : milhar1(valueOf(whole, p.figure), 0));
        out.append(row);
    }
    QVariantMap totalRow;
    for (int d = 0; d < 31; ++d)
        totalRow.insert(u't' + QString::number(d + 1), cell(valueOf(totals[d], p.figure)));

    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Média Mensal de Consumo por Carro");
    r.printIfEmpty = true;
    r.page.orientation = QPageLayout::Landscape;
    constexpr double width = 277;
    const QString mm = QString::number(p.month).rightJustified(2, u'0');
    QString subtitle = QStringLiteral("Média Mensal de Consumo por Carro em: ") + mm + u'/' +
                       QString::number(p.year);
    const QStringList suffixes = {QStringLiteral("  (Consumo de Oleo Diesel)"),
                                  QStringLiteral("  (Km Rodado)"), QStringLiteral("  (Km/Litro)"),
                                  QStringLiteral("  (Consumo Oleo de Reposição)")};
    // The suffixes follow the order of Figure; value() yields an empty text for an index outside
    // the list.
    subtitle += suffixes.value(p.figure);
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    rpt::Band& h = r.pageHeader;
    double y = layout::addHeader(h, width, QStringLiteral("subtitulo"), subtitle);
    h.add(rpt::Item::label(QStringLiteral("estoque"), {0, y, 80, 4},
                           QStringLiteral("Controle de Estoque"))
              .pointSize(7));
    y += 5;
    // Km per litre uses one row of narrow columns, the other figures two rows of wide ones. The
    // day area is nearly as wide in both cases: 31 * 30 = 930 against 16 * 58 = 928.
    Geometry g{!kml};
    g.day = rpt::px(kml ? 30 : 58);
    g.row = kml ? rpt::px(17) : rpt::px(14.5);
    const QColor silver(192, 192, 192);
    auto heading = [&](const QString& name, const QRectF& rect, const QString& text) {
        h.add(rpt::Item::label(name, rect, text)
                  .bold()
                  .pointSize(7)
                  .fill(silver)
                  .align(Qt::AlignCenter));
    };
    const double line = 4;
    // The vehicle and total headings span the caption line and the day rows; "DIAS" covers the
    // caption line only, with the day numbers below it.
    heading(QStringLiteral("carros"), {0, y, g.vehicle, line + g.height()},
            QStringLiteral("CARROS"));
    heading(QStringLiteral("dias"), {g.vehicle, y, g.totalLeft() - g.vehicle, line},
            QStringLiteral("DIAS"));
    heading(QStringLiteral("total"), {g.totalLeft(), y, g.total, line + g.height()},
            QStringLiteral("TOTAL"));
    for (int d = 1; d <= 31; ++d) {
        // The last days show only when the month has them.
        const QString text = d <= 28 || last.day() >= d ? QString::number(d).rightJustified(2, u'0')
                                                        : QStringLiteral(" ");
        heading(u'd' + QString::number(d), g.dayRect(d).translated(0, y + line), text);
    }
    h.height = y + line + g.height() + 0.5;

    const double points = kml ? 7 : 6;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, g.height());
    r.detail.add(rpt::Item::dataField(QStringLiteral("C_COD"), {0, 0, g.vehicle, g.height()},
                                      QStringLiteral("car"))
                     .pointSize(points)
                     .align(Qt::AlignCenter));
    for (int d = 1; d <= 31; ++d)
        r.detail.add(rpt::Item::dataField(u'v' + QString::number(d),
                                          g.dayRect(d).adjusted(0.3, 0, -0.3, 0),
                                          QString::number(d))
                         .pointSize(points)
                         .align(Qt::AlignRight | Qt::AlignVCenter));
    r.detail.add(rpt::Item::dataField(QStringLiteral("vtot"),
                                      {g.totalLeft(), 0, g.total, g.height()},
                                      QStringLiteral("tot"))
                     .pointSize(points)
                     .bold()
                     .align(Qt::AlignRight | Qt::AlignVCenter));
    // The extra 0.5 of height leaves 0.25 above and below the cells, which start at y = 0.25.
    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, g.height() + 0.5);
    addCells(r.summary, g, QStringLiteral("t"), QStringLiteral("TOTAL"), 0.25, points, true);
    // The totals are captured by value because the report is printed after this function's locals
    // are gone.
    r.summary.beforePrint = [totalRow](rpt::BandEvent& ev) { layout::Grid::show(ev, totalRow); };
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::fuel::vehicle_days_grid
