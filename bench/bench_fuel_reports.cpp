// Times the fuel reports over a year of the benchmark garage, each beside a bare read of the
// rows the same report implies (one prepared statement, every value read), on SQLite and on
// PostgreSQL. Run by bench/run, never by the test suite.
#include "core/generic.h"
#include "db/query.h"
#include "db/schema.h"
#include "garage/garage.h"
#include "printing/report_layout.h"
#include "report_bench.h"
#include "reports/fuel/compara.h"
#include "reports/fuel/con_med.h"
#include "reports/fuel/consumo.h"
#include "reports/fuel/consumo_diesel.h"
#include "reports/fuel/consumo_mensal.h"
#include "reports/fuel/diario.h"
#include "reports/fuel/diesel_consumido.h"
#include "reports/fuel/estat_linha.h"
#include "reports/fuel/km_mot.h"
#include "reports/fuel/kmxab.h"
#include "reports/fuel/med.h"
#include "reports/fuel/media_por_linha.h"
#include "reports/fuel/medias_chart.h"
#include "reports/fuel/movements.h"

#include <cstdio>
#include <functional>

namespace {

using namespace reports::fuel;
using bench::bareRead;
using bench::median;
using bench::printRow;

void benchReports(const QString& server, db::Database& db, const QDate& lastDay,
                  const QString& spool) {
    const QDate from = lastDay.addDays(-364);
    const QString daily = QStringLiteral(
        "SELECT A_EMP, A_CAR, A_DAT, A_HKM, A_ODI, A_REP, A_GRA, A_ARL, A_HFI FROM MANABAST "
        "WHERE A_DAT >= ? AND A_DAT <= ?");
    const auto bare = [&](const QString& sql, std::initializer_list<QVariant> v) {
        qint64 rows = 0;
        const qint64 ms = median([&] { rows = bareRead(db, sql, v); });
        return std::pair{rows, ms};
    };
    const auto [dailyRows, dailyBare] = bare(daily, {from, lastDay});

    diario::Params d;
    d.dat1 = from;
    d.dat2 = lastDay;
    d.consolidar = true;
    d.trocas = true;
    d.hodometro = true;
    d.cod1 = QStringLiteral("001");
    d.condicao = Condicao::Todos;
    printRow(server, QStringLiteral("diário, texto (023)"), dailyRows,
             median([&] { diario::writeText(db, d, spool + QStringLiteral("/diario")); }),
             dailyBare);
    printRow(server, QStringLiteral("diário, composição gráfica"), dailyRows, median([&] {
                 const reports::Composite runs = diario::graphic(db, d);
                 (void)reports::layOut(runs);
             }),
             dailyBare);

    med::Params m;
    m.dat = from;
    m.dat2 = lastDay;
    m.consolidar = true;
    m.desvio = Fixed::fromInt(5);
    const auto [medRows, medBare] =
        bare(QStringLiteral("SELECT A_EMP, A_CAR, A_HKM, A_ODI, A_REP, A_HID, A_FRE, A_HIN, A_HFI "
                            "FROM MANABAST WHERE A_DAT >= ? AND A_DAT <= ?"),
             {from, lastDay});
    printRow(server, QStringLiteral("consumo por carro, texto (010)"), medRows,
             median([&] { med::writeText(db, m, spool + QStringLiteral("/med")); }), medBare);

    kmxab::Params k;
    static_cast<ConsumptionFilter&>(k) = m;
    k.desvio = Fixed();
    k.condicao = Condicao::Todos;
    const auto [kmRows, kmBare] =
        bare(QStringLiteral("SELECT A.*, C.C_CON, C.C_MED FROM MANABAST A JOIN MANCARRO C ON "
                            "C.C_EMP = A.A_EMP AND C.C_COD = A.A_CAR WHERE A.A_DAT >= ? AND "
                            "A.A_DAT <= ? ORDER BY A.A_DAT, A.A_CAR"),
             {from, lastDay});
    printRow(server, QStringLiteral("abastecimentos e km, texto (015)"), kmRows,
             median([&] { kmxab::writeReport(db, k, spool + QStringLiteral("/kmxab")); }), kmBare);

    con_med::Params c;
    c.dat1 = from;
    c.dat2 = lastDay;
    c.consolidar = true;
    printRow(server, QStringLiteral("consulta média de consumo (grade)"), dailyRows,
             median([&] { (void)con_med::lines(db, c); }), dailyBare);

    movements::Params mv;
    mv.dat1 = from;
    mv.dat2 = lastDay;
    mv.code = QStringLiteral("001");
    const auto [pumpRows, pumpBare] =
        bare(QStringLiteral("SELECT * FROM MANMOVBO WHERE M_EMP = ? AND M_BOM = ? AND M_DAT >= ? "
                            "AND M_DAT <= ?"),
             {QStringLiteral("001"), mv.code, from, lastDay});
    printRow(server, QStringLiteral("movimentação de bombas, texto (018)"), pumpRows,
             median([&] { movements::writePump(db, mv, spool + QStringLiteral("/mbom")); }),
             pumpBare);
    const auto [tankRows, tankBare] =
        bare(QStringLiteral("SELECT A_DAT, A_HKM FROM MANABAST WHERE A_DTA = ? AND A_DAT >= ? AND "
                            "A_DAT <= ?"),
             {mv.code, from, lastDay});
    printRow(server, QStringLiteral("movimentação de tanques, texto (017)"), tankRows,
             median([&] { movements::writeTank(db, mv, spool + QStringLiteral("/odom")); }),
             tankBare);

    // The statistics by period and their chart read the year's fuellings with their vehicles.
    const auto [vehicleRows, vehicleBare] =
        bare(QStringLiteral("SELECT A.A_EMP, A.A_CAR, A.A_HKM, A.A_ODI, A.A_REP, C.C_CMA, C.C_CFA "
                            "FROM MANABAST A JOIN MANCARRO C ON C.C_EMP = A.A_EMP AND C.C_COD = "
                            "A.A_CAR WHERE A.A_DAT >= ? AND A.A_DAT <= ?"),
             {from, lastDay});
    consumo::Params cs;
    cs.dat = from;
    cs.dat2 = lastDay;
    cs.consolidar = true;
    cs.condicao = Condicao::Todos;
    cs.levels = {1, 0, 5};
    printRow(server, QStringLiteral("estatística de consumo por período (3 níveis)"), vehicleRows,
             median([&] { (void)reports::layOut({consumo::graphic(db, cs)}); }), vehicleBare);
    medias_chart::Params ch;
    ch.d1 = from;
    ch.d2 = lastDay;
    ch.consolidar = true;
    ch.condicao = Condicao::Todos;
    ch.first = 1;
    ch.second = 0;
    printRow(server, QStringLiteral("gráfico de consumo por período e 2º gráfico"), vehicleRows,
             median([&] {
                 const medias_chart::Chart one = medias_chart::first(db, ch);
                 if (!one.codes.isEmpty())
                     (void)medias_chart::second(db, ch, one.points.first().label,
                                                one.codes.first());
             }),
             vehicleBare);

    // The reports on the shift rows read them beside the fuellings.
    const auto [shiftRows, shiftBare] =
        bare(QStringLiteral("SELECT T_EMP, T_MOT, T_CAR, T_DAT, T_LIN, T_KM, T_KMI FROM RECTROCA "
                            "WHERE T_DAT >= ? AND T_DAT <= ?"),
             {from, lastDay});
    const qint64 bothRows = shiftRows + dailyRows;
    const qint64 bothBare = shiftBare + dailyBare;
    km_mot::Params km;
    km.dat = from;
    km.dat2 = lastDay;
    printRow(server, QStringLiteral("km por motorista, resumo gráfico"), bothRows,
             median([&] { (void)reports::layOut({km_mot::summary(db, km)}); }), bothBare);
    printRow(server, QStringLiteral("km por motorista, detalhado gráfico"), bothRows,
             median([&] { (void)reports::layOut({km_mot::detailed(db, km)}); }), bothBare);
    printRow(server, QStringLiteral("km por motorista, texto (321)"), bothRows,
             median([&] { km_mot::writeText(db, km, spool + QStringLiteral("/km_mot")); }),
             bothBare);
    const compara::Params cp{from, lastDay, true};
    printRow(server, QStringLiteral("km operacional x real, texto (775)"), bothRows,
             median([&] { compara::writeText(db, cp, spool + QStringLiteral("/compara")); }),
             bothBare);
    estat_linha::Params el;
    el.dat = from;
    el.dat2 = lastDay;
    printRow(server, QStringLiteral("diesel por linha, texto (328)"), bothRows,
             median([&] { estat_linha::writeText(db, el, spool + QStringLiteral("/linha")); }),
             bothBare);
    media_por_linha::Params ml;
    ml.dat = from;
    ml.dat2 = lastDay;
    printRow(server, QStringLiteral("km por litro por linha (gravação e composição)"), bothRows,
             median([&] {
                 media_por_linha::fill(db, ml);
                 (void)reports::layOut({media_por_linha::graphic(db, ml)});
             }),
             bothBare);

    // The monthly reports: a year, and two for the diesel consumed.
    const int year = lastDay.year();
    // The stored summaries belong to the current company and user.
    generic::cod_empresa = QStringLiteral("001");
    generic::cod_usuario = QStringLiteral("BENCH");
    consumo_mensal::Params cm;
    cm.year = year;
    cm.chassis = consumo_mensal::chassisItems(db).value(0).left(3);
    cm.boxes.fill(true);
    printRow(server, QStringLiteral("consumo mensal por chassi"), vehicleRows, median([&] {
                 const consumo_mensal::FleetTotals fleet = consumo_mensal::fill(db, cm);
                 (void)reports::layOut({consumo_mensal::graphic(db, cm, fleet)});
             }),
             vehicleBare);
    consumo_diesel::Params cd;
    cd.year = year;
    cd.boxes.fill(true);
    cd.consolidar = true;
    printRow(server, QStringLiteral("diesel por mês por veículo"), vehicleRows,
             median([&] { (void)reports::layOut({consumo_diesel::graphic(db, cd)}); }),
             vehicleBare);
    const auto [twoYearRows, twoYearBare] =
        bare(QStringLiteral("SELECT A_EMP, A_DAT, A_ODI FROM MANABAST WHERE A_DAT >= ? AND A_DAT "
                            "<= ?"),
             {QDate(year - 1, 1, 1), QDate(year, 12, 31)});
    diesel_consumido::Params dc;
    dc.year = year;
    dc.boxes.fill(true);
    dc.consolidar = true;
    printRow(server, QStringLiteral("diesel consumido em dois anos"), twoYearRows, median([&] {
                 diesel_consumido::fill(db, dc);
                 (void)reports::layOut({diesel_consumido::graphic(db, year)});
             }),
             twoYearBare);
}

} // namespace

int main(int argc, char* argv[]) {
    return bench::reportBenchMain(argc, argv, "bench_fuel_reports",
                                  "reports over the last 365 days", benchReports);
}
