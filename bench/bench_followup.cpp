// Times the follow-up over the benchmark garage: the revision due processing over the whole km
// plan, and the drivers' defect follow-up list over a year of communications (the list, its
// counters and every cell the grid draws), each beside a bare read of the rows the same work
// implies, on SQLite and on PostgreSQL. Run by bench/run, never by the test suite.
#include "core/generic.h"
#include "db/query.h"
#include "followup/defect_follow_up/defect_follow_up.h"
#include "followup/defect_follow_up/dig_acompanhamento.h"
#include "followup/service_scheduling/revision_scheduling.h"
#include "garage/followup.h"
#include "report_bench.h"

#include <algorithm>

namespace {

using bench::bareRead;
using namespace followup;

void benchDue(const QString& server, db::Database& db, const garage::Size& size) {
    QStringList companies;
    for (int c = 0; c < size.companies; ++c)
        companies << garage::companyCode(c);

    // As the form runs it: the mode read once, a progress callback per row.
    qint64 due = 0;
    const auto program = [&] {
        const maintenance::CeilingMode mode = maintenance::loadCeilingMode(db);
        due = 0;
        for (const QString& company : std::as_const(companies))
            due += findDueRevisions(db, company, mode, {}, [](int, int) {}).size();
    };
    // Against its own statements: the ceilings' rule, then per company the plan rows of the
    // revisions on active vehicles with their count. The rows due are known after a first run.
    program();
    bench::Pairs(server, db)
        .time(QStringLiteral("revisões vencidas (%1 no plano)").arg(due), program,
              bench::ownReadsOf(db, program));
}

void benchFollowUpList(const QString& server, db::Database& db, const QDate& lastDay) {
    generic::cod_empresa = QStringLiteral("001");
    const QDate from = lastDay.addDays(-364);
    // The list as the form fills it: the defect descriptions, the counters, the list and every
    // cell the grid draws, with its colour.
    const auto fill = [&](bool withDefects) {
        DefectDescriptions descriptions;
        descriptions.load(db);
        FollowUpModel model(descriptions, nullptr);
        FollowUpFilter f;
        f.from = from;
        f.to = lastDay;
        f.withDefects = withDefects;
        const Counters counted = countCommunications(db, generic::cod_empresa, from, lastDay);
        model.setRows(Montar_Lista(db, generic::cod_empresa, f, expectedRows(counted, f)));
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) {
                (void)model.data(model.index(r, c), Qt::DisplayRole);
                (void)model.data(model.index(r, c), Qt::ForegroundRole);
            }
        bench::output::keepCells(model);
    };
    for (const bool withDefects : {true, false}) {
        // The form's own statements: the descriptions, the list in its order and the counters.
        const QString filter = withDefects ? QStringLiteral(" AND CD_OK = 'N'") : QString();
        const auto bare = [&] {
            return bareRead(db,
                            QStringLiteral("SELECT P_CO, P_DE FROM MANPANE ORDER BY P_EM, P_CO"),
                            {}) +
                   bareRead(db,
                            QStringLiteral("SELECT ") + communicationColumns() +
                                QStringLiteral(" FROM COM_DEFEITOS WHERE CD_EMP = ? AND CD_DAT "
                                               "BETWEEN ? AND ?") +
                                filter + QStringLiteral(" ORDER BY CD_EMP, CD_NUM"),
                            {QVariant(generic::cod_empresa), from, lastDay}) +
                   bareRead(db,
                            QStringLiteral("SELECT CD_OK, CD_STA, COUNT(*) FROM COM_DEFEITOS WHERE "
                                           "CD_EMP = ? AND CD_DAT BETWEEN ? AND ? GROUP BY CD_OK, "
                                           "CD_STA"),
                            {QVariant(generic::cod_empresa), from, lastDay});
        };
        // DARVO_BENCH_FOLLOWUP_LOOPS: each side that many times, for a profiler.
        if (const int loops = qEnvironmentVariableIntValue("DARVO_BENCH_FOLLOWUP_LOOPS");
            loops > 0) {
            for (int i = 0; i < loops; ++i) {
                fill(withDefects);
                bare();
            }
            continue;
        }
        bench::Pairs(server, db)
            .time(
                withDefects ? QStringLiteral("acompanhamento, com defeitos")
                            : QStringLiteral("acompanhamento, todas"),
                [&] { fill(withDefects); }, bare);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    return bench::garageBenchMain(
        argc, argv, "bench_followup",
        "revisions due over the whole km plan, the follow-up list over a year of communications",
        [](const QString& server, db::Database& db, const garage::Size& size, const QString&) {
            benchDue(server, db, size);
            // About twenty communications a day per hundred vehicles.
            const garage::FollowUpTotals t = garage::generateFollowUp(db, size, {365, 0, 0, 20});
            std::printf("%-11s %lld comunicações de defeitos em 365 dias\n", qPrintable(server),
                        t.communications);
            benchFollowUpList(server, db, size.lastDay);
        });
}
