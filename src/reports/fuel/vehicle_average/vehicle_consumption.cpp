/*
 * Sums fuelling records per vehicle over a period and compares the kilometres per litre with each
 * vehicle's standard. The text file and the two-column layout share one grouped query and the same
 * deviation test, which drops rows before they reach the totals. They differ in grouping: when
 * consolidating, the text merges a vehicle's companies into one row, while the layout keeps one
 * row per company. The standards are loaded into memory once, so the row loops run no queries.
 */
#include "reports/fuel/vehicle_average/vehicle_consumption.h"

#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QHash>

namespace reports::fuel::vehicle_consumption {

namespace {

namespace rpt = printing::report;

// One grouped row. It also serves as the accumulator for the totals, where the codes and the
// readings stay unused.
struct VehicleConsumption {
    QString emp, car;
    Fixed km, diesel, rep, hid, fre;
    Fixed hin, hfi; // lowest and highest reading above zero
};

// The standard km per litre of every vehicle: by company and code, and by code alone (the first
// company's) for rows without a company.
struct Standards {
    QHash<QString, Fixed> byVehicle, byCode;
    // Tries the company's own vehicle first, then the code alone. An empty result means the
    // vehicle has no standard under either key, which differs from a stored standard of zero.
    std::optional<Fixed> of(const QString& emp, const QString& car) const {
        const auto own = byVehicle.constFind(vehicleKey(emp, car));
        if (own != byVehicle.constEnd())
            return *own;
        const auto any = byCode.constFind(car.trimmed());
        if (any != byCode.constEnd())
            return *any;
        return std::nullopt;
    }
};

Standards standards(db::Database& db) {
    Standards s;
    db::Query q(db);
    // The order by company decides which standard `byCode` keeps: the first one met for a code
    // stays, so a vehicle listed in companies 01 and 02 takes the one from 01.
    q.exec(QStringLiteral("SELECT C_EMP, C_COD, C_MED FROM MANCARRO ORDER BY C_EMP"));
    while (q.next()) {
        s.byVehicle.insert(vehicleKey(q.text(0), q.text(1)), q.fixed(2));
        if (!s.byCode.contains(q.text(1).trimmed()))
            s.byCode.insert(q.text(1).trimmed(), q.fixed(2));
    }
    return s;
}

// The report rows: per company and vehicle, or per vehicle over every company (`byCode`).
QList<VehicleConsumption> rows(db::Database& db, const Params& p, bool byCode) {
    ReportConditions c;
    c.range(QStringLiteral("A_DAT"), p.dat, p.dat2)
        .range(QStringLiteral("A_CAR"), p.car1, p.car2)
        .company(QStringLiteral("A_EMP"), p.session.company, p.consolidar);
    const QString keys = byCode ? QStringLiteral("A_CAR") : QStringLiteral("A_EMP, A_CAR");
    // When companies are consolidated but not merged, sorting by vehicle first puts the rows of
    // one vehicle from several companies next to each other.
    const QString order = byCode         ? QStringLiteral("A_CAR")
                          : p.consolidar ? QStringLiteral("A_CAR, A_EMP")
                                         : QStringLiteral("A_EMP, A_CAR");
    db::Query q(db);
    // Grouping by code selects an empty string in place of the company, so the column indexes
    // below hold for both forms. The CASE has no ELSE and yields null for readings of zero, which
    // MIN and MAX skip: of 0, 1,200 and 1,500 the lowest is 1,200.
    c.prepare(q, QStringLiteral("SELECT ") + (byCode ? QStringLiteral("'', ") : QString()) + keys +
                     QStringLiteral(", SUM(A_HKM), SUM(A_ODI), SUM(A_REP), SUM(A_HID), "
                                    "SUM(A_FRE), MIN(CASE WHEN A_HIN > 0 THEN A_HIN END), "
                                    "MAX(CASE WHEN A_HFI > 0 THEN A_HFI END) FROM MANABAST") +
                     c.where() + QStringLiteral(" GROUP BY ") + keys +
                     QStringLiteral(" ORDER BY ") + order);
    q.exec();
    QList<VehicleConsumption> out;
    while (q.next()) {
        VehicleConsumption r;
        r.emp = q.text(0);
        r.car = q.text(1);
        r.km = q.fixed(2);
        r.diesel = q.fixed(3);
        r.rep = q.fixed(4);
        r.hid = q.fixed(5);
        r.fre = q.fixed(6);
        r.hin = q.fixed(7);
        r.hfi = q.fixed(8);
        out.append(r);
    }
    return out;
}

// One percentage above zero is enough to turn the deviation filter on.
bool filtered(const Params& p) {
    return p.desvio > Fixed() || p.desvio2 > Fixed();
}

} // namespace

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    // Consolidating also groups by code here, so a vehicle fuelled in several companies prints as
    // one line and takes its standard from `byCode`.
    const QList<VehicleConsumption> list = rows(db, p, p.consolidar);
    // The text prints no standard, so the table is read only if the filter needs it.
    const Standards st = filtered(p) ? standards(db) : Standards{};
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("CONSUMO DIARIO POR CARRO ") + dateText(p.dat) +
              QStringLiteral(" ate ") + dateText(p.dat2);
    l.headings = {QStringLiteral("VEICULO               K M     DIESEL   KM/LITRO   LUBRIFIC  "
                                 "HIDRAULIC   OL FREIO")};
    l.width = 80;
    l.counterStart = 5;
    l.condensed = false; // always normal print
    printing::TextReportWriter w(path, l, progress);
    w.open();
    VehicleConsumption total;
    for (const VehicleConsumption& r : list) {
        // Skipping here, before the sums, keeps the total line equal to the lines printed.
        if (filtered(p) && !keepDeviation(r.km, r.diesel, st.of(r.emp, r.car), p.desvio, p.desvio2))
            continue;
        QString line =
            fit(r.car, 10) + blanks(5) + milhar1(r.km, 10) + u' ' + milhar1(r.diesel, 10) + u' ';
        // Without both kilometres and diesel there is no average to print. The 11 blanks stand for
        // its ten places and the space, so the columns after it keep their position.
        if (r.km > Fixed() && r.diesel > Fixed())
            line += (p.consolidar ? milhar1(ratio(r.km, r.diesel), 10)
                                  : valor(ratio(r.km, r.diesel), 10)) +
                    u' ';
        else
            line += blanks(11);
        line += valor(r.rep, 10) + u' ' + valor(r.hid, 10) + u' ' + valor(r.fre, 10);
        w.line(line.left(80));
        total.km += r.km;
        total.diesel += r.diesel;
        total.rep += r.rep;
        total.hid += r.hid;
        total.fre += r.fre;
    }
    w.write(QString(80, u'-'));
    QString line = QStringLiteral("TOTAL") + blanks(10) + milhar1(total.km, 10) + u' ' +
                   milhar1(total.diesel, 10) + u' ';
    // The overall average divides the sums instead of averaging the lines: 300 km on 100 litres
    // and 900 km on 200 give 1,200 / 300 = 4.0, not the 3.75 midway between 3.0 and 4.5.
    line += total.km > Fixed() && total.diesel > Fixed()
                ? valor(ratio(total.km, total.diesel), 10) + u' '
                : blanks(11);
    line += valor(total.rep, 10) + u' ' + valor(total.hid, 10) + u' ' + valor(total.fre, 10);
    w.write(line.left(80));
    w.finish();
}

LayoutRun graphic(db::Database& db, const Params& p) {
    using namespace reports::text;
    // Passing false keeps one row per company and vehicle even when consolidating, so each row can
    // find its own company's standard.
    const QList<VehicleConsumption> list = rows(db, p, false);
    // Loaded without regard to the filter, because the IDEAL column shows the standard too.
    const Standards st = standards(db);
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Consumo por Veículo");
    r.printIfEmpty = true;
    r.columns = 2;
    r.columnSpacing = 4;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height =
        layout::addHeader(r.pageHeader, width, QStringLiteral("titulo"),
                          QStringLiteral("Consumo por Veículo no período de ") + dateText(p.dat) +
                              QStringLiteral(" a ") + dateText(p.dat2));
    const layout::Grid grid(
        {{QStringLiteral("veiculo"), QStringLiteral("VEÍCULO"), 1},
         {QStringLiteral("hodometro"), QStringLiteral("HODÔMETRO"), 2},
         {QString(), QString(), 1},
         {QStringLiteral("oleo"), QStringLiteral("ÓLEO"), 2},
         {QStringLiteral("media"), QStringLiteral("MÉDIA"), 2}},
        {{QStringLiteral("A_CAR"), 50, QStringLiteral("ORDEM"), {}, Qt::AlignCenter},
         {QStringLiteral("hi"), 55, QStringLiteral("INICIAL")},
         {QStringLiteral("hf"), 55, QStringLiteral("FINAL")},
         {QStringLiteral("HKM"), 50, QStringLiteral("KM")},
         {QStringLiteral("ODI"), 50, QStringLiteral("DIESEL")},
         {QStringLiteral("REP"), 35, QStringLiteral("REP")},
         {QStringLiteral("kml"), 35, QStringLiteral("REAL")},
         {QStringLiteral("ideal"), 35, QStringLiteral("IDEAL")}});
    // The headings sit in the column header band, not in the page header, because the grid is
    // repeated in both columns of the page.
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 3.6);
    grid.cells(r.detail, 0, 3.6, false);
    r.summary = rpt::Band(QStringLiteral("QRBand3"), rpt::BandKind::Summary, 4.5);
    // The widths of ORDEM, INICIAL and FINAL, 50 + 55 + 55, put the first total under KM. The four
    // widths in the loop repeat those of KM, DIESEL, REP and REAL and must change with them.
    const double x3 = rpt::px(160);
    r.summary.add(rpt::Item::label(QStringLiteral("todos"), {0, 0, x3, 4}, {}).bold().pointSize(7));
    double x = x3;
    for (const auto& [name, w] :
         {std::pair{"t1", 50.0}, {"t2", 50.0}, {"t3", 35.0}, {"t4", 35.0}}) {
        r.summary.add(rpt::Item::label(QString::fromLatin1(name), {x, 0, rpt::px(w), 4}, {})
                          .bold()
                          .pointSize(7)
                          .align(Qt::AlignRight | Qt::AlignVCenter));
        x += rpt::px(w);
    }

    QList<rpt::Row> out;
    VehicleConsumption total;
    int printed = 0;
    for (const VehicleConsumption& row : list) {
        const std::optional<Fixed> standard = st.of(row.emp, row.car);
        if (!keepDeviation(row.km, row.diesel, standard, p.desvio, p.desvio2))
            continue;
        // A missing standard becomes zero and leaves the IDEAL cell blank, just like a stored
        // zero.
        const Fixed med = standard.value_or(Fixed());
        // One reading above zero is enough to print both cells.
        const bool readings = row.hin > Fixed() || row.hfi > Fixed();
        rpt::Row cells;
        cells.insert(QStringLiteral("A_CAR"), row.car.trimmed());
        cells.insert(QStringLiteral("hi"), readings ? milhar1(row.hin, 0) : QStringLiteral(" "));
        cells.insert(QStringLiteral("hf"), readings ? milhar1(row.hfi, 0) : QStringLiteral(" "));
        cells.insert(QStringLiteral("HKM"), milhar1(row.km, 0));
        cells.insert(QStringLiteral("ODI"), milhar1(row.diesel, 0));
        cells.insert(QStringLiteral("REP"), milhar1(row.rep, 0));
        cells.insert(QStringLiteral("kml"), decimal2(ratio(row.km, row.diesel), 0));
        cells.insert(QStringLiteral("ideal"), med > Fixed() ? valor(med, 0) : QStringLiteral(" "));
        out.append(cells);
        total.km += row.km;
        total.diesel += row.diesel;
        total.rep += row.rep;
        ++printed;
    }
    const QString todos = QStringLiteral("TOTAL (") + QString::number(printed) + u')';
    const QStringList totals = {
        milhar1(total.km, 0), milhar1(total.diesel, 0), milhar1(total.rep, 0),
        total.km > Fixed() && total.diesel > Fixed() ? decimal1(ratio(total.km, total.diesel), 0)
                                                     : QStringLiteral(" ")};
    // The band calls this when it prints, after this function has returned, so the texts are
    // captured by value; references would dangle. The names t1 to t4 must match the labels added
    // above, and `totals` must keep four entries.
    r.summary.beforePrint = [todos, totals](rpt::BandEvent& ev) {
        ev.setText(QStringLiteral("todos"), todos);
        for (int i = 0; i < 4; ++i)
            ev.setText(QStringLiteral("t%1").arg(i + 1), totals.at(i));
    };
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::fuel::vehicle_consumption
