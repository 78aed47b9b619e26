/*
 * Builds the page models of three prints: the service sheet of a day's bookings, the back of that
 * sheet with its tyre drawings, and the calendar of a period. Each function lays out bands, items
 * and groups by coordinates and hands the report on for layout, where the beforePrint callbacks
 * fill in texts. Callbacks find items by name, so a name in setText must match the one the item
 * was added with. The sheet reads the session's scratch copy through sheetRows, so
 * Preparar_Impressao has to run first for the same company and day; the calendar reads the book
 * itself.
 */
#include "followup/service_scheduling/qr_agendamento.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/database.h"
#include "db/query.h"
#include "followup/service_scheduling/revision_scheduling.h"
#include "printing/report_layout.h"
#include "registry/shared/registry_prints.h"

#include <QPainter>
#include <memory>

namespace followup {

namespace pr = printing::report;

namespace {

constexpr double SheetWidth = 190; // A4 portrait between the margins

pr::Item box(const QString& name, double x, double y, double w, double h) {
    return pr::Item::rectangle(name, {x, y, w, h});
}

pr::Item label(const QString& name, double x, double y, double w, const QString& text,
               double points = 8) {
    return pr::Item::label(name, {x, y, w, 5}, text).pointSize(points);
}

// Two executors side by side, each with its start and end.
void executorBoxes(pr::Band& b) {
    b.height = 16;
    const double half = SheetWidth / 2;
    for (int i = 0; i < 2; ++i) {
        // Each half is 95 wide and split 50/25/25: the first executor has boxes at 0, 47.5 and
        // 71.25, the second at 95, 142.5 and 166.25. The suffix n keeps the item names of the two
        // halves apart.
        const double x = i * half;
        const QString n = QString::number(i + 1);
        b.add(box(QStringLiteral("box_exe") + n, x, 1, half * 0.5, 14));
        b.add(box(QStringLiteral("box_ini") + n, x + half * 0.5, 1, half * 0.25, 14));
        b.add(box(QStringLiteral("box_fim") + n, x + half * 0.75, 1, half * 0.25, 14));
        b.add(label(QStringLiteral("t_exe") + n, x + 1, 1.5, half * 0.5 - 2,
                    QStringLiteral("EXECUTANTE"), 6));
        b.add(label(QStringLiteral("t_ini") + n, x + half * 0.5 + 1, 1.5, half * 0.25 - 2,
                    QStringLiteral("DATA / HORA INICIAL"), 6));
        b.add(label(QStringLiteral("t_fim") + n, x + half * 0.75 + 1, 1.5, half * 0.25 - 2,
                    QStringLiteral("DATA / HORA FINAL"), 6));
    }
}

// The time is read once, while the report is being built, so each page header of one print shows
// the same moment.
QString printedAtText() {
    return Clock::now().toString(generic::formato_data + QStringLiteral(" hh:mm"));
}

// A bus seen from above with its six tyre positions numbered.
QImage tyreDiagram() {
    QImage img(360, 560, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4));
    p.drawRoundedRect(90, 20, 180, 520, 30, 30);
    // The place in the list gives the position: the first pair is at the top of the drawing, left
    // then right, the second pair below it. The last two are narrow strips that touch the second
    // pair on the outside: one ends at x = 40, where the left tyre starts, the other starts at
    // 320, where the right one ends.
    const QList<QRect> rodas{{40, 80, 50, 100},   {270, 80, 50, 100}, {40, 360, 50, 100},
                             {270, 360, 50, 100}, {20, 360, 20, 100}, {320, 360, 20, 100}};
    QFont f = p.font();
    f.setPixelSize(28);
    p.setFont(f);
    for (int i = 0; i < rodas.size(); ++i) {
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(rodas.at(i));
        p.setPen(Qt::white);
        if (rodas.at(i).width() > 30)
            p.drawText(rodas.at(i), Qt::AlignCenter, QString::number(i + 1));
        // The number is written with a white pen, so the black one is put back or the next tyre
        // would get a white outline.
        p.setPen(QPen(Qt::black, 4));
    }
    return img;
}

} // namespace

pr::PageModel Tqr_agendamento(db::Database& db, const QString& company, const QDate& day,
                              const QString& vehicle) {
    pr::Report r;
    r.title = QStringLiteral("Ordem de Serviço para Revisão");

    pr::Band& h = r.pageHeader;
    h.height = 38;
    h.add(label(QStringLiteral("empresa"), 0, 0, 120, generic::nome_empresa.trimmed(), 10).bold());
    h.add(label(QStringLiteral("controle"), 0, 5, 120, QStringLiteral("Controle de Darvo")));
    h.add(
        label(QStringLiteral("titulo"), 0, 11, 120, QStringLiteral("O/S PARA REVISÃO"), 12).bold());
    h.add(pr::Item::systemField(QStringLiteral("emissao"), {130, 0, 60, 5}, pr::SystemValue::Date,
                                QStringLiteral("Emissão: ")));
    h.add(pr::Item::systemField(QStringLiteral("pagina"), {130, 5, 60, 5},
                                pr::SystemValue::PageNumber, QStringLiteral("Página: ")));
    h.add(box(QStringLiteral("box_veiculo"), 0, 18, 95, 12));
    h.add(label(QStringLiteral("t_veiculo"), 1, 18.5, 30, QStringLiteral("Veículo"), 6));
    h.add(pr::Item::label(QStringLiteral("car"), {1, 23, 40, 6}, QString()).bold().pointSize(12));
    h.add(pr::Item::label(QStringLiteral("pla"), {45, 23, 45, 6}, QString()).pointSize(10));
    h.add(box(QStringLiteral("box_os"), 95, 18, 40, 12));
    h.add(label(QStringLiteral("t_os"), 96, 18.5, 30, QStringLiteral("O/S"), 6));
    h.add(pr::Item::dataField(QStringLiteral("num"), {96, 23, 38, 6}, QStringLiteral("A_NUM"))
              .bold()
              .pointSize(12));
    h.add(box(QStringLiteral("box_mecanico"), 135, 18, 55, 12));
    h.add(label(QStringLiteral("t_mecanico"), 136, 18.5, 40, QStringLiteral("Mecânico:"), 6));
    h.add(label(QStringLiteral("revisao"), 0, 31, 95, QStringLiteral("REVISÃO PREVENTIVA"), 10)
              .bold());
    h.add(label(QStringLiteral("QRLabel3"), 135, 31, 55, generic::nome_firma, 6)
              .align(Qt::AlignRight | Qt::AlignVCenter));
    // Placed at y = 38, just under the normal header, so it has room only when beforePrint makes
    // the band higher.
    h.add(label(QStringLiteral("nao_gerada"), 0, 38, SheetWidth,
                QStringLiteral("O/S NÃO FOI GERADA PARA ESSE CARRO"), 12)
              .bold()
              .colored(Qt::red));
    h.beforePrint = [](pr::BandEvent& e) {
        e.setText(QStringLiteral("car"), db::toText(e.value(QStringLiteral("A_CAR"))).trimmed());
        e.setText(QStringLiteral("pla"), db::toText(e.value(QStringLiteral("C_PLA"))).trimmed());
        // book stores A_NUM as 0 and generateOrdersFor replaces it with the order's number. A row
        // with 0 shows the notice and a header of 45; a row with 1234 hides it and keeps 38. Both
        // cases set both values, so a vehicle with an order does not depend on what the one before
        // it left behind.
        const bool semOrdem = db::toInteger(e.value(QStringLiteral("A_NUM"))) <= 0;
        e.setVisible(QStringLiteral("nao_gerada"), semOrdem);
        e.band.height = semOrdem ? 45 : 38;
    };

    // Each vehicle on pages of its own, its services by sector.
    pr::Group byVehicle = pr::Group::onField(QStringLiteral("veiculo"), QStringLiteral("A_CAR"));
    byVehicle.newPage = true;
    pr::Group bySector = pr::Group::onField(QStringLiteral("grupo"), QStringLiteral("S_SET"));
    pr::Band& g = bySector.header;
    g.height = 9;
    g.add(pr::Item::dataField(QStringLiteral("setor"), {0, 2, 10, 5}, QStringLiteral("S_SET"))
              .bold());
    g.add(label(QStringLiteral("t_setor"), 10, 2, 15, QStringLiteral("SETOR:")).bold());
    g.add(pr::Item::label(QStringLiteral("des_setor"), {25, 2, 120, 5}, QString()).bold());
    g.beforePrint = [](pr::BandEvent& e) {
        e.setText(QStringLiteral("des_setor"),
                  db::toText(e.value(QStringLiteral("SETOR_DE"))).trimmed());
    };
    g.add(label(QStringLiteral("t_km"), 160, 2, 30, QStringLiteral("KM ATUAL"))
              .bold()
              .align(Qt::AlignRight | Qt::AlignVCenter));
    g.add(pr::Item::hline(QStringLiteral("linha_setor"), 0, 8, SheetWidth));
    // In the sector's footer, so each sector of a vehicle gets its own pair of executors to fill
    // in by hand.
    executorBoxes(bySector.footer);
    // The outer group comes first: sectors are nested in the vehicle. Grouping follows changes
    // between neighbouring rows, so it relies on sheetRows sorting by vehicle before sector.
    r.groups = {byVehicle, bySector};

    pr::Band& d = r.detail;
    d.height = 5;
    d.add(pr::Item::dataField(QStringLiteral("ser"), {2, 0, 12, 5}, QStringLiteral("A_SER")));
    d.add(pr::Item::dataField(QStringLiteral("des"), {15, 0, 140, 5}, QStringLiteral("S_DE1")));
    d.add(pr::Item::dataField(QStringLiteral("atu"), {160, 0, 30, 5}, QStringLiteral("A_ATU"),
                              QStringLiteral("#,##0.0"))
              .align(Qt::AlignRight | Qt::AlignVCenter));
    d.beforePrint = [](pr::BandEvent& e) {
        // Services of level 3 print their code and description in red bold. Colour and weight are
        // written for the other levels too, because the same two items serve row after row.
        const bool critico = db::toText(e.value(QStringLiteral("S_NIVEL"))).trimmed() == u"3";
        for (const char* n : {"ser", "des"}) {
            pr::Item& i = e.item(QLatin1String(n));
            i.color = critico ? QColor(Qt::red) : QColor(Qt::black);
            i.font.setBold(critico);
        }
    };

    return registry::prints::layOut(db, r, sheetRows(company, day, vehicle));
}

pr::PageModel Tqr_agendamento2() {
    pr::Report r;
    r.title = QStringLiteral("Verso da O/S");
    r.printIfEmpty = true;
    // Drawn once and used for both halves, so arrival and departure show the same picture.
    const QImage diagram = tyreDiagram();
    r.pageHeader.height = 110;
    r.pageHeader.add(
        label(QStringLiteral("chegar"), 0, 0, SheetWidth, QStringLiteral("PNEUS AO CHEGAR"), 12)
            .bold()
            .align(Qt::AlignCenter));
    r.pageHeader.add(pr::Item::image(QStringLiteral("figura_chegar"), {70, 8, 50, 100}, diagram));
    r.detail.height = 110;
    r.detail.add(
        label(QStringLiteral("sair"), 0, 0, SheetWidth, QStringLiteral("PNEUS AO SAIR"), 12)
            .bold()
            .align(Qt::AlignCenter));
    r.detail.add(pr::Item::image(QStringLiteral("figura_sair"), {70, 8, 50, 100}, diagram));
    // The arrival half is the page header and the departure half the detail band, which needs a
    // row to print: one empty row gives it exactly once. The two bands of 110 make 220, within the
    // 297 of an A4 page.
    return pr::layout(r, pr::rowsOf(QList<pr::Row>{pr::Row{}}));
}

pr::PageModel Tqr_calendario(db::Database& db, const QString& company, const QDate& first,
                             const QDate& last) {
    pr::Report r;
    r.title = QStringLiteral("Calendário de Agendamento");
    pr::Band& h = r.pageHeader;
    h.height = 24;
    h.add(label(QStringLiteral("empresa"), 0, 0, 120, generic::nome_empresa.trimmed(), 10).bold());
    h.add(label(QStringLiteral("sistema"), 0, 5, 120, QStringLiteral("SISTEMA DE DARVO")));
    h.add(label(QStringLiteral("titulo"), 0, 10, 120, QStringLiteral("AGENDAMENTO DE REVISÕES"), 11)
              .bold());
    h.add(label(QStringLiteral("emissao"), 120, 0, 70,
                QStringLiteral("  Emissão: ") + printedAtText())
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(label(QStringLiteral("t_carro"), 30, 18, 25, QStringLiteral("CARRO")).bold());
    h.add(label(QStringLiteral("t_os"), 55, 18, 25, QStringLiteral("O/S")).bold());
    h.add(label(QStringLiteral("t_servico"), 80, 18, 100, QStringLiteral("SERVIÇO")).bold());
    h.add(pr::Item::hline(QStringLiteral("linha"), 0, 23.5, SheetWidth));

    // A calendar leaf per day.
    pr::Group byDay = pr::Group::onField(QStringLiteral("QRGroup1"), QStringLiteral("A_DAT"));
    pr::Band& g = byDay.header;
    g.height = 20;
    g.add(box(QStringLiteral("folha"), 0, 2, 24, 17));
    g.add(pr::Item::rectangle(QStringLiteral("folha_topo"), {0, 2, 24, 5}).fill(Qt::red));
    g.add(label(QStringLiteral("mes"), 0, 2, 24, QString(), 8)
              .bold()
              .colored(Qt::white)
              .align(Qt::AlignCenter));
    g.add(pr::Item::label(QStringLiteral("dia"), {0, 8, 24, 10}, QString())
              .pointSize(18)
              .bold()
              .align(Qt::AlignCenter));
    g.beforePrint = [](pr::BandEvent& e) {
        const QDate d = db::toDate(e.value(QStringLiteral("A_DAT")));
        static const QString meses = QStringLiteral("JanFevMarAbrMaiJunJulAgoSetOutNovDez");
        e.setText(QStringLiteral("dia"), d.toString(QStringLiteral("dd")));
        // Month m starts at character 3m - 3: March gives 9 - 3 = 6, and three characters from
        // there are "Mar". The fixed table keeps the names Portuguese whatever the locale of the
        // workstation.
        e.setText(QStringLiteral("mes"), meses.mid(d.month() * 3 - 3, 3));
    };

    r.groups = {byDay};

    // Repeated vehicles and order numbers are left blank, across days too.
    struct Previous {
        QString vehicle;
        // Bookings without an order carry 0, so the start value has to be something else for a
        // first row with 0 to print its number.
        qint64 order = -1;
    };
    // Shared rather than captured by value, so copies of the callback still remember one and the
    // same previous row.
    auto previous = std::make_shared<Previous>();
    pr::Band& d = r.detail;
    d.height = 5;
    // The left edges 30, 55 and 80 repeat those of the column titles in the page header; move them
    // together.
    d.add(label(QStringLiteral("car"), 30, 0, 25, QString()));
    d.add(label(QStringLiteral("num"), 55, 0, 25, QString()));
    d.add(label(QStringLiteral("ser"), 80, 0, 110, QString()));
    d.beforePrint = [previous](pr::BandEvent& e) {
        const QString vehicle = db::toText(e.value(QStringLiteral("A_CAR"))).trimmed();
        const qint64 order = db::toInteger(e.value(QStringLiteral("A_NUM")));
        // Comparing with the row before is enough because calendarRows sorts by day and then
        // vehicle. Rows 101/7, 101/7, 102/8 print "101 7", two blanks, "102 8"; the service is
        // printed on each of them.
        e.setText(QStringLiteral("car"), vehicle != previous->vehicle ? vehicle : QString());
        e.setText(QStringLiteral("num"),
                  order != previous->order ? QString::number(order) : QString());
        e.setText(QStringLiteral("ser"), db::toText(e.value(QStringLiteral("A_SER"))) +
                                             QStringLiteral("  ") +
                                             db::toText(e.value(QStringLiteral("S_DE1"))));
        // Stored only after both comparisons; set earlier, each row would equal itself and print
        // blank.
        previous->vehicle = vehicle;
        previous->order = order;
    };

    return registry::prints::layOut(db, r, calendarRows(company, first, last));
}

} // namespace followup
