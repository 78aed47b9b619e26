/*
 * Sets the km of the shift rows beside the km recorded with the fuellings, one line per vehicle,
 * with the difference as real minus operational. rows() reads the km for both outputs, so text and
 * layout agree on the figures; each then adds up its own totals while it formats. A vehicle needs
 * shift rows in the period to appear: the fuellings of a car without them are in neither the lines
 * nor the totals.
 */
#include "reports/fuel/km_comparison/operational_km.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QHash>

namespace reports::fuel::operational_km {

namespace {

namespace rpt = printing::report;

// One vehicle's km from each source. A car with shift rows but no fuelling in the period has zero
// as real.
struct OperationalAndReal {
    QString car;
    Fixed operational, real;
};

// The vehicles of the shift rows (per company, or per code over every company when
// consolidated) with the km of their fuellings in any company.
QList<OperationalAndReal> rows(db::Database& db, const Params& p) {
    QHash<QString, Fixed> real;
    {
        db::Query q(db);
        q.prepare(QStringLiteral("SELECT A_CAR, SUM(A_HKM) FROM MANABAST WHERE A_DAT >= ? AND "
                                 "A_DAT <= ? GROUP BY A_CAR"));
        q.bind(p.dat).bind(p.dat2).exec();
        // Adding instead of assigning keeps the km of both groups should two codes read back as
        // the same text.
        while (q.next())
            real[q.text(0)] += q.fixed(1);
    }
    db::Query q(db);
    // Each column has its own COALESCE because in SQL one null operand makes the whole sum null: a
    // T_KM of 120 with a null T_KMI counts as 120 instead of dropping out.
    const QString km = QStringLiteral("SUM(COALESCE(T_KM, 0) + COALESCE(T_KMI, 0))");
    if (p.consolidar) {
        q.prepare(QStringLiteral("SELECT T_CAR, ") + km +
                  QStringLiteral(" FROM RECTROCA WHERE T_DAT >= ? AND T_DAT <= ? GROUP BY T_CAR "
                                 "ORDER BY T_CAR"));
        q.bind(p.dat).bind(p.dat2);
    } else {
        // The company limits the shift rows only. A car with 300 km here and 200 km in another
        // company, fuelled for 500 km in all, shows 300 against 500.
        q.prepare(QStringLiteral("SELECT T_CAR, ") + km +
                  QStringLiteral(" FROM RECTROCA WHERE T_EMP = ? AND T_DAT >= ? AND T_DAT <= ? "
                                 "GROUP BY T_EMP, T_CAR ORDER BY T_EMP, T_CAR"));
        q.bind(p.session.company).bind(p.dat).bind(p.dat2);
    }
    q.exec();
    QList<OperationalAndReal> out;
    while (q.next())
        out.append({q.text(0), q.fixed(1), real.value(q.text(0))});
    return out;
}

QString period(const Params& p) {
    return dateText(p.dat) + QStringLiteral(" e ") + dateText(p.dat2);
}

// Blank for zero, as the layout shows its figures.
QString shown(Fixed v) {
    using namespace reports::text;
    // Unlike positive(), this lets a negative figure print, since a difference can fall below
    // zero.
    return v.isZero() ? QStringLiteral(" ") : milhar1(v, 0);
}

// The km columns of the layout print only what lies above zero.
QString positive(Fixed v) {
    using namespace reports::text;
    return v > Fixed() ? milhar1(v, 0) : QStringLiteral(" ");
}

} // namespace

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QList<OperationalAndReal> list = rows(db, p);
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("COMPARATIVO KM OPERACIONAL X KM REAL ENTRE ") + period(p);
    l.headings = {QStringLiteral("VEICULO                                 KM/OPERACION       "
                                 "KM/REAL     DIFERENCA")};
    l.width = 80;
    l.counterStart = 5;
    l.controlLine = false;
    printing::TextReportWriter w(path, l, progress);
    w.open();
    Fixed op, real;
    for (const OperationalAndReal& r : list) {
        // The columns add up to the page width: 8 for the car, 32 blanks, then three figures of 12
        // with 2 blanks between them, 80 in all.
        w.line((fit(r.car, 8) + blanks(32) + milhar1(r.operational, 12) + blanks(2) +
                milhar1(r.real, 12) + blanks(2) + milhar1(r.real - r.operational, 12))
                   .left(125));
        op += r.operational;
        real += r.real;
    }
    w.write(QString(80, u'-'));
    // The word and its 35 blanks fill the same 40 columns as the car code and its blanks, so the
    // totals stand under their figures.
    w.write(QStringLiteral("TOTAL") + blanks(35) + milhar1(op, 12) + blanks(2) + milhar1(real, 12) +
            blanks(2) + milhar1(real - op, 12));
    w.write(QString(80, u'-'));
    w.finish();
}

LayoutRun graphic(db::Database& db, const Params& p) {
    const QList<OperationalAndReal> list = rows(db, p);
    QHash<QString, QString> plates;
    {
        // A code registered in several companies takes the plate of the first company in C_EMP
        // order, whatever the company of the session.
        db::Query q(db);
        q.exec(QStringLiteral("SELECT C_COD, C_PLA FROM MANCARRO ORDER BY C_EMP"));
        while (q.next())
            if (!plates.contains(q.text(0)))
                plates.insert(q.text(0), q.text(1));
    }
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Comparativo Km Operacional X Km Real");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    r.pageHeader.height =
        layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"),
                          QStringLiteral("Comparativo Km Operacional X Km Real no Período de ") +
                              dateText(p.dat) + QStringLiteral(" a ") + dateText(p.dat2));
    // The upper headings give the number of columns they span: 2 for the car and its plate, 3 for
    // the figures. The column names are also the keys under which the cells are filled below.
    const layout::Grid grid(
        {{QStringLiteral("veiculo"), QStringLiteral("VEÍCULO"), 2},
         {QStringLiteral("km"), QStringLiteral("KM"), 3}},
        {{QStringLiteral("T_CAR"), 110, QStringLiteral("Nº DE ORDEM"), {}, Qt::AlignCenter},
         {QStringLiteral("C_PLA"), 110, QStringLiteral("PLACA"), {}, Qt::AlignCenter},
         {QStringLiteral("operacional"), 120, QStringLiteral("OPERACIONAL")},
         {QStringLiteral("hodometro"), 120, QStringLiteral("HODÔMETRO")},
         {QStringLiteral("diferenca"), 120, QStringLiteral("DIFERENÇA")}},
        rpt::px(30));
    r.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    r.columnHeader.height = grid.headings(r.columnHeader, 0) + 0.5;
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 4);
    grid.cells(r.detail, 0, 4);
    r.summary = rpt::Band(QStringLiteral("QRBand3"), rpt::BandKind::Summary, 5);
    r.summary.add(rpt::Item::label(QStringLiteral("total"), {rpt::px(30), 0.5, rpt::px(220), 4},
                                   QStringLiteral("TOTAL"))
                      .bold()
                      .pointSize(7));
    // The prefix turns the column names into toperacional, thodometro and tdiferenca, the keys of
    // the totals map.
    grid.labels(r.summary, 0.5, 4, QStringLiteral("t"));

    QList<rpt::Row> out;
    Fixed op, real;
    for (const OperationalAndReal& row : list) {
        rpt::Row cells;
        cells.insert(QStringLiteral("T_CAR"), row.car);
        cells.insert(QStringLiteral("C_PLA"), plates.value(row.car) + u' ');
        cells.insert(QStringLiteral("operacional"), positive(row.operational));
        cells.insert(QStringLiteral("hodometro"), positive(row.real));
        cells.insert(QStringLiteral("diferenca"), shown(row.real - row.operational));
        out.append(cells);
        op += row.operational;
        real += row.real;
    }
    const QVariantMap totals = {{QStringLiteral("toperacional"), positive(op)},
                                {QStringLiteral("thodometro"), positive(real)},
                                {QStringLiteral("tdiferenca"), shown(real - op)}};
    // The totals are captured by value because the band prints after this function has returned,
    // when its locals are gone.
    r.summary.beforePrint = [totals](rpt::BandEvent& ev) { layout::Grid::show(ev, totals); };
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::fuel::operational_km
