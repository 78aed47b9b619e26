#include "reports/maintenance/revision_efficacy/revision_efficacy.h"

#include "db/query.h"
#include "printing/layout_kit.h"
#include "reports/base/text_columns.h"

namespace reports::maintenance::revision_efficacy {

namespace {

namespace rpt = printing::report;

QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QString emp = p.session.company;
    LayoutRun run;
    rpt::Report& rep = run.report;
    rep.title = QStringLiteral("Eficacia de Revisão");
    rep.printIfEmpty = true;
    constexpr double width = 190;
    rep.pageHeader = rpt::Band(QStringLiteral("cabecalho"), rpt::BandKind::PageHeader, 0);
    rep.pageHeader.height = layout::addHeader(rep.pageHeader, width, QStringLiteral("cabec"),
                                              QStringLiteral("Indice de Eficácia da Revisão"));
    const layout::Grid grid(
        {{QStringLiteral("veiculo"), QStringLiteral("VEÍCULO"), 2},
         {QStringLiteral("ultima"), QStringLiteral("ULTIMA REVISÃO"), 2},
         {QStringLiteral("eficacia"), QStringLiteral("EFICÁCIA"), 1},
         {QStringLiteral("observacao"), QStringLiteral("OBSERVAÇÃO"), 1}},
        {{QStringLiteral("C_COD"), 70, QStringLiteral("Nº ORDEM"), {}, Qt::AlignCenter},
         {QStringLiteral("ano"), 90, QStringLiteral("ANO / MODELO"), {}, Qt::AlignCenter},
         {QStringLiteral("a1"), 80, QStringLiteral("KM")},
         {QStringLiteral("a2"), 80, QStringLiteral("EXECUÇÃO"), {}, Qt::AlignCenter},
         {QStringLiteral("a3"), 80, QStringLiteral("(KM)")},
         {QStringLiteral("a4"), 300, QString(), QStringLiteral("obs_cab"), Qt::AlignLeft}});
    rep.columnHeader = rpt::Band(QStringLiteral("colunas"), rpt::BandKind::ColumnHeader, 0);
    rep.columnHeader.height = grid.headings(rep.columnHeader, 0) + 0.5;
    rep.detail = rpt::Band(QStringLiteral("detalhes"), rpt::BandKind::Detail, 4);
    grid.cells(rep.detail, 0, 4, true);
    rep.summary = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Summary, 6);
    const double left = rpt::px(70 + 90 + 80 + 80);
    rep.summary.add(rpt::Item::label(QStringLiteral("media_rot"), {0, 1, left, 4.5},
                                     QStringLiteral("MÉDIA DE KM:"))
                        .bold()
                        .align(Qt::AlignRight | Qt::AlignVCenter));
    rep.summary.add(rpt::Item::label(QStringLiteral("b3"), {left, 1, rpt::px(80), 4.5}, {})
                        .bold()
                        .pointSize(7)
                        .align(Qt::AlignRight | Qt::AlignVCenter));

    // Every active vehicle of the company in one statement: its latest revision (by revision
    // date, closing else opening, then order number; an order without either date only when it
    // has no other), the first day after it that an order with a service of the sectors closed
    // (a failure), and the km of the vehicle's fuellings under any company between the two days.
    // The ranking and the failures are each worked out once (MATERIALIZED), and a service's
    // sector is looked up by its key: the plan then does not hang on the server's statistics,
    // which a new or just imported database lacks (the ranking was run again for every vehicle,
    // and every service of the sectors tried against every order).
    db::Query q(db);
    q.exec(QStringLiteral(
               "WITH L AS MATERIALIZED (SELECT M_CAR, D, E_HKM FROM (SELECT M_CAR, "
               "COALESCE(M_DFE, M_DAB) AS D, E_HKM, ROW_NUMBER() OVER (PARTITION BY M_CAR ORDER "
               "BY CASE WHEN COALESCE(M_DFE, M_DAB) IS NULL THEN 0 ELSE 1 END DESC, "
               "COALESCE(M_DFE, M_DAB) DESC, M_OSE DESC) AS N FROM MANMOVIM JOIN MANSEXEC ON "
               "E_OSE = M_OSE WHERE M_EMP = ? AND M_SIT = 'F' AND E_SER = ?) X WHERE N = 1), R "
               "AS MATERIALIZED (SELECT L.M_CAR, L.D, L.E_HKM, (SELECT MIN(M2.M_DFE) FROM "
               "MANMOVIM M2 WHERE M2.M_EMP = ? AND M2.M_CAR = L.M_CAR AND M2.M_SIT = 'F' AND "
               "(L.D IS NULL OR M2.M_DFE > L.D) AND EXISTS (SELECT 1 FROM MANSEXEC E2 WHERE "
               "E2.E_OSE = M2.M_OSE AND (SELECT CASE WHEN S.S_SET >= ? AND S.S_SET <= ? THEN 1 "
               "END FROM MANSERVI S WHERE S.S_COD = E2.E_SER) = 1)) AS F FROM L) SELECT C.C_COD, "
               "C.C_CFA, C.C_CMO, R.M_CAR, R.D, R.E_HKM, R.F, (SELECT SUM(A_HKM) FROM MANABAST "
               "WHERE A_CAR = R.M_CAR AND A_DAT >= R.D AND A_DAT <= R.F) FROM MANCARRO C LEFT "
               "JOIN R ON R.M_CAR = C.C_COD WHERE C.C_EMP = ? AND C.C_CON = 'A' ORDER BY "
               "C.C_EMP, C.C_CON, C.C_COD"),
           {emp, p.cod.trimmed(), emp, p.set1, p.set2, emp});
    QList<rpt::Row> out;
    Fixed total;
    qint64 count = 0;
    while (q.next()) {
        rpt::Row row{{QStringLiteral("C_COD"), q.text(0).trimmed()},
                     {QStringLiteral("ano"), q.text(1) + QStringLiteral(" / ") + q.text(2)},
                     {QStringLiteral("a1"), QString()},
                     {QStringLiteral("a2"), QString()},
                     {QStringLiteral("a3"), QString()}};
        if (q.isNull(3)) {
            row.insert(QStringLiteral("a4"),
                       QStringLiteral("Ainda não foi executado Serviço de Revisão"));
            out.append(row);
            continue;
        }
        ++count;
        row.insert(QStringLiteral("a1"), milhar1(q.fixed(5), 0));
        row.insert(QStringLiteral("a2"), dayText(q.date(4)));
        if (q.isNull(6)) {
            row.insert(QStringLiteral("a4"), QStringLiteral("Sem falhas desde a última revisão"));
        } else {
            const Fixed kmRun = q.fixed(7);
            row.insert(QStringLiteral("a3"), milhar1(kmRun, 0));
            total += kmRun;
        }
        out.append(row);
    }
    const QString media = total > Fixed() && count >= 1 ? milhar1(total / Fixed::fromInt(count), 0)
                                                        : QStringLiteral(" ");
    rep.summary.beforePrint = [media](rpt::BandEvent& ev) {
        ev.setText(QStringLiteral("b3"), media);
    };
    run.rows = rpt::rowsOf(out);
    return run;
}

} // namespace reports::maintenance::revision_efficacy
