/*
 * Produces the daily movement of one pump or one tank over a period, either as a fixed-width text
 * file or as a printable layout. Both outputs of a kind load the same day rows, then run one loop
 * that derives the day's figures, emits a row and adds to running totals. Pump figures set the
 * metered litres against the booked ones; tank rows gain kilometres looked up by day. The totals
 * come last because they need the finished sums.
 */
#include "reports/fuel/tank_and_pump_moves/movements.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QHash>

namespace reports::fuel::movements {

namespace {

namespace rpt = printing::report;
using layout::ReportColumn;

// One MANMOVBO row. `pumpDays` fills it by position, so the field order must follow its SELECT
// list.
struct PumpDay {
    QDate dat;
    Fixed ini, enc, car, out;
};

// One MANMOVTA row, also filled by position. `ent` is M_ENT plus M_ENT2, so ten selected columns
// become nine fields.
struct TankDay {
    QDate dat;
    Fixed sin, ent, car, out, per, sfi;
    QString doc, doc2;
};

// What a pump's day measured and booked; summed for the totals.
struct PumpFigures {
    // Members are initialised in declaration order and `dif` reads `quant` and `booked`, so it
    // must stay declared after both.
    Fixed quant, vehicles, out, booked, dif;
    PumpFigures() = default;
    // The vehicles' litres are an argument because the layout may replace `d.car` with a sum over
    // companies. With readings 1,000 and 1,500, 450 litres for vehicles and 30 for others, `quant`
    // is 500, `booked` 480 and `dif` 20. A negative `dif` means more was booked than metered.
    PumpFigures(const PumpDay& d, Fixed vehicleLitres)
        : quant(metered(d.ini, d.enc))
        , vehicles(vehicleLitres)
        , out(d.out)
        , booked(vehicleLitres + d.out)
        , dif(quant - booked) {}
    PumpFigures& operator+=(const PumpFigures& o) {
        quant += o.quant;
        vehicles += o.vehicles;
        out += o.out;
        booked += o.booked;
        dif += o.dif;
        return *this;
    }
};

// Sums the period's flows. The opening and closing balances are left out, as adding up levels of
// several days gives no meaningful figure.
struct TankTotals {
    Fixed ent, car, out, per, km;
    void add(const TankDay& d, Fixed dayKm) {
        ent += d.ent;
        car += d.car;
        out += d.out;
        per += d.per;
        km += dayKm;
    }
};

QList<PumpDay> pumpDays(db::Database& db, const Params& p) {
    ReportConditions c;
    // The consolidate flag is fixed to false: the readings belong to the session's company even
    // when `consolidar2` is set.
    c.company(QStringLiteral("M_EMP"), p.session.company, false)
        .equals(QStringLiteral("M_BOM"), p.code)
        .range(QStringLiteral("M_DAT"), p.dat1, p.dat2);
    db::Query q(db);
    readForwardOnly(q);
    c.prepare(q, QStringLiteral("SELECT M_DAT, M_INI, M_ENC, M_CAR, M_OUT FROM MANMOVBO") +
                     c.where() + QStringLiteral(" ORDER BY M_EMP, M_BOM, M_DAT"));
    q.exec();
    QList<PumpDay> out;
    while (q.next())
        out.append({q.date(0), q.fixed(1), q.fixed(2), q.fixed(3), q.fixed(4)});
    return out;
}

QList<TankDay> tankDays(db::Database& db, const Params& p) {
    ReportConditions c;
    // Tank rows are selected under SharedCompany, so the session's company plays no part here.
    c.equals(QStringLiteral("M_EMP"), SharedCompany)
        .equals(QStringLiteral("M_TAN"), p.code)
        .range(QStringLiteral("M_DAT"), p.dat1, p.dat2);
    db::Query q(db);
    readForwardOnly(q);
    c.prepare(q, QStringLiteral("SELECT M_DAT, M_SIN, M_ENT, M_ENT2, M_CAR, M_OUT, M_PER, M_SFI, "
                                "M_DOC, M_DOC2 FROM MANMOVTA") +
                     c.where() + QStringLiteral(" ORDER BY M_EMP, M_TAN, M_DAT"));
    q.exec();
    QList<TankDay> out;
    while (q.next())
        out.append({q.date(0), q.fixed(1), q.fixed(2) + q.fixed(3), q.fixed(4), q.fixed(5),
                    q.fixed(6), q.fixed(7), q.text(8).trimmed(), q.text(9).trimmed()});
    return out;
}

// A sum per day over the period: `sql` selects the day and the sum with the period's bounds.
QHash<QDate, Fixed> perDay(db::Database& db, const QString& select, const QString& dateColumn,
                           const QString& codeColumn, const Params& p) {
    ReportConditions c;
    // There is no company condition, so the sum covers the code's rows in every company.
    c.equals(codeColumn, p.code).range(dateColumn, p.dat1, p.dat2);
    db::Query q(db);
    readForwardOnly(q);
    // Grouping by the date column gives one row per distinct date. `select` and the column names
    // enter the SQL text unchanged, so pass literals, with the same date column first in `select`.
    c.prepare(q, select + c.where() + QStringLiteral(" GROUP BY ") + dateColumn);
    q.exec();
    // Days without rows are absent; callers read with `value`, which then returns a default Fixed,
    // that is zero.
    QHash<QDate, Fixed> out;
    while (q.next())
        out.insert(q.date(0), q.fixed(1));
    return out;
}

printing::TextReportWriter::Layout narrow(const QString& title, int width,
                                          const QStringList& headings) {
    printing::TextReportWriter::Layout l;
    l.title = title;
    l.width = width;
    l.headings = headings;
    l.counterStart = 5; // although the header has two heading lines
    l.condensed = false;
    return l;
}

// Builds the page frame both layouts share. The summary band comes back without labels and the run
// without rows; the caller adds both after its loop.
LayoutRun portrait(const QString& title, const QString& subtitle, const layout::Grid& grid) {
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = title;
    r.printIfEmpty = true;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    // `h` is the height the header took, and so the offset at which the column headings start. The
    // band was created with height 0 because the real one is known only after both are placed.
    const double h = layout::addHeader(r.pageHeader, 190, QStringLiteral("subtitulo"), subtitle);
    r.pageHeader.height = h + grid.headings(r.pageHeader, h);
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 4);
    grid.cells(r.detail, 0, 4, false);
    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, 5);
    return run;
}

// Total labels of a layout's summary band: `names` at the given left edges and widths.
void totals(rpt::Band& band, const QList<std::pair<QString, QString>>& texts,
            const QList<std::pair<double, double>>& places) {
    // The lists are paired by index, so `places` needs at least as many entries as `texts`.
    for (int i = 0; i < texts.size(); ++i)
        band.add(
            rpt::Item::label(texts.at(i).first,
                             {rpt::px(places.at(i).first), 0.5, rpt::px(places.at(i).second), 4},
                             texts.at(i).second)
                .bold()
                .pointSize(7)
                .align(Qt::AlignRight | Qt::AlignVCenter));
}

// Zero and negative values give an empty cell.
QString shown(Fixed v) {
    using namespace reports::text;
    return v > Fixed() ? milhar1(v, 0) : QString();
}

} // namespace

// An end reading below the start counts as one pass through 1,000,000: from 999,900 to 150 the
// difference is -999,750, and adding 1,000,000 gives 250 litres. Equal readings give 0, and a
// second pass between the two readings would go unnoticed.
Fixed metered(Fixed start, Fixed end) {
    const Fixed d = end - start;
    return d < Fixed() ? d + Fixed::fromInt(1000000) : d;
}

// QDate numbers Monday 1 and Sunday 7, hence the minus one. An invalid date has day 0 and would
// index before the table, so it is tested first.
QString weekday(const QDate& date) {
    static const char* const names[] = {"seg", "ter", "qua", "qui", "sex", "sab", "dom"};
    return date.isValid() ? QString::fromLatin1(names[date.dayOfWeek() - 1]) : QString();
}

// Takes the vehicles' litres from the day's own row; `consolidar2` has no effect on the text file.
void writePump(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QList<PumpDay> days = pumpDays(db, p);
    printing::TextReportWriter w(
        path,
        narrow(QStringLiteral("MOVIMENTACAO DA BOMBA ") + p.code, 80,
               {QStringLiteral("           -------- ENCERRANTES -------- ----------- CONSUMO "
                               "---------"),
                QStringLiteral("DATA       INICIANTE ENCERRANT     QUANT    CARROS    OUTROS     "
                               "TOTAL  DIFERENC")}),
        progress);
    w.open();
    PumpFigures total;
    // One line reused: its numbers are formatted straight into it.
    QString line;
    // Leaves slack above the 80 columns. `resize(0)` in the loop keeps this buffer, so it can be
    // reused from day to day.
    line.reserve(96);
    for (const PumpDay& d : days) {
        const PumpFigures f(d, d.car);
        line.resize(0);
        line += dateText(d.dat);
        // The order follows the headings. Ten characters of date plus seven numbers of one space
        // and nine places make 80 columns.
        for (const Fixed v : {d.ini, d.enc, f.quant, f.vehicles, f.out, f.booked, f.dif}) {
            line += u' ';
            appendMilhar1(line, v, 9);
        }
        line.truncate(80);
        w.line(line);
        total += f;
    }
    w.write(QString(80, u'-'));
    // The 5 + 36 = 41 characters lead to the CARROS column: ten for the date, three numbers of ten
    // and a space. The metered litres get no total here, unlike in the layout.
    w.write((QStringLiteral("TOTAL") + blanks(36) + milhar1(total.vehicles, 9) + u' ' +
             milhar1(total.out, 9) + u' ' + milhar1(total.booked, 9) + u' ' + milhar1(total.dif, 9))
                .left(80));
    w.finish();
}

LayoutRun pumpLayout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QList<PumpDay> days = pumpDays(db, p);
    // The vehicles' litres of the pump's day in every company, when consolidating.
    const QHash<QDate, Fixed> allCompanies =
        p.consolidar2 ? perDay(db, QStringLiteral("SELECT M_DAT, SUM(M_CAR) FROM MANMOVBO"),
                               QStringLiteral("M_DAT"), QStringLiteral("M_BOM"), p)
                      : QHash<QDate, Fixed>{};
    // The first list groups the columns by count: 1 + 3 + 3 + 1 covers the eight below. A new
    // column also needs a cell in the rows and may move the places of the totals.
    const layout::Grid grid(
        {{QString(), QString(), 1},
         {QStringLiteral("encerrantes"), QStringLiteral("ENCERRANTES"), 3},
         {QStringLiteral("consumo"), QStringLiteral("CONSUMO"), 3},
         {QString(), QString(), 1}},
        {{QStringLiteral("M_DAT"), 80, QStringLiteral("DATA"), {}, Qt::AlignCenter},
         {QStringLiteral("M_INI"), 85, QStringLiteral("INICIAL")},
         {QStringLiteral("M_ENC"), 85, QStringLiteral("FINAL")},
         {QStringLiteral("lts"), 80, QStringLiteral("LTS")},
         {QStringLiteral("ll"), 80, QStringLiteral("CARROS")},
         {QStringLiteral("M_OUT"), 80, QStringLiteral("OUTROS")},
         {QStringLiteral("con"), 80, QStringLiteral("TOTAL")},
         {QStringLiteral("dif"), 85, QStringLiteral("DIFERENÇA")}});
    LayoutRun run = portrait(QStringLiteral("Movimentação de Bombas"),
                             QStringLiteral("Movimentação da Bomba ") + p.code, grid);
    QList<rpt::Row> rows;
    PumpFigures t;
    for (const PumpDay& d : days) {
        // Consolidating changes the vehicles' litres and what derives from them, `booked` and
        // `dif`. The readings and the other output stay those of the session's company.
        const PumpFigures f(d, p.consolidar2 ? allCompanies.value(d.dat) : d.car);
        rows.append({{QStringLiteral("M_DAT"), dateText(d.dat)},
                     {QStringLiteral("M_INI"), milhar1(d.ini, 0)},
                     {QStringLiteral("M_ENC"), milhar1(d.enc, 0)},
                     {QStringLiteral("lts"), milhar1(f.quant, 0)},
                     {QStringLiteral("ll"), milhar1(f.vehicles, 0)},
                     {QStringLiteral("M_OUT"), milhar1(f.out, 0)},
                     {QStringLiteral("con"), milhar1(f.booked, 0)},
                     {QStringLiteral("dif"), milhar1(f.dif, 0)}});
        t += f;
    }
    // The left edges are running sums of the column widths: LTS starts at 80 + 85 + 85 = 250,
    // CARROS at 330. The two reading columns have no total.
    totals(run.report.summary,
           {{QStringLiteral("total"), QStringLiteral("TOTAL")},
            {QStringLiteral("tot1"), milhar1(t.quant, 0)},
            {QStringLiteral("tot2"), milhar1(t.vehicles, 0)},
            {QStringLiteral("tot3"), milhar1(t.out, 0)},
            {QStringLiteral("tot4"), milhar1(t.booked, 0)},
            {QStringLiteral("tot5"), milhar1(t.dif, 0)}},
           {{0, 80}, {250, 80}, {330, 80}, {410, 80}, {490, 80}, {570, 85}});
    run.rows = rpt::rowsOf(rows);
    return run;
}

void writeTank(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QList<TankDay> days = tankDays(db, p);
    // One grouped query serves the whole period. The rows are tied to the tank through A_DTA.
    const QHash<QDate, Fixed> km =
        perDay(db, QStringLiteral("SELECT A_DAT, SUM(A_HKM) FROM MANABAST"),
               QStringLiteral("A_DAT"), QStringLiteral("A_DTA"), p);
    printing::TextReportWriter w(
        path,
        narrow(QStringLiteral("MOVIMENTACAO DO TANQUE ") + p.code, 103,
               {QStringLiteral("                ----- ENTRADAS -----      ---------- CONSUMO "
                               "--------"),
                QStringLiteral("DATA              SDO.INIC DOCUMENTO      ENTRADA    CARROS    "
                               "OUTROS     PERDA   SDO.FINAL          KM")}),
        progress);
    w.open();
    TankTotals t;
    for (const TankDay& d : days) {
        const Fixed dayKm = km.value(d.dat);
        // Both documents share ten characters: "123456" and "7890123" print as "123456/789". The
        // slash remains when both are empty.
        const QString doc = (d.doc + u'/' + d.doc2).left(10).leftJustified(10);
        // The fields and their separating spaces add up to 103 columns. The closing balance
        // printed here is the stored M_SFI, whereas the layout computes its own.
        w.line((fit(dateText(d.dat), 10) + u' ' + weekday(d.dat) + u' ' + milhar1(d.sin, 11) +
                u' ' + doc + u' ' + milhar1(d.ent, 11) + u' ' + milhar1(d.car, 9) + u' ' +
                milhar1(d.out, 9) + u' ' + milhar1(d.per, 9) + u' ' + milhar1(d.sfi, 11) + u' ' +
                milhar1(dayKm, 11))
                   .left(105));
        t.add(d, dayKm);
    }
    w.write(QString(103, u'-'));
    // The 5 + 33 = 38 characters lead to the ENTRADA column. The 13 blanks step over the closing
    // balance: a space, 11 places and a space.
    w.write((QStringLiteral("TOTAL") + blanks(33) + milhar1(t.ent, 11) + u' ' + milhar1(t.car, 9) +
             u' ' + milhar1(t.out, 9) + u' ' + milhar1(t.per, 9) + blanks(13) + milhar1(t.km, 11))
                .left(105));
    w.finish();
}

LayoutRun tankLayout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QList<TankDay> days = tankDays(db, p);
    const QHash<QDate, Fixed> km =
        perDay(db, QStringLiteral("SELECT A_DAT, SUM(A_HKM) FROM MANABAST"),
               QStringLiteral("A_DAT"), QStringLiteral("A_DTA"), p);
    const layout::Grid grid(
        {{QString(), QString(), 2},
         {QStringLiteral("entradas"), QStringLiteral("ENTRADAS"), 2},
         {QStringLiteral("consumo"), QStringLiteral("CONSUMO"), 3},
         {QString(), QString(), 2}},
        {{QStringLiteral("dat"), 95, QStringLiteral("DATA"), {}, Qt::AlignLeft | Qt::AlignVCenter},
         {QStringLiteral("M_SIN"), 75, QStringLiteral("SALDO INICIAL")},
         {QStringLiteral("doc"),
          110,
          QStringLiteral("DOCUMENTO"),
          {},
          Qt::AlignLeft | Qt::AlignVCenter},
         {QStringLiteral("ent"), 70, QStringLiteral("ENTRADA")},
         {QStringLiteral("M_CAR"), 65, QStringLiteral("CARROS")},
         {QStringLiteral("M_OUT"), 65, QStringLiteral("OUTROS")},
         {QStringLiteral("M_PER"), 60, QStringLiteral("PERDA")},
         {QStringLiteral("sf"), 75, QStringLiteral("SALDO FINAL")},
         {QStringLiteral("km"), 75, QStringLiteral("KM")}});
    LayoutRun run = portrait(QStringLiteral("Movimentação de Tanques"),
                             QStringLiteral("Movimentação do Tanque ") + p.code, grid);
    QList<rpt::Row> rows;
    TankTotals t;
    for (const TankDay& d : days) {
        const Fixed dayKm = km.value(d.dat);
        QString doc = d.doc;
        // The documents are joined in full here, and the separator appears only if there is a
        // second one.
        if (!d.doc2.isEmpty())
            doc += QStringLiteral(" / ") + d.doc2;
        // Movements go through `shown`, while both balances are printed whatever their sign. An
        // opening 10,000 with 5,000 in, 3,000 and 500 out and 20 lost closes at 11,480.
        rows.append({{QStringLiteral("dat"), dateText(d.dat) + u' ' + weekday(d.dat)},
                     {QStringLiteral("M_SIN"), milhar1(d.sin, 0)},
                     {QStringLiteral("doc"), doc},
                     {QStringLiteral("ent"), shown(d.ent)},
                     {QStringLiteral("M_CAR"), shown(d.car)},
                     {QStringLiteral("M_OUT"), shown(d.out)},
                     {QStringLiteral("M_PER"), shown(d.per)},
                     // The balance as the day's figures give it, not the stored one.
                     {QStringLiteral("sf"), milhar1(d.sin + d.ent - d.car - d.out - d.per, 0)},
                     {QStringLiteral("km"), shown(dayKm)}});
        t.add(d, dayKm);
    }
    totals(run.report.summary,
           {{QStringLiteral("total"), QStringLiteral("TOTAL")},
            {QStringLiteral("tot1"), milhar1(t.ent, 0)},
            {QStringLiteral("tot2"), milhar1(t.car, 0)},
            {QStringLiteral("tot3"), milhar1(t.out, 0)},
            {QStringLiteral("tot4"), milhar1(t.per, 0)},
            {QStringLiteral("tot5"), milhar1(t.km, 0)}},
           {{95, 75}, {280, 70}, {350, 65}, {415, 65}, {475, 60}, {610, 75}});
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::fuel::movements
