// Times the maintenance reports over the benchmark garage (services executed over the last year,
// text and layout; the revision due list over the whole km plan), each beside a bare read of the
// rows the same report implies, on SQLite and on PostgreSQL. Run by bench/run, never by the test
// suite.
#include "core/generic.h"
#include "report_bench.h"
#include "reports/base/report_form.h"
#include "reports/maintenance/mov.h"
#include "reports/maintenance/revisao.h"

#include <cstdio>

namespace {

using bench::bareRead;
using bench::median;
using bench::printRow;
using namespace reports::maintenance;

void benchReports(const QString& server, db::Database& db, const QDate& lastDay,
                  const QString& spool) {
    generic::cod_empresa = QStringLiteral("001");
    const QDate from = lastDay.addDays(-364);
    qint64 rows = 0;
    const qint64 executedBare = median([&] {
        rows = bareRead(db,
                        QStringLiteral("SELECT M.M_EMP, M.M_OSE, M.M_CAR, M.M_MOT, M.M_LIN, E.*, "
                                       "S.S_TIP, S.S_SET, S.S_GRU FROM MANMOVIM M JOIN MANSEXEC E "
                                       "ON E.E_OSE = M.M_OSE JOIN MANSERVI S ON S.S_COD = E.E_SER "
                                       "WHERE E.E_DFI >= ? AND E.E_DFI <= ?"),
                        {from, lastDay});
    });
    mov::Params m;
    m.dat1 = from;
    m.dat2 = lastDay;
    m.consolidar = true;
    printRow(server, QStringLiteral("serviços executados, texto (014)"), rows,
             median([&] { mov::writeText(db, m, spool + QStringLiteral("/mov")); }), executedBare);
    m.tipo = mov::Ordem::Data;
    printRow(server, QStringLiteral("serviços executados, gráfico"), rows,
             median([&] { (void)reports::layOut({mov::layout(db, m)}); }), executedBare);

    const qint64 planBare = median([&] {
        rows =
            bareRead(db,
                     QStringLiteral("SELECT K.K_EMP, K.K_CAR, K.K_SER, K.K_KM, K.K_EXE, K.K_UEX, "
                                    "S.* FROM MANKMSER K JOIN MANSERVI S ON S.S_COD = K.K_SER "
                                    "AND S.S_TIP = 'R' AND S.S_OSE = 'S'"),
                     {});
    });
    revisao::DueParams r;
    r.dat = lastDay;
    r.datText = lastDay.toString(QStringLiteral("dd/MM/yyyy"));
    r.consolidar = true;
    r.gerOs = true;
    printRow(server, QStringLiteral("revisões a gerar, texto (034)"), rows,
             median([&] { revisao::writeDue(db, r, spool + QStringLiteral("/revisao")); }),
             planBare);
}

} // namespace

int main(int argc, char* argv[]) {
    return bench::reportBenchMain(
        argc, argv, "bench_maintenance_reports",
        "services executed over the last 365 days, the due list over the whole km plan",
        benchReports);
}
