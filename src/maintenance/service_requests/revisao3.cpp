/*
 * Builds the page model of the revision sheet: a Report gets a page header, two nested groups, a
 * detail line and a footer, and layout() turns it and the caller's rows into pages. Boxes and
 * fixed texts are placed once, while the vehicle, plate, brand and page number start empty and are
 * written by the header's beforePrint handler from the current row. That handler remembers the
 * last vehicle and its page count between calls, so a vehicle's rows must arrive together.
 * Positions are in millimetres on a width of 190.
 */
#include "maintenance/service_requests/revisao3.h"

#include "printing/report_layout.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <tuple>

namespace maintenance {

namespace {

namespace rpt = printing::report;

constexpr double Largura = 190;             // A4 portrait within 10 mm margins
// Two columns take 186 of the 190 mm; the 4 left over become the column spacing in Tqr_revisao3.
constexpr double DetailColumnWidth = 93;    // each of the two detail columns
const double CabecalhoCheio = rpt::px(331); // the vehicle's first page, with the checklist
const double CabecalhoTopo = rpt::px(88);   // its further pages

// Also makes the fields whose value is known only at print time: they are added with an empty text
// and filled by name later.
rpt::Item rotulo(const QString& name, const QRectF& rect, const QString& text, double size = 7) {
    using namespace printing::report;
    return Item::label(name, rect, text).pointSize(size);
}

rpt::Item negrito(const QString& name, const QRectF& rect, const QString& text, double size = 8) {
    using namespace printing::report;
    return Item::label(name, rect, text).bold().pointSize(size);
}

// Places the whole header, checklist included, whatever the page. The items from y = 25 down
// belong to the full height only; beforePrint leaves them out by shortening the band, so anything
// needed on further pages has to stay above them.
void cabecalho(rpt::Band& h, const CabecalhoRevisao3& c) {
    using namespace printing::report;
    // The match is case sensitive and may fall anywhere in the name. It changes the title only,
    // not the boxes or the rows.
    const bool mirva = c.nomeEmpresa.contains(QStringLiteral("MIRVA"));
    h.add(negrito(QStringLiteral("empresa"), {0, 0, 120, 5}, c.nomeEmpresa, 9));
    h.add(rotulo(QStringLiteral("fabricante"), {140, 0, 50, 5}, QStringLiteral("Darvo Software"))
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(rotulo(QStringLiteral("controle"), {0, 5, 60, 4}, QStringLiteral("Controle de Darvo")));
    h.add(Item::systemField(QStringLiteral("emissao"), {120, 5, 35, 4}, SystemValue::Date,
                            QStringLiteral("Emissão: "), QStringLiteral("dd/mm/yyyy"))
              .pointSize(7));
    h.add(rotulo(QStringLiteral("l_pagina"), {160, 5, 15, 4}, QStringLiteral("Página:")));
    // Empty here because the count restarts with each vehicle; beforePrint finds this item by its
    // name and sets the number.
    h.add(rotulo(QStringLiteral("pagina"), {175, 5, 15, 4}, QString())
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(negrito(QStringLiteral("titulo"), {0, 9, Largura, 6},
                  mirva ? QStringLiteral("REGISTRO DE OCORRÊNCIA TÉCNICA (REVISÃO)")
                        : QStringLiteral("ORDEM DE SERVIÇO"),
                  12)
              .align(Qt::AlignCenter));
    struct Caixa {
        const char* nome;
        const char* titulo;
        double x, w;
    };
    // The widths join up without gaps and fill the line: 25 + 60 + 25 + 25 + 15 + 40 = 190.
    // Widening one box means moving those to its right.
    static const Caixa caixas[] = {
        {"veiculo", "Veículo", 0, 25}, {"marca", "Marca/Tipo", 25, 60},
        {"nos", "Nº O/S", 85, 25},     {"placa", "Placa", 110, 25},
        {"ano", "Ano", 135, 15},       {"data_hora", "Data/Hora da Emissão", 150, 40},
    };
    // One name serves three items: "cx_" plus the name is the box, "t_" plus the name its caption,
    // and the bare name the value inside. The captions hold accents, so they are read as UTF-8;
    // the names are plain ASCII.
    for (const Caixa& x : caixas) {
        const QString nome = QLatin1String(x.nome);
        h.add(Item::rectangle(QStringLiteral("cx_") + nome, {x.x, 16, x.w, 7}));
        h.add(rotulo(QStringLiteral("t_") + nome, {x.x + 1, 16, x.w - 2, 3},
                     QString::fromUtf8(x.titulo), 6));
    }
    // The names veiculo, marca and placa are the ones beforePrint writes to, so a rename must be
    // made in both places. The order number comes from the caller and is the same for the whole
    // print.
    h.add(negrito(QStringLiteral("veiculo"), {1, 19, 23, 4}, QString()));
    h.add(rotulo(QStringLiteral("marca"), {26, 19, 58, 4}, QString()));
    h.add(negrito(QStringLiteral("nos"), {86, 19, 23, 4}, c.nos));
    h.add(rotulo(QStringLiteral("placa"), {111, 19, 23, 4}, QString()));
    h.add(Item::systemField(QStringLiteral("data_hora"), {151, 19, 38, 4}, SystemValue::DateTime,
                            {}, QStringLiteral("dd/mm/yyyy hh:nn"))
              .pointSize(7));

    // The checklist and the workshop's boxes: on the vehicle's first page only.
    h.add(Item::rectangle(QStringLiteral("cx_equipamentos"), {0, 25, 90, 52}));
    h.add(
        negrito(QStringLiteral("t_equipamentos"), {1, 25, 60, 5}, QStringLiteral("EQUIPAMENTOS")));
    h.add(negrito(QStringLiteral("t_e"), {70, 25, 8, 5}, QStringLiteral("E")));
    h.add(negrito(QStringLiteral("t_s"), {80, 25, 8, 5}, QStringLiteral("S")));
    static const char* equipamentos[] = {"MACACO/ALAVANCA",  "CHAVE DE RODAS",   "TRIANGULO",
                                         "ESTEPE",           "EXTINTOR",         "DOCUMENTOS",
                                         "KIT DE SEGURANÇA", "LAUDO DE INSPEÇÃO"};
    // Eight lines of 5 mm run from y = 30 to 70, which puts the legend at 71 to 75, inside the box
    // that ends at 77. A ninth line would push the legend past the border.
    double y = 30;
    int n = 0;
    for (const char* e : equipamentos) {
        const QString k = QString::number(++n);
        h.add(rotulo(QStringLiteral("eq") + k, {2, y, 66, 5}, QString::fromUtf8(e)));
        h.add(Item::rectangle(QStringLiteral("eq_e") + k, {71, y + 0.5, 5, 4}));
        h.add(Item::rectangle(QStringLiteral("eq_s") + k, {81, y + 0.5, 5, 4}));
        y += 5;
    }
    h.add(rotulo(QStringLiteral("legenda_es"), {2, y + 1, 86, 4},
                 QStringLiteral("E = ENTRADA    S = SAÍDA")));
    struct WorkshopBox {
        const char* nome;
        const char* titulo;
        double x, y, w;
    };
    static const WorkshopBox campos[] = {
        {"setor", "SETOR", 95, 25, 95},
        {"data_inicio", "DATA DE INICIO", 95, 35, 35},
        {"hora_inicio", "HORA INICIO", 130, 35, 25},
        {"data_termino", "DATA DE TÉRMINO", 95, 45, 35},
        {"hora_termino", "HORA TERM.", 130, 45, 25},
        {"nome", "Nome:", 95, 55, 95},
        {"assinatura", "Assinatura", 95, 66, 95},
    };
    for (const WorkshopBox& x : campos) {
        const QString nome = QLatin1String(x.nome);
        // The last two boxes are 11 high instead of 10, so that they close level with the
        // checklist: 55 + 11 = 66, where the signature box starts, and 66 + 11 = 77.
        h.add(
            Item::rectangle(QStringLiteral("cx_") + nome, {x.x, x.y, x.w, x.y < 55 ? 10.0 : 11.0}));
        h.add(rotulo(QStringLiteral("t_") + nome, {x.x + 1, x.y, x.w - 2, 4},
                     QString::fromUtf8(x.titulo), 6));
    }
    h.add(Item::rectangle(QStringLiteral("cx_servicos"), {0, 79, Largura, 6}).fill(Qt::lightGray));
    h.add(negrito(QStringLiteral("t_servicos"), {0, 79, Largura, 6},
                  QStringLiteral("SERVIÇOS  EXECUTADOS"), 10)
              .align(Qt::AlignCenter));
}

void rodape(rpt::Band& f) {
    using namespace printing::report;
    struct Texto {
        const char* nome;
        const char* texto;
        double x, y;
        bool negrito;
    };
    static const Texto textos[] = {
        {"legenda", "Legenda", 0, 1, true},
        {"leg_t", "T - Trocou", 0, 5, false},
        {"leg_c", "C - Consertou/Trocou", 0, 9, false},
        {"leg_g", "G - Regulou/Reapertou/Rodízio", 0, 13, false},
        {"leg_l", "L - Limpou/Lubrificou/Lavou/Vaporiz.", 0, 17, false},
        {"leg_p", "P - Trocou Recuperado", 0, 21, false},
        {"leg_tm", "TM - Tipo de Manutenção", 60, 1, true},
        {"leg_tm1", "01 - Manutenção Preventiva", 60, 5, false},
        {"leg_tm2", "02 - Manutenção Corretiva", 60, 9, false},
        {"leg_tm3", "03 - Avaria", 60, 13, false},
        {"leg_tm4", "04 - Reforma", 60, 17, false},
        {"leg_tm5", "05 - Socorro", 60, 21, false},
        {"leg_oe", "OE - Oficina Executante", 110, 1, true},
        {"leg_oe1", "01 - Oficina Própria", 110, 5, false},
        {"leg_oe2", "02 - Oficina Terceirizada", 110, 9, false},
        {"leg_pm", "PM - Plano de Manutenção", 150, 1, true},
        {"leg_pma", "A - Plano A", 150, 5, false},
        {"leg_pmb", "B - Plano B", 150, 9, false},
    };
    // The lowest legend lines start at 21 and are 4 high, ending at 25, so the band holds them
    // with 2 mm to spare.
    f.height = 27;
    f.add(Item::hline(QStringLiteral("linha_rodape"), 0, 0, Largura));
    for (const Texto& t : textos) {
        Item i = rotulo(QLatin1String(t.nome), {t.x, t.y, 50, 4}, QString::fromUtf8(t.texto));
        f.add(i.bold(t.negrito));
    }
}

} // namespace

rpt::PageModel Tqr_revisao3(const CabecalhoRevisao3& c, rpt::RowSource rows) {
    using namespace printing::report;
    Report r;
    r.title = QStringLiteral("Ordem de Serviço para Revisão");
    r.printIfEmpty = true;
    r.columns = 2;
    r.columnSpacing = Largura - 2 * DetailColumnWidth;

    // A reference, so that the height, the items and the handler set below land in the report
    // itself and not in a copy.
    Band& h = r.pageHeader;
    h.height = CabecalhoCheio;
    cabecalho(h, c);
    // Each vehicle's pages count from 1; only its first carries the checklist.
    h.beforePrint = [ultimo = std::optional<QString>(), pagina = 0](BandEvent& e) mutable {
        // Trimmed so that padding alone does not count as another vehicle.
        const QString carro = e.value(QStringLiteral("T_CAR")).toString().trimmed();
        // With no vehicle remembered yet, the first one always differs. Three pages of vehicle 100
        // followed by vehicle 205 are numbered 1, 2, 3 and 1 again. An empty T_CAR, as when there
        // are no rows, takes the other branch: page 1 with the short header.
        if (!carro.isEmpty() && carro != ultimo) {
            ultimo = carro;
            pagina = 1;
            e.band.height = CabecalhoCheio;
        } else {
            ++pagina;
            e.band.height = CabecalhoTopo;
        }
        e.setText(QStringLiteral("pagina"), QString::number(pagina));
        e.setText(QStringLiteral("veiculo"), carro);
        e.setText(QStringLiteral("placa"), e.value(QStringLiteral("C_PLA")).toString());
        e.setText(QStringLiteral("marca"), e.value(QStringLiteral("C_MA")).toString() +
                                               QStringLiteral("   ") +
                                               e.value(QStringLiteral("C_MO")).toString());
    };

    // The break is on the vehicle alone: two revisions of one vehicle follow each other without a
    // new page, since T_SER is not a group.
    Group carro = Group::onField(QStringLiteral("carro"), QStringLiteral("T_CAR"));
    carro.newPage = true;
    r.groups << carro;
    // Nested inside the vehicle and dependent on row order: rows of one S_GRU must be adjacent, or
    // its heading would be repeated.
    Group grupo = Group::onField(QStringLiteral("grupo"), QStringLiteral("S_GRU"));
    grupo.header.height = 6;
    grupo.header.add(Item::rectangle(QStringLiteral("cx_grupo"), {0, 0.5, DetailColumnWidth, 5})
                         .fill(QColor(0xE8, 0xE8, 0xE8)));
    grupo.header.add(
        Item::dataField(QStringLiteral("grupo"), {1, 0.5, 8, 5}, QStringLiteral("S_GRU")).bold());
    grupo.header.add(Item::dataField(QStringLiteral("des_grupo"),
                                     {10, 0.5, DetailColumnWidth - 11, 5}, QStringLiteral("G_DE"))
                         .bold());
    r.groups << grupo;

    r.detail.height = 5;
    r.detail.add(Item::rectangle(QStringLiteral("cx_ass"), {0, 0, DetailColumnWidth, 5}));
    r.detail.add(Item::vline(QStringLiteral("v_ass"), 10, 0, 5));
    r.detail.add(Item::dataField(QStringLiteral("ass"), {1, 0, 8, 5}, QStringLiteral("A_ASS")));
    r.detail.add(Item::dataField(QStringLiteral("des_ass"), {11, 0, DetailColumnWidth - 12, 5},
                                 QStringLiteral("S_DE1"))
                     .pointSize(7));

    rodape(r.pageFooter);
    // The rows were taken by value, so the source is handed on without another copy.
    return layout(r, std::move(rows));
}

} // namespace maintenance
