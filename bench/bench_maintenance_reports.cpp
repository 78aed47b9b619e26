// Times the maintenance reports over the benchmark garage (services executed over the last year,
// text and layout; the revision due list over the whole km plan; the service requests, breakdowns,
// service index, revision efficacy and order hours over the last year; the km projection over a
// month of timetable), each beside a bare read of the rows the same report implies, on SQLite and
// on PostgreSQL. Run by bench/run, never by the test suite.
#include "core/clock.h"
#include "core/generic.h"
#include "db/insert_rows.h"
#include "db/query.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "garage/followup.h"
#include "garage/maintenance_history.h"
#include "maintenance/shared/service_ceiling.h"
#include "report_bench.h"
#include "reports/base/report_form.h"
#include "reports/maintenance/breakdowns/breakdown_list.h"
#include "reports/maintenance/breakdowns/breakdown_summary.h"
#include "reports/maintenance/executed_services/executed_services.h"
#include "reports/maintenance/km_projection/ceiling_projection.h"
#include "reports/maintenance/request_analysis/request_history.h"
#include "reports/maintenance/request_summary/request_defects.h"
#include "reports/maintenance/revision_efficacy/revision_efficacy.h"
#include "reports/maintenance/revision_orders/revision_due.h"
#include "reports/maintenance/service_index/service_index.h"
#include "reports/maintenance/work_order_hours/order_and_worked_hours.h"

#include <QMap>
#include <QSqlRecord>

#include <cstdio>
#include <functional>

namespace {
namespace bench_maintenance_reports {

using bench::bareRead;
using bench::chosen;
using namespace reports::maintenance;

// The session of the bare sides' scratch rows: the program's own, so that their rows and index
// entries weigh as much and land where the program's do (each side clears the other's first).
QString bareSession() {
    return db::sessionKey();
}

// The bare cost of a report's scratch rows: the rows of the bare session in `table` (its session
// in `sessionColumn`) cleared and `count` rows written in one transaction, several to an INSERT as
// the report sends them.
void bareScratch(db::Database& db, const QString& table, const QString& sessionColumn,
                 const QStringList& columns, qint64 count,
                 const std::function<QVariantList(qint64)>& row) {
    db::Transaction t(db);
    db::execute(db,
                QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + sessionColumn +
                    QStringLiteral(" = ?"),
                {bareSession()});
    db::InsertRows ins(db, table, columns);
    for (qint64 i = 0; i < count; ++i)
        ins.add(row(i));
    ins.flush();
    t.commit();
}

// The rows a report wrote into a scratch table under this program's session.
qint64 scratchRows(db::Database& db, const QString& table) {
    return db::scalar(db,
                      QStringLiteral("SELECT COUNT(*) FROM ") + table +
                          QStringLiteral(" WHERE T_SESSAO = ?"),
                      {db::sessionKey()})
        .toLongLong();
}

// Reads `head` + "(?, ?, ...)" + `tail` for each group of up to 400 of `values`, as the reports
// bind an IN list, every value of every row taken; gives the row count.
qint64 bareInGroups(db::Database& db, const QString& head, const QVariantList& values,
                    const QString& tail) {
    constexpr qsizetype Group = 400;
    qint64 rows = 0;
    for (qsizetype i = 0; i < values.size(); i += Group) {
        const QVariantList part = values.mid(i, Group);
        rows += bareRead(db,
                         head + QStringLiteral("(?") +
                             QStringLiteral(", ?").repeated(part.size() - 1) + u')' + tail,
                         part);
    }
    return rows;
}

// The catalogues a report's summaries read, each whole and in code order.
qint64 bareCatalogues(db::Database& db, const QStringList& statements) {
    qint64 rows = 0;
    for (const QString& sql : statements)
        rows += bareRead(db, sql, {});
    return rows;
}

void benchReports(const QString& server, db::Database& db, const QDate& lastDay,
                  const QString& spool) {
    generic::cod_empresa = QStringLiteral("001");
    const QDate from = lastDay.addDays(-364);
    const bench::Pairs pairs(server, db);
    qint64 rows = 0;
    // The services executed in the report's order, the columns it shows, and the executors of
    // their orders.
    const QString executedFrom = QStringLiteral(
        " FROM MANMOVIM M JOIN MANSEXEC E ON E.E_OSE = M.M_OSE JOIN MANSERVI S ON S.S_COD = "
        "E.E_SER WHERE E.E_DFI >= ? AND E.E_DFI <= ?");
    const QString ordersFrom = QStringLiteral(
        " FROM MANMOVIM M JOIN MANSEXEC E ON E.E_OSE = M.M_OSE WHERE E.E_DFI >= ? AND E.E_DFI "
        "<= ?");
    const QString dfi = QStringLiteral("CASE WHEN E.E_DFI IS NULL THEN 0 ELSE 1 END, E.E_DFI");
    const QString din = QStringLiteral("CASE WHEN E.E_DIN IS NULL THEN 0 ELSE 1 END, E.E_DIN");
    const auto executedRead = [&](const QString& order) {
        return [&, order] {
            rows = bareRead(db,
                            QStringLiteral("SELECT M.M_EMP, M.M_OSE, M.M_CAR, M.M_MOT, M.M_LIN, "
                                           "E.E_SER, E.E_DES, E.E_TIP, E.E_DIN, E.E_HIN, E.E_DFI, "
                                           "E.E_HFI, E.E_HKM, E.E_TOL, S.S_TIP, S.S_SET, S.S_GRU") +
                                executedFrom + QStringLiteral(" ORDER BY ") + order +
                                QStringLiteral(", M.M_OSE, E.E_SER"),
                            {from, lastDay}) +
                   bareRead(db,
                            QStringLiteral("SELECT X.X_OSE, X.X_SER, X.X_EXE FROM MANEXECU X "
                                           "WHERE X.X_OSE IN (SELECT M.M_OSE") +
                                ordersFrom + QStringLiteral(") ORDER BY X.X_OSE, X.X_SER, X.X_EXE"),
                            {from, lastDay});
        };
    };
    executed_services::Params m;
    m.session = bench::session();
    m.dat1 = from;
    m.dat2 = lastDay;
    m.consolidar = true;
    // The text reads besides the employees' names, the vehicles' chassis and the four summaries'
    // catalogues.
    const auto byOrderRead = [&, selection = executedRead(QStringLiteral("M.M_OSE, ") + din +
                                                          QStringLiteral(", ") + dfi)] {
        selection();
        rows += bareCatalogues(
            db, {QStringLiteral("SELECT FP_COD, FP_NOM FROM FOLFUNCI ORDER BY FP_EMP"),
                 QStringLiteral("SELECT C_COD, C_CMA FROM MANCARRO ORDER BY C_EMP"),
                 QStringLiteral("SELECT S_COD, S_SET, S_GRU, S_DE1 FROM MANSERVI ORDER BY S_COD"),
                 QStringLiteral("SELECT G_CO, G_DE FROM MANGRUPO ORDER BY G_CO"),
                 QStringLiteral("SELECT S_CO, S_DE FROM MANSETOR ORDER BY S_CO"),
                 QStringLiteral("SELECT C_CO, C_MA, C_MO FROM MANCHASS ORDER BY C_CO")});
        return rows;
    };
    pairs.time(
        QStringLiteral("serviços executados, texto (014)"),
        [&] {
            executed_services::writeText(db, m, spool + QStringLiteral("/mov"));
            bench::output::keepFile(spool + QStringLiteral("/mov"));
        },
        byOrderRead);
    m.tipo = executed_services::SortOrder::Date;
    // The layout reads besides the employees' names and the material cost of the orders it
    // prints, their numbers bound as many to a statement as the layout binds them.
    QVariantList orderNumbers;
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT DISTINCT M.M_OSE") + executedFrom +
                   QStringLiteral(" ORDER BY M.M_OSE"),
               {from, lastDay});
        while (q.next())
            orderNumbers.append(QString::number(q.integer(0)));
    }
    const auto layoutRead = [&, selection = executedRead(dfi + QStringLiteral(", M.M_CAR"))] {
        selection();
        rows +=
            bareRead(db, QStringLiteral("SELECT FP_COD, FP_NOM FROM FOLFUNCI ORDER BY FP_EMP"), {});
        rows += bareInGroups(
            db,
            QStringLiteral("SELECT M_OSE, M_CAR, SUM(M_QTD * M_VAL) FROM ESTMOVIM WHERE M_OSE IN "),
            orderNumbers, QStringLiteral(" GROUP BY M_OSE, M_CAR"));
        return rows;
    };
    pairs.time(
        QStringLiteral("serviços executados, gráfico"),
        [&] { (void)bench::output::laidOut({executed_services::layout(db, m)}); }, layoutRead);
    if (!chosen(QStringLiteral("revisões a gerar, texto (034)")))
        return;

    // The due list as run each day: every run a new day, so the program and the bare side mark
    // every listed row anew. The listed rows are those a first run marked.
    revision_due::DueParams r;
    r.session = bench::session();
    r.consolidar = true;
    r.gerOs = true;
    QDate day = lastDay;
    const auto nextDay = [&] {
        day = day.addDays(1);
        r.dat = day;
        r.datText = day.toString(QStringLiteral("dd/MM/yyyy"));
    };
    nextDay();
    revision_due::writeDue(db, r, spool + QStringLiteral("/revisao"));
    // Vehicles listed, by company and service.
    QMap<std::pair<QString, QString>, QVariantList> listed;
    qint64 listedRows = 0;
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT K_EMP, K_SER, K_CAR FROM MANKMSER WHERE K_PEN = 'S' AND "
                              "K_DAT = ?"),
               {r.dat});
        while (q.next()) {
            listed[{q.text(0), q.text(1)}].append(q.value(2));
            ++listedRows;
        }
    }
    const QString session = db::sessionKey();
    // The report's own reads (the plan's revisions, the services' ceilings, the associations, the
    // vehicles and the ceilings' rule), then its scratch rows and marks written as a hand writes
    // them.
    const bench::Bare dueReads = bench::ownReadsOf(
        db, [&] { revision_due::writeDue(db, r, spool + QStringLiteral("/revisao")); });
    const auto planBare = [&] {
        nextDay();
        db::Transaction t(db);
        qint64 touched = dueReads();
        db::execute(db, QStringLiteral("DELETE FROM MANTEMPO WHERE T_SESSAO = ?"), {session});
        // Several rows to an INSERT, as the report sends them.
        db::InsertRows ins(db, QStringLiteral("MANTEMPO"),
                           {QStringLiteral("T_EMP"), QStringLiteral("T_CAR"),
                            QStringLiteral("T_SER"), QStringLiteral("T_KM"),
                            QStringLiteral("T_OSE"), QStringLiteral("T_UEX"),
                            QStringLiteral("T_SESSAO")});
        const QVariant noDate(QMetaType::fromType<QDate>());
        for (auto it = listed.constBegin(); it != listed.constEnd(); ++it)
            for (const QVariant& car : it.value()) {
                ins.add({it.key().first, car, it.key().second, 0, 0, noDate, session});
                ++touched;
            }
        ins.flush();
        // The marks, in statements of one company and service, on rows whose mark changes.
        constexpr qsizetype MaxVehicles = 990;
        for (auto it = listed.constBegin(); it != listed.constEnd(); ++it)
            for (qsizetype first = 0; first < it.value().size(); first += MaxVehicles) {
                const qsizetype n = std::min(MaxVehicles, it.value().size() - first);
                db::Query u(db);
                u.prepare(QStringLiteral("UPDATE MANKMSER SET K_PEN = 'S', K_DAT = ? WHERE "
                                         "K_EMP = ? AND K_SER = ? AND (K_PEN IS NULL OR K_PEN <> "
                                         "'S' OR K_DAT IS NULL OR K_DAT <> ?) AND K_CAR IN (?") +
                          QStringLiteral(", ?").repeated(n - 1) + u')');
                u.bind(day).bind(it.key().first).bind(it.key().second).bind(day);
                for (qsizetype i = first; i < first + n; ++i)
                    u.bind(it.value().at(i));
                u.exec();
                touched += u.rowsAffected();
            }
        t.commit();
        return touched;
    };
    pairs.time(
        QStringLiteral("revisões a gerar, texto (034), %1 marcadas").arg(listedRows),
        [&] {
            nextDay();
            revision_due::writeDue(db, r, spool + QStringLiteral("/revisao"));
        },
        planBare);
}

// The year's service requests, breakdowns and staff hours, and a month of timetable from today,
// added to the garage before anything is timed.
void benchHistory(const QString& server, db::Database& db, const garage::Size& size,
                  const QString& spool) {
    garage::generateFollowUp(db, size, {365, 5, 0, 0});
    garage::generateMaintenanceHistory(db, size, {365, 30, Clock::today()});
    generic::cod_empresa = QStringLiteral("001");
    const QDate lastDay = size.lastDay;
    const QDate from = lastDay.addDays(-364);
    const QString fromText = from.toString(QStringLiteral("dd/MM/yyyy"));
    const QString lastText = lastDay.toString(QStringLiteral("dd/MM/yyyy"));
    const bench::Pairs pairs(server, db);
    qint64 rows = 0;
    // A report and its bare side timed in turn, printed; the bare side sets `rows`, or its rows
    // are `shownRows`.
    const auto inTurn = [&](const QString& name, const qint64* shownRows,
                            const std::function<void()>& program,
                            const std::function<void()>& bareSide) {
        pairs.time(name, program, [&] {
            bareSide();
            return shownRows ? *shownRows : rows;
        });
    };

    request_defects::Params pn;

    pn.session = bench::session();
    pn.dat1 = from;
    pn.dat2 = lastDay;
    pn.consolidar = true;
    inTurn(
        QStringLiteral("solicitações, resumido (019)"), nullptr,
        [&] {
            request_defects::writeText(db, pn, spool + QStringLiteral("/pane"));
            bench::output::keepFile(spool + QStringLiteral("/pane"));
        },
        [&] {
            // The report's statement and order, and the two catalogues of its summary.
            rows = bareRead(db,
                            QStringLiteral("SELECT M_DAB, M_CAR, M_MOT, M_LIN, M_OSE, D_SET, "
                                           "D_GRU, D_DES, D_NAT, M_REV, D_TIP FROM MANMOVIM JOIN "
                                           "MANDEFEI ON D_OSE = M_OSE WHERE M_DAB >= ? AND M_DAB "
                                           "<= ? ORDER BY M_EMP, CASE WHEN M_DFE IS NULL THEN 0 "
                                           "ELSE 1 END, M_DFE, M_CAR, M_OSE, D_SEQ"),
                            {from, lastDay}) +
                   bareCatalogues(
                       db, {QStringLiteral("SELECT S_CO, S_DE FROM MANSETOR ORDER BY S_CO"),
                            QStringLiteral("SELECT G_CO, G_DE FROM MANGRUPO ORDER BY G_CO")});
        });
    request_history::Params p2;
    p2.session = bench::session();
    p2.dat1 = from;
    p2.dat2 = lastDay;
    p2.consolidar = true;
    const int written = request_history::gerar(db, p2);
    // The requests' numbers, as the report binds them to read the stock issues.
    QVariantList requestNumbers;
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT DISTINCT D_OSE FROM MANMOVIM JOIN MANDEFEI ON D_OSE = M_OSE "
                              "WHERE M_DAB >= ? AND M_DAB <= ? ORDER BY D_OSE"),
               {from, lastDay});
        while (q.next())
            requestNumbers.append(QString::number(q.integer(0)));
    }
    const auto analyticBare = [&] {
        // The report's reads: the requests, their defects, services and executors, each table
        // once, and the stock issues of the requests in groups.
        const QString period = QStringLiteral(" WHERE M_DAB >= ? AND M_DAB <= ?");
        rows = bareRead(db,
                        QStringLiteral("SELECT DISTINCT M_EMP, D_OSE, M_DAB, M_CAR, M_MOT FROM "
                                       "MANMOVIM JOIN MANDEFEI ON D_OSE = M_OSE") +
                            period + QStringLiteral(" ORDER BY D_OSE"),
                        {from, lastDay});
        rows += bareRead(db,
                         QStringLiteral("SELECT D_OSE, D_TIP, D_SET, D_GRU, D_DES, D_NAT FROM "
                                        "MANDEFEI JOIN MANMOVIM ON M_OSE = D_OSE") +
                             period + QStringLiteral(" ORDER BY D_OSE, D_SEQ"),
                         {from, lastDay});
        rows += bareRead(db,
                         QStringLiteral("SELECT E_OSE, E_SER, E_DES, E_TOL FROM MANSEXEC JOIN "
                                        "MANMOVIM ON M_OSE = E_OSE") +
                             period + QStringLiteral(" ORDER BY E_OSE, E_SER"),
                         {from, lastDay});
        rows += bareRead(db,
                         QStringLiteral("SELECT X_OSE, X_SER, X_EXE FROM MANEXECU JOIN MANMOVIM ON "
                                        "M_OSE = X_OSE") +
                             period + QStringLiteral(" ORDER BY X_OSE, X_SER, X_DIN, X_HIN, X_EXE"),
                         {from, lastDay});
        rows += bareInGroups(db,
                             QStringLiteral("SELECT M_OSE, M_CAR, M_MAT, M_QTD, M_VAL FROM "
                                            "ESTMOVIM WHERE M_OSE IN "),
                             requestNumbers, QStringLiteral(" ORDER BY M_OSE, M_CAR, M_MAT"));
        // The same number of scratch rows, every column filled as wide as the report's and
        // bound as the report binds it (days and vehicles varying, so the read back sorts),
        // written by one prepared statement in one transaction and read back in the printed
        // order.
        bareScratch(
            db, QStringLiteral("MANTEMP_SOLIC"), QStringLiteral("TS_SESSAO"),
            {QStringLiteral("TS_SS_USU"), QStringLiteral("TS_SS_DAT"), QStringLiteral("TS_SS_CAR"),
             QStringLiteral("TS_SS_MOT"), QStringLiteral("TS_SS_OSE"), QStringLiteral("TS_SS_TIP"),
             QStringLiteral("TS_SS_SET"), QStringLiteral("TS_SS_GRU"), QStringLiteral("TS_SS_DES"),
             QStringLiteral("TS_SS_NAT"), QStringLiteral("TS_SE_SER"), QStringLiteral("TS_SE_DES"),
             QStringLiteral("TS_SE_INI"), QStringLiteral("TS_SE_FIM"), QStringLiteral("TS_SE_EXE"),
             QStringLiteral("TS_MA_MAT"), QStringLiteral("TS_MA_QTD"), QStringLiteral("TS_MA_VLR"),
             QStringLiteral("TS_SEQ"),    QStringLiteral("TS_SESSAO")},
            written, [&](qint64 i) -> QVariantList {
                return {QStringLiteral("BENCH     "),
                        from.addDays(i % 365),
                        QString::number(1000 + i % 1500).leftJustified(8),
                        QStringLiteral("000123"),
                        QStringLiteral("00004567"),
                        1,
                        QStringLiteral("01"),
                        QStringLiteral("02"),
                        QStringLiteral("BARULHO NA SUSPENSAO DIANTEIRA"),
                        QStringLiteral("P"),
                        QStringLiteral("010"),
                        QStringLiteral("TROCA DE AMORTECEDORES DIANTEIROS"),
                        QStringLiteral("08:00"),
                        QStringLiteral("11:30"),
                        QStringLiteral("000123"),
                        QStringLiteral("0000012345"),
                        Fixed::fromInt(1).toVariant(),
                        (Fixed::fromInt(25) / Fixed::fromInt(10)).toVariant(),
                        i,
                        bareSession()};
            });
        bareRead(db,
                 QStringLiteral("SELECT TS_SS_DAT, TS_SS_CAR, TS_SS_MOT, TS_SS_OSE, TS_SS_TIP, "
                                "TS_SS_SET, TS_SS_GRU, TS_SS_DES, TS_SS_NAT, TS_SE_SER, TS_SE_DES, "
                                "TS_SE_INI, TS_SE_FIM, TS_SE_EXE, TS_MA_MAT, TS_MA_QTD, TS_MA_VLR, "
                                "TS_SEQ FROM MANTEMP_SOLIC WHERE TS_SESSAO = ? ORDER BY "
                                "TS_SS_CAR, TS_SS_DAT, TS_SEQ"),
                 {bareSession()});
    };
    inTurn(
        QStringLiteral("solicitações, analítico (190)"), nullptr,
        [&] {
            request_history::gerar(db, p2);
            request_history::writeText(db, p2, spool + QStringLiteral("/pane2"));
            bench::output::keepFile(spool + QStringLiteral("/pane2"));
        },
        analyticBare);

    // A report that groups in SQL against its own reads: the statements it runs (taken from the
    // connection's trace while it runs once, untimed), each read again as it is, in turn with it.
    const auto againstOwnReads = [&](const QString& name, const std::function<void()>& program) {
        pairs.time(name, program, bench::ownReadsOf(db, program));
    };
    service_index::Params ix{from, lastDay, fromText, lastText, true, true, bench::session()};
    againstOwnReads(QStringLiteral("índice de serviços (831)"), [&] {
        service_index::writeText(db, ix, spool + QStringLiteral("/indice"));
        bench::output::keepFile(spool + QStringLiteral("/indice"));
    });

    // The occurrences with their breakdown type, in the report's statement and order.
    const auto occurrenceRead = [&] {
        rows = bareRead(db,
                        QStringLiteral("SELECT B_DAT, B_TUR, B_VEI, B_ENT, B_MOT, B_MEC, B_LOC, "
                                       "B_MT1, B_EVE, B_LIB, B_DES, B_TIP, P_CO, P_DE FROM "
                                       "MANOCORR LEFT JOIN MANPANE ON P_CO = B_MT1 AND P_EM = ? "
                                       "WHERE B_DAT >= ? AND B_DAT <= ? ORDER BY B_EMP, B_DAT, "
                                       "B_TUR, B_VEI, B_ENT, B_NUM"),
                        {QStringLiteral("001"), from, lastDay});
    };
    breakdown_list::Params oc;
    oc.session = bench::session();
    oc.dat1 = from;
    oc.dat2 = lastDay;
    oc.consolidar = true;
    inTurn(
        QStringLiteral("ocorrências de pane (591)"), nullptr,
        [&] {
            breakdown_list::writeText(db, oc, spool + QStringLiteral("/ocor"));
            bench::output::keepFile(spool + QStringLiteral("/ocor"));
        },
        occurrenceRead);
    breakdown_summary::Params rp{from, lastDay, fromText, lastText, true, true, bench::session()};
    againstOwnReads(QStringLiteral("resumo dos defeitos (020)"), [&] {
        breakdown_summary::writeText(db, rp, spool + QStringLiteral("/resumo"));
        bench::output::keepFile(spool + QStringLiteral("/resumo"));
    });

    // The revision efficacy reads in the one SELECT a hand would write (per active vehicle its
    // latest revision, the first failure after it and the km of its fuellings between the two,
    // each found through an index): against that statement.
    if (chosen(QStringLiteral("eficácia de revisão"))) {
        const QString revision = db::toText(
            db::scalar(db, QStringLiteral("SELECT MIN(S_COD) FROM MANSERVI WHERE S_TIP = 'R'")));
        revision_efficacy::Params ef{revision, QStringLiteral("01"), QStringLiteral("99"),
                                     bench::session()};
        againstOwnReads(QStringLiteral("eficácia de revisão"),
                        [&] { (void)bench::output::laidOut({revision_efficacy::layout(db, ef)}); });
    }

    order_and_worked_hours::Params co{from, lastDay, fromText, lastText, false,           {},
                                      {},   {},      {},       {},       bench::session()};
    order_and_worked_hours::gerarComparativo(db, co);
    const qint64 hoursRows = scratchRows(db, QStringLiteral("DVOCOMPARA_TEMP"));
    // The attendance and the orders' hours of the period, the maintenance staff, the scratch rows
    // written and read back: the report's statements, in its order.
    const auto hoursBare = [&] {
        bareRead(db,
                 QStringLiteral("SELECT D_COD, D_DAT, D_CHO FROM FREDIARI WHERE D_EMP = '001' AND "
                                "D_DAT >= ? AND D_DAT <= ?"),
                 {from, lastDay});
        bareRead(db,
                 QStringLiteral("SELECT X.X_EXE, M.M_DFE, M.M_OSE, X.X_SER, E.E_DES, "
                                "M.M_CAR, X.X_DIN, X.X_HIN, X.X_DFI, X.X_HFI FROM MANMOVIM M "
                                "JOIN MANEXECU X ON X.X_OSE = M.M_OSE JOIN MANSEXEC E ON "
                                "E.E_OSE = X.X_OSE AND E.E_SER = X.X_SER WHERE M.M_EMP = "
                                "'001' AND M.M_DFE >= ? AND M.M_DFE <= ? ORDER BY M.M_EMP, "
                                "M.M_OSE, X.X_SER, X.X_DIN, X.X_HIN"),
                 {from, lastDay});
        bareRead(db,
                 QStringLiteral("SELECT FP_COD, FP_NOM, F_CO, F_DE FROM FOLFUNCI JOIN FOLFUNCA ON "
                                "F_CO = FP_FUN AND F_GR = 4 JOIN FOLCONDI ON C_CO = FP_CON AND "
                                "C_AT = 0 WHERE FP_EMP = '001' ORDER BY FP_COD"),
                 {});
        // Every value of a row bound, as the report binds them: its group, code, name and
        // function change from row to row, and the session and company from run to run.
        bareScratch(db, QStringLiteral("DVOCOMPARA_TEMP"), QStringLiteral("T_SESSAO"),
                    {QStringLiteral("T_SESSAO"), QStringLiteral("T_EMP"), QStringLiteral("T_SEQ"),
                     QStringLiteral("T_GRU"), QStringLiteral("T_COD"), QStringLiteral("T_DAT"),
                     QStringLiteral("T_NOM"), QStringLiteral("T_FUN"), QStringLiteral("T_HOS"),
                     QStringLiteral("T_HFR"), QStringLiteral("T_TOT")},
                    hoursRows, [&](qint64 i) -> QVariantList {
                        return {bareSession(),
                                QStringLiteral("001"),
                                i + 1,
                                QStringLiteral("0"),
                                QStringLiteral("000001"),
                                from,
                                QStringLiteral("JOAO DA SILVA"),
                                QStringLiteral("MECANICO"),
                                Fixed::fromInt(8).toVariant(),
                                Fixed::fromInt(7).toVariant(),
                                Fixed::fromInt(1).toVariant()};
                    });
        bareRead(db,
                 QStringLiteral("SELECT T_GRU, T_COD, T_NOM, T_FUN, T_DAT, T_HOS, T_HFR, T_TOT "
                                "FROM DVOCOMPARA_TEMP WHERE T_SESSAO = ? AND T_EMP = '001' "
                                "ORDER BY T_EMP, T_SEQ, T_DAT, T_COD"),
                 {bareSession()});
    };
    inTurn(
        QStringLiteral("horas O/S x frequência"), &hoursRows,
        [&] {
            order_and_worked_hours::gerarComparativo(db, co);
            (void)bench::output::laidOut({order_and_worked_hours::layout(db, co)});
        },
        hoursBare);

    if (!chosen(QStringLiteral("projeção de km (mês de horário)")))
        return;
    ceiling_projection::Params vn;
    vn.session = bench::session();
    ceiling_projection::fill(db, vn);
    const qint64 projectionRows = scratchRows(db, QStringLiteral("MANTEMPO"));
    // The bare side writes the report's own rows, under a session key of its own.
    QList<QVariantList> projected;
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT T_EMP, T_CAR, T_SER, T_KM, T_OSE FROM MANTEMPO WHERE "
                              "T_SESSAO = ? ORDER BY T_CAR, T_SER"),
               {db::sessionKey()});
        while (q.next())
            projected.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    // The ceilings' rule, the services' ceilings, the active vehicles' km plan, the month of
    // timetable, the plan's last executions and the chassis, the scratch rows written and read
    // back.
    const auto projectionBare = [&] {
        bareRead(db, QStringLiteral("SELECT P_TETO FROM MANPARAM WHERE P_EMP = ?"),
                 {QStringLiteral("001")});
        bareRead(db,
                 QStringLiteral("SELECT ") + ::maintenance::ServiceLimits::columns() +
                     QStringLiteral(" FROM MANSERVI"),
                 {});
        bareRead(db,
                 QStringLiteral("SELECT K_CAR, K_SER, K_KM, K_EXE, K_UEX, C_CMA, C_PISO FROM "
                                "MANKMSER JOIN MANCARRO ON C_EMP = K_EMP AND C_COD = K_CAR WHERE "
                                "K_EMP = ? AND C_CON = 'A' ORDER BY K_CAR, K_SER"),
                 {QStringLiteral("001")});
        bareRead(db,
                 QStringLiteral("SELECT H_CAR, H_DAT, H_SEN, L_KMR, L_KMB FROM BILHORAR JOIN "
                                "RECLINHA ON L_COD = H_LIN AND L_EMP = ? WHERE H_EMP = ? AND "
                                "H_DAT >= ? ORDER BY H_EMP, H_CAR, H_DAT, H_LIN, H_SEN"),
                 {QStringLiteral("001"), QStringLiteral("001"), Clock::today()});
        bareRead(db, QStringLiteral("SELECT K_CAR, K_SER, K_UEX FROM MANKMSER WHERE K_EMP = ?"),
                 {QStringLiteral("001")});
        bareRead(db,
                 QStringLiteral("SELECT C_COD, C_MO FROM MANCARRO JOIN MANCHASS ON C_CO = C_CMA "
                                "ORDER BY C_EMP DESC"),
                 {});
        bareScratch(db, QStringLiteral("MANTEMPO"), QStringLiteral("T_SESSAO"),
                    {QStringLiteral("T_EMP"), QStringLiteral("T_CAR"), QStringLiteral("T_SER"),
                     QStringLiteral("T_KM"), QStringLiteral("T_OSE"), QStringLiteral("T_SESSAO")},
                    projectionRows,
                    [&](qint64 i) { return projected.at(i) + QVariantList{bareSession()}; });
        bareRead(db,
                 QStringLiteral("SELECT T_CAR, T_SER, T_KM, T_OSE, S_DE1 FROM MANTEMPO JOIN "
                                "MANSERVI ON S_COD = T_SER WHERE T_SESSAO = ? AND T_EMP = "
                                "'001' ORDER BY T_CAR, T_SER"),
                 {bareSession()});
        return projectionRows;
    };
    pairs.time(
        QStringLiteral("projeção de km (mês de horário)"),
        [&] {
            ceiling_projection::fill(db, vn);
            (void)bench::output::laidOut({ceiling_projection::layout(db, vn)});
        },
        projectionBare);
}

} // namespace bench_maintenance_reports
} // namespace

int main(int argc, char* argv[]) {
    using namespace bench_maintenance_reports;
    return bench::garageBenchMain(
        argc, argv, "bench_maintenance_reports",
        "services executed over the last 365 days, the due list over the whole km plan, a year of "
        "requests, breakdowns and staff hours, a month of timetable",
        [](const QString& server, db::Database& db, const garage::Size& size,
           const QString& spool) {
            if (chosen(QStringLiteral("serviços executados, texto (014)")) ||
                chosen(QStringLiteral("serviços executados, gráfico")) ||
                chosen(QStringLiteral("revisões a gerar, texto (034)")))
                benchReports(server, db, size.lastDay, spool);
            benchHistory(server, db, size, spool);
        });
}
