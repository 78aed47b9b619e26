#include "reports/maintenance/revision_efficacy/revision_efficacy.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/layout_kit.h"
#include "reports/base/text_columns.h"

#include <QHash>
#include <algorithm>

namespace reports::maintenance::revision_efficacy {

namespace {

namespace rpt = printing::report;

struct Revision {
    QDate date; // closing date, else opening date
    Fixed km;
    qint64 ose = 0;
};

QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const QString emp = p.session.company;
    // The latest revision of every vehicle, by revision date (then order number).
    QHash<QString, Revision> revisions;
    db::Query r(db);
    r.exec(QStringLiteral("SELECT M_CAR, M_DFE, M_DAB, E_HKM, M_OSE FROM MANMOVIM JOIN MANSEXEC "
                          "ON E_OSE = M_OSE WHERE M_EMP = ? AND M_SIT = 'F' AND E_SER = ?"),
           {emp, p.cod.trimmed()});
    while (r.next()) {
        const Revision rev{r.isNull(1) ? r.date(2) : r.date(1), r.fixed(3), r.integer(4)};
        Revision& last = revisions[r.text(0).trimmed()];
        if (last.ose == 0 || std::pair(rev.date, rev.ose) > std::pair(last.date, last.ose))
            last = rev;
    }
    // The closing days of the failures of every vehicle, in order.
    QHash<QString, QList<QDate>> failures;
    db::Query f(db);
    f.exec(QStringLiteral("SELECT DISTINCT M_CAR, M_DFE FROM MANMOVIM JOIN MANSEXEC ON E_OSE = "
                          "M_OSE JOIN MANSERVI ON S_COD = E_SER WHERE M_EMP = ? AND M_SIT = 'F' "
                          "AND M_DFE IS NOT NULL AND S_SET >= ? AND S_SET <= ?"),
           {emp, p.set1, p.set2});
    while (f.next())
        failures[f.text(0).trimmed()].append(f.date(1));
    for (QList<QDate>& days : failures)
        std::sort(days.begin(), days.end());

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

    db::Query km(db);
    km.prepare(QStringLiteral(
        "SELECT SUM(A_HKM) FROM MANABAST WHERE A_CAR = ? AND A_DAT >= ? AND A_DAT <= ?"));
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD, C_CFA, C_CMO FROM MANCARRO WHERE C_EMP = ? AND C_CON = "
                          "'A' ORDER BY C_EMP, C_CON, C_COD"),
           {emp});
    QList<rpt::Row> out;
    Fixed total;
    qint64 count = 0;
    while (q.next()) {
        const QString car = q.text(0).trimmed();
        rpt::Row row{{QStringLiteral("C_COD"), car},
                     {QStringLiteral("ano"), q.text(1) + QStringLiteral(" / ") + q.text(2)},
                     {QStringLiteral("a1"), QString()},
                     {QStringLiteral("a2"), QString()},
                     {QStringLiteral("a3"), QString()}};
        const auto rev = revisions.constFind(car);
        if (rev == revisions.constEnd()) {
            row.insert(QStringLiteral("a4"),
                       QStringLiteral("Ainda não foi executado Serviço de Revisão"));
            out.append(row);
            continue;
        }
        ++count;
        row.insert(QStringLiteral("a1"), milhar1(rev->km, 0));
        row.insert(QStringLiteral("a2"), dayText(rev->date));
        const QList<QDate> days = failures.value(car);
        const auto failure = std::upper_bound(days.begin(), days.end(), rev->date);
        if (failure == days.end()) {
            row.insert(QStringLiteral("a4"), QStringLiteral("Sem falhas desde a última revisão"));
        } else {
            // Fuellings of the vehicle under any company count.
            km.bind(generic::ajusta_texto(car, 8)).bind(rev->date).bind(*failure).exec();
            const Fixed kmRun = km.next() ? km.fixed(0) : Fixed();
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
