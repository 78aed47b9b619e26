/*
 * Reads fuelling records joined to their vehicles and renders them as a paged text report, a bare
 * text file or a graphic layout. All three pull from Records, which narrows the rows in SQL,
 * applies the record filter and yields one record at a time; totals and vehicle counts grow during
 * that reading and are complete when it ends. The shift rows are instead loaded whole by shifts()
 * and looked up by vehicle and day. Both text outputs print records with detailLine(), whose
 * column positions must agree with Heading.
 */
#include "reports/fuel/fuellings_and_km/fuelling_records.h"

#include "db/forward_read.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <QSet>
#include <iterator>
#include <memory>
#include <optional>

namespace reports::fuel::fuelling_records {

namespace {

namespace rpt = printing::report;

// One MANABAST row with two columns of its vehicle, con and med. It also serves as the accumulator
// of the totals, where just the amounts summed by addTo() have a meaning.
struct Record {
    QString emp, car, hor;
    QDate dat;
    qint64 seq = 0;
    Fixed hin, hfi, km, diesel, rep, cam, hid, fre, dif, gra, arl;
    QString con;
    Fixed med;
    Fixed dayDiesel; // the vehicle's diesel of the day in every company (ARLA records only)
    // On a total this is the ratio of the sums, not the mean of the ratios: 300 km on 100 and 100
    // km on 50 give 400 / 150, about 2.67, where the mean of 3 and 2 would be 2.5. Callers first
    // check that both amounts are above zero.
    Fixed kml() const { return text::ratio(km, diesel); }
    // Leaves out the readings hin and hfi, the vehicle's med, and dayDiesel, which repeats on each
    // ARLA record of the same vehicle and day and would be counted more than once. A new amount
    // column has to be listed here to reach the totals.
    void addTo(Record& total) const {
        for (auto [t, v] : {std::pair{&total.km, km},
                            {&total.diesel, diesel},
                            {&total.rep, rep},
                            {&total.cam, cam},
                            {&total.hid, hid},
                            {&total.fre, fre},
                            {&total.dif, dif},
                            {&total.gra, gra},
                            {&total.arl, arl}})
            *t += v;
    }
};

struct DriverShift {
    QString lin, mot, hin, hfi;
};

// The records in the chosen order that pass the record filter, read one at a time; a layout
// shown as they come reads them planned for its first rows soon.
class Records {
public:
    // Runs the query at once, so next() has just to fetch. The filter values are copied out of
    // Params because the layout goes on reading after graphic() has returned and p may be gone.
    Records(db::Database& db, const Params& p, bool dayDiesel,
            db::ReadPlan plan = db::ReadPlan::AllRows)
        : q_(db)
        , notFuelled_(p.notFuelled)
        , letter_(conditionLetter(p.condicao))
        , desvio_(p.desvio)
        , desvio2_(p.desvio2) {
        // Set before the statement is prepared and run; next() moves forward and no row is
        // revisited.
        db::forwardOnly(q_, plan);
        ReportConditions c;
        c.range(QStringLiteral("A.A_DAT"), p.dat, p.dat2)
            .range(QStringLiteral("A.A_CAR"), p.car1, p.car2)
            .company(QStringLiteral("A.A_EMP"), p.session.company, p.consolidar);
        QStringList order =
            p.byVehicle ? QStringList{"A.A_CAR", "A.A_DAT"} : QStringList{"A.A_DAT", "A.A_CAR"};
        // Consolidated, the companies are interleaved and A_EMP merely settles ties; otherwise it
        // leads, keeping each company's records together. By vehicle the two orders are A_CAR,
        // A_DAT, A_SEQ, A_EMP and A_EMP, A_CAR, A_DAT, A_SEQ.
        if (p.consolidar)
            order << "A.A_SEQ"
                  << "A.A_EMP";
        else
            order = QStringList{"A.A_EMP"} + order + QStringList{"A.A_SEQ"};
        // The subquery matches on vehicle and date alone, so neither the company nor the record
        // filter narrows the sum. The CASE spares it for records without ARLA, and the NULL
        // alternative keeps the column count the same for next().
        const QString day =
            dayDiesel ? QStringLiteral(", CASE WHEN A.A_ARL > 0 THEN (SELECT SUM(D.A_ODI) FROM "
                                       "MANABAST D WHERE D.A_CAR = A.A_CAR AND D.A_DAT = "
                                       "A.A_DAT) END")
                      : QStringLiteral(", NULL");
        // next() reads these columns by position, 0 to 18, so a change in the list must be made
        // there too. The inner join drops a record whose company and vehicle code have no row in
        // MANCARRO.
        c.prepare(q_,
                  QStringLiteral("SELECT A.A_EMP, A.A_DAT, A.A_HOR, A.A_CAR, A.A_SEQ, A.A_HIN, "
                                 "A.A_HFI, A.A_HKM, A.A_ODI, A.A_REP, A.A_CAM, A.A_HID, A.A_FRE, "
                                 "A.A_DIF, A.A_GRA, A.A_ARL, C.C_CON, C.C_MED") +
                      day +
                      QStringLiteral(" FROM MANABAST A JOIN MANCARRO C ON C.C_EMP = A.A_EMP AND "
                                     "C.C_COD = A.A_CAR") +
                      c.where() + orderBy({order}, 0));
        q_.exec();
    }

    // Skips records that fail the filter and returns nullopt once the query has no more rows,
    // which is what ends the callers' loops.
    std::optional<Record> next() {
        while (q_.next()) {
            Record r;
            r.emp = q_.text(0);
            r.dat = q_.date(1);
            r.hor = q_.text(2);
            r.car = q_.text(3);
            r.seq = q_.integer(4);
            r.hin = q_.fixed(5);
            r.hfi = q_.fixed(6);
            r.km = q_.fixed(7);
            r.diesel = q_.fixed(8);
            r.rep = q_.fixed(9);
            r.cam = q_.fixed(10);
            r.hid = q_.fixed(11);
            r.fre = q_.fixed(12);
            r.dif = q_.fixed(13);
            r.gra = q_.fixed(14);
            r.arl = q_.fixed(15);
            r.con = q_.text(16);
            r.med = q_.fixed(17);
            r.dayDiesel = q_.fixed(18);
            // The record filter, in its order.
            if (notFuelled_ && r.diesel > Fixed())
                continue;
            // An empty letter means no condition was chosen. The column is trimmed because it may
            // come padded.
            if (!letter_.isEmpty() && r.con.trimmed() != letter_)
                continue;
            // Judged on this record's own km and diesel, not on totals of the vehicle, so a
            // vehicle can be listed for some of its records and not for others.
            if (!keepDeviation(r.km, r.diesel, r.med, desvio_, desvio2_))
                continue;
            return r;
        }
        return std::nullopt;
    }

private:
    db::Query q_;
    bool notFuelled_;
    QString letter_;
    // The types follow Params, so a change there needs none here.
    decltype(Params::desvio) desvio_;
    decltype(Params::desvio2) desvio2_;
};

// The shift rows of every vehicle and day of the period, in any company.
QHash<CarDay, QList<DriverShift>> shifts(db::Database& db, const Params& p) {
    QHash<CarDay, QList<DriverShift>> out;
    // Without the option the query is spared; lookups in the empty hash simply give an empty list.
    if (!p.guias)
        return out;
    ReportConditions c;
    // Neither the company nor the vehicle range is applied, so the hash can hold vehicles that no
    // printed record asks for.
    c.range(QStringLiteral("T_DAT"), p.dat, p.dat2);
    db::Query q(db);
    // Rows are appended as they are read, so T_HIN in the ordering fixes the order of the shifts
    // within a vehicle and day.
    c.prepare(q, QStringLiteral("SELECT T_CAR, T_DAT, T_LIN, T_MOT, T_HIN, T_HFI FROM RECTROCA") +
                     c.where() + QStringLiteral(" ORDER BY T_CAR, T_DAT, T_HIN"));
    q.exec();
    // The code is trimmed here and in the lookups; padding on one side alone would make them miss.
    while (q.next())
        out[CarDay(q.text(0).trimmed(), q.date(1))].append(
            {q.text(2), q.text(3), q.text(4), q.text(5)});
    return out;
}

// Gives six characters either way, which keeps the vehicle at column 17: "08:30" becomes "08:30 ",
// and an hour holding just the colon of its mask becomes six blanks.
QString hourText(const QString& hor) {
    using namespace reports::text;
    return hor.trimmed() == QStringLiteral(":") ? blanks(6) : fit(hor, 5) + u' ';
}

// The widths add up to the 125 columns of the report: 11 for the date, 6 for the hour, 8 for the
// vehicle, 4 x 10 for readings, km and diesel, 1 + 12 for the ratio, 5 x 8 for the next amounts
// and 7 for the last.
QString detailLine(const Record& r) {
    using namespace reports::text;
    // Built in place, the numbers written straight into it: one line a record, hundreds of
    // thousands of them.
    QString l;
    l.reserve(160);
    l += dateText(r.dat);
    l += u' ';
    l += hourText(r.hor);
    l += fit(r.car, 8);
    for (Fixed v : {r.hin, r.hfi, r.km, r.diesel}) {
        l += u' ';
        appendMilhar1(l, v, 9);
    }
    l += u' ';
    // Both amounts must be above zero, which also avoids dividing by zero. The 12 blanks equal the
    // 9 + 3 of the printed ratio, so the columns after it stay in place.
    if (r.km > Fixed() && r.diesel > Fixed()) {
        appendValor(l, r.kml(), 9);
        l += QLatin1String("   ");
    } else {
        l += QLatin1String("            ");
    }
    for (Fixed v : {r.rep, r.cam, r.hid, r.fre, r.dif}) {
        appendMilhar1(l, v, 7);
        l += u' ';
    }
    appendMilhar1(l, r.gra, 7);
    l.truncate(125);
    return l;
}

// Names the columns of detailLine() and has to move with them; it is the second heading line of
// the report and the first line of the file.
const QString Heading = QStringLiteral("DATA       HORA  VEICULO    INICIAL     FINAL        KM "
                                       "OD.DIESEL     KM/LT   REPOSIC  CAMBIO HIDRAUL   FREIO "
                                       "DIFEREN    AGUA");

} // namespace

void writeReport(db::Database& db, const Params& p, const QString& path,
                 const std::function<void(int page)>& progress) {
    using namespace reports::text;
    // Written as the records are read: a long period has hundreds of thousands.
    Records in(db, p, false);
    const QHash<CarDay, QList<DriverShift>> rows = shifts(db, p);
    printing::TextReportWriter::Layout l;
    l.title = QStringLiteral("KM RODADO e ABASTECIMENTOS EM: ") + dateText(p.dat) +
              QStringLiteral(" ate ") + dateText(p.dat2) +
              (p.consolidar ? QStringLiteral(" (CONSOLIDADO)") : QString());
    l.headings = {QStringLiteral("                          --------- HODOMETRO --------- "
                                 "------------------------------ CONSUMO "
                                 "------------------------------"),
                  Heading};
    l.width = 125;
    l.counterStart = 5; // although the header has two heading lines
    l.condensed = p.impressao;
    printing::TextReportWriter w(path, l, progress);
    w.open();
    Record total;
    QSet<QString> vehicles;
    const QString dashes(125, u'-');
    while (const std::optional<Record> x = in.next()) {
        const Record& r = *x;
        w.line(detailLine(r));
        r.addTo(total);
        // The set counts a vehicle once however many records it has; the key is formed from the
        // company as well as the code.
        vehicles.insert(vehicleKey(r.emp, r.car));
        if (p.guias) {
            QString g = QStringLiteral("LINHA/MOTORISTA/HORARIO:   ");
            for (const DriverShift& s : rows.value(CarDay(r.car.trimmed(), r.dat)))
                g += s.lin + u' ' + fit(s.mot, 6) + u' ' + fit(s.hin, 5) + u' ' + fit(s.hfi, 5) +
                     blanks(2);
            // The label takes 27 columns and a shift 21 plus its line code. With four-character
            // codes, four shifts make 27 + 100 = 127 and lose just their trailing blanks; a fifth
            // is cut off.
            w.write(g.left(125));
            w.write(dashes);
            // Accounts for the two lines just written, the shifts and the dashes, in addition to
            // the record's own line.
            w.add(2);
        }
    }
    // With shifts the last record has already been closed by dashes, so a rule is added before the
    // totals just when they are off.
    if (!p.guias)
        w.write(dashes);
    // TOTAL and 41 blanks make 46 columns, which is where detailLine() starts the km; from there
    // on the widths are the same as in a record's line.
    QString t = QStringLiteral("TOTAL") + blanks(41) + milhar1(total.km, 9) + u' ' +
                milhar1(total.diesel, 9) + u' ';
    t += total.km > Fixed() && total.diesel > Fixed() ? milhar1(total.kml(), 9) + blanks(3)
                                                      : blanks(12);
    for (Fixed v : {total.rep, total.cam, total.hid, total.fre, total.dif})
        t += milhar1(v, 7) + u' ';
    t += milhar1(total.gra, 7);
    w.write(t.left(125));
    w.write(dashes);
    w.write(QStringLiteral("QUANTIDADE DE VEICULOS        ") + QString::number(vehicles.size()));
    w.write(QStringLiteral(" "));
    w.finish();
}

// Writes the heading once and then the records with no totals. With shifts on, each record is
// followed by one line per shift in a layout of its own, unlike the single joined line of
// writeReport().
void writeFile(db::Database& db, const Params& p, const QString& path) {
    using namespace reports::text;
    Records in(db, p, false);
    const QHash<CarDay, QList<DriverShift>> rows = shifts(db, p);
    printing::TextReportWriter w(path, {});
    w.openBare();
    w.write(Heading);
    while (const std::optional<Record> x = in.next()) {
        const Record& r = *x;
        w.write(detailLine(r));
        if (!p.guias)
            continue;
        // Worked out once per record and repeated on each of its shift lines. The 11 blanks stand
        // for the 10 digits and the space, so the shift hours keep their columns.
        const QString kml =
            r.km > Fixed() && r.diesel > Fixed() ? milhar1(r.kml(), 10) + u' ' : blanks(11);
        for (const DriverShift& s : rows.value(CarDay(r.car.trimmed(), r.dat)))
            w.write(dateText(r.dat) + u' ' + fit(s.mot, 6) + u' ' + fit(r.car, 8) + u' ' +
                    fit(r.hor, 5) + u' ' + kml + fit(s.hin, 5) + u' ' + fit(s.hfi, 5) + blanks(2));
    }
    w.close();
}

QString fileMessage(const QString& path) {
    return QStringLiteral("Gerado o Arquivo ") + path;
}

// Builds the bands now but leaves the reading to run.rows, which is called after this function has
// returned. For that reason its state is held by shared pointers or captured by value, never by
// reference to p or to locals.
LayoutRun graphic(db::Database& db, const Params& p) {
    using namespace reports::text;
    // The records are read as the layout reaches them: a long period has hundreds of thousands.
    const auto in = std::make_shared<Records>(db, p, true, db::ReadPlan::FirstRowsSoon);
    const QHash<CarDay, QList<DriverShift>> rows = shifts(db, p);
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Km Rodado e Abastecimentos no periodo");
    r.printIfEmpty = true;
    constexpr double width = 190;
    r.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    const double h =
        layout::addHeader(r.pageHeader, width, QStringLiteral("subtitulo"),
                          QStringLiteral("KM RODADO e ABASTECIMENTOS NO PERIODO DE: ") +
                              dateText(p.dat) + QStringLiteral(" a ") + dateText(p.dat2));
    using layout::ReportColumn;
    // The group spans 2, 2, 1, 8 and 2 must add up to the 15 columns listed after them. The column
    // names are the keys that makeRow() fills.
    const layout::Grid grid(
        {{QString(), QString(), 2},
         {QStringLiteral("hodometro"), QStringLiteral("HODÔMETRO"), 2},
         {QString(), QString(), 1},
         {QStringLiteral("consumo"), QStringLiteral("CONSUMO"), 8},
         {QStringLiteral("arla"), QStringLiteral("ARLA"), 2}},
        {{QStringLiteral("A_DAT"), 60, QStringLiteral("DATA"), {}, Qt::AlignCenter},
         {QStringLiteral("A_CAR"), 50, QStringLiteral("VEÍCULO"), {}, Qt::AlignCenter},
         {QStringLiteral("A_HIN"), 55, QStringLiteral("INICIAL")},
         {QStringLiteral("A_HFI"), 55, QStringLiteral("FINAL")},
         {QStringLiteral("A_HKM"), 50, QStringLiteral("KM")},
         {QStringLiteral("A_ODI"), 50, QStringLiteral("DIESEL")},
         {QStringLiteral("c_med"), 40, QStringLiteral("KM / LT")},
         {QStringLiteral("A_REP"), 38, QStringLiteral("REP")},
         {QStringLiteral("A_CAM"), 38, QStringLiteral("CAMB")},
         {QStringLiteral("A_HID"), 38, QStringLiteral("HIDR")},
         {QStringLiteral("A_FRE"), 38, QStringLiteral("FREIO")},
         {QStringLiteral("A_DIF"), 38, QStringLiteral("DIFER")},
         {QStringLiteral("A_GRA"), 38, QStringLiteral("AGUA")},
         {QStringLiteral("A_ARL"), 40, QStringLiteral("QTD")},
         {QStringLiteral("parla"), 35, QStringLiteral("%")}});
    // The band was created with height 0, since its height is known only after the header and the
    // headings have been placed.
    r.pageHeader.height = h + grid.headings(r.pageHeader, h);
    // With the shift rows the band has a second line for them.
    r.detail =
        rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, rpt::px(p.guias ? 31 : 18));
    // The cells keep to the first 18 pixels even when the band is 31 high; the shift line starts
    // at 17 and ends at 30.
    grid.cells(r.detail, 0, rpt::px(18), false);
    if (p.guias)
        r.detail.add(rpt::Item::dataField(QStringLiteral("guias"),
                                          {0, rpt::px(17), width, rpt::px(13)},
                                          QStringLiteral("guias"))
                         .pointSize(6));

    const auto makeRow = [guias = p.guias, rows](const Record& x) -> std::optional<rpt::Row> {
        // Leaves the cell blank for zero and negative amounts instead of printing a 0.
        const auto above = [](Fixed v, const QString& text) {
            return v > Fixed() ? text : QString();
        };
        rpt::Row row;
        row.insert(QStringLiteral("A_DAT"), dateText(x.dat));
        row.insert(QStringLiteral("A_CAR"), x.car.trimmed());
        row.insert(QStringLiteral("A_HIN"), above(x.hin, milhar1(x.hin, 0)));
        row.insert(QStringLiteral("A_HFI"), above(x.hfi, milhar1(x.hfi, 0)));
        row.insert(QStringLiteral("A_HKM"), above(x.km, valor(x.km, 0)));
        row.insert(QStringLiteral("A_ODI"), above(x.diesel, valor(x.diesel, 0)));
        row.insert(QStringLiteral("c_med"),
                   x.km > Fixed() && x.diesel > Fixed() ? valor(x.kml(), 0) : QStringLiteral(" "));
        const QList<std::pair<const char*, Fixed>> oils = {
            {"A_REP", x.rep}, {"A_CAM", x.cam}, {"A_HID", x.hid}, {"A_FRE", x.fre},
            {"A_DIF", x.dif}, {"A_GRA", x.gra}, {"A_ARL", x.arl}};
        for (const auto& [name, v] : oils)
            row.insert(QString::fromLatin1(name), above(v, milhar1(v, 0)));
        // Set against the vehicle's whole day, not this record's diesel: with 6 of ARLA and
        // fuellings of 70 and 50 that day, 6 over 120 gives 5 per cent.
        row.insert(QStringLiteral("parla"), x.arl > Fixed() && x.dayDiesel > Fixed()
                                                ? decimal1(percent(x.arl, x.dayDiesel), 0)
                                                : QStringLiteral(" "));
        if (guias) {
            QString g = QStringLiteral("GUIAS DE VIAGEM: ");
            for (const DriverShift& s : rows.value(CarDay(x.car.trimmed(), x.dat)))
                g += u'(' + s.lin + u' ' + s.mot + u' ' + s.hin + u' ' + s.hfi +
                     QStringLiteral(")  ");
            row.insert(QStringLiteral("guias"), g);
        }
        return row;
    };

    struct Totals {
        Record total;
        QSet<QString> vehicles;
    };
    // Shared by run.rows, which adds to it, and the summary's beforePrint, which reads it.
    const auto sums = std::make_shared<Totals>();
    // Adds each record to the totals as it is handed out, so the rows can be pulled just once: a
    // second pass would find the query exhausted.
    run.rows = [in, sums, makeRow]() -> std::optional<rpt::Row> {
        const std::optional<Record> x = in->next();
        if (!x)
            return std::nullopt;
        x->addTo(sums->total);
        sums->vehicles.insert(vehicleKey(x->emp, x->car));
        return makeRow(*x);
    };

    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, 5);
    // Returns twelve texts in the order of the tot0 to tot11 labels. The ARLA percentage here uses
    // the summed diesel of the listed records, as dayDiesel is not totalled.
    const auto totalsOf = [](const Record& total, const QSet<QString>& vehicles) {
        return QStringList{QStringLiteral("TOTAL DE ") + QString::number(vehicles.size()) +
                               QStringLiteral(" VEÍCULOS"),
                           valor(total.km, 0),
                           valor(total.diesel, 0),
                           total.km > Fixed() && total.diesel > Fixed() ? valor(total.kml(), 0)
                                                                        : QStringLiteral(" "),
                           milhar1(total.rep, 0),
                           milhar1(total.cam, 0),
                           milhar1(total.hid, 0),
                           milhar1(total.fre, 0),
                           milhar1(total.dif, 0),
                           milhar1(total.gra, 0),
                           milhar1(total.arl, 0),
                           total.arl > Fixed() && total.diesel > Fixed()
                               ? decimal1(percent(total.arl, total.diesel), 0)
                               : QStringLiteral(" ")};
    };
    // tot0 under date and vehicle and the readings; tot1.. under km and the columns after it.
    const double widths[] = {220, 50, 50, 40, 38, 38, 38, 38, 38, 38, 40, 35};
    double x = 0;
    for (int i = 0; i < int(std::size(widths)); ++i) {
        r.summary.add(
            rpt::Item::label(QStringLiteral("tot%1").arg(i), {x, 0, rpt::px(widths[i]), 4}, {})
                .bold()
                .pointSize(7)
                .align(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                              : Qt::AlignRight | Qt::AlignVCenter));
        x += rpt::px(widths[i]);
    }
    // The totals are those of every row laid out before the summary.
    r.summary.beforePrint = [sums, totalsOf](rpt::BandEvent& e) {
        const QStringList totals = totalsOf(sums->total, sums->vehicles);
        for (qsizetype i = 0; i < totals.size(); ++i)
            e.setText(QStringLiteral("tot%1").arg(i), totals.at(i));
    };
    return run;
}

} // namespace reports::fuel::fuelling_records
