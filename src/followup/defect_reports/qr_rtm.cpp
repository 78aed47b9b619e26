/*
 * Builds the printed sheet of one driver communication. layoutRtm() describes the fixed form: a
 * page header with boxes for number, date, vehicle and driver, and one detail band with the
 * defects' text above two boxes. Tqr_rtm() then fills the fields by looking each one up by its
 * name, hides two labels, and lays the report out over a single empty row. The names given in the
 * layout are therefore the link between the two functions and must be changed in both together.
 */
#include "followup/defect_reports/qr_rtm.h"

#include "core/generic.h"
#include "printing/report_layout.h"

namespace followup {

namespace pr = printing::report;

namespace {

constexpr double Largura = 76; // the usable width of the 80 mm sheet

// A box's small bold caption, 4 high. In the header it sits at the top of its box, with the value
// below it.
pr::Item titulo(const QString& name, double x, double y, double w, const QString& text) {
    return pr::Item::label(name, {x, y, w, 4}, text).bold().pointSize(7);
}

// A header field left without text; Tqr_rtm() finds it by name and writes the communication's
// value into it.
pr::Item valor(const QString& name, double x, double y, double w) {
    return pr::Item::label(name, {x, y, w, 5}, QString()).pointSize(9);
}

pr::Report layoutRtm() {
    pr::Report r;
    r.title = QStringLiteral("RTM - Registro Técnico de Manutenção");
    r.page.custom = QSizeF(80, 200);
    // Margins of 2 on the left and right leave 80 - 2 - 2 = 76, the value of Largura. Changing the
    // paper or these margins means changing that constant too.
    r.page.margins = {2, 4, 2, 4};
    r.printIfEmpty = true;

    pr::Band& h = r.pageHeader;
    // Positions in a band count from its own top. The lowest header box starts at 41 and is 10
    // high, so it ends at 51, within the 52.
    h.height = 52;
    h.add(pr::Item::rectangle(QStringLiteral("box_titulo"), {0, 0, Largura, 10}));
    h.add(pr::Item::label(QStringLiteral("titulo"), {1, 1, 56, 8},
                          QStringLiteral("REGISTRO DE OCORRÊNCIA TÉCNICA"))
              .bold()
              .pointSize(8));
    h.add(pr::Item::label(QStringLiteral("seq"), {57, 1, 18, 8}, QString())
              .bold()
              .pointSize(10)
              .align(Qt::AlignRight | Qt::AlignVCenter));
    // Shares the right-hand corner with the number: it starts at 6, while "seq" reaches down to 9.
    // Tqr_rtm() hides it before the layout.
    h.add(pr::Item::label(QStringLiteral("impressao"), {57, 6, 18, 4},
                          QStringLiteral("Reimpressão")));
    h.add(pr::Item::rectangle(QStringLiteral("box_data"), {0, 11, Largura / 2, 10}));
    h.add(titulo(QStringLiteral("t_data"), 1, 11.5, 36, QStringLiteral("DATA / HORA")));
    h.add(valor(QStringLiteral("dat"), 1, 15.5, 22));
    h.add(valor(QStringLiteral("hor"), 24, 15.5, 13));
    // The right half: the box starts at 38 and is 38 wide, so it meets the date box's edge and
    // ends at the full 76.
    h.add(pr::Item::rectangle(QStringLiteral("box_veiculo"), {Largura / 2, 11, Largura / 2, 10}));
    h.add(
        titulo(QStringLiteral("t_veiculo"), Largura / 2 + 1, 11.5, 36, QStringLiteral("VEÍCULO")));
    h.add(valor(QStringLiteral("car"), Largura / 2 + 1, 15.5, 36));
    h.add(pr::Item::rectangle(QStringLiteral("box_motorista"), {0, 22, Largura, 12}));
    h.add(titulo(QStringLiteral("t_motorista"), 1, 22.5, 40, QStringLiteral("MOTORISTA")));
    h.add(valor(QStringLiteral("cod_mot"), 1, 27.5, 14));
    // Starts at 16, after the driver's code, and is 76 - 17 = 59 wide, which ends it at 75, just
    // inside the box.
    h.add(valor(QStringLiteral("nom_mot"), 16, 27.5, Largura - 17));
    h.add(pr::Item::label(QStringLiteral("externa"), {1, 35, Largura - 2, 5},
                          QStringLiteral("INSPEÇÃO  EXTERNA"))
              .bold());
    h.add(pr::Item::rectangle(QStringLiteral("box_defeitos"), {0, 41, Largura, 10}));
    h.add(pr::Item::label(QStringLiteral("t_defeitos"), {1, 42, Largura - 2, 8},
                          QStringLiteral("DEFEITOS COMUNICADOS"))
              .bold()
              .pointSize(9)
              .align(Qt::AlignCenter));

    pr::Band& d = r.detail;
    d.height = 46;
    pr::Item memo = pr::Item::memo(QStringLiteral("defeitos"), {1, 1, Largura - 2, 10});
    memo.font.setPointSize(8);
    d.add(memo);
    // Two boxes side by side with only a title in each: "os" at x = 0 and "responsavel" at x = 38.
    // The product is a double, so halving it does not truncate. They start at 14, below the memo,
    // which ends at 11, and reach 44 of the band's 46.
    for (int i = 0; i < 2; ++i) {
        const double x = i * Largura / 2;
        const QString nome = i == 0 ? QStringLiteral("os") : QStringLiteral("responsavel");
        pr::Item caixa =
            pr::Item::rectangle(QStringLiteral("box_") + nome, {x, 14, Largura / 2, 30});
        d.add(caixa);
        d.add(titulo(QStringLiteral("t_") + nome, x + 1, 15, Largura / 2 - 2,
                     i == 0 ? QStringLiteral("O / S") : QStringLiteral("RESPONSÁVEL TÉCNICO"))
                  .align(Qt::AlignCenter));
    }
    return r;
}

} // namespace

// Works on its own fresh layout at each call, so texts and visibility set for one communication do
// not carry over to the next.
pr::PageModel Tqr_rtm(const Communication& c, const QString& driverName,
                      const DefectDescriptions& descriptions) {
    pr::Report r = layoutRtm();
    const auto set = [&r](const QString& name, const QString& text) {
        // The result of find() is used without a check, so each name passed here must exist in the
        // page header built by layoutRtm().
        r.pageHeader.find(name)->text = text;
    };
    set(QStringLiteral("seq"), QString::number(c.CD_NUM));
    set(QStringLiteral("dat"), c.CD_DAT.toString(generic::formato_data));
    set(QStringLiteral("hor"), c.shortTime());
    set(QStringLiteral("car"), c.CD_CAR);
    set(QStringLiteral("cod_mot"), c.CD_MOT);
    set(QStringLiteral("nom_mot"), driverName);
    // Both labels remain in the layout but are left out of this sheet.
    r.pageHeader.find(QStringLiteral("impressao"))->visible = false;
    r.pageHeader.find(QStringLiteral("externa"))->visible = false;
    // This item is in the detail band, not in the page header, so the set helper above cannot
    // reach it.
    r.detail.find(QStringLiteral("defeitos"))->text = recordSheetText(c, descriptions);
    // One detail band: the sheet has no data set of its own.
    return pr::layout(r, pr::rowsOf(QList<pr::Row>{pr::Row{}}));
}

} // namespace followup
