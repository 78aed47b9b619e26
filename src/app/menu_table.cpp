/*
 * Keeps the whole main menu as constant rows and expands them, once, into the MenuEntry list that
 * menuTable hands out. A row's letter decides how its entry opens, while its name alone decides
 * the rights position, through rightsPosition. findMenuEntry keeps an index of names into that
 * same list, so the list must not change once it is built. rightsAllow stands apart: it only tests
 * a position against a rights string. Adding or renaming a row can therefore change which right
 * governs an item.
 */
#include "app/menu_table.h"

#include <QHash>

namespace app {

namespace {

// How an entry opens:
//   m  menu or submenu          S  long-lived form, non-modal
//   M  modal form               Z, A, B  modal form after origem_consulta := that letter
//   K  modal form, only while a user is logged in
//   -  nothing                  O  log-off      Q  quit
//   H  help contents            W  help on using the help
struct MenuRow {
    // Case matters: 'm' makes a menu, while 'M' opens a modal form. A letter that entryOf does not
    // list falls to its default and gives an entry that opens nothing, with no error, so a new
    // code needs a case there too.
    char how;
    // Key of findMenuEntry, so it has to be unique: of two equal names the index would keep the
    // later row, while the list would still hold both. It also carries the right: renaming menu203
    // to menu204 would give the item another position.
    const char* name;
    // UTF-8 text that serves as no key here, so captions may repeat, as "Chassi" does in menu103,
    // menu401 and menu501.
    const char* caption;
    // Refers to the name of another row, not to its caption. That row has to stand above this one,
    // which lets code that walks the list in order meet a menu before its items.
    const char* parent;
    // The optional fields are filled by position, so a row that wants a shortcut must spell out
    // form and help first, as quit does with "", 0 and "F10". Two rows may share a form and differ
    // by letter, as menu602 and menu603 do with 'A' and 'B'.
    const char* form = "";
    // Set only on menus of the bar, from 800 to 1300 in steps of 100; menuAjuda and the entries
    // below the bar keep 0.
    int help = 0;
    const char* shortcut = "";
};

// clang-format off
const MenuRow rows[] = {
    {'m', "menuCadastro", "&Cadastro", "", "", 800},
    {'S', "menu101", "Setores", "menuCadastro", "TT_cad_setor"},
    {'S', "menu102", "Cadastro de Defeitos", "menuCadastro", "TT_cad_grupo"},
    {'S', "menu103", "Chassi", "menuCadastro", "TT_cad_cha"},
    {'S', "menu104", "Carroceria", "menuCadastro", "TT_cad_carr"},
    {'S', "menu105", "Freio", "menuCadastro", "TT_cad_frei"},
    {'S', "menu106", "Transmissão", "menuCadastro", "TT_cad_tran"},
    {'S', "menu107", "Serviços e Agregados", "menuCadastro", "TT_cad_serv"},
    {'S', "menu108", "Tanques", "menuCadastro", "TT_cad_tanque"},
    {'S', "menu109", "Bombas de Abastecimento", "menuCadastro", "TT_cad_bomb"},
    {'S', "menu110", "Ocorrências de Pane", "menuCadastro", "TT_cad_pane"},
    {'M', "menu111", "Veiculos", "menuCadastro", "TT_cad_veic"},
    {'S', "menu112", "Km de Serviços e Agregados", "menuCadastro", "TT_cad_km"},
    {'S', "menu113", "Cadastro de Baterias", "menuCadastro", "TT_cad_bateria"},
    {'m', "menu114", "Componentes", "menuCadastro"},
    {'S', "openTT_mar_componente", "Marca do Componente", "menu114", "TT_mar_componente"},
    {'S', "openTT_tip_componente", "Tipo de Componente", "menu114", "TT_tip_componente"},
    {'S', "openTT_cad_componente", "Componente", "menu114", "TT_cad_componente"},
    {'M', "openTT_cad_extintor", "Extintor de Incêndio", "menu114", "TT_cad_extintor"},
    {'M', "openTT_cad_equipamentos", "Equipamentos da  Manutenção", "menu114", "TT_cad_equipamentos"},
    {'M', "menu115", "Parâmetros Gerais", "menuCadastro", "TT_cad_para"},
    {'M', "menu116", "Agrupamento de Serviços para Emissão de ROT", "menuCadastro", "Tass_servicos"},
    {'M', "menu117", "Ocorrências de Tacógrafo", "menuCadastro", "TT_cad_oco_tacografo"},
    {'M', "menu118", "Tabela de Preço de Combustível e Lubrificante", "menuCadastro", "TT_cad_precos"},
    {'m', "menu119", "Equipamentos de Monitoramento e Controle", "menuCadastro"},
    {'M', "openTT_cad_gps", "Módulo GPS", "menu119", "TT_cad_gps"},
    {'M', "openTT_cad_dvr", "DVR", "menu119", "TT_cad_dvr"},
    {'M', "openTT_cad_cam", "Câmeras", "menu119", "TT_cad_cam"},
    {'M', "openTT_cad_brelum", "Módulo Brelum", "menu119", "TT_cad_brelum"},
    {'O', "logOff", "Efetuar LogOff", "menuCadastro"},
    {'Q', "quit", "Fim", "menuCadastro", "", 0, "F10"},

    {'m', "menuDigitacao", "&Digitação", "", "", 900},
    {'S', "menu201", "Solicitação de Serviços", "menuDigitacao", "TT_dig_serv"},
    {'M', "menu202", "Ordem de Serviço", "menuDigitacao", "TT_dig_serv2a"},
    {'S', "menu203", "Abastecimentos e Km", "menuDigitacao", "TT_dig_aba"},
    {'S', "menu204", "Km Especial", "menuDigitacao", "TT_dig_esp"},
    {'M', "menu205", "Tacógrafo", "menuDigitacao", "TT_dig_taco"},
    {'S', "menu206", "Ocorrências de Pane", "menuDigitacao", "TT_dig_ocor"},
    {'S', "menu207", "Movimentação de Tanques", "menuDigitacao", "TT_dig_odom"},
    {'S', "menu208", "Movimentação de Bombas", "menuDigitacao", "TT_dig_mbom"},
    {'m', "menu209", "Integração de Sistemas de Abastecimento", "menuDigitacao"},
    {'M', "openTT_i_shell", "Sistemas Shell, Petrobras e GTFROTA", "menu209", "TT_i_shell"},
    {'M', "openTT_ipiranga", "Sistema Ipiranga - CTASmart", "menu209", "TT_ipiranga"},
    {'M', "menu210", "Integração de Km Diária", "menuDigitacao", "TT_i_km"},
    {'M', "menu211", "Gerar Saída de Estoque para Abastecimentos", "menuDigitacao", "TT_I_estoque"},
    {'S', "menu212", "Retífica/Troca de Anéis de Motores", "menuDigitacao", "TT_dig_reti"},
    {'S', "menu213", "Movimentação de Troca de Motores", "menuDigitacao", "TT_dig_troc"},
    {'S', "menu214", "Manutenção de Ordem de Serviço", "menuDigitacao", "TT_dig_serv3"},
    {'S', "menu215", "Veículos Tecnicamente Retidos", "menuDigitacao", "TT_dig_retidos"},
    {'M', "menu216", "Troca de Hodômetro", "menuDigitacao", "TT_dig_troca_hodometro"},
    {'M', "menu217", "Fechamento Diário da Movimentação", "menuDigitacao", "TT_fechamento"},
    {'M', "menu218", "Impedimentos de Carros", "menuDigitacao", "TT_carros_impedidos"},
    {'M', "openTT_dig_acompanhamento", "Acompanhamento dos Defeitos Relatados", "menuDigitacao", "TT_dig_acompanhamento"},

    {'m', "menuMensal", "&Mensal", "", "", 1000},
    {'M', "menu301", "Transferência de Veículos", "menuMensal", "TT_i_venda"},
    {'M', "menu302", "Exclusão de Veículos", "menuMensal", "TT_i_excluir"},
    {'M', "menu303", "Mudança de Nº de Ordem", "menuMensal", "TT_i_troca"},
    {'M', "menu304", "Ajuste de Km´s (Hodômetro/Serviços e Agregados/Chassi)", "menuMensal", "TT_i_ajuste"},
    {'M', "menu305", "Ajuste de Km (Serviços Executados)", "menuMensal", "TT_i_ajuste2"},
    {'M', "menu306", "Exclusão DEFINITIVA de Serviços Executados", "menuMensal", "TT_i_ajuste3"},

    {'m', "menuConsultas", "Con&sultas", "", "", 1100},
    {'m', "consultasCadastro", "Cadastro", "menuConsultas"},
    {'Z', "menu401", "Chassi", "consultasCadastro", "TT_con_chas"},
    {'Z', "menu402", "Carroceria", "consultasCadastro", "TT_con_carr"},
    {'Z', "menu403", "Freio", "consultasCadastro", "TT_con_frei"},
    {'Z', "menu404", "Transmissão", "consultasCadastro", "TT_con_tran"},
    {'Z', "menu405", "Serviços e Agregados", "consultasCadastro", "TT_con_serv"},
    {'Z', "menu406", "Tanques", "consultasCadastro", "TT_con_tanque"},
    {'Z', "menu407", "Bombas de Abastecimento", "consultasCadastro", "TT_con_bomb"},
    {'Z', "menu408", "Fornecedores", "consultasCadastro", "TT_fornec2"},
    {'Z', "menu409", "Ocorrências de Pane", "consultasCadastro", "TT_con_pane"},
    {'Z', "menu410", "Veiculos", "consultasCadastro", "TT_con_veic"},
    {'Z', "menu411", "Km de Serviços e Agregados", "consultasCadastro", "TT_con_km"},
    {'Z', "menu412", "Média de Consumo por Carro", "consultasCadastro", "TT_con_med"},
    {'Z', "menu413", "Marca de Componentes", "consultasCadastro", "TT_con_motm"},
    {'Z', "menu414", "Tipo de Componente", "consultasCadastro", "TT_con_mott"},
    {'Z', "menu415", "Componentes", "consultasCadastro", "TT_con_moto"},
    {'m', "consultasMovimentacao", "Movimentação", "menuConsultas"},
    {'Z', "menu416", "Solicitação de Serviços", "consultasMovimentacao", "TT_con_mov"},
    {'Z', "menu417", "Km  x  Abastecimentos", "consultasMovimentacao", "TT_con_abas"},
    {'Z', "menu418", "Ocorrências de Tacógrafo", "consultasMovimentacao", "TT_con_taco"},
    {'Z', "menu419", "Movimentação de Tanques", "consultasMovimentacao", "TT_con_odom"},
    {'Z', "menu420", "Movimentação de Bombas", "consultasMovimentacao", "TT_con_mbom"},
    {'Z', "menu421", "Saldos diário de Oleo Diesel", "consultasMovimentacao", "TT_con_oleo"},
    {'Z', "menu422", "Ocorrências de Pane", "consultasMovimentacao", "TT_con_ocor"},
    {'m', "menu422a", "Grade de Consulta de Ocorrências de Pane", "consultasMovimentacao"},
    {'M', "openTdvo_grade_ocor", "Ocorrências de Pane", "menu422a", "Tdvo_grade_ocor"},
    {'M', "openTdvo_grade_os", "Ordem de Serviço (O/S)", "menu422a", "Tdvo_grade_os"},
    {'Z', "menu423", "Retífica de Motores", "consultasMovimentacao", "TT_con_reti"},
    {'Z', "menu424", "Troca de Motores", "consultasMovimentacao", "TT_con_troc"},
    {'M', "openTT_con_dig_rol_hod", "Digitações de Roletas e Hodômetros", "consultasMovimentacao", "TT_con_dig_rol_hod"},
    {'M', "openTT_con_defeitos", "Comunicação de Defeitos (Motorista)", "consultasMovimentacao", "TT_con_defeitos"},
    {'m', "consultasGraficos", "Gráficos", "menuConsultas"},
    {'M', "menu425", "Estatística de Consumo por Período", "consultasGraficos", "Tgr_medias"},
    {'M', "menu426", "Comparativo Mensal de Consumo por Chassi", "consultasGraficos", "Tgra_consumo_mensal"},

    {'m', "menuRelatorios", "&Relatórios", "", "", 1200},
    {'m', "relatoriosCadastro", "Cadastro", "menuRelatorios"},
    {'M', "menu501", "Chassi", "relatoriosCadastro", "Tdvo_chas"},
    {'M', "menu502", "Carroceria", "relatoriosCadastro", "Tdvo_carce"},
    {'M', "menu503", "Freio", "relatoriosCadastro", "Tdvo_freio"},
    {'M', "menu504", "Transmissão", "relatoriosCadastro", "Tdvo_trans"},
    {'M', "menu505", "Serviços e Agregados", "relatoriosCadastro", "Tdvo_serv"},
    {'M', "menu506", "Tanques", "relatoriosCadastro", "Tdvo_tanque"},
    {'M', "menu507", "Bombas de Abastecimento", "relatoriosCadastro", "Tdvo_bomb"},
    {'M', "menu508", "Veiculos", "relatoriosCadastro", "Tdvo_veic"},
    {'M', "menu509", "Km de Serviços e Agregados - Plano de Revisão", "relatoriosCadastro", "Tdvo_km"},
    {'M', "menu510", "Média de Consumo por Carro", "relatoriosCadastro", "Tdvo_med"},
    {'M', "menu511", "Marca de Componentes", "relatoriosCadastro", "Tdvo_motm"},
    {'M', "menu512", "Tipo de Componentes", "relatoriosCadastro", "Tdvo_mott"},
    {'m', "menu513", "Componentes", "relatoriosCadastro"},
    {'M', "openTdvo_motor", "Componentes", "menu513", "Tdvo_motor"},
    {'M', "openTdvo_gpsdvrcam", "Equipamentos de Monitoramento e Controle por Veículo", "menu513", "Tdvo_gpsdvrcam"},
    {'M', "openTdvo_media_mensal", "Média Mensal de Consumo por Carro", "menu513", "Tdvo_media_mensal"},
    {'m', "relatoriosMovimentacao", "Movimentação", "menuRelatorios"},
    {'M', "menu514", "ROT de Revisão", "relatoriosMovimentacao", "Tdvo_revisao"},
    {'M', "menu515", "Serviços Executados", "relatoriosMovimentacao", "Tdvo_mov"},
    {'M', "menu516", "Abastecimentos e Km", "relatoriosMovimentacao", "Tdvo_kmXab"},
    {'M', "menu517", "Ocorrências de Tacógrafo", "relatoriosMovimentacao", "Tdvo_taco"},
    {'M', "menu518", "Movimentação de Tanques", "relatoriosMovimentacao", "Tdvo_odom"},
    {'M', "menu519", "Movimentação de Bombas", "relatoriosMovimentacao", "Tdvo_mbom"},
    {'m', "menu520", "Solicitação de Serviço", "relatoriosMovimentacao"},
    {'M', "openTdvo_pane2", "Relatório Analítico", "menu520", "Tdvo_pane2"},
    {'M', "openTdvo_pane", "Resumido", "menu520", "Tdvo_pane"},
    {'M', "menu521", "Ocorrência de Pane", "relatoriosMovimentacao", "Tdvo_ocor"},
    {'M', "menu522", "Resumo Ocorrências de Pane", "relatoriosMovimentacao", "Tdvo_resumo"},
    {'M', "menu523", "Indice de Serviços Executados", "relatoriosMovimentacao", "Tdvo_indice"},
    {'M', "menu524", "Retífica de Motores", "relatoriosMovimentacao", "Tdvo_retif"},
    {'M', "menu525", "Troca de Componentes", "relatoriosMovimentacao", "Tdvo_troca"},
    {'M', "menu526", "Diário", "relatoriosMovimentacao", "Tdvo_diario"},
    {'M', "menu527", "Baterias", "relatoriosMovimentacao", "Tdvo_bateria"},
    {'m', "menu528", "Resumos e Comparativos", "relatoriosMovimentacao"},
    {'M', "openTdvo_idade", "Resumo da Frota (idade média)", "menu528", "Tdvo_idade"},
    {'M', "openTdvo_compara", "Km Operacional X Km Real", "menu528", "Tdvo_compara"},
    {'M', "openTdvo_estatLinha", "Estatística de Consumo de Óleo Diesel por Linha", "menu528", "Tdvo_estatLinha"},
    {'M', "openTdvo_ressarcimento_icms", "Ressarcimento do ICMS do Óleo Diesel", "menu528", "Tdvo_ressarcimento_icms"},
    {'M', "openTdvo_diesel_consumido", "Comparativo de Diesel Consumido por Mês", "menu528", "Tdvo_diesel_consumido"},
    {'M', "openTdvo_custo_frota", "Custo Operacional por Tipo/Modelo de Veículo", "menu528", "Tdvo_custo_frota"},
    {'M', "openTdvo_custo2_por_carro", "Custo Operacional por Veículo ", "menu528", "Tdvo_custo2_por_carro"},
    {'M', "openTdvo_consumo_diesel", "Consumo de Diesel por mês", "menu528", "Tdvo_consumo_diesel"},
    {'M', "openTdvo_custo_manut_tessa", "Custo de Manutenção por períodos (Viação Tessalin)", "menu528", "Tdvo_custo_manut_tessa"},
    {'M', "openTdvo_compara_os", "Comparativo Horas Ordem de Serviço X Horas Trabalhadas", "menu528", "Tdvo_compara_os"},
    {'M', "menu529", "Veículos Tecnicamente Retidos", "relatoriosMovimentacao", "Tdvo_retidos"},
    {'M', "menu530", "Média de Km/Lt por Motorista", "relatoriosMovimentacao", "Tdvo_km_mot"},
    {'M', "menu531", "Estatística de Consumo por Período", "relatoriosMovimentacao", "Tdvo_medias"},
    {'M', "menu532", "Média de Km/Litro por Linha", "relatoriosMovimentacao", "Tdvo_media_por_linha"},
    {'M', "menu533", "Projeção de Km de Serviços e Agregados", "relatoriosMovimentacao", "Tdvo_varnel"},
    {'M', "menu534", "Eficácia de Revisão", "relatoriosMovimentacao", "Tdvo_eficacia"},

    {'m', "menuAuxiliares", "&Auxiliares", "", "", 1300},
    {'-', "menu601", "Esvaziar Arquivos Movimento", "menuAuxiliares"},
    {'A', "menu602", "Informar Eventos de Frota", "menuAuxiliares", "TT_eventos_de_frota"},
    {'B', "menu603", "Consultar Eventos de Frota", "menuAuxiliares", "TT_eventos_de_frota"},
    {'M', "openTT_dvo_agendamento", "Agendamento de Veículos para Revisão", "menuAuxiliares", "TT_dvo_agendamento"},

    {'m', "menuAjuda", "Ajuda", ""},
    {'H', "helpContents", "Conteúdo", "menuAjuda"},
    {'W', "helpOnHelp", "Como Usar o Help", "menuAjuda"},
    {'K', "openTcheck_tables", "Verificação de Tabelas e Índices", "menuAjuda", "Tcheck_tables"},
    {'-', "versionUpdate", "Atualização de Versão", "menuAjuda"},
    {'Z', "openTT_about", "Sobre...", "menuAjuda", "TT_about"},
};
// clang-format on

MenuEntry entryOf(const MenuRow& r) {
    // Starts from the defaults of MenuEntry (mode None, not a menu, no login condition), so the
    // switch only states what differs. The row of menu602, with letter 'A', ends up with position
    // 142, mode Modal and origem "A".
    MenuEntry e;
    // Decoded explicitly as UTF-8, so accented captions such as "Transmissão" do not depend on the
    // system's locale.
    e.name = QString::fromUtf8(r.name);
    e.caption = QString::fromUtf8(r.caption);
    e.parent = QString::fromUtf8(r.parent);
    // Computed from the name rather than typed into the row, so the two cannot disagree. Names
    // such as menuCadastro or openTT_cad_gps give 0.
    e.position = rightsPosition(e.name);
    e.form = QString::fromUtf8(r.form);
    e.helpContext = r.help;
    e.shortcut = QString::fromUtf8(r.shortcut);
    switch (r.how) {
    // A menu keeps mode None because it only holds other entries, yet a numbered one still has a
    // position of its own: menu114 gets 14.
    case 'm':
        e.isMenu = true;
        break;
    case 'S':
        e.mode = OpenMode::Show;
        break;
    // openTcheck_tables is the one row with this code. Its name yields position 0, so no character
    // of the rights string can govern it, and loginOnly carries the condition instead.
    case 'K':
        e.loginOnly = true;
        e.mode = OpenMode::Modal;
        break;
    case 'M':
        e.mode = OpenMode::Modal;
        break;
    // The letter itself becomes origem, which lets one form serve several items. Another letter of
    // this kind needs only a further case label here.
    case 'Z':
    case 'A':
    case 'B':
        e.mode = OpenMode::Modal;
        e.origem = QString(QChar::fromLatin1(r.how));
        break;
    case 'O':
        e.mode = OpenMode::LogOff;
        break;
    case 'Q':
        e.mode = OpenMode::Quit;
        break;
    case 'H':
        e.mode = OpenMode::HelpContents;
        break;
    case 'W':
        e.mode = OpenMode::HelpOnHelp;
        break;
    // '-' ends here: mode None with isMenu false, which tells an item that does nothing from a
    // menu. menu601 is such a row and still has position 141.
    default:
        break;
    }
    return e;
}

} // namespace

// Expands the rows on the first call and returns the same list from then on. A local static is
// initialised once even if threads race for it, and building on demand avoids depending on the
// order in which globals of different files are set up. The list is const and lives as long as the
// program runs, so references and pointers to its entries stay valid; findMenuEntry relies on
// this.
const QList<MenuEntry>& menuTable() {
    static const QList<MenuEntry> table = [] {
        QList<MenuEntry> t;
        for (const MenuRow& r : rows)
            t.append(entryOf(r));
        return t;
    }();
    return table;
}

// Looks up the exact, case-sensitive name in a hash built on the first call. The result is null
// for an unknown name, so callers have to test it. A pointer that is returned leads into the list
// of menuTable and is not the caller's to delete.
const MenuEntry* findMenuEntry(const QString& name) {
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        const auto& t = menuTable();
        // Stores places in the list rather than copies of the entries, so a found entry is the
        // very object that menuTable lists.
        for (qsizetype i = 0; i < t.size(); ++i)
            h.insert(t[i].name, i);
        return h;
    }();
    const auto it = index.constFind(name);
    return it == index.constEnd() ? nullptr : &menuTable()[*it];
}

// Checks the shape of the name from left to right, any mismatch giving 0, and then lets the number
// pick a block and a place in it: menu101 gives 0 + 1 = 1, menu209 gives 20 + 9 = 29. As 0 is also
// the answer for unnumbered menus and the open... items, a caller has to decide about those by
// other means, because rightsAllow refuses 0.
int rightsPosition(const QString& itemName) {
    static const QString prefix = QStringLiteral("menu");
    // Seven characters are the least, "menu" and three digits, so the slices below always find all
    // three.
    if (!itemName.startsWith(prefix) || itemName.size() < prefix.size() + 3)
        return 0;
    // menu422a leaves digits "422" and suffix "a"; menuCadastro leaves "Cad", which the digit
    // check turns away.
    const QString digits = itemName.mid(prefix.size(), 3);
    const QString suffix = itemName.mid(prefix.size() + 3);
    // Compares with '0' and '9' directly, since QChar::isDigit would also accept the digits of
    // other scripts. After this loop toInt has three plain digits and cannot fail.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    // One lower-case letter may follow, and it does not enter the number: menu422 and menu422a
    // both get 60 + 22 = 82, so one character of the rights string governs the two. menu4221 and
    // menu422ab give 0.
    if (suffix.size() > 1 || (suffix.size() == 1 && !suffix.at(0).isLower()))
        return 0;
    const int number = digits.toInt();
    // First position of each menu's block in the rights string, less one.
    static const int base[] = {0, 0, 20, 40, 60, 100, 140};
    // 534 splits into menu 5 and item 34, hence 100 + 34 = 134. The range check has to come before
    // base[menu], whose last index is 6. Item 0 is refused because it would fall in the block
    // before: menu500 would give 100, a place of menu 4.
    const int menu = number / 100;
    const int item = number % 100;
    if (menu < 1 || menu > 6 || item < 1)
        return 0;
    // The first five blocks hold 20, 20, 20, 40 and 40 places, and nothing here holds an item to
    // its block: a menu121 would give 21, the right of menu201. New numbers have to stay inside
    // their block. Changing a base shifts the meaning of every rights string already given out for
    // the menus concerned.
    return base[menu] + item;
}

// With the rights "101", positions 1 and 3 are allowed, 2 is not, and 4 lies past the end. An
// empty string, as after a log-off, allows nothing.
bool rightsAllow(const QString& rights, int position) {
    // The range tests come first so that at() is not asked for an index outside the string. Any
    // character that sorts after '0' grants the right, not just '1'.
    return position >= 1 && position <= rights.size() && rights.at(position - 1) > QLatin1Char('0');
}

} // namespace app
