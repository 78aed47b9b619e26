// Times the fuel reports over a year of the benchmark garage, each beside a bare read of the
// rows the same report implies (one statement read forward only, every value read; for the text
// files of the pump movements and of the fuellings and km, the same file written too), on SQLite
// and on PostgreSQL. Run by bench/run, never by the test suite.
#include "bare_text_file.h"
#include "core/generic.h"
#include "db/query.h"
#include "db/schema.h"
#include "garage/garage.h"
#include "printing/report_layout.h"
#include "printing/report_preview.h"
#include "printing/report_render.h"
#include "printing/text_report.h"
#include "report_bench.h"
#include "reports/fuel/chassis_monthly_chart/chassis_monthly.h"
#include "reports/fuel/daily/daily_consumption.h"
#include "reports/fuel/diesel_consumed/diesel_year_comparison.h"
#include "reports/fuel/diesel_per_month/monthly_diesel.h"
#include "reports/fuel/driver_average/driver_km_per_litre.h"
#include "reports/fuel/fuellings_and_km/fuelling_records.h"
#include "reports/fuel/km_comparison/operational_km.h"
#include "reports/fuel/line_average/line_km_per_litre.h"
#include "reports/fuel/line_statistics/line_consumption.h"
#include "reports/fuel/period_chart/consumption_chart.h"
#include "reports/fuel/period_statistics/period_consumption.h"
#include "reports/fuel/tank_and_pump_moves/movements.h"
#include "reports/fuel/vehicle_average/vehicle_consumption.h"
#include "reports/fuel/vehicle_average_lookup/con_med.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace {
namespace bench_fuel_reports {

using namespace reports::fuel;
using bench::BareTextFile;
using bench::ownReadsOf;
using bench::reading;
using bench::rewriting;
using bench::together;

// The largest layout, "Abastecimentos e Km" as a graphic over every fuelling of the garage, every
// company: the time from "Visualizar" to its first page in the preview, and the highest memory the
// process reached meanwhile (the peak is reset before the run).
void firstPageOfTheLargestLayout(const QString& server, db::Database& db) {
    const auto peakKiB = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return qint64(-1);
    };
    const auto resetPeak = [] {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    };
    fuelling_records::Params k;
    k.session = bench::session();
    k.dat = QDate(2020, 1, 1);
    k.dat2 = QDate(2030, 12, 31);
    k.consolidar = true;
    k.condicao = VehicleCondition::All;
    const bool reset = resetPeak();
    const qint64 before = peakKiB();
    QElapsedTimer clock;
    clock.start();
    const printing::report::PageModel model =
        reports::layOutLazily({fuelling_records::graphic(db, k)});
    std::unique_ptr<printing::report::ReportPreview> preview(
        printing::report::createPreview(model));
    const QImage shown = preview->grab().toImage();
    const double firstPage = double(clock.nsecsElapsed()) / 1e9;
    const qint64 atFirstPage = peakKiB();
    const qint64 pages = model.pages.size();
    const double allPages = double(clock.nsecsElapsed()) / 1e9;
    const qint64 afterAll = peakKiB();
    std::printf("%-11s abastecimentos e km, gráfico, tudo consolidado: %lld páginas; primeira "
                "página em %.3f s, pico %lld MiB (antes %lld MiB%s); contagem das páginas em "
                "%.3f s, pico %lld MiB\n",
                qPrintable(server), pages, firstPage, atFirstPage / 1024, before / 1024,
                reset ? "" : ", pico não zerado", allPages, afterAll / 1024);
    (void)shown;
}

// The pump report (018) with the driver alone: its days read forward only, a line each.
class BarePumpFile {
public:
    BarePumpFile(db::Database& db, const movements::Params& p, const QString& path)
        : db_(db)
        , values_{p.session.company, p.code, p.dat1, p.dat2}
        , file_(QStringLiteral("MOVIMENTACAO DA BOMBA ") + p.code, 80,
                {QStringLiteral("           -------- ENCERRANTES -------- ----------- CONSUMO "
                                "---------"),
                 QStringLiteral("DATA       INICIANTE ENCERRANT     QUANT    CARROS    OUTROS     "
                                "TOTAL  DIFERENC")},
                false, path) {}

    qint64 operator()() {
        using T = BareTextFile;
        bench::BareRows q(db_,
                          QStringLiteral("SELECT M_DAT, M_INI, M_ENC, M_CAR, M_OUT FROM MANMOVBO "
                                         "WHERE M_EMP = ? AND M_BOM = ? AND M_DAT >= ? AND "
                                         "M_DAT <= ? ORDER BY M_EMP, M_BOM, M_DAT"),
                          values_);
        file_.begin();
        qint64 rows = 0, vehicles = 0, others = 0, booked = 0, dif = 0;
        char line[160];
        while (q.next()) {
            const qint64 ini = T::tenThousandths(q.value(1));
            const qint64 enc = T::tenThousandths(q.value(2));
            const qint64 car = T::tenThousandths(q.value(3));
            const qint64 out = T::tenThousandths(q.value(4));
            // The meter wraps at 1,000,000.
            const qint64 quant = enc - ini < 0 ? enc - ini + 1'000'000LL * 10'000 : enc - ini;
            int n = T::date(line, q.value(0));
            for (const qint64 v : {ini, enc, quant, car, out, car + out, quant - car - out}) {
                line[n++] = ' ';
                n += T::number(line + n, v, 1, 9);
            }
            file_.line(line, n);
            vehicles += car;
            others += out;
            booked += car + out;
            dif += quant - car - out;
            ++rows;
        }
        file_.dashes();
        int n = T::total(line, 41);
        for (const qint64 v : {vehicles, others, booked, dif}) {
            n += T::number(line + n, v, 1, 9);
            line[n++] = ' ';
        }
        file_.write(line, n - 1);
        file_.finish();
        return rows;
    }

private:
    db::Database& db_;
    QVariantList values_;
    BareTextFile file_;
};

// The fuellings and km report (015) with the driver alone: the records read forward only in
// the report's order, a line each, their totals and the count of vehicles.
class BareFuellingsFile {
public:
    BareFuellingsFile(db::Database& db, const fuelling_records::Params& p, QString sql,
                      QVariantList values, const QString& path)
        : db_(db)
        , sql_(std::move(sql))
        , values_(std::move(values))
        , file_(QStringLiteral("KM RODADO e ABASTECIMENTOS EM: ") + p.dat.toString(u"dd/MM/yyyy") +
                    QStringLiteral(" ate ") + p.dat2.toString(u"dd/MM/yyyy") +
                    (p.consolidar ? QStringLiteral(" (CONSOLIDADO)") : QString()),
                125,
                {QStringLiteral("                          --------- HODOMETRO --------- "
                                "------------------------------ CONSUMO "
                                "------------------------------"),
                 QStringLiteral("DATA       HORA  VEICULO    INICIAL     FINAL        KM "
                                "OD.DIESEL     KM/LT   REPOSIC  CAMBIO HIDRAUL   FREIO "
                                "DIFEREN    AGUA")},
                p.impressao, path) {}

    qint64 operator()() {
        using T = BareTextFile;
        bench::BareRows q(db_, sql_, values_);
        file_.begin();
        std::unordered_set<std::string> vehicles;
        std::array<qint64, 9> total{}; // km, diesel, rep, cam, hid, fre, dif, gra, arl
        qint64 rows = 0;
        char line[256];
        while (q.next()) {
            const QString emp = q.value(0).toString(), car = q.value(3).toString();
            const QString hor = q.value(2).toString();
            // The sequence, condition and standard serve the report's filters (none here).
            for (const int unused : {4, 16, 17, 18})
                (void)q.value(unused);
            qint64 v[11]; // hin, hfi, km, diesel, rep, cam, hid, fre, dif, gra, arl
            for (int i = 0; i < 11; ++i)
                v[i] = T::tenThousandths(q.value(5 + i));
            int n = T::date(line, q.value(1));
            line[n++] = ' ';
            if (hor.trimmed() == u":") {
                std::memset(line + n, ' ', 6);
                n += 6;
            } else {
                n += T::fit(line + n, hor, 5);
                line[n++] = ' ';
            }
            n += T::fit(line + n, car, 8);
            for (int i = 0; i < 2; ++i) {
                line[n++] = ' ';
                n += T::number(line + n, v[i], 1, 9);
            }
            line[n++] = ' ';
            n += consumption(line + n, v + 2, 2);
            file_.line(line, n);
            for (int i = 0; i < 9; ++i)
                total[size_t(i)] += v[i + 2];
            const auto rtrimmed = [](const QString& text) {
                qsizetype end = text.size();
                while (end > 0 && text.at(end - 1).isSpace())
                    --end;
                return text.left(end).toStdString();
            };
            vehicles.insert(rtrimmed(emp) + '|' + rtrimmed(car));
            ++rows;
        }
        file_.dashes();
        int n = T::total(line, 46);
        n += consumption(line + n, total.data(), 1);
        file_.write(line, n);
        file_.dashes();
        const std::string count =
            "QUANTIDADE DE VEICULOS        " + std::to_string(vehicles.size());
        file_.write(count.data(), int(count.size()));
        file_.write(" ", 1);
        file_.finish();
        return rows;
    }

private:
    // km, diesel, their ratio (with `ratioPlaces` places) and the top-ups, difference and water
    // of a record or of the totals (`v`: km, diesel, rep, cam, hid, fre, dif, gra).
    static int consumption(char* to, const qint64* v, int ratioPlaces) {
        using T = BareTextFile;
        int n = T::number(to, v[0], 1, 9);
        to[n++] = ' ';
        n += T::number(to + n, v[1], 1, 9);
        to[n++] = ' ';
        if (v[0] > 0 && v[1] > 0) {
            n += T::number(to + n, T::ratio(v[0], v[1]), ratioPlaces, 9);
            std::memset(to + n, ' ', 3);
            n += 3;
        } else {
            std::memset(to + n, ' ', 12);
            n += 12;
        }
        for (int i = 2; i < 7; ++i) {
            n += T::number(to + n, v[i], 1, 7);
            to[n++] = ' ';
        }
        return n + T::number(to + n, v[7], 1, 7);
    }

    db::Database& db_;
    QString sql_;
    QVariantList values_;
    BareTextFile file_;
};

void benchReports(const QString& server, db::Database& db, const QDate& lastDay,
                  const QString& spool) {
    const QDate from = lastDay.addDays(-364);
    const bench::Pairs pairs(server, db);
    // The reports run for company "001" and its user; the consolidated ones read every company.
    generic::cod_empresa = QStringLiteral("001");
    generic::cod_usuario = QStringLiteral("BENCH");
    if (bench::chosen(QStringLiteral("abastecimentos e km, gráfico")))
        firstPageOfTheLargestLayout(server, db);
    // The daily report against its own statements: the vehicles, its one grouped SELECT of day
    // and period sums (per code alone when consolidated), the odometer of each code, the km plan
    // of its service and the catalogues.
    daily_consumption::Params d;
    d.session = bench::session();
    d.dat1 = from;
    d.dat2 = lastDay;
    d.consolidar = true;
    d.trocas = true;
    d.hodometro = true;
    d.cod1 = QStringLiteral("001");
    d.condicao = VehicleCondition::All;
    const auto dailyText = [&] {
        daily_consumption::writeText(db, d, spool + QStringLiteral("/diario"));
        bench::output::keepFile(spool + QStringLiteral("/diario"));
    };
    pairs.time(QStringLiteral("diário, texto (023)"), dailyText, ownReadsOf(db, dailyText));
    const auto dailyGraphic = [&] {
        (void)bench::output::laidOut(daily_consumption::graphic(db, d));
    };
    pairs.time(QStringLiteral("diário, composição gráfica"), dailyGraphic,
               ownReadsOf(db, dailyGraphic));

    vehicle_consumption::Params m;
    m.session = bench::session();
    m.dat = from;
    m.dat2 = lastDay;
    m.consolidar = true;
    m.desvio = Fixed::fromInt(5);
    // Consolidated, one grouped row per vehicle code; the deviation filter reads the standards.
    pairs.time(
        QStringLiteral("consumo por carro, texto (010)"),
        [&] {
            vehicle_consumption::writeText(db, m, spool + QStringLiteral("/med"));
            bench::output::keepFile(spool + QStringLiteral("/med"));
        },
        together({reading(db,
                          QStringLiteral("SELECT '', A_CAR, SUM(A_HKM), SUM(A_ODI), SUM(A_REP), "
                                         "SUM(A_HID), SUM(A_FRE), MIN(CASE WHEN A_HIN > 0 THEN "
                                         "A_HIN END), MAX(CASE WHEN A_HFI > 0 THEN A_HFI END) "
                                         "FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY "
                                         "A_CAR ORDER BY A_CAR"),
                          {from, lastDay}),
                  reading(db, QStringLiteral("SELECT C_EMP, C_COD, C_MED FROM MANCARRO ORDER BY "
                                             "C_EMP"))}));

    fuelling_records::Params k;
    k.session = bench::session();
    static_cast<ConsumptionFilter&>(k) = m;
    k.desvio = Fixed();
    k.condicao = VehicleCondition::All;
    // The bare side writes the same file (the same bytes, checked after the pair).
    auto bareFuellings = std::make_shared<BareFuellingsFile>(
        db, k,
        QStringLiteral("SELECT A.A_EMP, A.A_DAT, A.A_HOR, A.A_CAR, A.A_SEQ, A.A_HIN, A.A_HFI, "
                       "A.A_HKM, A.A_ODI, A.A_REP, A.A_CAM, A.A_HID, A.A_FRE, A.A_DIF, A.A_GRA, "
                       "A.A_ARL, C.C_CON, C.C_MED, NULL FROM MANABAST A JOIN MANCARRO C ON "
                       "C.C_EMP = A.A_EMP AND C.C_COD = A.A_CAR WHERE A.A_DAT >= ? AND A.A_DAT "
                       "<= ? ORDER BY A.A_DAT, A.A_CAR, A.A_SEQ, A.A_EMP"),
        QVariantList{from, lastDay}, spool + QStringLiteral("/kmxab.bare"));
    pairs.time(
        QStringLiteral("abastecimentos e km, texto (015)"),
        [&] { fuelling_records::writeReport(db, k, spool + QStringLiteral("/kmxab")); },
        [bareFuellings] { return (*bareFuellings)(); });
    if (bench::chosen(QStringLiteral("abastecimentos e km, texto")))
        bench::sameFile(server, spool + QStringLiteral("/kmxab"),
                        spool + QStringLiteral("/kmxab.bare"));

    con_med::Params c;
    c.session = bench::session();
    c.dat1 = from;
    c.dat2 = lastDay;
    c.consolidar = true;
    pairs.time(
        QStringLiteral("consulta média de consumo (grade)"), [&] { (void)con_med::lines(db, c); },
        reading(db,
                QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI), SUM(A_REP), "
                               "SUM(A_GRA) FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ? "
                               "GROUP BY A_DAT, A_CAR ORDER BY A_DAT, A_CAR"),
                {from, lastDay}));

    movements::Params mv;
    mv.session = bench::session();
    mv.dat1 = from;
    mv.dat2 = lastDay;
    mv.code = QStringLiteral("001");
    // The movement reports read a few hundred rows: their milliseconds move with the machine, so
    // they run over many rounds; the statements each side runs are counted on the way. The
    // pump's ledger days, as the report reads them.
    // The bare side writes the same file (the same bytes, checked after the pair).
    auto barePump = std::make_shared<BarePumpFile>(db, mv, spool + QStringLiteral("/mbom.bare"));
    pairs.time(
        QStringLiteral("movimentação de bombas, texto (018)"),
        [&] { movements::writePump(db, mv, spool + QStringLiteral("/mbom")); },
        [barePump] { return (*barePump)(); }, 15, true);
    if (bench::chosen(QStringLiteral("movimentação de bombas")))
        bench::sameFile(server, spool + QStringLiteral("/mbom"),
                        spool + QStringLiteral("/mbom.bare"));
    // What the pump report's file alone costs: opened, as many lines written, closed.
    if (bench::chosen(QStringLiteral("movimentação de bombas"))) {
        QList<qint64> file;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer t;
            t.start();
            printing::TextReportWriter w(spool + QStringLiteral("/arquivo"), {});
            w.open();
            for (int line = 0; line < 365; ++line)
                w.line(QString(80, u'9'));
            w.finish();
            file << t.nsecsElapsed() / 1000;
        }
        std::sort(file.begin(), file.end());
        std::printf("%-11s   the file alone (365 lines): %.3f s\n", qPrintable(server),
                    double(file.at(7)) / 1e6);
    }
    // The tank's ledger days and the fuellings from it summed per day.
    pairs.time(
        QStringLiteral("movimentação de tanques, texto (017)"),
        [&] { movements::writeTank(db, mv, spool + QStringLiteral("/odom")); },
        together({reading(db,
                          QStringLiteral("SELECT M_DAT, M_SIN, M_ENT, M_ENT2, M_CAR, M_OUT, "
                                         "M_PER, M_SFI, M_DOC, M_DOC2 FROM MANMOVTA WHERE M_EMP "
                                         "= ? AND M_TAN = ? AND M_DAT >= ? AND M_DAT <= ? ORDER "
                                         "BY M_EMP, M_TAN, M_DAT"),
                          {QStringLiteral("001"), mv.code, from, lastDay}),
                  reading(db,
                          QStringLiteral("SELECT A_DAT, SUM(A_HKM) FROM MANABAST WHERE A_DTA = "
                                         "? AND A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT"),
                          {mv.code, from, lastDay})}),
        15, true);

    // The statistics by period and their chart against their own statements: the period's
    // fuellings summed per vehicle and per reference in SQL, the vehicles in the order of the
    // levels, the catalogues.
    period_consumption::Params cs;
    cs.session = bench::session();
    cs.dat = from;
    cs.dat2 = lastDay;
    cs.consolidar = true;
    cs.condicao = VehicleCondition::All;
    cs.levels = {1, 0, 5};
    const auto statistics = [&] {
        (void)bench::output::laidOut({period_consumption::graphic(db, cs)});
    };
    pairs.time(QStringLiteral("estatística de consumo por período (3 níveis)"), statistics,
               ownReadsOf(db, statistics));
    consumption_chart::Params ch;
    ch.session = bench::session();
    ch.d1 = from;
    ch.d2 = lastDay;
    ch.consolidar = true;
    ch.condicao = VehicleCondition::All;
    ch.first = 1;
    ch.second = 0;
    const auto chart = [&] {
        const consumption_chart::Chart one = consumption_chart::first(db, ch);
        if (!one.codes.isEmpty())
            (void)consumption_chart::second(db, ch, one.points.first().label, one.codes.first());
    };
    pairs.time(QStringLiteral("gráfico de consumo por período e 2º gráfico"), chart,
               ownReadsOf(db, chart));

    // The reports on the shift rows read them beside the fuellings. The drivers of the text
    // file and the stored summaries belong to the current company and user.
    const QVariantList owner = {QStringLiteral("001"), QStringLiteral("BENCH")};
    const QString vehiclesWithChassis =
        QStringLiteral("SELECT C_EMP, C_COD, C_CMA, C_MO, C_TFO, C_CO FROM MANCARRO LEFT JOIN "
                       "MANCHASS ON C_CO = C_CMA");
    driver_km_per_litre::Params km;
    km.session = bench::session();
    km.dat = from;
    km.dat2 = lastDay;
    // Km per driver: the summary reads its chassis columns grouped per vehicle, the day sums and
    // the shift rows in date order, and the drivers.
    pairs.time(
        QStringLiteral("km por motorista, resumo gráfico"),
        [&] { (void)bench::output::laidOut({driver_km_per_litre::summary(db, km)}); },
        together(
            {reading(db, vehiclesWithChassis),
             reading(db,
                     QStringLiteral("SELECT A_EMP, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST "
                                    "WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_EMP, A_CAR"),
                     {from, lastDay}),
             reading(db,
                     QStringLiteral("SELECT A_DAT, A_EMP, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM "
                                    "MANABAST WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT, "
                                    "A_EMP, A_CAR ORDER BY A_DAT"),
                     {from, lastDay}),
             reading(db,
                     QStringLiteral("SELECT T_DAT, T_MOT, T_CAR FROM RECTROCA WHERE T_DAT >= ? "
                                    "AND T_DAT <= ? ORDER BY T_DAT"),
                     {from, lastDay}),
             reading(db, QStringLiteral("SELECT FP_COD, FP_NOM FROM FOLFUNCI JOIN FOLCONDI ON "
                                        "C_CO = FP_CON AND C_AT = 0 JOIN FOLFUNCA ON F_CO = "
                                        "FP_FUN ORDER BY FP_COD"))}));
    // The detailed layout: the sums per vehicle and day, the vehicles, the shift rows as they
    // are and the employees.
    pairs.time(
        QStringLiteral("km por motorista, detalhado gráfico"),
        [&] { (void)bench::output::laidOut({driver_km_per_litre::detailed(db, km)}); },
        together(
            {reading(db,
                     QStringLiteral("SELECT A_EMP, A_CAR, A_DAT, SUM(A_HKM), SUM(A_ODI) FROM "
                                    "MANABAST WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_EMP, "
                                    "A_CAR, A_DAT"),
                     {from, lastDay}),
             reading(db, vehiclesWithChassis),
             reading(db,
                     QStringLiteral("SELECT T_MOT, T_CAR, T_DAT FROM RECTROCA WHERE T_DAT >= ? "
                                    "AND T_DAT <= ?"),
                     {from, lastDay}),
             reading(db, QStringLiteral("SELECT F_COD, F_NOM FROM FREFUNCI JOIN FOLCONDI ON C_CO "
                                        "= F_CON AND C_AT = 0 JOIN FOLFUNCA ON F_CO = F_FUN "
                                        "ORDER BY F_EMP, F_COD, F_COD"))}));
    // The text: its active vehicles, the period's vehicle codes, the shift rows and day sums as
    // they come and the company's staff.
    pairs.time(
        QStringLiteral("km por motorista, texto (321)"),
        [&] {
            driver_km_per_litre::writeText(db, km, spool + QStringLiteral("/km_mot"));
            bench::output::keepFile(spool + QStringLiteral("/km_mot"));
        },
        together(
            {reading(db, QStringLiteral("SELECT C_COD, C_CMA, C_MO FROM MANCARRO JOIN MANCHASS ON "
                                        "C_CO = C_CMA WHERE C_CON = 'A' ORDER BY C_EMP")),
             reading(db,
                     QStringLiteral("SELECT DISTINCT A_CAR FROM MANABAST WHERE A_DAT >= ? AND "
                                    "A_DAT <= ? ORDER BY A_CAR"),
                     {from, lastDay}),
             reading(db,
                     QStringLiteral("SELECT T_DAT, T_MOT, T_CAR FROM RECTROCA WHERE T_DAT >= ? "
                                    "AND T_DAT <= ?"),
                     {from, lastDay}),
             reading(db,
                     QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST "
                                    "WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT, A_CAR"),
                     {from, lastDay}),
             reading(db,
                     QStringLiteral("SELECT F_COD, F_NOM, F_CCU, FREFUNCI.F_GR FROM FREFUNCI "
                                    "JOIN FOLCONDI ON C_CO = F_CON AND C_AT = 0 JOIN FOLFUNCA ON "
                                    "F_CO = F_FUN WHERE F_EMP = ? ORDER BY F_EMP, F_COD"),
                     {QStringLiteral("001")})}));
    // 775: the km of the fuellings per code and the shift km per code, consolidated.
    const operational_km::Params cp{from, lastDay, true, bench::session()};
    pairs.time(
        QStringLiteral("km operacional x real, texto (775)"),
        [&] {
            operational_km::writeText(db, cp, spool + QStringLiteral("/compara"));
            bench::output::keepFile(spool + QStringLiteral("/compara"));
        },
        together({reading(db,
                          QStringLiteral("SELECT A_CAR, SUM(A_HKM) FROM MANABAST WHERE A_DAT >= "
                                         "? AND A_DAT <= ? GROUP BY A_CAR"),
                          {from, lastDay}),
                  reading(db,
                          QStringLiteral("SELECT T_CAR, SUM(COALESCE(T_KM, 0) + COALESCE(T_KMI, "
                                         "0)) FROM RECTROCA WHERE T_DAT >= ? AND T_DAT <= ? "
                                         "GROUP BY T_CAR ORDER BY T_CAR"),
                          {from, lastDay})}));
    // 328: the lines, the vehicles by code, the shift rows and the fuellings summed per day and
    // code, both in date order.
    line_consumption::Params el;
    el.dat = from;
    el.dat2 = lastDay;
    pairs.time(
        QStringLiteral("diesel por linha, texto (328)"),
        [&] {
            line_consumption::writeText(db, el, spool + QStringLiteral("/linha"));
            bench::output::keepFile(spool + QStringLiteral("/linha"));
        },
        together(
            {reading(db, QStringLiteral("SELECT L_EMP, L_COD, L_DES FROM RECLINHA WHERE L_LIS = "
                                        "0 ORDER BY L_EMP, L_COD")),
             reading(db, QStringLiteral("SELECT C_COD, C_TFO FROM MANCARRO ORDER BY C_COD, "
                                        "C_EMP")),
             reading(db,
                     QStringLiteral("SELECT T_DAT, T_CAR, T_EMP, T_LIN, T_KM FROM RECTROCA WHERE "
                                    "T_DAT >= ? AND T_DAT <= ? ORDER BY T_DAT, T_CAR, T_EMP, "
                                    "T_LIN"),
                     {from, lastDay}),
             reading(db,
                     QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST "
                                    "WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT, A_CAR ORDER "
                                    "BY A_DAT, A_CAR"),
                     {from, lastDay})}));
    // Km per litre per line: the company's lines and vehicles, the shift rows summed per day,
    // vehicle and line, the company's fuellings summed per day and vehicle, both in date order;
    // the stored rows written (as many to an INSERT as the report sends) and read back grouped
    // for the layout.
    line_km_per_litre::Params ml;
    ml.session = bench::session();
    ml.dat = from;
    ml.dat2 = lastDay;
    pairs.time(
        QStringLiteral("km por litro por linha (gravação e composição)"),
        [&] {
            line_km_per_litre::fill(db, ml);
            (void)bench::output::laidOut({line_km_per_litre::graphic(db, ml)});
        },
        together(
            {reading(db, QStringLiteral("SELECT L_COD, L_DES FROM RECLINHA WHERE L_EMP = ?"),
                     {QStringLiteral("001")}),
             reading(db,
                     QStringLiteral("SELECT C_COD, C_PLA, C_CFA, C_CMO FROM MANCARRO WHERE C_EMP "
                                    "= ?"),
                     {QStringLiteral("001")}),
             reading(db,
                     QStringLiteral("SELECT T_DAT, T_CAR, T_LIN, SUM(COALESCE(T_KM, 0) + "
                                    "COALESCE(T_KMI, 0)) FROM RECTROCA WHERE T_DAT >= ? AND "
                                    "T_DAT <= ? GROUP BY T_DAT, T_CAR, T_LIN ORDER BY T_DAT, "
                                    "T_CAR, T_LIN"),
                     {from, lastDay}),
             reading(db,
                     QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST "
                                    "WHERE A_EMP = ? AND A_DAT >= ? AND A_DAT <= ? GROUP BY "
                                    "A_DAT, A_EMP, A_CAR ORDER BY A_DAT, A_EMP, A_CAR"),
                     {QStringLiteral("001"), from, lastDay}),
             rewriting(db, QStringLiteral("REL_KM_LITRO_LINHA"),
                       QStringLiteral("R_EMP = ? AND R_USU = ?"), owner, true),
             reading(db,
                     QStringLiteral("SELECT R_LIN, R_DES, R_CAR, R_PLA, R_ANO, R_MOD, SUM(R_KM), "
                                    "SUM(R_OD) FROM REL_KM_LITRO_LINHA WHERE R_EMP = ? AND R_USU "
                                    "= ? GROUP BY R_LIN, R_DES, R_CAR, R_PLA, R_ANO, R_MOD ORDER "
                                    "BY R_LIN, R_DES, R_CAR, R_PLA, R_ANO, R_MOD"),
                     owner)}));

    // The monthly reports: a year, and two for the diesel consumed; each against its own grouped
    // reads, and the stored rows written again as the bare side writes them.
    const int year = lastDay.year();
    chassis_monthly::Params cm;
    cm.session = bench::session();
    cm.year = year;
    cm.chassis = chassis_monthly::chassisItems(db).value(0).left(3);
    cm.boxes.fill(true);
    const auto monthly = [&] {
        const chassis_monthly::FleetTotals fleet = chassis_monthly::fill(db, cm);
        (void)bench::output::laidOut({chassis_monthly::graphic(db, cm, fleet)});
    };
    pairs.time(QStringLiteral("consumo mensal por chassi"), monthly,
               together({ownReadsOf(db, monthly),
                         rewriting(db, QStringLiteral("MAN_CONSUMO_MENSAL"),
                                   QStringLiteral("C_EMP = ? AND C_USU = ?"), owner)}));
    monthly_diesel::Params cd;
    cd.session = bench::session();
    cd.year = year;
    cd.boxes.fill(true);
    cd.consolidar = true;
    const auto dieselPerMonth = [&] {
        (void)bench::output::laidOut({monthly_diesel::graphic(db, cd)});
    };
    pairs.time(QStringLiteral("diesel por mês por veículo"), dieselPerMonth,
               ownReadsOf(db, dieselPerMonth));
    diesel_year_comparison::Params dc;
    dc.session = bench::session();
    dc.year = year;
    dc.boxes.fill(true);
    dc.consolidar = true;
    const auto dieselConsumed = [&] {
        diesel_year_comparison::fill(db, dc);
        (void)bench::output::laidOut(
            {diesel_year_comparison::graphic(db, bench::session().company, year)});
    };
    pairs.time(QStringLiteral("diesel consumido em dois anos"), dieselConsumed,
               together({ownReadsOf(db, dieselConsumed),
                         rewriting(db, QStringLiteral("MAN_DIESEL_CONSUMIDO"),
                                   QStringLiteral("DC_EMP = ? AND DC_AN0 = ?"),
                                   {QStringLiteral("001"), QString::number(year)})}));
}

} // namespace bench_fuel_reports
} // namespace

int main(int argc, char* argv[]) {
    using namespace bench_fuel_reports;
    return bench::reportBenchMain(argc, argv, "bench_fuel_reports",
                                  "reports over the last 365 days", benchReports);
}
