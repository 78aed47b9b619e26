/*
 * Builds the printed list of refused fuel-card records. One column table drives both the headings
 * in the page header and the data fields in the detail band, so the two stay aligned. The entry
 * point at the end reads the company's rows, lays them out with that report definition and returns
 * the finished page model.
 */
#include "fuel/card_import/incons_abast.h"

#include "core/generic.h"
#include "fuel/card_import/import_inconsistencies.h"
#include "printing/report_layout.h"

namespace fuel {

namespace pr = printing::report;

namespace {

// Full width of the page content: the last column starts at 133 and is 57 wide, which ends exactly
// here.
constexpr double Largura = 190;
const QString Quantidade = QStringLiteral("#,##0.0");

// One printed column. The name identifies the detail item and, prefixed with t_, its heading;
// field must be a key of the rows that importInconsistencies returns, so a new column also needs
// its place in that SELECT.
struct InconsistencyColumn {
    QString name, field, title, mask;
    double x, w;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

// Positions leave a gap of at least 1 between columns: the date takes 0 to 20 and the vehicle
// starts at 21. IA_HD1 is headed FINAL and IA_HD2 INICIAL, so the final reading is printed first.
const QList<InconsistencyColumn>& colunas() {
    static const QList<InconsistencyColumn> c{
        {QStringLiteral("dat"), QStringLiteral("IA_DAT"), QStringLiteral("DATA"),
         QStringLiteral("dd/mm/yyyy"), 0, 20},
        {QStringLiteral("car"), QStringLiteral("IA_CAR"), QStringLiteral("VEÍCULO"), {}, 21, 18},
        {QStringLiteral("hd1"), QStringLiteral("IA_HD1"), QStringLiteral("FINAL"), Quantidade, 40,
         20, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("hd2"), QStringLiteral("IA_HD2"), QStringLiteral("INICIAL"), Quantidade, 61,
         20, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("km"), QStringLiteral("IA_KM"), QStringLiteral("KM"), Quantidade, 82, 16,
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("bom"), QStringLiteral("IA_BOM"), QStringLiteral("BOMBA"), {}, 100, 12},
        {QStringLiteral("lts"), QStringLiteral("IA_LTS"), QStringLiteral("LITROS"), Quantidade, 113,
         18, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("sta"),
         QStringLiteral("IA_STA"),
         QStringLiteral("INCONSISTÊNCIAS"),
         {},
         133,
         57},
    };
    return c;
}

pr::Report layoutInconsistencias(const QString& nomeEmpresa) {
    pr::Report r;
    r.title = QStringLiteral("Inconsistências da Integração de Abastecimentos");
    r.printIfEmpty = true;
    pr::Band& h = r.pageHeader;
    // The bands of the header must fit its height of 36: column titles occupy 30 to 35 and the
    // rule is drawn at 35.5.
    h.height = 36;
    h.add(pr::Item::label(QStringLiteral("empresa"), {0, 0, 120, 5}, nomeEmpresa).bold());
    h.add(pr::Item::label(QStringLiteral("QRLabel6"), {120, 0, 70, 5}, generic::nome_firma)
              .bold()
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(pr::Item::label(QStringLiteral("sistema"), {0, 5, 60, 5}, QStringLiteral("Darvo")));
    h.add(pr::Item::label(QStringLiteral("titulo"), {0, 11, Largura, 6}, r.title)
              .bold()
              .align(Qt::AlignCenter));
    h.add(pr::Item::systemField(QStringLiteral("emissao"), {0, 18, 60, 5}, pr::SystemValue::Date,
                                QStringLiteral("Emissão: ")));
    h.add(pr::Item::systemField(QStringLiteral("pagina"), {150, 18, 40, 5},
                                pr::SystemValue::PageNumber, QStringLiteral("Página: "))
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(pr::Item::label(QStringLiteral("t_identificacao"), {0, 24, 39, 5},
                          QStringLiteral("IDENTIFICAÇÃO"))
              .bold());
    // Group headings span the columns beneath them: this one runs from 40 to 81, over FINAL (40 to
    // 60) and INICIAL (61 to 81). Moving a column in colunas means adjusting its group heading by
    // hand.
    h.add(
        pr::Item::label(QStringLiteral("t_hodometro"), {40, 24, 41, 5}, QStringLiteral("HODÔMETRO"))
            .bold()
            .align(Qt::AlignCenter));
    h.add(
        pr::Item::label(QStringLiteral("t_diesel"), {100, 24, 31, 5}, QStringLiteral("ÓLEO DIESEL"))
            .bold()
            .align(Qt::AlignCenter));
    for (const InconsistencyColumn& c : colunas())
        h.add(pr::Item::label(QStringLiteral("t_") + c.name, {c.x, 30, c.w, 5}, c.title)
                  .bold()
                  .align(c.align));
    h.add(pr::Item::hline(QStringLiteral("linha"), 0, 35.5, Largura));
    r.detail.height = 5;
    // Same x, width and alignment as the headings; only the vertical position differs, since it
    // counts from the top of each band.
    for (const InconsistencyColumn& c : colunas())
        r.detail.add(pr::Item::dataField(c.name, {c.x, 0, c.w, 5}, c.field, c.mask).align(c.align));
    r.summary.height = 8;
    r.summary.add(
        pr::Item::label(QStringLiteral("fim"), {0, 2, 60, 5}, QStringLiteral("Fim de Relatório")));
    return r;
}

} // namespace

pr::PageModel Tqr_incons_abast(db::Database& db, const QString& empresa,
                               const QString& nomeEmpresa) {
    return pr::layout(layoutInconsistencias(nomeEmpresa),
                      pr::rowsOf(importInconsistencies(db, empresa)));
}

} // namespace fuel
