// Times the fuel reports over a year of the benchmark garage, each beside a bare read of the
// rows the same report implies (one prepared statement, every value read), on SQLite and on
// PostgreSQL. Run by bench/run, never by the test suite.
#include "db/query.h"
#include "db/schema.h"
#include "garage/garage.h"
#include "printing/report_layout.h"
#include "report_bench.h"
#include "reports/fuel/con_med.h"
#include "reports/fuel/diario.h"
#include "reports/fuel/kmxab.h"
#include "reports/fuel/med.h"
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
}

} // namespace

int main(int argc, char* argv[]) {
    return bench::reportBenchMain(argc, argv, "bench_fuel_reports",
                                  "reports over the last 365 days", benchReports);
}
