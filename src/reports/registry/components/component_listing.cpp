/*
 * Lists components from MANMOTOR with their brand and type, as text of 129 columns or as a
 * landscape layout. Both outputs take the rows from read and the two last columns from marks,
 * which fills them just for components on a vehicle: SIM when the km lies in the chosen band, and
 * the km of a chosen service. The service km are loaded once per run into a hash by vehicle, not
 * queried per component. vehicle and withService decide which of these parts appear.
 */
#include "reports/registry/components/component_listing.h"

#include "core/generic.h"
#include "db/query.h"
#include "printing/text_report.h"
#include "reports/base/report_query.h"
#include "reports/base/text_columns.h"
#include "reports/registry/shared/listing_layout.h"

#include <QHash>

namespace reports::registry::component_listing {

namespace {

namespace rpt = printing::report;

struct ListedComponent {
    QString cod, marca, tip, tipo, ano, car, col;
    Fixed km, kr, kt;
};

bool vehicle(const Params& p) {
    return p.condicao == NoVeiculo;
}

// A service given while another condition is chosen is ignored, and a blank one counts as none;
// this also spares the serviceKmByVehicle call.
bool withService(const Params& p) {
    return vehicle(p) && !p.ser.trimmed().isEmpty();
}

QList<ListedComponent> read(db::Database& db, const Params& p) {
    ReportConditions c;
    c.company(QStringLiteral("M.M_EMP"), p.session.company, p.consolidated);
    c.range(QStringLiteral("M.M_COD"), p.mot1, p.mot2);
    c.equals(QStringLiteral("M.M_CON"), p.condicao);
    // T_CO equals M_TIP through the join, so this filters on the component's own type; an empty
    // type adds no condition.
    if (!p.tipo.isEmpty())
        c.equals(QStringLiteral("T.T_CO"), p.tipo);
    // A consolidated run sorts by code across companies and does not look at byVehicle; otherwise
    // the company leads, and in vehicle order the code settles the order within a vehicle.
    const QString order = p.consolidated
                              ? QStringLiteral(" ORDER BY M.M_COD")
                              : orderBy({{QStringLiteral("M.M_EMP"), QStringLiteral("M.M_COD")},
                                         {QStringLiteral("M.M_EMP"), QStringLiteral("M.M_CAR"),
                                          QStringLiteral("M.M_COD")}},
                                        p.byVehicle ? 1 : 0);
    db::Query q(db);
    // The inner joins leave out a component whose brand or type code has no match in MANMOTMA or
    // MANMOTTI.
    c.prepare(q,
              QStringLiteral("SELECT M.M_COD, A.M_DE, M.M_TIP, T.T_DE, M.M_ANO, M.M_CAR, M.M_COL, "
                             "M.M_KM, M.M_KR, M.M_KT FROM MANMOTOR M "
                             "JOIN MANMOTMA A ON A.M_CO = M.M_MAR "
                             "JOIN MANMOTTI T ON T.T_CO = M.M_TIP") +
                  c.where() + order);
    q.exec();
    QList<ListedComponent> out;
    while (q.next()) {
        const QDate col = q.date(6);
        // A NULL year and a missing or invalid date become blanks; without the isNull test the
        // year would print as 0.
        out.append({q.text(0), q.text(1), q.text(2), q.text(3),
                    q.isNull(4) ? QString() : QString::number(q.value(4).toLongLong()), q.text(5),
                    col.isValid() ? col.toString(generic::formato_data) : QString(), q.fixed(7),
                    q.fixed(8), q.fixed(9)});
    }
    return out;
}

// The band mark and the service km of a component as the line prints them.
struct Marks {
    QString faixa;
    // Unset prints nothing. A vehicle that has no km for the chosen service gets a zero from the
    // hash lookup and prints as a number.
    std::optional<Fixed> servico;
};

Marks marks(const Params& p, const QHash<QString, Fixed>& km, const ListedComponent& c) {
    Marks m;
    if (!vehicle(p))
        return m;
    // The band is tested on kt, the figure printed under KM TROCA.
    if (inBand(c.kt, p.fai, p.mar))
        m.faixa = QStringLiteral("SIM");
    if (withService(p))
        m.servico = km.value(c.car.trimmed());
    return m;
}

} // namespace

// Both limits count as inside, and a band of zero or less matches nothing. With fai 10000 and mar
// 500, km 9500 gives d = -500 and passes both tests, while km 10501 gives d = 501 and fails the
// first. Subtracting from zero turns the sign, so the two tests together compare the distance; a
// negative margin fails at least one of them whatever the km.
bool inBand(Fixed km, Fixed fai, Fixed mar) {
    if (!(fai > Fixed()))
        return false;
    const Fixed d = km - fai;
    return d <= mar && Fixed() - d <= mar;
}

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress) {
    using namespace reports::text;
    const QList<ListedComponent> rows = read(db, p);
    const QHash<QString, Fixed> km =
        withService(p) ? serviceKmByVehicle(db, p.ser) : QHash<QString, Fixed>();
    QStringList headings;
    if (vehicle(p)) {
        if (withService(p))
            headings << QStringLiteral("SERVIÇO SELECIONADO: ") + p.ser + blanks(2) +
                            p.serviceDescription;
        if (p.fai > Fixed())
            headings << QStringLiteral("FAIXA SELECIONADA: ") + milhar1(p.fai, 10) +
                            QStringLiteral("        MARGEM: ") + milhar(p.mar, 10);
    }
    headings << QStringLiteral(
        "CODIGO MARCA                TIPO                    ANO  VEICULO  DATA         KM TOTAL "
        "  KM RETIF   KM TROCA   FAIXA  KM SERVICO");
    printing::TextReportWriter::Layout l =
        listing::text(QStringLiteral("COMPONENTES"), 129, QString(), p.condensed);
    // The optional lines make one to three headings, and the start of the line counter grows with
    // them: 5 with the column heading alone, 7 with service and band.
    l.headings = headings;
    // A page holds as many lines as its header leaves.
    l.counterStart = 4 + int(headings.size());
    printing::TextReportWriter w(path, l, progress);
    w.open();
    for (const ListedComponent& c : rows) {
        // This part takes 109 characters up to KM TROCA; 6 for the band mark and 4 + 10 for the
        // service km make the 129 of the page. A wider column needs the page width and the heading
        // line changed with it.
        QString line = fit(c.cod, 6) + u' ' + fit(c.marca.left(20), 20) + u' ' + fit(c.tip, 2) +
                       u' ' + fit(c.tipo.left(20), 20) + u' ' + fit(c.ano, 4) + u' ' +
                       fit(c.car, 8) + u' ' + fit(c.col, 10) + u' ' + milhar1(c.km, 10) + u' ' +
                       milhar1(c.kr, 10) + u' ' + milhar1(c.kt, 10);
        const Marks m = marks(p, km, c);
        // An empty mark is padded to 6 blanks as well, which keeps the service km in its column.
        if (vehicle(p))
            line += m.faixa.rightJustified(6);
        if (m.servico)
            line += blanks(4) + milhar1(*m.servico, 10);
        w.line(line);
    }
    w.finish();
}

LayoutRun layout(db::Database& db, const Params& p) {
    using namespace reports::text;
    const auto left = Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto centre = Qt::Alignment(Qt::AlignCenter);
    // TIPO stands over the narrow code column, and the description beside it has no heading of its
    // own. The first name of each column is the key under which the rows below supply its value.
    const layout::Grid grid(
        {}, {{QStringLiteral("M_COD"), 60, QStringLiteral("CODIGO"), QStringLiteral("a1"), centre},
             {QStringLiteral("M_DE"), 150, QStringLiteral("MARCA"), QStringLiteral("a2"), left},
             {QStringLiteral("M_TIP"), 30, QStringLiteral("TIPO"), QStringLiteral("a3"), centre},
             {QStringLiteral("T_DE"), 150, QString(), {}, left},
             {QStringLiteral("M_ANO"), 45, QStringLiteral("ANO"), QStringLiteral("a4"), centre},
             {QStringLiteral("M_CAR"), 65, QStringLiteral("VEÍCULO"), QStringLiteral("a5"), centre},
             {QStringLiteral("M_COL"), 75, QStringLiteral("DATA"), QStringLiteral("a6"), centre},
             {QStringLiteral("M_KM"), 80, QStringLiteral("TOTAL"), QStringLiteral("a7")},
             {QStringLiteral("M_KR"), 80, QStringLiteral("RETIFICA"), QStringLiteral("a8")},
             {QStringLiteral("M_KT"), 80, QStringLiteral("TROCA"), QStringLiteral("a9")},
             {QStringLiteral("c1"), 50, QStringLiteral("FAIXA"), QStringLiteral("a10"), centre},
             {QStringLiteral("c2"), 85, QStringLiteral("KM SERVIÇO"), QStringLiteral("a11")}});
    LayoutRun run;
    rpt::Report& r = run.report;
    r.title = QStringLiteral("Componentes");
    r.printIfEmpty = true;
    r.page.orientation = QPageLayout::Landscape;
    const double width =
        r.page.paperSize().width() - r.page.margins.left() - r.page.margins.right();
    r.pageHeader = rpt::Band(QStringLiteral("QRBand1"), rpt::BandKind::PageHeader, 0);
    double h = layout::addHeader(r.pageHeader, width, QStringLiteral("titulo"),
                                 QStringLiteral("Componentes"));
    // Unlike the text, both lines are printed for this condition even when no service or band is
    // chosen; the caption then stands alone.
    if (vehicle(p)) {
        QString sub1 = QStringLiteral("SERVIÇO SELECIONADO:");
        QString sub2 = QStringLiteral("FAIXA SELECIONADA: ");
        if (withService(p))
            sub1 =
                QStringLiteral("SERVIÇO SELECIONADO: ") + p.ser + blanks(2) + p.serviceDescription;
        if (p.fai > Fixed())
            sub2 = QStringLiteral("FAIXA SELECIONADA: ") + milhar1(p.fai, 0) +
                   QStringLiteral("              MARGEM: ") + milhar(p.mar, 0);
        for (const auto& [name, text] :
             {std::pair{QStringLiteral("sub1"), sub1}, std::pair{QStringLiteral("sub2"), sub2}}) {
            r.pageHeader.add(rpt::Item::label(name, {0, h, width, 4.5}, text).bold().pointSize(8));
            h += 4.5;
        }
    }
    // h is the height used so far, 9 more when the two lines above were added. The column headings
    // start 1 below it and return their own height, which completes the band.
    r.pageHeader.height = h + 1 + grid.headings(r.pageHeader, h + 1);
    const double rowHeight = 4.5;
    r.detail = rpt::Band(QStringLiteral("QRBand2"), rpt::BandKind::Detail, rowHeight);
    grid.cells(r.detail, 0, rowHeight, true);
    r.summary = rpt::Band(QStringLiteral("QRBand4"), rpt::BandKind::Summary, 5);
    r.summary.add(rpt::Item::label(QStringLiteral("fim"), {0, 0.5, grid.width(), 4},
                                   QStringLiteral("Fim de Relatório"))
                      .bold()
                      .pointSize(7)
                      .align(Qt::AlignCenter));
    const QHash<QString, Fixed> km =
        withService(p) ? serviceKmByVehicle(db, p.ser) : QHash<QString, Fixed>();
    QList<rpt::Row> rows;
    for (const ListedComponent& c : read(db, p)) {
        const Marks m = marks(p, km, c);
        rows.append({{QStringLiteral("M_COD"), c.cod},
                     {QStringLiteral("M_DE"), c.marca},
                     {QStringLiteral("M_TIP"), c.tip},
                     {QStringLiteral("T_DE"), c.tipo},
                     {QStringLiteral("M_ANO"), c.ano},
                     {QStringLiteral("M_CAR"), c.car},
                     {QStringLiteral("M_COL"), c.col},
                     {QStringLiteral("M_KM"), milhar1(c.km, 0)},
                     {QStringLiteral("M_KR"), milhar1(c.kr, 0)},
                     {QStringLiteral("M_KT"), milhar1(c.kt, 0)},
                     {QStringLiteral("c1"), m.faixa},
                     {QStringLiteral("c2"), m.servico ? milhar1(*m.servico, 0) : QString()}});
    }
    run.rows = rpt::rowsOf(rows);
    return run;
}

} // namespace reports::registry::component_listing
