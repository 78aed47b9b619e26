/*
 * Lays out two printed pages for A4: a listing of orders and the sheet of a single request or
 * order. Each function fills a Report with bands of placed items, a page header and a detail band
 * repeated per row, then hands it with the database rows to layout(), which gives the PageModel.
 * Columns sit in small tables, so titles and fields take their positions from the same numbers.
 * Positions are in millimetres and the full width is 190; detail fields are tied to the rows by
 * column name.
 */
#include "maintenance/shared/ordem_servico_impressao.h"

#include "core/generic.h"
#include "maintenance/shared/work_order.h"
#include "printing/report_layout.h"

namespace maintenance {

using namespace printing::report;

namespace {

constexpr double Largura = 190; // A4 portrait within 10 mm margins

// Returns the item, so callers can go on to chain an alignment or a size.
Item titulo(const QString& name, const QRectF& rect, const QString& text) {
    return Item::label(name, rect, text).bold();
}

} // namespace

// `lista` decides which rows appear and in what order; `periodo` and `situacao` are only printed
// under the heading, so the caller must keep them in agreement with the query.
PageModel Tqr_os_kova(db::Database& db, const lookups::ListRequest& lista, const QString& periodo,
                      const QString& situacao) {
    Report r;
    r.title = QStringLiteral("ORDENS DE SERVIÇO");
    r.printIfEmpty = true;
    struct ListingColumn {
        const char* nome;
        const char* titulo;
        const char* campo;
        double x, w;
        const char* mascara;
    };
    // Each x is the previous x plus its w, and the last column ends at 162 + 28 = 190, the right
    // edge. Widening one column means moving those after it and taking the width from another.
    static const ListingColumn colunas[] = {
        {"ose", "Nº O/S", "M_OSE", 0, 20, "0"},
        {"sit", "SIT", "M_SIT", 20, 10, ""},
        {"dab", "ABERTURA", "M_DAB", 30, 24, "dd/mm/yyyy"},
        {"dfe", "FECHAMENTO", "M_DFE", 54, 24, "dd/mm/yyyy"},
        {"rev", "REVISADOR", "M_REV", 78, 26, ""},
        {"car", "VEÍCULO", "M_CAR", 104, 30, ""},
        {"mot", "MOTORISTA", "M_MOT", 134, 28, ""},
        {"lin", "LINHA", "M_LIN", 162, 28, ""},
    };
    Band& h = r.pageHeader;
    h.height = 40;
    h.add(titulo(QStringLiteral("empresa"), {0, 0, 120, 6}, generic::nome_empresa).pointSize(10));
    h.add(Item::label(QStringLiteral("sistema"), {0, 6, 60, 5}, QStringLiteral("Darvo")));
    h.add(titulo(QStringLiteral("subtitulo"), {50, 12, 90, 6}, QStringLiteral("ORDENS DE SERVIÇO"))
              .align(Qt::AlignCenter)
              .pointSize(10));
    h.add(Item::systemField(QStringLiteral("emissao"), {140, 0, 50, 5}, SystemValue::Date,
                            QStringLiteral("Emissão: "), QStringLiteral("dd/mm/yyyy"))
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(Item::systemField(QStringLiteral("pagina"), {140, 6, 50, 5}, SystemValue::PageNumber,
                            QStringLiteral("Página: "))
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(Item::label(QStringLiteral("firma"), {140, 12, 50, 5}, generic::nome_firma)
              .align(Qt::AlignRight | Qt::AlignVCenter));
    h.add(Item::label(QStringLiteral("tit1"), {0, 20, 95, 5}, periodo));
    h.add(Item::label(QStringLiteral("tit2"), {95, 20, 95, 5}, situacao));
    h.add(Item::hline(QStringLiteral("linha1"), 0, 28, Largura));
    // Titles are set in 1 mm from both sides of the column: VEÍCULO, at 104 and 30 wide, takes 105
    // to 133, clear of the vertical rules.
    for (const ListingColumn& c : colunas)
        h.add(titulo(QStringLiteral("t_") + QLatin1String(c.nome), {c.x + 1, 29, c.w - 2, 5},
                     QString::fromUtf8(c.titulo)));
    h.add(Item::hline(QStringLiteral("linha2"), 0, 35, Largura));

    // Same height as the vertical rules below, so the rules of one row meet those of the next.
    r.detail.height = 5;
    for (const ListingColumn& c : colunas) {
        r.detail.add(Item::dataField(QLatin1String(c.nome), {c.x + 1, 0, c.w - 2, 5},
                                     QLatin1String(c.campo), QLatin1String(c.mascara)));
        r.detail.add(Item::vline(QStringLiteral("v_") + QLatin1String(c.nome), c.x, 0, 5));
    }
    // The loop draws the left edge of each column; this closes the right edge of the last.
    r.detail.add(Item::vline(QStringLiteral("v_fim"), Largura, 0, 5));

    return layout(r, rowsOf(listRows(db, lista)));
}

PageModel Tqr_ss(db::Database& db, const FolhaOS& f) {
    // One layout serves both: origin "A" prints as a request, with the measurements and the last
    // revision filled in, and anything else as an order, with those values blank.
    const bool solicitacao = f.origem == u"A";
    const auto milhar = [](const Fixed& v) {
        QString s;
        generic::formata_milhar_1_decimal(0, s, v.toDouble());
        return s;
    };
    // Keeps the label in place with an empty value on the sheet of an order.
    const QString branco = QStringLiteral(" ");

    Report r;
    r.title = solicitacao ? QStringLiteral("SOLICITAÇÃO  DE  SERVIÇOS")
                          : QStringLiteral("ORDEM  DE  SERVIÇOS");
    r.printIfEmpty = true;
    Band& h = r.pageHeader;
    h.height = 62;
    // The item called empresa carries the title of the sheet; the company goes in cabec below.
    h.add(titulo(QStringLiteral("empresa"), {0, 0, Largura, 7}, r.title)
              .align(Qt::AlignCenter)
              .pointSize(12));
    h.add(Item::label(QStringLiteral("cabec"), {0, 8, 120, 5},
                      (f.empresa + QStringLiteral("  ") + f.nomeEmpresa).left(45)));
    h.add(Item::label(QStringLiteral("l_dat1"), {125, 8, 15, 5}, QStringLiteral("Emissão:")));
    h.add(Item::label(QStringLiteral("dat1"), {140, 8, 22, 5}, f.abertura));
    h.add(Item::label(QStringLiteral("l_hor1"), {163, 8, 10, 5}, QStringLiteral("Hora:")));
    h.add(Item::label(QStringLiteral("hor1"), {173, 8, 17, 5}, f.hora));
    h.add(titulo(QStringLiteral("num1"), {0, 15, 60, 6},
                 QStringLiteral("NÚMERO: ") + QString::number(f.numero)));
    h.add(titulo(QStringLiteral("tip1"), {70, 15, 80, 6}, orderTypeText(f.tipo)));

    const QString veiculo =
        solicitacao ? f.veiculo.trimmed() + QStringLiteral(" - ") + f.descricaoVeiculo : f.veiculo;
    const QString motorista =
        solicitacao ? f.motorista + QStringLiteral("  ") + f.nomeMotorista : f.motorista;
    struct HeaderField {
        const char* rotulo;
        const char* nome;
        double x, y;
        QString texto;
    };
    // Positions are those of the label; its value starts 24 mm to the right. Km do chassi, at 95,
    // has its label from 95 to 119 and its value from 119.
    const QList<HeaderField> campos{
        {"Veículo:", "car1", 0, 23, veiculo},
        {"Km do chassi:", "cha1", 95, 23, milhar(f.kmChassi)},
        {"Liberação:", "lib1", 145, 23, QStringLiteral("____:____")},
        {"Motorista:", "mot1", 0, 29, motorista},
        {"Revisador:", "rev1", 95, 29, f.revisador + QStringLiteral("  ") + f.nomeRevisador},
        {"Temperatura:", "tem1", 0, 35,
         solicitacao ? milhar(Fixed::fromInt(f.temperatura)) + QStringLiteral("ºC") : branco},
        {"Pressão Ar:", "pre1", 60, 35,
         solicitacao ? milhar(Fixed::fromInt(f.pressaoAr)) + QStringLiteral("Kg") : branco},
        {"Pressão Óleo:", "pre2", 120, 35,
         solicitacao ? milhar(Fixed::fromInt(f.pressaoOleo)) + QStringLiteral("Kg") : branco},
        {"Última Revisão:", "ult1", 0, 41, solicitacao ? f.ultimaRevisao : branco},
        {"Revisador:", "rev2", 95, 41, solicitacao ? f.executorUltima : branco},
        {"Data:", "dat2", 145, 41, solicitacao ? f.dataUltima : branco},
    };
    for (const HeaderField& c : campos) {
        const QString nome = QLatin1String(c.nome);
        h.add(Item::label(QStringLiteral("l_") + nome, {c.x, c.y, 24, 5},
                          QString::fromUtf8(c.rotulo)));
        h.add(Item::label(nome, {c.x + 24, c.y, 70, 5}, c.texto));
    }
    h.add(titulo(QStringLiteral("t_defeitos"), {0, 48, Largura, 6},
                 QStringLiteral("DEFEITOS RELATADOS"))
              .align(Qt::AlignCenter));
    struct SheetColumn {
        const char* nome;
        const char* titulo;
        const char* campo;
        double x, w;
        const char* mascara;
    };
    // An empty `campo` marks a column with a title and no data: the detail loop tests its first
    // character, so P gets a heading and stays blank in the rows.
    static const SheetColumn colunas[] = {
        {"set", "SETOR", "D_SET", 0, 14, ""},      {"gru", "GRUPO", "D_GRU", 14, 14, ""},
        {"tip", "TIPO", "D_TIP", 28, 12, "#,##0"}, {"des", "DESCRIÇÃO", "D_DES", 40, 120, ""},
        {"rem", "REM", "D_DEF", 160, 20, "#,##0"}, {"p", "P", "", 180, 10, ""},
    };
    for (const SheetColumn& c : colunas)
        h.add(titulo(QStringLiteral("t_") + QLatin1String(c.nome), {c.x + 1, 55, c.w - 2, 5},
                     QString::fromUtf8(c.titulo)));
    h.add(Item::hline(QStringLiteral("linha_def"), 0, 61, Largura));

    r.detail.height = 5;
    for (const SheetColumn& c : colunas)
        if (*c.campo)
            r.detail.add(Item::dataField(QLatin1String(c.nome), {c.x + 1, 0, c.w - 2, 5},
                                         QLatin1String(c.campo), QLatin1String(c.mascara)));

    // The services are written by hand on a ruled table.
    Band& s = r.summary;
    s.height = 80;
    s.add(titulo(QStringLiteral("t_servicos"), {0, 4, Largura, 6},
                 QStringLiteral("SERVIÇOS  EXECUTADOS"))
              .align(Qt::AlignCenter));
    // No fields here, as the rows stay empty on paper; the widths again add up to 190.
    static const SheetColumn tabela[] = {
        {"cod", "CÓDIGO", "", 0, 20, ""},    {"sdes", "DESCRIÇÃO", "", 20, 90, ""},
        {"mat", "MATRIC", "", 110, 20, ""},  {"sdat", "DATA", "", 130, 22, ""},
        {"hini", "HR INI", "", 152, 19, ""}, {"hfin", "HR FIN", "", 171, 19, ""},
    };
    const double topo = 11, linha = 7;
    for (const SheetColumn& c : tabela) {
        s.add(titulo(QStringLiteral("t_") + QLatin1String(c.nome), {c.x + 1, topo, c.w - 2, linha},
                     QString::fromUtf8(c.titulo)));
        // Five rows of 7 mm: the title row and four to write on, 35 mm in all.
        s.add(Item::vline(QStringLiteral("v_") + QLatin1String(c.nome), c.x, topo, linha * 5));
    }
    s.add(Item::vline(QStringLiteral("v_fim"), Largura, topo, linha * 5));
    // Six rules bound the five rows: they fall at 11, 18, 25, 32, 39 and 46.
    for (int i = 0; i <= 5; ++i)
        s.add(Item::hline(QStringLiteral("h_%1").arg(i), 0, topo + i * linha, Largura));
    // Leaves 12 mm under the last rule: 11 + 35 + 12 = 58, within the band's height of 80.
    const double assinaturas = topo + 5 * linha + 12;
    s.add(Item::label(QStringLiteral("ass_mot"), {0, assinaturas, 60, 5},
                      QStringLiteral("MOTORISTA:")));
    s.add(Item::label(QStringLiteral("ass_tra"), {65, assinaturas, 60, 5},
                      QStringLiteral("TRÁFEGO:")));
    s.add(Item::label(QStringLiteral("ass_ofi"), {130, assinaturas, 60, 5},
                      QStringLiteral("OFICINA:")));

    // The header comes from `f`, but the defects are read from the database by its number, so the
    // sheet shows the defects as stored.
    return layout(r, rowsOf(sheetDefectRows(db, f.numero)));
}

} // namespace maintenance
