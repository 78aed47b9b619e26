// Times the fuel reports over a year of the benchmark garage, each beside a bare read of the
// rows the same report implies (one prepared statement, every value read), on SQLite and on
// PostgreSQL. Run by bench/run, never by the test suite.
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
#include <cstdio>
#include <functional>
#include <memory>

namespace {
namespace bench_fuel_reports {

using namespace reports::fuel;
using bench::bareRead;
using bench::bareRewrite;
using bench::median;
using bench::printRow;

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

void benchReports(const QString& server, db::Database& db, const QDate& lastDay,
                  const QString& spool) {
    const QDate from = lastDay.addDays(-364);
    // DARVO_BENCH_REPORT=<text> times only the reports whose name holds it (to profile one);
    // the bare sides of the others are not run either.
    const QString only = qEnvironmentVariable("DARVO_BENCH_REPORT");
    const auto wanted = [&](std::initializer_list<const char*> names) {
        return only.isEmpty() || std::any_of(names.begin(), names.end(), [&](const char* n) {
                   return QString::fromUtf8(n).contains(only);
               });
    };
    // Set before each group of bare sides: false when they serve no chosen report.
    bool needed = true;
    const auto bare = [&](const QString& sql, std::initializer_list<QVariant> v) {
        if (!needed)
            return std::pair<qint64, qint64>{};
        qint64 rows = 0;
        const qint64 ms = median([&] { rows = bareRead(db, sql, v); });
        return std::pair{rows, ms};
    };
    const auto report = [&](const QString& name, qint64 rows, qint64 bareMicros,
                            const std::function<void()>& work) {
        if (only.isEmpty() || name.contains(only))
            printRow(server, name, rows, median(work), bareMicros);
    };
    if (only.isEmpty() || QStringLiteral("abastecimentos e km, gráfico").contains(only))
        firstPageOfTheLargestLayout(server, db);
    needed = wanted({"diário, texto (023)", "diário, composição gráfica"});
    // The daily report reads the vehicles, then its one grouped SELECT of day and period sums
    // and the odometer of each code.
    const auto [dailyVehicles, dailyVehiclesBare] =
        bare(QStringLiteral("SELECT C_EMP, C_COD, C_CON, C_TFO, C_REL, C_CFA, C_CMO, C_KM, C_MCA, "
                            "C_MME, C_MED, C_CMA, C_AMA, C_TIP, C_TFO2, C_OUTROS FROM MANCARRO "
                            "ORDER BY C_COD, C_EMP"),
             {});
    QStringList sums;
    for (const char* when : {"A_DAT >= ?", "A_DAT = ?"}) {
        for (const char* col : {"A_HKM", "A_ODI", "A_REP", "A_GRA", "A_ARL", "1"})
            sums << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)")
                        .arg(QLatin1String(when), QLatin1String(col));
    }
    const QDate dailyFrom = std::min(from, lastDay);
    const auto [dailySums, dailySumsBare] =
        bare(QStringLiteral("SELECT A_EMP, A_CAR, ") + sums.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_EMP, "
                                "A_CAR"),
             {from, from, from, from, from, from, lastDay, lastDay, lastDay, lastDay, lastDay,
              lastDay, dailyFrom, lastDay});
    const auto [dailyOdometers, dailyOdometersBare] =
        bare(QStringLiteral("SELECT A_CAR, MAX(A_HFI) FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= "
                            "? GROUP BY A_CAR"),
             {from, lastDay});
    const qint64 dailyGroupedRows = dailyVehicles + dailySums + dailyOdometers;
    const qint64 dailyGroupedBare = dailyVehiclesBare + dailySumsBare + dailyOdometersBare;

    daily_consumption::Params d;

    d.session = bench::session();
    d.dat1 = from;
    d.dat2 = lastDay;
    d.consolidar = true;
    d.trocas = true;
    d.hodometro = true;
    d.cod1 = QStringLiteral("001");
    d.condicao = VehicleCondition::All;
    report(QStringLiteral("diário, texto (023)"), dailyGroupedRows, dailyGroupedBare,
           [&] { daily_consumption::writeText(db, d, spool + QStringLiteral("/diario")); });
    report(QStringLiteral("diário, composição gráfica"), dailyGroupedRows, dailyGroupedBare, [&] {
        const reports::Composite runs = daily_consumption::graphic(db, d);
        (void)reports::layOut(runs);
    });

    vehicle_consumption::Params m;

    m.session = bench::session();
    m.dat = from;
    m.dat2 = lastDay;
    m.consolidar = true;
    m.desvio = Fixed::fromInt(5);
    needed = wanted({"consumo por carro, texto (010)"});
    // Consolidated, one grouped row per vehicle code; the deviation filter reads the standards.
    const auto [medSums, medSumsBare] =
        bare(QStringLiteral("SELECT '', A_CAR, SUM(A_HKM), SUM(A_ODI), SUM(A_REP), SUM(A_HID), "
                            "SUM(A_FRE), MIN(CASE WHEN A_HIN > 0 THEN A_HIN END), MAX(CASE WHEN "
                            "A_HFI > 0 THEN A_HFI END) FROM MANABAST WHERE A_DAT >= ? AND A_DAT "
                            "<= ? GROUP BY A_CAR ORDER BY A_CAR"),
             {from, lastDay});
    const auto [medStandards, medStandardsBare] =
        bare(QStringLiteral("SELECT C_EMP, C_COD, C_MED FROM MANCARRO ORDER BY C_EMP"), {});
    const qint64 medRows = medSums + medStandards;
    const qint64 medBare = medSumsBare + medStandardsBare;
    report(QStringLiteral("consumo por carro, texto (010)"), medRows, medBare,
           [&] { vehicle_consumption::writeText(db, m, spool + QStringLiteral("/med")); });

    fuelling_records::Params k;

    k.session = bench::session();
    static_cast<ConsumptionFilter&>(k) = m;
    k.desvio = Fixed();
    k.condicao = VehicleCondition::All;
    // Its seconds move with the machine's load over a long run: program and bare read in turn.
    const QString kmName = QStringLiteral("abastecimentos e km, texto (015)");
    if (only.isEmpty() || kmName.contains(only)) {
        qint64 kmRows = 0;
        const bench::SideBySide t = bench::sideBySide(
            [&] { fuelling_records::writeReport(db, k, spool + QStringLiteral("/kmxab")); },
            [&] {
                kmRows = bareRead(
                    db,
                    QStringLiteral("SELECT A.A_EMP, A.A_DAT, A.A_HOR, A.A_CAR, A.A_SEQ, A.A_HIN, "
                                   "A.A_HFI, A.A_HKM, A.A_ODI, A.A_REP, A.A_CAM, A.A_HID, "
                                   "A.A_FRE, A.A_DIF, A.A_GRA, A.A_ARL, C.C_CON, C.C_MED, NULL "
                                   "FROM MANABAST A JOIN MANCARRO C ON C.C_EMP = A.A_EMP AND "
                                   "C.C_COD = A.A_CAR WHERE A.A_DAT >= ? AND A.A_DAT <= ? ORDER "
                                   "BY A.A_DAT, A.A_CAR, A.A_SEQ, A.A_EMP"),
                    {from, lastDay});
            });
        printRow(server, kmName, kmRows, t.program, t.bare);
    }

    con_med::Params c;

    c.session = bench::session();
    c.dat1 = from;
    c.dat2 = lastDay;
    c.consolidar = true;
    needed = wanted({"consulta média de consumo (grade)"});
    const auto [gridRows, gridBare] =
        bare(QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI), SUM(A_REP), SUM(A_GRA) "
                            "FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT, A_CAR "
                            "ORDER BY A_DAT, A_CAR"),
             {from, lastDay});
    report(QStringLiteral("consulta média de consumo (grade)"), gridRows, gridBare,
           [&] { (void)con_med::lines(db, c); });

    movements::Params mv;

    mv.session = bench::session();
    mv.dat1 = from;
    mv.dat2 = lastDay;
    mv.code = QStringLiteral("001");
    // The movement reports read a few hundred rows: their milliseconds move with the machine, so
    // program and bare read run in turn, many times, and each side's median is taken. The
    // statements each side runs are counted on the way.
    const auto inTurn = [&](const QString& name, const std::function<qint64()>& bareWork,
                            const std::function<void()>& work) {
        if (!only.isEmpty() && !name.contains(only))
            return;
        qint64 rows = 0;
        quint64 programStatements = 0, bareStatements = 0;
        const bench::SideBySide t = bench::sideBySide(
            [&] {
                const quint64 before = db.statementCount();
                work();
                programStatements = db.statementCount() - before;
            },
            [&] {
                const quint64 before = db.statementCount();
                rows = bareWork();
                bareStatements = db.statementCount() - before;
            },
            15);
        printRow(server, name, rows, t.program, t.bare);
        std::printf("%-11s   statements a run: program %llu, bare %llu\n", qPrintable(server),
                    programStatements, bareStatements);
    };
    // The pump's ledger days, as the report reads them.
    inTurn(
        QStringLiteral("movimentação de bombas, texto (018)"),
        [&] {
            return bareRead(db,
                            QStringLiteral("SELECT M_DAT, M_INI, M_ENC, M_CAR, M_OUT FROM MANMOVBO "
                                           "WHERE M_EMP = ? AND M_BOM = ? AND M_DAT >= ? AND "
                                           "M_DAT <= ? ORDER BY M_EMP, M_BOM, M_DAT"),
                            {QStringLiteral("001"), mv.code, from, lastDay});
        },
        [&] { movements::writePump(db, mv, spool + QStringLiteral("/mbom")); });
    // What the pump report's file alone costs: opened, as many lines written, closed.
    if (only.isEmpty() || QStringLiteral("movimentação de bombas").contains(only)) {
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
    inTurn(
        QStringLiteral("movimentação de tanques, texto (017)"),
        [&] {
            return bareRead(
                       db,
                       QStringLiteral("SELECT M_DAT, M_SIN, M_ENT, M_ENT2, M_CAR, M_OUT, M_PER, "
                                      "M_SFI, M_DOC, M_DOC2 FROM MANMOVTA WHERE M_EMP = ? AND "
                                      "M_TAN = ? AND M_DAT >= ? AND M_DAT <= ? ORDER BY M_EMP, "
                                      "M_TAN, M_DAT"),
                       {QStringLiteral("001"), mv.code, from, lastDay}) +
                   bareRead(db,
                            QStringLiteral("SELECT A_DAT, SUM(A_HKM) FROM MANABAST WHERE A_DTA = "
                                           "? AND A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT"),
                            {mv.code, from, lastDay});
        },
        [&] { movements::writeTank(db, mv, spool + QStringLiteral("/odom")); });

    // A report that groups in SQL against its own reads: the statements it runs (taken from the
    // connection's trace while it runs once, untimed), each read again as it is.
    const auto ownReads = [&](const std::function<void()>& work) {
        if (!needed)
            return std::pair<qint64, qint64>{};
        const QList<bench::OwnRead> reads = bench::ownReads(db, work);
        qint64 rows = 0;
        const qint64 micros = median([&] { rows = bench::bareReads(db, reads); });
        return std::pair{rows, micros};
    };
    // The statistics by period and their chart: the period's fuellings summed per vehicle and per
    // reference in SQL, the vehicles in the order of the levels, the catalogues.
    period_consumption::Params cs;
    cs.session = bench::session();
    cs.dat = from;
    cs.dat2 = lastDay;
    cs.consolidar = true;
    cs.condicao = VehicleCondition::All;
    cs.levels = {1, 0, 5};
    const auto statistics = [&] { (void)reports::layOut({period_consumption::graphic(db, cs)}); };
    needed = wanted({"estatística de consumo por período (3 níveis)"});
    const auto [statisticsRows, statisticsBare] = ownReads(statistics);
    report(QStringLiteral("estatística de consumo por período (3 níveis)"), statisticsRows,
           statisticsBare, statistics);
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
    needed = wanted({"gráfico de consumo por período e 2º gráfico"});
    const auto [chartRows, chartBare] = ownReads(chart);
    report(QStringLiteral("gráfico de consumo por período e 2º gráfico"), chartRows, chartBare,
           chart);

    // The reports on the shift rows read them beside the fuellings. The drivers of the text
    // file and the stored summaries belong to the current company and user.
    generic::cod_empresa = QStringLiteral("001");
    generic::cod_usuario = QStringLiteral("BENCH");
    const QVariantList owner = {QStringLiteral("001"), QStringLiteral("BENCH")};
    // The rows a report stores, with the bare write of as many: the report run once untimed
    // (here by `fill`, or before) leaves them in place to be read.
    const auto rewrite = [&](const std::function<void()>& fill, const QString& table,
                             const QString& where, const QVariantList& values, qint64 rowsRead,
                             qint64 bareRead, bool severalAStatement = false) {
        if (!needed)
            return std::pair<qint64, qint64>{};
        fill();
        qint64 written = 0;
        const qint64 micros = bareRewrite(db, table, where, values, &written, severalAStatement);
        return std::pair{rowsRead + written, bareRead + micros};
    };
    // A report's own statements, each read on its own: their rows and the sum of their medians.
    struct Statement {
        QString sql;
        std::initializer_list<QVariant> values;
    };
    const auto own = [&](std::initializer_list<Statement> statements) {
        std::pair<qint64, qint64> sum{0, 0};
        for (const Statement& s : statements) {
            const auto [rows, micros] = bare(s.sql, s.values);
            sum.first += rows;
            sum.second += micros;
        }
        return sum;
    };
    const QString vehiclesWithChassis =
        QStringLiteral("SELECT C_EMP, C_COD, C_CMA, C_MO, C_TFO, C_CO FROM MANCARRO LEFT JOIN "
                       "MANCHASS ON C_CO = C_CMA");
    const QString shiftsByDate = QStringLiteral(
        "SELECT T_DAT, T_MOT, T_CAR FROM RECTROCA WHERE T_DAT >= ? AND T_DAT <= ? ORDER BY T_DAT");
    // Km per driver: the summary reads its chassis columns grouped per vehicle, the day sums and
    // the shift rows in date order, and the drivers; the detailed layout the sums per vehicle and
    // day, the shift rows as they are and the employees; the text its active vehicles, the
    // period's vehicle codes, the shift rows and day sums as they come and the company's staff.
    needed = wanted({"km por motorista, resumo gráfico"});
    const auto [summaryRows, summaryBare] = own(
        {{vehiclesWithChassis, {}},
         {QStringLiteral("SELECT A_EMP, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST WHERE A_DAT "
                         ">= ? AND A_DAT <= ? GROUP BY A_EMP, A_CAR"),
          {from, lastDay}},
         {QStringLiteral("SELECT A_DAT, A_EMP, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST WHERE "
                         "A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT, A_EMP, A_CAR ORDER BY A_DAT"),
          {from, lastDay}},
         {shiftsByDate, {from, lastDay}},
         {QStringLiteral("SELECT FP_COD, FP_NOM FROM FOLFUNCI JOIN FOLCONDI ON C_CO = FP_CON AND "
                         "C_AT = 0 JOIN FOLFUNCA ON F_CO = FP_FUN ORDER BY FP_COD"),
          {}}});
    needed = wanted({"km por motorista, texto (321)"});
    const auto [textRows, textBare] = own(
        {{QStringLiteral("SELECT C_COD, C_CMA, C_MO FROM MANCARRO JOIN MANCHASS ON C_CO = C_CMA "
                         "WHERE C_CON = 'A' ORDER BY C_EMP"),
          {}},
         {QStringLiteral("SELECT DISTINCT A_CAR FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ? "
                         "ORDER BY A_CAR"),
          {from, lastDay}},
         {QStringLiteral("SELECT T_DAT, T_MOT, T_CAR FROM RECTROCA WHERE T_DAT >= ? AND T_DAT "
                         "<= ?"),
          {from, lastDay}},
         {QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST WHERE A_DAT "
                         ">= ? AND A_DAT <= ? GROUP BY A_DAT, A_CAR"),
          {from, lastDay}},
         {QStringLiteral("SELECT F_COD, F_NOM, F_CCU, FREFUNCI.F_GR FROM FREFUNCI JOIN FOLCONDI "
                         "ON C_CO = F_CON AND C_AT = 0 JOIN FOLFUNCA ON F_CO = F_FUN WHERE F_EMP "
                         "= ? ORDER BY F_EMP, F_COD"),
          {QStringLiteral("001")}}});
    driver_km_per_litre::Params km;
    km.session = bench::session();
    km.dat = from;
    km.dat2 = lastDay;
    report(QStringLiteral("km por motorista, resumo gráfico"), summaryRows, summaryBare,
           [&] { (void)reports::layOut({driver_km_per_litre::summary(db, km)}); });
    // The detailed layout against the sums per vehicle and day, the vehicles, the shift rows as
    // they are and the employees, read in turn with the program: its seconds move with the load.
    const QString detailedName = QStringLiteral("km por motorista, detalhado gráfico");
    if (only.isEmpty() || detailedName.contains(only)) {
        qint64 detailedRows = 0;
        const bench::SideBySide t = bench::sideBySide(
            [&] { (void)reports::layOut({driver_km_per_litre::detailed(db, km)}); },
            [&] {
                detailedRows =
                    bareRead(db,
                             QStringLiteral("SELECT A_EMP, A_CAR, A_DAT, SUM(A_HKM), SUM(A_ODI) "
                                            "FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ? GROUP "
                                            "BY A_EMP, A_CAR, A_DAT"),
                             {from, lastDay}) +
                    bareRead(db, vehiclesWithChassis, {}) +
                    bareRead(db,
                             QStringLiteral("SELECT T_MOT, T_CAR, T_DAT FROM RECTROCA WHERE T_DAT "
                                            ">= ? AND T_DAT <= ?"),
                             {from, lastDay}) +
                    bareRead(db,
                             QStringLiteral("SELECT F_COD, F_NOM FROM FREFUNCI JOIN FOLCONDI ON "
                                            "C_CO = F_CON AND C_AT = 0 JOIN FOLFUNCA ON F_CO = "
                                            "F_FUN ORDER BY F_EMP, F_COD, F_COD"),
                             {});
            },
            5);
        printRow(server, detailedName, detailedRows, t.program, t.bare);
    }
    report(QStringLiteral("km por motorista, texto (321)"), textRows, textBare,
           [&] { driver_km_per_litre::writeText(db, km, spool + QStringLiteral("/km_mot")); });
    const operational_km::Params cp{from, lastDay, true, bench::session()};
    // 775: the km of the fuellings per code and the shift km per code, consolidated.
    needed = wanted({"km operacional x real, texto (775)"});
    const auto [comparaRows, comparaBare] = own(
        {{QStringLiteral("SELECT A_CAR, SUM(A_HKM) FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ? "
                         "GROUP BY A_CAR"),
          {from, lastDay}},
         {QStringLiteral("SELECT T_CAR, SUM(COALESCE(T_KM, 0) + COALESCE(T_KMI, 0)) FROM "
                         "RECTROCA WHERE T_DAT >= ? AND T_DAT <= ? GROUP BY T_CAR ORDER BY T_CAR"),
          {from, lastDay}}});
    report(QStringLiteral("km operacional x real, texto (775)"), comparaRows, comparaBare,
           [&] { operational_km::writeText(db, cp, spool + QStringLiteral("/compara")); });
    line_consumption::Params el;
    el.dat = from;
    el.dat2 = lastDay;
    // 328: the lines, the vehicles by code, the shift rows and the fuellings summed per day and
    // code, both in date order.
    needed = wanted({"diesel por linha, texto (328)"});
    const auto [lineTextRows, lineTextBare] = own(
        {{QStringLiteral("SELECT L_EMP, L_COD, L_DES FROM RECLINHA WHERE L_LIS = 0 ORDER BY "
                         "L_EMP, L_COD"),
          {}},
         {QStringLiteral("SELECT C_COD, C_TFO FROM MANCARRO ORDER BY C_COD, C_EMP"), {}},
         {QStringLiteral("SELECT T_DAT, T_CAR, T_EMP, T_LIN, T_KM FROM RECTROCA WHERE T_DAT >= ? "
                         "AND T_DAT <= ? ORDER BY T_DAT, T_CAR, T_EMP, T_LIN"),
          {from, lastDay}},
         {QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST WHERE A_DAT "
                         ">= ? AND A_DAT <= ? GROUP BY A_DAT, A_CAR ORDER BY A_DAT, A_CAR"),
          {from, lastDay}}});
    report(QStringLiteral("diesel por linha, texto (328)"), lineTextRows, lineTextBare,
           [&] { line_consumption::writeText(db, el, spool + QStringLiteral("/linha")); });
    line_km_per_litre::Params ml;
    ml.session = bench::session();
    ml.dat = from;
    ml.dat2 = lastDay;
    // Its own reads: the company's lines and vehicles, the shift rows summed per day, vehicle and
    // line, the company's fuellings summed per day and vehicle, both in date order; then the
    // stored rows written and read back grouped for the layout.
    needed = wanted({"km por litro por linha (gravação e composição)"});
    const auto [lineReadRows, lineReadBare] = own(
        {{QStringLiteral("SELECT L_COD, L_DES FROM RECLINHA WHERE L_EMP = ?"),
          {QStringLiteral("001")}},
         {QStringLiteral("SELECT C_COD, C_PLA, C_CFA, C_CMO FROM MANCARRO WHERE C_EMP = ?"),
          {QStringLiteral("001")}},
         {QStringLiteral("SELECT T_DAT, T_CAR, T_LIN, SUM(COALESCE(T_KM, 0) + COALESCE(T_KMI, "
                         "0)) FROM RECTROCA WHERE T_DAT >= ? AND T_DAT <= ? GROUP BY T_DAT, "
                         "T_CAR, T_LIN ORDER BY T_DAT, T_CAR, T_LIN"),
          {from, lastDay}},
         {QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI) FROM MANABAST WHERE A_EMP "
                         "= ? AND A_DAT >= ? AND A_DAT <= ? GROUP BY A_DAT, A_EMP, A_CAR ORDER "
                         "BY A_DAT, A_EMP, A_CAR"),
          {QStringLiteral("001"), from, lastDay}}});
    const auto [lineWrittenRows, lineWrittenBare] =
        rewrite([&] { line_km_per_litre::fill(db, ml); }, QStringLiteral("REL_KM_LITRO_LINHA"),
                QStringLiteral("R_EMP = ? AND R_USU = ?"), owner, lineReadRows, lineReadBare, true);
    const auto [storedRows, storedBare] =
        own({{QStringLiteral("SELECT R_LIN, R_DES, R_CAR, R_PLA, R_ANO, R_MOD, SUM(R_KM), "
                             "SUM(R_OD) FROM REL_KM_LITRO_LINHA WHERE R_EMP = ? AND R_USU = ? "
                             "GROUP BY R_LIN, R_DES, R_CAR, R_PLA, R_ANO, R_MOD ORDER BY R_LIN, "
                             "R_DES, R_CAR, R_PLA, R_ANO, R_MOD"),
              {QStringLiteral("001"), QStringLiteral("BENCH")}}});
    const qint64 lineRows = lineWrittenRows + storedRows;
    const qint64 lineBare = lineWrittenBare + storedBare;
    report(QStringLiteral("km por litro por linha (gravação e composição)"), lineRows, lineBare,
           [&] {
               line_km_per_litre::fill(db, ml);
               (void)reports::layOut({line_km_per_litre::graphic(db, ml)});
           });

    // The monthly reports: a year, and two for the diesel consumed; each against its own grouped
    // reads, and the stored rows written as bareRewrite writes them.
    const int year = lastDay.year();
    chassis_monthly::Params cm;
    cm.session = bench::session();
    cm.year = year;
    cm.chassis = chassis_monthly::chassisItems(db).value(0).left(3);
    cm.boxes.fill(true);
    const auto monthly = [&] {
        const chassis_monthly::FleetTotals fleet = chassis_monthly::fill(db, cm);
        (void)reports::layOut({chassis_monthly::graphic(db, cm, fleet)});
    };
    needed = wanted({"consumo mensal por chassi"});
    const auto [monthReadRows, monthReadBare] = ownReads(monthly);
    const auto [monthRows, monthBare] =
        rewrite([] {}, QStringLiteral("MAN_CONSUMO_MENSAL"),
                QStringLiteral("C_EMP = ? AND C_USU = ?"), owner, monthReadRows, monthReadBare);
    report(QStringLiteral("consumo mensal por chassi"), monthRows, monthBare, monthly);
    monthly_diesel::Params cd;
    cd.session = bench::session();
    cd.year = year;
    cd.boxes.fill(true);
    cd.consolidar = true;
    const auto dieselPerMonth = [&] { (void)reports::layOut({monthly_diesel::graphic(db, cd)}); };
    needed = wanted({"diesel por mês por veículo"});
    const auto [dieselMonthRows, dieselMonthBare] = ownReads(dieselPerMonth);
    report(QStringLiteral("diesel por mês por veículo"), dieselMonthRows, dieselMonthBare,
           dieselPerMonth);
    diesel_year_comparison::Params dc;
    dc.session = bench::session();
    dc.year = year;
    dc.boxes.fill(true);
    dc.consolidar = true;
    const auto dieselConsumed = [&] {
        diesel_year_comparison::fill(db, dc);
        (void)reports::layOut(
            {diesel_year_comparison::graphic(db, bench::session().company, year)});
    };
    needed = wanted({"diesel consumido em dois anos"});
    const auto [twoYearRows, twoYearBare] = ownReads(dieselConsumed);
    const auto [dieselRows, dieselBare] = rewrite(
        [] {}, QStringLiteral("MAN_DIESEL_CONSUMIDO"), QStringLiteral("DC_EMP = ? AND DC_AN0 = ?"),
        {QStringLiteral("001"), QString::number(year)}, twoYearRows, twoYearBare);
    report(QStringLiteral("diesel consumido em dois anos"), dieselRows, dieselBare, dieselConsumed);
}

} // namespace bench_fuel_reports
} // namespace

int main(int argc, char* argv[]) {
    using namespace bench_fuel_reports;
    return bench::reportBenchMain(argc, argv, "bench_fuel_reports",
                                  "reports over the last 365 days", benchReports);
}
