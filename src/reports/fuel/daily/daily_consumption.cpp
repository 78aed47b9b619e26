/*
 * Reports fuel, top-up and km figures for one day and for a period, by vehicle and in summaries by
 * vehicle attribute. load reads everything into one Data; lines, groups and totals are then worked
 * out in memory. writeText sends lines to a TextReportWriter, while graphic returns one layout run
 * for each chosen part. Both take their summaries from groupsOf but differ in the vehicles they
 * accept and in how they count the oil-change figures. Field widths, column names and summary
 * numbers are agreed between headings, cells and arrays, so a change in one needs its counterpart.
 */
#include "reports/fuel/daily/daily_consumption.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <memory>

namespace reports::fuel::daily_consumption {

namespace {

namespace rpt = printing::report;
using layout::Grid;
using layout::ReportColumn;
using layout::Span;

// The grouping attributes of the summaries, by member: year of manufacture, chassis, body,
// motor, fleet type, fleet model, other characteristic. Numbers group by value (an empty one as
// 0), texts without blanks (an empty one as "").
const char* const AttributeColumns[Resumos] = {"C_CFA", "C_CMA",  "C_AMA",   "C_TIP",
                                               "C_TFO", "C_TFO2", "C_OUTROS"};
// Decides both how attributeText normalises a value and how groupsOf sorts the groups. The
// positions are the summary numbers and must agree with the raw array in load.
const bool NumericAttribute[Resumos] = {true, false, false, false, true, true, true};

// One row of MANCARRO. attribute holds the group key of each summary, already normalised, so
// groupsOf can compare them as plain texts.
struct DailyVehicle {
    QString emp, cod, con;
    qint64 tfo = 0, rel = 0;
    QString cfa, cmo; // as stored
    Fixed km;
    qint64 mca = 0; // whole litres since the last oil change
    Fixed mme, med;
    QString attribute[Resumos];
    QString key() const { return vehicleKey(emp, cod); }
};

// Sums over the period and over its last date, dat2, for one vehicle or, consolidated, for one
// code.
struct VehicleSums {
    ConsumptionFigures period, day;
};

// The maps are keyed by codes without surrounding blanks, as are the text attributes that look
// them up. The graphic maps keep brand and model whole, where the others cut each to 15 characters
// for the fixed-width lines.
struct DailyCatalogues {
    QHash<QString, QString> chassis, bodies, motors; // code -> the report's description parts
    QHash<QString, QString> chassisGraphic, bodiesGraphic;
    QString outros[4];
};

// Everything the report reads, each table once.
struct Data {
    // Kept in the order of load's ORDER BY, which is the order the vehicle lines print in.
    QList<DailyVehicle> vehicles;
    // One company's lines take that company's records; consolidated, every line of a code takes
    // the code's records of every company, also those kept under a company where the code is not
    // registered (the daily km integration writes under the tank's company).
    bool consolidated = false;
    QHash<QString, VehicleSums> sums;         // by vehicle key; consolidated, by code alone
    QHash<QString, Fixed> service1, service2; // km since the service, by vehicle code
    QHash<QString, Fixed> hod;                // greatest final odometer, by vehicle code
    DailyCatalogues catalogues;

    // The key has to be built just as load builds it when it inserts the sums. A vehicle without
    // records is not in the map and gets default figures.
    VehicleSums sumsOf(const DailyVehicle& v) const {
        return sums.value(consolidated ? vehicleKey(QString(), v.cod) : v.key());
    }
};

QString attributeText(const QVariant& v, bool numeric) {
    return numeric ? QString::number(db::toInteger(v)) : db::toText(v).trimmed();
}

// The text lists one company's vehicles by code, the layout by condition and code; consolidated
// both by code alone.
enum class Output { Text, Graphic };

// Reads the vehicles, their sums and the descriptions for one run. `withServices` spares the two
// service reads when no vehicle lines are wanted, and `output` affects nothing but the order of
// the vehicles.
Data load(db::Database& db, const Params& p, bool withServices, Output output) {
    Data d;
    ReportConditions c;
    c.company(QStringLiteral("C_EMP"), p.session.company, p.consolidar);
    if (p.condicao != VehicleCondition::All)
        c.equals(QStringLiteral("C_CON"), conditionLetter(p.condicao));
    db::Query v(db);
    // The loop below and the raw array read these columns by position, so a new column belongs at
    // the end of the list.
    c.prepare(v, QStringLiteral("SELECT C_EMP, C_COD, C_CON, C_TFO, C_REL, C_CFA, C_CMO, C_KM, "
                                "C_MCA, C_MME, C_MED, C_CMA, C_AMA, C_TIP, C_TFO2, C_OUTROS "
                                "FROM MANCARRO") +
                     c.where() +
                     (p.consolidar                ? QStringLiteral(" ORDER BY C_COD, C_EMP")
                      : output == Output::Graphic ? QStringLiteral(" ORDER BY C_EMP, C_CON, C_COD")
                                                  : QStringLiteral(" ORDER BY C_EMP, C_COD")));
    v.exec();
    while (v.next()) {
        DailyVehicle x;
        x.emp = v.text(0);
        x.cod = v.text(1);
        x.con = v.text(2);
        x.tfo = v.integer(3);
        x.rel = v.integer(4);
        // A null year stays an empty text in the vehicle line, although the same null groups as 0
        // in the summary by year.
        x.cfa = v.isNull(5) ? QString() : QString::number(v.integer(5));
        x.cmo = v.isNull(6) ? QString() : QString::number(v.integer(6));
        x.km = v.fixed(7);
        x.mca = v.integer(8);
        x.mme = v.fixed(9);
        x.med = v.fixed(10);
        // The order is that of the summaries, not of the SELECT: year from column 5, chassis 11,
        // body 12, motor 13, fleet type 3, fleet model 14, other characteristic 15.
        const QVariant raw[Resumos] = {v.value(5), v.value(11), v.value(12), v.value(13),
                                       v.value(3), v.value(14), v.value(15)};
        for (int i = 0; i < Resumos; ++i)
            x.attribute[i] = attributeText(raw[i], NumericAttribute[i]);
        d.vehicles.append(x);
    }

    // Day and period sums of each vehicle code, per company unless consolidated, in one pass over
    // the period. The day is read even when it lies before the period's start.
    d.consolidated = p.consolidar;
    // The grouping columns lead the result, so the first sum stands at column 1 when consolidated
    // and at column 2 when A_EMP is there as well.
    const QString by = p.consolidar ? QStringLiteral("A_CAR") : QStringLiteral("A_CAR, A_EMP");
    const int first = p.consolidar ? 1 : 2;
    // With dat1 on the 10th and dat2 on the 5th, the range reads the 5th alone: the day sums take
    // its records, while the period's CASE, which wants the 10th or later, gives zero.
    const QDate from = std::min(p.dat1, p.dat2);
    ReportConditions f;
    f.range(QStringLiteral("A_DAT"), from, p.dat2)
        .company(QStringLiteral("A_EMP"), p.session.company, p.consolidar);
    const QString inPeriod = QStringLiteral("CASE WHEN A_DAT >= ? THEN %1 ELSE 0 END");
    const QString onDay = QStringLiteral("CASE WHEN A_DAT = ? THEN %1 ELSE 0 END");
    QStringList cols;
    // The outer loop runs over the conditions, so entries 0 to 4 are the period sums and 5 to 9
    // the day sums. The statement below relies on that split when it places a record count after
    // each five.
    for (const QString& expr : {inPeriod, onDay})
        for (const char* col : {"A_HKM", "A_ODI", "A_REP", "A_GRA", "A_ARL"})
            cols << QStringLiteral("SUM(") + expr.arg(QLatin1String(col)) + u')';
    db::Query s(db);
    // The placeholders of the SELECT precede those of the WHERE, so the dates go in as leading
    // values: six times dat1 for the five period sums and their count, then six times dat2 for the
    // day.
    f.prepare(s,
              QStringLiteral("SELECT ") + by + QStringLiteral(", ") + cols.mid(0, 5).join(u", ") +
                  QStringLiteral(", SUM(") + inPeriod.arg(QStringLiteral("1")) +
                  QStringLiteral("), ") + cols.mid(5).join(u", ") + QStringLiteral(", SUM(") +
                  onDay.arg(QStringLiteral("1")) + QStringLiteral(") FROM MANABAST") + f.where() +
                  QStringLiteral(" GROUP BY ") + by,
              {p.dat1, p.dat1, p.dat1, p.dat1, p.dat1, p.dat1, p.dat2, p.dat2, p.dat2, p.dat2,
               p.dat2, p.dat2});
    s.exec();
    while (s.next()) {
        VehicleSums x;
        // Each block is five sums and a count. With A_EMP in the result the period takes columns 2
        // to 7 and the day 8 to 13, hence the step of 6.
        x.period = ConsumptionFigures::read(s, first);
        x.day = ConsumptionFigures::read(s, first + 6);
        // Column 1 is the company only when the sums are grouped by it; consolidated, it already
        // is the first sum and the key carries an empty company.
        d.sums.insert(vehicleKey(p.consolidar ? QString() : s.text(1), s.text(0)), x);
    }
    // The odometer of a code reads its fuellings in every company, whatever the scope.
    if (p.hodometro) {
        // Stays empty when the odometer is not asked for, and the lookups then give zero.
        db::Query h(db);
        h.exec(QStringLiteral("SELECT A_CAR, MAX(A_HFI) FROM MANABAST WHERE A_DAT >= ? AND A_DAT "
                              "<= ? GROUP BY A_CAR"),
               {p.dat1, p.dat2});
        while (h.next())
            d.hod.insert(h.text(0).trimmed(), h.fixed(1));
    }

    if (withServices) {
        d.service1 = serviceKmByVehicle(db, p.cod1);
        d.service2 = serviceKmByVehicle(db, p.cod2);
    }

    db::Query q(db);
    // The query object is used again for each catalogue, so a loop has to be done with its rows
    // before the next exec.
    q.exec(QStringLiteral("SELECT C_CO, C_MA, C_MO FROM MANCHASS"));
    while (q.next()) {
        d.catalogues.chassis.insert(
            q.text(0).trimmed(), q.text(1).left(15) + QStringLiteral(" - ") + q.text(2).left(15));
        d.catalogues.chassisGraphic.insert(q.text(0).trimmed(),
                                           q.text(1) + QStringLiteral(" - ") + q.text(2));
    }
    q.exec(QStringLiteral("SELECT A_CO, A_MA, A_MO FROM MANCARCE"));
    while (q.next()) {
        d.catalogues.bodies.insert(q.text(0).trimmed(),
                                   q.text(1).left(15) + QStringLiteral(" - ") + q.text(2).left(15));
        d.catalogues.bodiesGraphic.insert(q.text(0).trimmed(),
                                          q.text(1) + QStringLiteral(" - ") + q.text(2));
    }
    q.exec(QStringLiteral("SELECT T_CO, T_DE FROM MANMOTTI"));
    while (q.next())
        d.catalogues.motors.insert(q.text(0).trimmed(), q.text(1));
    // Parameters P_OUTROS1 to P_OUTROS4 go to positions 0 to 3; graphicDescription takes the 1 off
    // again.
    for (int i = 0; i < 4; ++i)
        d.catalogues.outros[i] =
            db::toText(parameter(db, QStringLiteral("P_OUTROS%1").arg(i + 1))).trimmed().left(30);
    return d;
}

// ---- groups of the summaries ----

struct SummaryGroup {
    // The attribute value shared by the group's vehicles; left empty in the totals, which use the
    // same struct.
    QString value;
    qint64 mca = 0;
    Fixed mme;
    ConsumptionFigures period, day;
    qint64 vehicles = 0; // with records in the period
    // Divided by `vehicles` it gives the group's ideal figure. The sum is kept, not the mean, so
    // that groups can be added into a total.
    Fixed medSum;        // their standard km per litre
    // Set once a vehicle with records joins. Groups without one are dropped, even if their
    // oil-change counters were added up.
    bool present = false;
};

// The groups of member `m` in value order, over the vehicles `use` accepts. `allCounters`: the
// oil-change counters count every vehicle of the group (text), else only those with records.
QList<SummaryGroup> groupsOf(const Data& d, int m,
                             const std::function<bool(const DailyVehicle&)>& use,
                             bool allCounters) {
    QHash<QString, SummaryGroup> groups;
    for (const DailyVehicle& v : d.vehicles) {
        if (!use(v))
            continue;
        // Take a group of two vehicles with counters 500 and 300 where only the first has records
        // in the period: with allCounters the group shows 800, without it 500. All other figures
        // come from the first vehicle in both cases.
        const VehicleSums s = d.sumsOf(v);
        // The lookup creates the group before it is known whether the vehicle has records, which
        // is why `present` is needed at the end.
        SummaryGroup& g = groups[v.attribute[m]];
        g.value = v.attribute[m];
        const bool withRecords = s.period.records > 0;
        if (allCounters || withRecords) {
            g.mca += v.mca;
            g.mme += v.mme;
        }
        if (!withRecords)
            continue;
        g.present = true;
        g.period += s.period;
        g.day += s.day;
        ++g.vehicles;
        g.medSum += v.med;
    }
    QList<SummaryGroup> out;
    // A QHash has no useful order, so the groups are copied to a list and sorted there.
    for (const SummaryGroup& g : std::as_const(groups))
        if (g.present)
            out.append(g);
    std::sort(out.begin(), out.end(), [m](const SummaryGroup& a, const SummaryGroup& b) {
        // As texts "10" would come before "9"; by value 9 comes first.
        if (NumericAttribute[m])
            return a.value.toLongLong() < b.value.toLongLong();
        return a.value < b.value;
    });
    return out;
}

// Fixed labels of the fleet type and model; a value outside the list has none.
QString fleetLabel(int m, const QString& value, bool graphic) {
    static const QStringList types = {"INTERMUNICIPAL",   "MUNICIPAL",         "APOIO",
                                      "CONVENCIONAL",     "CONVENCIONAL C/AR", "MICRO-ONIBUS",
                                      "MICRO-ONIBUS C/AR"};
    static const QStringList models = {"CONVENCIONAL", "CONVENCIONAL COM AR", "MICRO ONIBUS",
                                       "MICRO ONIBUS COM AR", "RODOVIARIO"};
    bool ok = false;
    const int i = value.toInt(&ok);
    // A text that is no number, or a negative one, would not be a usable index into the lists.
    if (!ok || i < 0)
        return {};
    // The two outputs know different parts of the lists. Type 3 is "CONVENCIONAL" in the text but
    // has no label in the layout, which stops after three types; model 4 is "RODOVIARIO" in the
    // layout and has no label in the text.
    if (m == 4)
        return i < (graphic ? 3 : types.size()) ? types.at(i) : QString();
    return i < (graphic ? models.size() : 4) ? models.at(i) : QString();
}

// ---- text output ----

const QString Dashes = QString(130, u'-');

// The headings are laid over the columns of vehicleLine character by character, so a width changed
// there has to be changed here as well. The odometer choice alters the first line alone, since its
// field is kept, blank, when it is off.
QStringList kind1Headings(const Params& p) {
    using namespace reports::text;
    const QString first =
        p.hodometro
            ? QStringLiteral("         --KM  SERVICO-- --HOD-- ---- TROCA DE OLEO ---- ---------- "
                             "NO DIA -----------  -------------- NO MES -------------- CONSU")
            : QStringLiteral("         --KM ATUAL DE SERVICO-- ---- TROCA DE OLEO ---- ---------- "
                             "NO DIA -----------  -------------- NO MES -------------- CONSU");
    // The two service codes are fitted to 3 characters so that the headings after them stay in
    // place whatever was typed.
    return {first, QStringLiteral("VEICULO      ") + fit(p.cod1, 3) + blanks(5) + fit(p.cod2, 3) +
                       blanks(8) +
                       QStringLiteral(" COMBUSTIV REPOSIC  %R/C QUILOME COMBU REPOS KM/L %R/C  "
                                      "QUILOMET COMBUSTIV   REPOS KM/L %R/C IDEAL")};
}

// Counterpart of groupLine: 32 characters of description, 25 of oil change, then the day and the
// period.
QStringList kind2Headings() {
    return {QStringLiteral("                                 ---- TROCA DE OLEO ----  "
                           "------------- NO DIA -------------  -------------- NO MES "
                           "--------------"),
            QStringLiteral("                                 COMBUSTIV REPOSIC  %R/C  QUILOMET "
                           "COMBUSTIV REPOS KM/L %R/C  QUILOMET COMBUSTIV   REPOS KM/L %R/C")};
}

// 8 blanks for nothing, else the km in 7 and a blank.
QString kmOrBlanks(Fixed km) {
    using namespace reports::text;
    return km.isZero() ? blanks(8) : milhar(km, 7) + u' ';
}

// km, diesel and top-up in their widths, then km per litre and %R/C, each followed by a blank
// but the last.
QString figuresText(const ConsumptionFigures& f, int kmWidth, int dieselWidth, int repWidth) {
    using namespace reports::text;
    // Widths 7, 5 and 5 make 29 characters, the day of a vehicle line; 9, 9 and 7 make 37, the
    // period. The last two fields are 4 wide in each use. The rates are taken from the sums in
    // `f`, so a total's rates come from its totals.
    return milhar(f.km, kmWidth) + u' ' + milhar(f.diesel, dieselWidth) + u' ' +
           milhar1(f.rep, repWidth) + u' ' + valor(f.kml(), 4) + u' ' + valor(f.topUpRate(), 4);
}

// Adds up to 130 characters, the length of Dashes: 9 for the code, three times 8 for services and
// odometer, 24 for the oil change, 29 for the day, 37 for the period, 5 for the ideal and two
// blanks between them.
QString vehicleLine(const Params& p, const DailyVehicle& v, const VehicleSums& s, Fixed k1,
                    Fixed k2, Fixed hod) {
    using namespace reports::text;
    // Without the odometer option a zero is passed, which kmOrBlanks turns into 8 blanks, so the
    // fields after it do not move.
    QString l = fit(v.cod, 8) + u' ' + kmOrBlanks(k1) + kmOrBlanks(k2) +
                kmOrBlanks(p.hodometro ? hod : Fixed());
    if (p.trocas) {
        const Fixed mca = Fixed::fromInt(v.mca);
        l += milhar(mca, 9) + u' ' + milhar1(v.mme, 7) + u' ' + milhar1(percent(v.mme, mca), 5) +
             u' ';
    } else {
        // The width of the oil-change fields above: 9 + 7 + 5 and a blank after each.
        l += blanks(24);
    }
    l += figuresText(s.day, 7, 5, 5) + u' ' + figuresText(s.period, 9, 9, 7) + u' ' +
         valor(v.med, 5);
    // Numbers longer than their field push the line on; the cut bounds how far.
    return l.left(132);
}

// Also 130 characters: 32 of description, 25 of oil change, 35 for the day, a blank and 37 for the
// period. writeSummary uses it for the total too, with the summed group.
QString groupLine(const Params& p, const QString& description, const SummaryGroup& g) {
    using namespace reports::text;
    QString l = fit(description, 32);
    if (p.trocas) {
        const Fixed mca = Fixed::fromInt(g.mca);
        l += milhar(mca, 10) + u' ' + milhar1(g.mme, 9) + milhar1(percent(g.mme, mca), 4) + u' ';
    } else {
        // Equals 10, a blank, 9, 4 and a blank above; the rate follows the top-up without a blank
        // between them.
        l += blanks(25);
    }
    l += figuresText(g.day, 9, 9, 5) + u' ' + figuresText(g.period, 9, 9, 7);
    return l.left(132);
}

// Six titles for seven summaries: the one by other characteristic has no text form, and
// writeText's loop stops before it.
const char* const TextTitles[6] = {
    "RESUMO  POR  ANO  DE  FABRICACAO",  "RESUMO  POR  TIPO  DE  CHASSI",
    "RESUMO  POR  TIPO  DE  CARROCERIA", "RESUMO  POR  TIPO  DE  MOTOR",
    "RESUMO  POR  TIPO  DE  FROTA",      "RESUMO  POR  MODELO  DE  FROTA"};

QString textDescription(const Data& d, int m, const QString& value) {
    using namespace reports::text;
    // The result is fitted to 32 characters by groupLine, so a chassis or body text of 15 + 3 + 15
    // = 33 loses its last one. A code missing from its catalogue gives an empty description.
    switch (m) {
    case 0:
        return fit(value, 4) + blanks(28);
    case 1:
        return d.catalogues.chassis.value(value);
    case 2:
        return d.catalogues.bodies.value(value);
    case 3:
        return d.catalogues.motors.value(value);
    default:
        return fleetLabel(m, value, false);
    }
}

void writeSummary(printing::TextReportWriter& w, const Params& p, const Data& d, int m) {
    w.write(QString::fromLatin1(TextTitles[m]));
    w.write(Dashes);
    w.add(1);
    // The text takes every vehicle in the code range, without the release and support tests of the
    // layouts, and counts the oil-change figures of vehicles without records too.
    const QList<SummaryGroup> groups = groupsOf(
        d, m, [&p](const DailyVehicle& v) { return inRange(v.cod, p.car1, p.car2); }, true);
    SummaryGroup total;
    for (const SummaryGroup& g : groups) {
        w.write(groupLine(p, textDescription(d, m, g.value), g));
        w.add(1);
        // Only what groupLine prints is summed; the vehicle count and the ideal figure do not
        // appear in the text. The percentages of the total line are worked out again from these
        // sums.
        total.mca += g.mca;
        total.mme += g.mme;
        total.day += g.day;
        total.period += g.period;
    }
    w.add(1);
    w.write(QStringLiteral(" "));
    w.write(groupLine(p, QStringLiteral("TOTAL"), total));
}

} // namespace

// Writes the vehicle lines first, if asked for, and then the chosen summaries into the file at
// `path`. The page headings start as those of the vehicle lines and change when the first summary
// opens its page.
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const Data d = load(db, p, true, Output::Text);
    printing::TextReportWriter::Layout l;
    // The blanks stand in for " (CONSOLIDADO)", 14 characters, so the title has the same length
    // either way.
    l.title = QStringLiteral("RELATORIO DIARIO REFERENTE A ") + dateText(p.dat1) +
              QStringLiteral(" a ") + dateText(p.dat2) +
              (p.consolidar ? QStringLiteral(" (CONSOLIDADO)") : blanks(14));
    l.headings = kind1Headings(p);
    l.width = 130;
    l.dateLineWidth = 131;
    l.counterStart = 6;
    l.condensed = p.impressao;
    printing::TextReportWriter w(path, l, progress);
    w.open();
    if (p.detalhado) {
        for (const DailyVehicle& v : d.vehicles) {
            if (!inRange(v.cod, p.car1, p.car2))
                continue;
            // The page test comes before the vehicle's figures are known.
            w.breakIfFull();
            // A vehicle without records gets zero figures here and is dropped by the test below.
            // 0.9 km and 0.5 litres both truncate to 0 and drop out as well, while 0.9 km with 12
            // litres stays.
            const VehicleSums s = d.sumsOf(v);
            // Left out when the whole parts of both the period km and diesel are 0 or less.
            if (s.period.km.raw() / Fixed::Scale <= 0 && s.period.diesel.raw() / Fixed::Scale <= 0)
                continue;
            // The service and odometer maps are keyed by trimmed codes, hence the trim at each
            // lookup. A missing code gives zero, which prints as blanks.
            w.write(vehicleLine(p, v, s, d.service1.value(v.cod.trimmed()),
                                d.service2.value(v.cod.trimmed()), d.hod.value(v.cod.trimmed())));
            w.add(1);
        }
    }
    bool first = true;
    for (int m = 0; m < Resumos - 1; ++m) {
        if (!p.resumos[m])
            continue;
        // The first summary always opens a page, because the current one carries the headings of
        // the vehicle lines. Later ones follow on below a dashed line while there is room.
        if (first || w.pageFull()) {
            w.newPage(kind2Headings());
        } else {
            w.write(QStringLiteral(" "));
            w.write(Dashes);
            w.add(2);
        }
        first = false;
        writeSummary(w, p, d, m);
    }
    w.finish();
}

// ---- graphic output ----

namespace {

const QString Blank = QStringLiteral(" ");

// `text` is already computed when the choice is made, so a caller must keep its expression valid
// even when it will not be shown.
QString orBlank(bool show, const QString& text) {
    return show ? text : Blank;
}
// Width 0 adds no padding: in the layouts the cell's alignment places the number. The same goes
// for m1 and m2.
QString m0(Fixed v) {
    using namespace reports::text;
    return milhar(v, 0);
}
QString m1(Fixed v) {
    using namespace reports::text;
    return milhar1(v, 0);
}
QString m2(Fixed v) {
    using namespace reports::text;
    return valor(v, 0);
}

rpt::Report landscape(const QString& title) {
    rpt::Report r;
    r.title = title;
    r.page.orientation = QPageLayout::Landscape;
    r.printIfEmpty = true;
    return r;
}

constexpr double BandWidth = 277; // A4 landscape within 10 mm margins
constexpr double LineHeight = 3.6;

// The names, prefix and digit, are the keys figureCells fills, and both depend on `waterArla` in
// the same way. lastWidth applies to the ARLA column alone.
QList<ReportColumn> dayColumns(const QString& prefix, bool waterArla, double lastWidth) {
    QList<ReportColumn> c = {{prefix + u'1', 55, QStringLiteral("KM")},
                             {prefix + u'2', 55, QStringLiteral("COMBUST")},
                             {prefix + u'3', 45, QStringLiteral("REPOS")},
                             {prefix + u'4', 45, QStringLiteral("KM/LT")}};
    if (waterArla)
        c << ReportColumn{prefix + u'5', 45, QStringLiteral("AGUA")}
          << ReportColumn{prefix + u'6', lastWidth, QStringLiteral("ARLA")};
    else
        c << ReportColumn{prefix + u'5', 45, QStringLiteral("% R/C")};
    return c;
}

// Day or period cells of a line: km, diesel, top-up, km/l, then water and ARLA or % R/C.
void figureCells(rpt::Row& row, const QString& prefix, const ConsumptionFigures& f, bool waterArla,
                 bool blankZeros) {
    row.insert(prefix + u'1', m0(f.km));
    row.insert(prefix + u'2', m1(f.diesel));
    row.insert(prefix + u'3', m1(f.rep));
    // Shown only with both km and diesel, since either one missing leaves no meaningful rate.
    row.insert(prefix + u'4', orBlank(f.km > Fixed() && f.diesel > Fixed(), m2(f.kml())));
    if (waterArla) {
        // Water and ARLA of zero are left blank in vehicle and group lines but printed in totals,
        // where blankZeros is false.
        row.insert(prefix + u'5', orBlank(!blankZeros || f.water > Fixed(), m1(f.water)));
        row.insert(prefix + u'6', orBlank(!blankZeros || f.arla > Fixed(), m1(f.arla)));
    } else {
        row.insert(prefix + u'5',
                   orBlank(f.rep > Fixed() && f.diesel > Fixed(), m2(f.topUpRate())));
    }
}

// One test for the vehicle layout and the summaries, so both cover the same vehicles. With `apoio`
// set, fleet type 2 is left out, the one labelled "APOIO" in fleetLabel.
bool graphicVehicle(const Params& p, const DailyVehicle& v) {
    return v.rel == 0 && !(p.apoio && v.tfo == 2) && inRange(v.cod, p.car1, p.car2);
}

// Builds the layout with one line per accepted vehicle. Unlike the text, it keeps vehicles without
// consumption in the period.
LayoutRun vehicleLayout(const Params& p, const Data& d) {
    LayoutRun run;
    rpt::Report& r = run.report = landscape(QStringLiteral("Relatório Diário"));
    // Pads or cuts the service code to exactly 3 characters, so a blank code still gives a heading
    // text.
    const QString ser1 = (p.cod1 + QStringLiteral("   ")).left(3);
    const QString ser2 = (p.cod2 + QStringLiteral("   ")).left(3);
    const Qt::Alignment centre = Qt::AlignCenter;
    QList<ReportColumn> cols = {
        {QStringLiteral("C_COD"), 55, QStringLiteral("Nº"), {}, centre},
        {QStringLiteral("C_CFA"), 31, QStringLiteral("ANO"), {}, centre},
        {QStringLiteral("C_CMO"), 31, QStringLiteral("MOD"), {}, centre},
        {QStringLiteral("C_KM"), 64, QStringLiteral("ATUAL")},
        {QStringLiteral("vser1"), 55, ser1, QStringLiteral("ser1")},
        {QStringLiteral("vser2"), 55, ser2, QStringLiteral("ser2")},
        {QStringLiteral("tro1"), 55, p.trocas ? QStringLiteral("COMBUST") : Blank},
        {QStringLiteral("tro2"), 45, p.trocas ? QStringLiteral("REPOS") : Blank}};
    cols << dayColumns(QStringLiteral("dia"), true, 50);
    cols << dayColumns(QStringLiteral("mes"), true, 50);
    cols << ReportColumn{QStringLiteral("C_MED"), 46, QStringLiteral("IDEAL")};
    // dayColumns numbers water and ARLA as 5 and 6 of each prefix; this layout calls them agua1,
    // arla1, agua2 and arla2. The rows below are renamed in the same way, because cells and values
    // meet by name.
    for (ReportColumn& c : cols) {
        if (c.name == QLatin1String("dia5") || c.name == QLatin1String("dia6"))
            c.name =
                c.name == QLatin1String("dia5") ? QStringLiteral("agua1") : QStringLiteral("arla1");
        if (c.name == QLatin1String("mes5") || c.name == QLatin1String("mes6"))
            c.name =
                c.name == QLatin1String("mes5") ? QStringLiteral("agua2") : QStringLiteral("arla2");
    }
    // Each span covers the next columns in order, so the counts have to add up to the column list:
    // 3 + 1 + 2 + 2 + 6 + 6 + 1 = 21.
    const Grid grid(
        {{QStringLiteral("veiculo"), QStringLiteral("VEÍCULO"), 3},
         {QStringLiteral("odometro"), QStringLiteral("ODÔMETRO"), 1},
         {QStringLiteral("kmserv"), QStringLiteral("KM SERV/AGREG"), 2},
         {QStringLiteral("troca"), p.trocas ? QStringLiteral("TROCA DE ÓLEO") : Blank, 2},
         {QStringLiteral("cabec2"), QStringLiteral("NO DIA ") + dateText(p.dat2), 6},
         {QStringLiteral("periodo"), QStringLiteral("NO PERÍODO"), 6},
         {QStringLiteral("media"), QStringLiteral("MÉDIA"), 1}},
        cols);
    r.pageHeader = rpt::Band(QStringLiteral("QRBand1"), rpt::BandKind::PageHeader, 0);
    const double h =
        layout::addHeader(r.pageHeader, BandWidth, QStringLiteral("cabec"),
                          QStringLiteral("Relatório Diário no Período de ") + dateText(p.dat1) +
                              QStringLiteral(" a ") + dateText(p.dat2));
    // The grid headings start where the page header ends, and the band's height is only known once
    // both are in it.
    r.pageHeader.height = h + grid.headings(r.pageHeader, h);
    r.detail = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Detail, LineHeight);
    grid.cells(r.detail, 0, LineHeight, Grid::Boxes::Alternate);

    QList<rpt::Row> rows;
    for (const DailyVehicle& v : d.vehicles) {
        if (!graphicVehicle(p, v))
            continue;
        const VehicleSums s = d.sumsOf(v);
        const Fixed k1 = d.service1.value(v.cod.trimmed());
        const Fixed k2 = d.service2.value(v.cod.trimmed());
        rpt::Row row;
        row.insert(QStringLiteral("C_COD"), v.cod.trimmed());
        row.insert(QStringLiteral("C_CFA"), v.cfa);
        row.insert(QStringLiteral("C_CMO"), v.cmo);
        row.insert(QStringLiteral("C_KM"), m1(v.km));
        row.insert(QStringLiteral("vser1"), orBlank(k1 > Fixed(), m0(k1)));
        row.insert(QStringLiteral("vser2"), orBlank(k2 > Fixed(), m0(k2)));
        // Without the oil-change option the two columns remain, with blank headings and empty
        // cells, so the spans and widths need no second version.
        row.insert(QStringLiteral("tro1"), p.trocas ? m0(Fixed::fromInt(v.mca)) : QString());
        row.insert(QStringLiteral("tro2"), p.trocas ? m1(v.mme) : QString());
        figureCells(row, QStringLiteral("dia"), s.day, true, true);
        figureCells(row, QStringLiteral("mes"), s.period, true, true);
        // take removes the numbered key and returns its value, so each figure ends up in the row
        // once, under its column's name.
        for (const char* pair : {"dia5:agua1", "dia6:arla1", "mes5:agua2", "mes6:arla2"}) {
            const QStringList names = QString::fromLatin1(pair).split(u':');
            row.insert(names.at(1), row.take(names.at(0)));
        }
        row.insert(QStringLiteral("C_MED"), m2(v.med));
        rows.append(row);
    }
    run.rows = rpt::rowsOf(rows);
    return run;
}

// One summary layout of the member table.
struct SummaryMember {
    // Ends in "Período de " because summaryLayout adds the dates straight after it.
    QString title;
    QString heading;
    // Chooses water and ARLA columns over the % R/C column; it must reach dayColumns and
    // figureCells with the same value.
    bool waterArla;
    // Whether the oil-change block has a third column, tro3, with the top-up as a percentage of
    // the fuel.
    bool oilRate;
    QString totalLabel;
};

const SummaryMember& member(int m) {
    // Indexed by summary number, 0 to 6, in the order of the raw array in load. The index is not
    // checked, so callers keep within Resumos.
    static const SummaryMember members[Resumos] = {
        {"Relatório Diário - Resumo por Ano de Fabricação - Período de ", "VEÍCULO", true, true,
         "TOTAL"},
        {"Relatório Diário - Resumo por Tipo de Chassi - Período de ", "CHASSI", true, false,
         "TOT"},
        {"Relatório Diário - Resumo por Tipo de Carroceria - Período de ", "CARROCERIA", false,
         true, "TOTAL"},
        {"Relatório Diário - Resumo por Tipo de Motor - Período de ", "MOTOR", false, true,
         "TOTAL"},
        {"Relatório Diário - Resumo por Tipo de Frota - Período de ", "TIPO DE FROTA", false, true,
         "TOTAL"},
        {"Relatório Diário - Resumo por Modelo de Frota - Período de ", "MODELO DE FROTA", false,
         true, "TOTAL"},
        {"Relatório Diário - Resumo por Outras Características - Período de ",
         "OUTROS CARACTERÍSCAS", false, true, "TOTAL"}};
    return members[m];
}

QString graphicDescription(const Data& d, int m, const QString& value) {
    // A chassis or body missing from its catalogue shows the bare separator. The year summary has
    // no description column and does not call this.
    switch (m) {
    case 1:
        return d.catalogues.chassisGraphic.value(value, QStringLiteral(" - "));
    case 2:
        return d.catalogues.bodiesGraphic.value(value, QStringLiteral(" - "));
    case 3:
        return d.catalogues.motors.value(value) + Blank;
    case 4:
    case 5:
        return fleetLabel(m, value, true);
    case 6: {
        // The stored value counts from 1: value 2 shows the text of P_OUTROS2, kept at position 1.
        // A value outside 1 to 4 has no description.
        const int i = value.toInt();
        return i >= 1 && i <= 4 ? d.catalogues.outros[i - 1] : QString();
    }
    default:
        return {};
    }
}

// The cells of a group line or of the total line (prefix "t").
rpt::Row summaryCells(const Params& p, const SummaryMember& mb, const SummaryGroup& g, bool total) {
    using namespace reports::text;
    rpt::Row row;
    const QString t = total ? QStringLiteral("t") : QString();
    const Fixed mca = Fixed::fromInt(g.mca);
    row.insert(t + QStringLiteral("num"), QString::number(g.vehicles));
    row.insert(t + QStringLiteral("tro1"), p.trocas ? m0(mca) : QString());
    row.insert(t + QStringLiteral("tro2"), p.trocas ? m1(g.mme) : QString());
    if (mb.oilRate)
        row.insert(t + QStringLiteral("tro3"),
                   p.trocas ? orBlank(g.mme > Fixed() && mca > Fixed(), m1(percent(g.mme, mca)))
                            : QString());
    // Built under the plain names first and then copied with the prefix, so figureCells needs to
    // know nothing of total lines.
    rpt::Row figures;
    figureCells(figures, QStringLiteral("dia"), g.day, mb.waterArla, !total);
    figureCells(figures, QStringLiteral("mes"), g.period, mb.waterArla, !total);
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        row.insert(t + it.key(), it.value());
    const bool ideal = g.vehicles >= 1 && g.medSum > Fixed();
    // The division is carried out even when the result is not shown, so a group without vehicles
    // divides by 1 instead of 0.
    row.insert(t + QStringLiteral("med"),
               orBlank(ideal, m2(g.medSum / Fixed::fromInt(ideal ? g.vehicles : 1))));
    return row;
}

// Builds one summary: headings in the title band, a detail line per group and a total in the
// summary band. The column list, the spans and the cells of summaryCells all follow the same two
// flags of the member.
LayoutRun summaryLayout(const Params& p, const Data& d, int m) {
    const SummaryMember& mb = member(m);
    LayoutRun run;
    rpt::Report& r = run.report = landscape(QStringLiteral("Relatório Diário"));
    // The chassis summary has the water and ARLA columns as well as a description, so its group
    // columns are made narrower: 31 + 224 + 41 = 296 against 47 + 240 + 59 = 346.
    const bool narrow = m == 1;
    QList<ReportColumn> cols;
    if (m == 0) {
        cols << ReportColumn{QStringLiteral("ano"),
                             181,
                             QStringLiteral("ANO DE FABRICAÇÃO"),
                             {},
                             Qt::AlignCenter}
             << ReportColumn{QStringLiteral("num"), 64, QStringLiteral("QUANT")};
    } else {
        cols << ReportColumn{QStringLiteral("cod"),
                             narrow ? 31.0 : 47.0,
                             QStringLiteral("COD"),
                             {},
                             Qt::AlignCenter}
             << ReportColumn{QStringLiteral("des"),
                             narrow ? 224.0 : 240.0,
                             QStringLiteral("DESCRIÇÃO"),
                             {},
                             Qt::AlignLeft | Qt::AlignVCenter}
             << ReportColumn{QStringLiteral("num"), narrow ? 41.0 : 59.0, QStringLiteral("QUANT")};
    }
    cols << ReportColumn{QStringLiteral("tro1"), 55, p.trocas ? QStringLiteral("COMBUST") : Blank}
         << ReportColumn{QStringLiteral("tro2"), 45, p.trocas ? QStringLiteral("REPOS") : Blank};
    if (mb.oilRate)
        cols << ReportColumn{QStringLiteral("tro3"), 45,
                             p.trocas ? QStringLiteral("% R/C") : Blank};
    const double last = narrow ? 47 : 50;
    cols << dayColumns(QStringLiteral("dia"), mb.waterArla, last)
         << dayColumns(QStringLiteral("mes"), mb.waterArla, last)
         << ReportColumn{QStringLiteral("med"), 46, QStringLiteral("IDEAL")};
    // Year and count, or code, description and count. The spans have to cover the column list
    // exactly: for the chassis 3 + 2 + 6 + 6 + 1 = 18.
    const int groupColumns = m == 0 ? 2 : 3;
    const int dayCount = mb.waterArla ? 6 : 5;
    const Grid grid(
        {{QStringLiteral("grupo"), mb.heading, groupColumns},
         {QStringLiteral("troca"), p.trocas ? QStringLiteral("TROCA DE ÓLEO") : Blank,
          mb.oilRate ? 3 : 2},
         {QStringLiteral("cabec2"), QStringLiteral("NO DIA ") + dateText(p.dat2), dayCount},
         {QStringLiteral("periodo"), QStringLiteral("NO PERÍODO"), dayCount},
         {QStringLiteral("media"), QStringLiteral("MÉDIA"), 1}},
        cols);
    // The headings belong to the title band, printed once at the summary's start.
    r.titleBand = rpt::Band(QStringLiteral("QRBand1"), rpt::BandKind::Title, 0);
    const double h = layout::addHeader(
        r.titleBand, BandWidth, QStringLiteral("cabec"),
        mb.title + dateText(p.dat1) + QStringLiteral(" a ") + dateText(p.dat2), false);
    r.titleBand.height = h + grid.headings(r.titleBand, h);
    r.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, LineHeight);
    grid.cells(r.detail, 0, LineHeight, Grid::Boxes::Alternate);
    r.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, LineHeight + 1);
    // The prefix keeps the names of the total cells apart from the detail's, and matches the keys
    // summaryCells gives the total.
    grid.cells(r.summary, 0, LineHeight, Grid::Boxes::Alternate, QStringLiteral("t"));
    // The label "tot" takes the place of these cells, so they are removed before it is added.
    r.summary.items.removeIf([](const rpt::Item& i) {
        return i.name == QLatin1String("tano") || i.name == QLatin1String("tcod") ||
               i.name == QLatin1String("tdes");
    });
    // As wide as the removed cells together: 181 for the year, 31 + 224 = 255 for the chassis, 47
    // + 240 = 287 for the others.
    r.summary.add(rpt::Item::label(QStringLiteral("tot"),
                                   {0, 0, rpt::px(m == 0 ? 181 : (narrow ? 255 : 287)), LineHeight},
                                   mb.totalLabel)
                      .bold()
                      .pointSize(7)
                      .align(Qt::AlignCenter));
    r.summary.add(rpt::Item::hline(QStringLiteral("regua"), 0, LineHeight + 0.5, BandWidth));

    // The final false leaves the oil-change counters of vehicles without records out, so every
    // column of a line speaks of the same vehicles.
    const QList<SummaryGroup> groups = groupsOf(
        d, m, [&p](const DailyVehicle& v) { return graphicVehicle(p, v); }, false);
    QList<rpt::Row> rows;
    SummaryGroup total;
    for (const SummaryGroup& g : groups) {
        rpt::Row row = summaryCells(p, mb, g, false);
        if (m == 0) {
            row.insert(QStringLiteral("ano"), g.value);
        } else {
            row.insert(QStringLiteral("cod"), g.value);
            row.insert(QStringLiteral("des"), graphicDescription(d, m, g.value));
        }
        rows.append(row);
        // Count and standard sum are added separately, so the total's ideal is a mean over
        // vehicles. Three vehicles summing 9 and one with 5 give 14 / 4 = 3.5, where the mean of
        // the group means 3 and 5 would be 4.
        total.vehicles += g.vehicles;
        total.medSum += g.medSum;
        total.mca += g.mca;
        total.mme += g.mme;
        total.day += g.day;
        total.period += g.period;
    }
    const rpt::Row totals = summaryCells(p, mb, total, true);
    // The totals are captured by value because the handler runs at printing, when this function's
    // locals are gone. The loop goes by cell name and passes over keys that have no item in the
    // band.
    r.summary.beforePrint = [totals](rpt::BandEvent& ev) {
        for (auto it = totals.cbegin(); it != totals.cend(); ++it)
            if (rpt::Item* i = ev.band.find(it.key())) {
                // The total is not among the rows of the run, so each cell is turned into a label
                // that carries its own text.
                i->kind = rpt::ItemKind::Label;
                i->text = it.value().toString();
            }
    };
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace

Composite graphic(db::Database& db, const Params& p) {
    Composite runs;
    // With nothing chosen the function returns before load, so no query is run.
    const bool any =
        p.detalhado || std::any_of(p.resumos.begin(), p.resumos.end(), [](bool b) { return b; });
    if (!any)
        return runs;
    // One load serves all the layouts, so they show the same figures. The service km are read only
    // for the vehicle layout, the one part that prints them.
    const Data d = load(db, p, p.detalhado, Output::Graphic);
    if (p.detalhado)
        runs.append(vehicleLayout(p, d));
    // The runs follow in summary order after the vehicle layout, whatever the order of choosing.
    for (int m = 0; m < Resumos; ++m)
        if (p.resumos[m])
            runs.append(summaryLayout(p, d, m));
    return runs;
}

bool serviceExists(db::Database& db, const QString& code) {
    // Only the presence of a row matters, so the code itself is selected and its value ignored.
    return db::scalar(db, QStringLiteral("SELECT S_COD FROM MANSERVI WHERE S_COD = ?"),
                      {code.trimmed()})
        .isValid();
}

} // namespace reports::fuel::daily_consumption
