#include "app/form_registry.h"
#include "app/help.h"
#include "app/main_menu.h"
#include "app/menu_table.h"
#include "core/generic.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <stdexcept>

using namespace app;

namespace {

// The menu as the users know it: name, caption, enclosing menu, rights position, how it opens
// and the form it opens, in menu order.
struct Item {
    const char* name;
    const char* caption;
    const char* parent;
    int position;
    const char* how; // menu, S, M, Z, A, B, H (help), logoff, quit, - (nothing)
    const char* form;
};

// clang-format off
const Item expectedMenu[] = {
    {"menuCadastro", "&Cadastro", "", 0, "menu", ""},
    {"menu101", "Setores", "menuCadastro", 1, "S", "TT_cad_setor"},
    {"menu102", "Cadastro de Defeitos", "menuCadastro", 2, "S", "TT_cad_grupo"},
    {"menu103", "Chassi", "menuCadastro", 3, "S", "TT_cad_cha"},
    {"menu104", "Carroceria", "menuCadastro", 4, "S", "TT_cad_carr"},
    {"menu105", "Freio", "menuCadastro", 5, "S", "TT_cad_frei"},
    {"menu106", "Transmissão", "menuCadastro", 6, "S", "TT_cad_tran"},
    {"menu107", "Serviços e Agregados", "menuCadastro", 7, "S", "TT_cad_serv"},
    {"menu108", "Tanques", "menuCadastro", 8, "S", "TT_cad_tanque"},
    {"menu109", "Bombas de Abastecimento", "menuCadastro", 9, "S", "TT_cad_bomb"},
    {"menu110", "Ocorrências de Pane", "menuCadastro", 10, "S", "TT_cad_pane"},
    {"menu111", "Veiculos", "menuCadastro", 11, "M", "TT_cad_veic"},
    {"menu112", "Km de Serviços e Agregados", "menuCadastro", 12, "S", "TT_cad_km"},
    {"menu113", "Cadastro de Baterias", "menuCadastro", 13, "S", "TT_cad_bateria"},
    {"menu114", "Componentes", "menuCadastro", 14, "menu", ""},
    {"openTT_mar_componente", "Marca do Componente", "menu114", 0, "S", "TT_mar_componente"},
    {"openTT_tip_componente", "Tipo de Componente", "menu114", 0, "S", "TT_tip_componente"},
    {"openTT_cad_componente", "Componente", "menu114", 0, "S", "TT_cad_componente"},
    {"openTT_cad_extintor", "Extintor de Incêndio", "menu114", 0, "M", "TT_cad_extintor"},
    {"openTT_cad_equipamentos", "Equipamentos da  Manutenção", "menu114", 0, "M", "TT_cad_equipamentos"},
    {"menu115", "Parâmetros Gerais", "menuCadastro", 15, "M", "TT_cad_para"},
    {"menu116", "Agrupamento de Serviços para Emissão de ROT", "menuCadastro", 16, "M", "Tass_servicos"},
    {"menu117", "Ocorrências de Tacógrafo", "menuCadastro", 17, "M", "TT_cad_oco_tacografo"},
    {"menu118", "Tabela de Preço de Combustível e Lubrificante", "menuCadastro", 18, "M", "TT_cad_precos"},
    {"menu119", "Equipamentos de Monitoramento e Controle", "menuCadastro", 19, "menu", ""},
    {"openTT_cad_gps", "Módulo GPS", "menu119", 0, "M", "TT_cad_gps"},
    {"openTT_cad_dvr", "DVR", "menu119", 0, "M", "TT_cad_dvr"},
    {"openTT_cad_cam", "Câmeras", "menu119", 0, "M", "TT_cad_cam"},
    {"openTT_cad_brelum", "Módulo Brelum", "menu119", 0, "M", "TT_cad_brelum"},
    {"logOff", "Efetuar LogOff", "menuCadastro", 0, "logoff", ""},
    {"quit", "Fim", "menuCadastro", 0, "quit", ""},
    {"menuDigitacao", "&Digitação", "", 0, "menu", ""},
    {"menu201", "Solicitação de Serviços", "menuDigitacao", 21, "S", "TT_dig_serv"},
    {"menu202", "Ordem de Serviço", "menuDigitacao", 22, "M", "TT_dig_serv2a"},
    {"menu203", "Abastecimentos e Km", "menuDigitacao", 23, "S", "TT_dig_aba"},
    {"menu204", "Km Especial", "menuDigitacao", 24, "S", "TT_dig_esp"},
    {"menu205", "Tacógrafo", "menuDigitacao", 25, "M", "TT_dig_taco"},
    {"menu206", "Ocorrências de Pane", "menuDigitacao", 26, "S", "TT_dig_ocor"},
    {"menu207", "Movimentação de Tanques", "menuDigitacao", 27, "S", "TT_dig_odom"},
    {"menu208", "Movimentação de Bombas", "menuDigitacao", 28, "S", "TT_dig_mbom"},
    {"menu209", "Integração de Sistemas de Abastecimento", "menuDigitacao", 29, "menu", ""},
    {"openTT_i_shell", "Sistemas Shell, Petrobras e GTFROTA", "menu209", 0, "M", "TT_i_shell"},
    {"openTT_ipiranga", "Sistema Ipiranga - CTASmart", "menu209", 0, "M", "TT_ipiranga"},
    {"menu210", "Integração de Km Diária", "menuDigitacao", 30, "M", "TT_i_km"},
    {"menu211", "Gerar Saída de Estoque para Abastecimentos", "menuDigitacao", 31, "M", "TT_I_estoque"},
    {"menu212", "Retífica/Troca de Anéis de Motores", "menuDigitacao", 32, "S", "TT_dig_reti"},
    {"menu213", "Movimentação de Troca de Motores", "menuDigitacao", 33, "S", "TT_dig_troc"},
    {"menu214", "Manutenção de Ordem de Serviço", "menuDigitacao", 34, "S", "TT_dig_serv3"},
    {"menu215", "Veículos Tecnicamente Retidos", "menuDigitacao", 35, "S", "TT_dig_retidos"},
    {"menu216", "Troca de Hodômetro", "menuDigitacao", 36, "M", "TT_dig_troca_hodometro"},
    {"menu217", "Fechamento Diário da Movimentação", "menuDigitacao", 37, "M", "TT_fechamento"},
    {"menu218", "Impedimentos de Carros", "menuDigitacao", 38, "M", "TT_carros_impedidos"},
    {"openTT_dig_acompanhamento", "Acompanhamento dos Defeitos Relatados", "menuDigitacao", 0, "M", "TT_dig_acompanhamento"},
    {"menuMensal", "&Mensal", "", 0, "menu", ""},
    {"menu301", "Transferência de Veículos", "menuMensal", 41, "M", "TT_i_venda"},
    {"menu302", "Exclusão de Veículos", "menuMensal", 42, "M", "TT_i_excluir"},
    {"menu303", "Mudança de Nº de Ordem", "menuMensal", 43, "M", "TT_i_troca"},
    {"menu304", "Ajuste de Km´s (Hodômetro/Serviços e Agregados/Chassi)", "menuMensal", 44, "M", "TT_i_ajuste"},
    {"menu305", "Ajuste de Km (Serviços Executados)", "menuMensal", 45, "M", "TT_i_ajuste2"},
    {"menu306", "Exclusão DEFINITIVA de Serviços Executados", "menuMensal", 46, "M", "TT_i_ajuste3"},
    {"menuConsultas", "Con&sultas", "", 0, "menu", ""},
    {"consultasCadastro", "Cadastro", "menuConsultas", 0, "menu", ""},
    {"menu401", "Chassi", "consultasCadastro", 61, "Z", "TT_con_chas"},
    {"menu402", "Carroceria", "consultasCadastro", 62, "Z", "TT_con_carr"},
    {"menu403", "Freio", "consultasCadastro", 63, "Z", "TT_con_frei"},
    {"menu404", "Transmissão", "consultasCadastro", 64, "Z", "TT_con_tran"},
    {"menu405", "Serviços e Agregados", "consultasCadastro", 65, "Z", "TT_con_serv"},
    {"menu406", "Tanques", "consultasCadastro", 66, "Z", "TT_con_tanque"},
    {"menu407", "Bombas de Abastecimento", "consultasCadastro", 67, "Z", "TT_con_bomb"},
    {"menu408", "Fornecedores", "consultasCadastro", 68, "Z", "TT_fornec2"},
    {"menu409", "Ocorrências de Pane", "consultasCadastro", 69, "Z", "TT_con_pane"},
    {"menu410", "Veiculos", "consultasCadastro", 70, "Z", "TT_con_veic"},
    {"menu411", "Km de Serviços e Agregados", "consultasCadastro", 71, "Z", "TT_con_km"},
    {"menu412", "Média de Consumo por Carro", "consultasCadastro", 72, "Z", "TT_con_med"},
    {"menu413", "Marca de Componentes", "consultasCadastro", 73, "Z", "TT_con_motm"},
    {"menu414", "Tipo de Componente", "consultasCadastro", 74, "Z", "TT_con_mott"},
    {"menu415", "Componentes", "consultasCadastro", 75, "Z", "TT_con_moto"},
    {"consultasMovimentacao", "Movimentação", "menuConsultas", 0, "menu", ""},
    {"menu416", "Solicitação de Serviços", "consultasMovimentacao", 76, "Z", "TT_con_mov"},
    {"menu417", "Km  x  Abastecimentos", "consultasMovimentacao", 77, "Z", "TT_con_abas"},
    {"menu418", "Ocorrências de Tacógrafo", "consultasMovimentacao", 78, "Z", "TT_con_taco"},
    {"menu419", "Movimentação de Tanques", "consultasMovimentacao", 79, "Z", "TT_con_odom"},
    {"menu420", "Movimentação de Bombas", "consultasMovimentacao", 80, "Z", "TT_con_mbom"},
    {"menu421", "Saldos diário de Oleo Diesel", "consultasMovimentacao", 81, "Z", "TT_con_oleo"},
    {"menu422", "Ocorrências de Pane", "consultasMovimentacao", 82, "Z", "TT_con_ocor"},
    {"menu422a", "Grade de Consulta de Ocorrências de Pane", "consultasMovimentacao", 82, "menu", ""},
    {"openTdvo_grade_ocor", "Ocorrências de Pane", "menu422a", 0, "M", "Tdvo_grade_ocor"},
    {"openTdvo_grade_os", "Ordem de Serviço (O/S)", "menu422a", 0, "M", "Tdvo_grade_os"},
    {"menu423", "Retífica de Motores", "consultasMovimentacao", 83, "Z", "TT_con_reti"},
    {"menu424", "Troca de Motores", "consultasMovimentacao", 84, "Z", "TT_con_troc"},
    {"openTT_con_dig_rol_hod", "Digitações de Roletas e Hodômetros", "consultasMovimentacao", 0, "M", "TT_con_dig_rol_hod"},
    {"openTT_con_defeitos", "Comunicação de Defeitos (Motorista)", "consultasMovimentacao", 0, "M", "TT_con_defeitos"},
    {"consultasGraficos", "Gráficos", "menuConsultas", 0, "menu", ""},
    {"menu425", "Estatística de Consumo por Período", "consultasGraficos", 85, "M", "Tgr_medias"},
    {"menu426", "Comparativo Mensal de Consumo por Chassi", "consultasGraficos", 86, "M", "Tgra_consumo_mensal"},
    {"menuRelatorios", "&Relatórios", "", 0, "menu", ""},
    {"relatoriosCadastro", "Cadastro", "menuRelatorios", 0, "menu", ""},
    {"menu501", "Chassi", "relatoriosCadastro", 101, "M", "Tdvo_chas"},
    {"menu502", "Carroceria", "relatoriosCadastro", 102, "M", "Tdvo_carce"},
    {"menu503", "Freio", "relatoriosCadastro", 103, "M", "Tdvo_freio"},
    {"menu504", "Transmissão", "relatoriosCadastro", 104, "M", "Tdvo_trans"},
    {"menu505", "Serviços e Agregados", "relatoriosCadastro", 105, "M", "Tdvo_serv"},
    {"menu506", "Tanques", "relatoriosCadastro", 106, "M", "Tdvo_tanque"},
    {"menu507", "Bombas de Abastecimento", "relatoriosCadastro", 107, "M", "Tdvo_bomb"},
    {"menu508", "Veiculos", "relatoriosCadastro", 108, "M", "Tdvo_veic"},
    {"menu509", "Km de Serviços e Agregados - Plano de Revisão", "relatoriosCadastro", 109, "M", "Tdvo_km"},
    {"menu510", "Média de Consumo por Carro", "relatoriosCadastro", 110, "M", "Tdvo_med"},
    {"menu511", "Marca de Componentes", "relatoriosCadastro", 111, "M", "Tdvo_motm"},
    {"menu512", "Tipo de Componentes", "relatoriosCadastro", 112, "M", "Tdvo_mott"},
    {"menu513", "Componentes", "relatoriosCadastro", 113, "menu", ""},
    {"openTdvo_motor", "Componentes", "menu513", 0, "M", "Tdvo_motor"},
    {"openTdvo_gpsdvrcam", "Equipamentos de Monitoramento e Controle por Veículo", "menu513", 0, "M", "Tdvo_gpsdvrcam"},
    {"openTdvo_media_mensal", "Média Mensal de Consumo por Carro", "menu513", 0, "M", "Tdvo_media_mensal"},
    {"relatoriosMovimentacao", "Movimentação", "menuRelatorios", 0, "menu", ""},
    {"menu514", "ROT de Revisão", "relatoriosMovimentacao", 114, "M", "Tdvo_revisao"},
    {"menu515", "Serviços Executados", "relatoriosMovimentacao", 115, "M", "Tdvo_mov"},
    {"menu516", "Abastecimentos e Km", "relatoriosMovimentacao", 116, "M", "Tdvo_kmXab"},
    {"menu517", "Ocorrências de Tacógrafo", "relatoriosMovimentacao", 117, "M", "Tdvo_taco"},
    {"menu518", "Movimentação de Tanques", "relatoriosMovimentacao", 118, "M", "Tdvo_odom"},
    {"menu519", "Movimentação de Bombas", "relatoriosMovimentacao", 119, "M", "Tdvo_mbom"},
    {"menu520", "Solicitação de Serviço", "relatoriosMovimentacao", 120, "menu", ""},
    {"openTdvo_pane2", "Relatório Analítico", "menu520", 0, "M", "Tdvo_pane2"},
    {"openTdvo_pane", "Resumido", "menu520", 0, "M", "Tdvo_pane"},
    {"menu521", "Ocorrência de Pane", "relatoriosMovimentacao", 121, "M", "Tdvo_ocor"},
    {"menu522", "Resumo Ocorrências de Pane", "relatoriosMovimentacao", 122, "M", "Tdvo_resumo"},
    {"menu523", "Indice de Serviços Executados", "relatoriosMovimentacao", 123, "M", "Tdvo_indice"},
    {"menu524", "Retífica de Motores", "relatoriosMovimentacao", 124, "M", "Tdvo_retif"},
    {"menu525", "Troca de Componentes", "relatoriosMovimentacao", 125, "M", "Tdvo_troca"},
    {"menu526", "Diário", "relatoriosMovimentacao", 126, "M", "Tdvo_diario"},
    {"menu527", "Baterias", "relatoriosMovimentacao", 127, "M", "Tdvo_bateria"},
    {"menu528", "Resumos e Comparativos", "relatoriosMovimentacao", 128, "menu", ""},
    {"openTdvo_idade", "Resumo da Frota (idade média)", "menu528", 0, "M", "Tdvo_idade"},
    {"openTdvo_compara", "Km Operacional X Km Real", "menu528", 0, "M", "Tdvo_compara"},
    {"openTdvo_estatLinha", "Estatística de Consumo de Óleo Diesel por Linha", "menu528", 0, "M", "Tdvo_estatLinha"},
    {"openTdvo_ressarcimento_icms", "Ressarcimento do ICMS do Óleo Diesel", "menu528", 0, "M", "Tdvo_ressarcimento_icms"},
    {"openTdvo_diesel_consumido", "Comparativo de Diesel Consumido por Mês", "menu528", 0, "M", "Tdvo_diesel_consumido"},
    {"openTdvo_custo_frota", "Custo Operacional por Tipo/Modelo de Veículo", "menu528", 0, "M", "Tdvo_custo_frota"},
    {"openTdvo_custo2_por_carro", "Custo Operacional por Veículo ", "menu528", 0, "M", "Tdvo_custo2_por_carro"},
    {"openTdvo_consumo_diesel", "Consumo de Diesel por mês", "menu528", 0, "M", "Tdvo_consumo_diesel"},
    {"openTdvo_custo_manut_tessa", "Custo de Manutenção por períodos (Viação Tessalin)", "menu528", 0, "M", "Tdvo_custo_manut_tessa"},
    {"openTdvo_compara_os", "Comparativo Horas Ordem de Serviço X Horas Trabalhadas", "menu528", 0, "M", "Tdvo_compara_os"},
    {"menu529", "Veículos Tecnicamente Retidos", "relatoriosMovimentacao", 129, "M", "Tdvo_retidos"},
    {"menu530", "Média de Km/Lt por Motorista", "relatoriosMovimentacao", 130, "M", "Tdvo_km_mot"},
    {"menu531", "Estatística de Consumo por Período", "relatoriosMovimentacao", 131, "M", "Tdvo_medias"},
    {"menu532", "Média de Km/Litro por Linha", "relatoriosMovimentacao", 132, "M", "Tdvo_media_por_linha"},
    {"menu533", "Projeção de Km de Serviços e Agregados", "relatoriosMovimentacao", 133, "M", "Tdvo_varnel"},
    {"menu534", "Eficácia de Revisão", "relatoriosMovimentacao", 134, "M", "Tdvo_eficacia"},
    {"menuAuxiliares", "&Auxiliares", "", 0, "menu", ""},
    {"menu601", "Esvaziar Arquivos Movimento", "menuAuxiliares", 141, "-", ""},
    {"menu602", "Informar Eventos de Frota", "menuAuxiliares", 142, "A", "TT_eventos_de_frota"},
    {"menu603", "Consultar Eventos de Frota", "menuAuxiliares", 143, "B", "TT_eventos_de_frota"},
    {"openTT_dvo_agendamento", "Agendamento de Veículos para Revisão", "menuAuxiliares", 0, "M", "TT_dvo_agendamento"},
    {"menuAjuda", "Ajuda", "", 0, "menu", ""},
    {"helpContents", "Conteúdo", "menuAjuda", 0, "H", ""},
    {"helpOnHelp", "Como Usar o Help", "menuAjuda", 0, "H", ""},
    {"openTcheck_tables", "Verificação de Tabelas e Índices", "menuAjuda", 0, "M", "Tcheck_tables"},
    {"versionUpdate", "Atualização de Versão", "menuAjuda", 0, "-", ""},
    {"openTT_about", "Sobre...", "menuAjuda", 0, "Z", "TT_about"},
};
// clang-format on

QString howOf(const MenuEntry& e) {
    if (e.isMenu)
        return QStringLiteral("menu");
    switch (e.mode) {
    case OpenMode::Show:
        return QStringLiteral("S");
    case OpenMode::Modal:
        return e.origem.isEmpty() ? QStringLiteral("M") : e.origem;
    case OpenMode::HelpContents:
    case OpenMode::HelpOnHelp:
        return QStringLiteral("H");
    case OpenMode::LogOff:
        return QStringLiteral("logoff");
    case OpenMode::Quit:
        return QStringLiteral("quit");
    case OpenMode::None:
        break;
    }
    return QStringLiteral("-");
}

QStringList namesWithPosition() {
    QStringList out;
    for (const Item& i : expectedMenu)
        if (i.position)
            out << QString::fromUtf8(i.name);
    return out;
}

// Every menu and item under `actions`, depth first, in menu order.
void walk(const QList<QAction*>& actions, QStringList& out) {
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        out << a->objectName();
        if (a->menu())
            walk(a->menu()->actions(), out);
    }
}

// A form of the menu that tests can open: a dialog named like the form.
QWidget* testDialog(QWidget* owner, const QString& name) {
    auto* d = new QDialog(owner);
    d->setObjectName(name);
    return d;
}

void registerEveryForm() {
    for (const MenuEntry& e : menuTable())
        if (!e.form.isEmpty())
            FormRegistry::instance().add(
                e.form, [name = e.form](QWidget* owner) { return testDialog(owner, name); });
}

const QString allRights = QString(160, QLatin1Char('9'));

// A window with the menu; starts logged off.
struct MenuFixture {
    QMainWindow window;
    MainMenu menu{window.menuBar(), &window};
    QAction* operator[](const char* name) const {
        QAction* a = menu.action(QString::fromLatin1(name));
        Q_ASSERT(a);
        return a;
    }
};

// Every form built and a user with every right; dialogs answered by the test.
struct LoggedInFixture : MenuFixture {
    ScriptedDialogs dialogs;
    LoggedInFixture() {
        registerEveryForm();
        menu.applyRights(allRights);
    }
};

} // namespace

class TestMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The error handler reaches the program's connection, whose destructor at exit needs
        // Qt's connection list; create that list first so it is destroyed last.
        QSqlDatabase::contains(QString());
    }

    void cleanup() {
        for (const MenuEntry& e : menuTable())
            if (!e.form.isEmpty())
                FormRegistry::instance().remove(e.form);
        generic::origem_consulta = QString();
    }

    void item_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("form");
        for (const Item& i : expectedMenu)
            QTest::newRow(i.name) << QString::fromUtf8(i.name) << QString::fromUtf8(i.caption)
                                  << QString::fromUtf8(i.parent) << i.position
                                  << QString::fromUtf8(i.how) << QString::fromUtf8(i.form);
    }

    void item() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, parent);
        QFETCH(int, position);
        QFETCH(QString, how);
        QFETCH(QString, form);
        MenuFixture f;
        QAction* a = f.menu.action(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->objectName(), name);
        const QList<QAction*> siblings =
            parent.isEmpty() ? f.window.menuBar()->actions() : f.menu.menu(parent)->actions();
        QVERIFY(siblings.contains(a));
        const MenuEntry* e = findMenuEntry(name);
        QVERIFY(e);
        QCOMPARE(e->position, position);
        QCOMPARE(howOf(*e), how);
        QCOMPARE(e->form, form);
        if (how == QLatin1String("menu")) {
            QVERIFY(f.menu.menu(name));
            QCOMPARE(f.menu.menu(name)->menuAction(), a);
        }
    }

    // Nothing more, nothing less, and in the users' order.
    void menuHoldsExactlyTheItemsInOrder() {
        MenuFixture f;
        QStringList built;
        walk(f.window.menuBar()->actions(), built);
        QStringList expected;
        for (const Item& i : expectedMenu)
            expected << QString::fromUtf8(i.name);
        QCOMPARE(built, expected);
    }

    void menusCarryTheirHelpContexts() {
        MenuFixture f;
        const std::pair<const char*, int> contexts[] = {
            {"menuCadastro", 800},   {"menuDigitacao", 900},   {"menuMensal", 1000},
            {"menuConsultas", 1100}, {"menuRelatorios", 1200}, {"menuAuxiliares", 1300}};
        for (const auto& [name, context] : contexts)
            QCOMPARE(help::contextOf(f.menu.menu(QString::fromLatin1(name))), context);
        QCOMPARE(f["quit"]->shortcut(), QKeySequence(Qt::Key_F10));
    }

    void rightsPositionRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::newRow("cadastro") << "menu119" << 19;
        QTest::newRow("digitacao") << "menu201" << 21;
        QTest::newRow("mensal") << "menu306" << 46;
        QTest::newRow("consultas") << "menu426" << 86;
        QTest::newRow("grade like its item") << "menu422a" << 82;
        QTest::newRow("relatorios") << "menu534" << 134;
        QTest::newRow("auxiliares") << "menu603" << 143;
        QTest::newRow("no menu seven") << "menu701" << 0;
        QTest::newRow("item zero") << "menu100" << 0;
        QTest::newRow("not digits") << "menu+12" << 0;
        QTest::newRow("capital suffix") << "menu422A" << 0;
        QTest::newRow("named otherwise") << "menuCadastro" << 0;
    }

    void rightsPositionRule() {
        QFETCH(QString, name);
        QFETCH(int, position);
        QCOMPARE(rightsPosition(name), position);
    }

    void rights_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QStringList>("enabled");
        const QString zeros = QStringLiteral("0");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("19 characters: the cadastro only")
            << QString(19, QLatin1Char('1'))
            << QStringList{"menu101", "menu102", "menu103", "menu104", "menu105",
                           "menu106", "menu107", "menu108", "menu109", "menu110",
                           "menu111", "menu112", "menu113", "menu114", "menu115",
                           "menu116", "menu117", "menu118", "menu119"};
        QTest::newRow("position 21") << zeros.repeated(20) + "1" << QStringList{"menu201"};
        QTest::newRow("blank, slash and zero off; 1, A, S, 9 on")
            << QStringLiteral(" /01AS9") << QStringList{"menu104", "menu105", "menu106", "menu107"};
        QTest::newRow("grade follows position 82")
            << zeros.repeated(81) + "1" << QStringList{"menu422", "menu422a"};
        QTest::newRow("first and last report")
            << zeros.repeated(100) + "S" + zeros.repeated(32) + "A"
            << QStringList{"menu501", "menu534"};
        QTest::newRow("last position, string ends there")
            << zeros.repeated(142) + "1" << QStringList{"menu603"};
        QTest::newRow("position 20 and 40 hold no item")
            << zeros.repeated(19) + "1" + zeros.repeated(19) + "1" << QStringList();
        QTest::newRow("every position") << allRights << namesWithPosition();
    }

    void rights() {
        QFETCH(QString, rights);
        QFETCH(QStringList, enabled);
        registerEveryForm();
        MenuFixture f;
        f.menu.applyRights(rights);
        for (const Item& i : expectedMenu) {
            const QString name = QString::fromUtf8(i.name);
            const bool expected = i.position ? enabled.contains(name) : true;
            QVERIFY2(f.menu.action(name)->isEnabled() == expected, qPrintable(name));
        }
    }

    void logoffDisablesTheSixMenusAndRightsItems() {
        registerEveryForm();
        MenuFixture f;
        for (int round = 0; round < 2; ++round) { // at start, then after a session
            for (const Item& i : expectedMenu) {
                const QString name = QString::fromUtf8(i.name);
                const bool topMenu = QByteArray(i.parent).isEmpty();
                bool expected = !i.position;
                if (topMenu || name == QLatin1String("openTcheck_tables"))
                    expected = name == QLatin1String("menuAjuda");
                QVERIFY2(f.menu.action(name)->isEnabled() == expected, qPrintable(name));
            }
            f.menu.applyRights(allRights);
            QVERIFY(f["menu101"]->isEnabled());
            QVERIFY(f["openTcheck_tables"]->isEnabled());
            f.menu.disableAll();
        }
    }

    void unbuiltFormsStayDisabled() {
        FormRegistry::instance().add(QStringLiteral("TT_cad_cha"),
                                     [](QWidget* o) { return new QWidget(o); });
        FormRegistry::instance().add(QStringLiteral("TT_dvo_agendamento"),
                                     [](QWidget* o) { return testDialog(o, "x"); });
        MenuFixture f;
        f.menu.applyRights(allRights);
        QVERIFY(f["menu103"]->isEnabled());
        QVERIFY(!f["menu101"]->isEnabled());
        QVERIFY(!f["menu201"]->isEnabled()); // its form is not built yet
        QVERIFY(f["openTT_dvo_agendamento"]->isEnabled());
        QVERIFY(!f["openTT_dig_acompanhamento"]->isEnabled());
        QVERIFY(!f["openTcheck_tables"]->isEnabled());
        // Items that open no form: usable by rights, or always.
        QVERIFY(f["menu601"]->isEnabled());
        QVERIFY(f["menu114"]->isEnabled());
        QVERIFY(f["logOff"]->isEnabled());
        QVERIFY(f["versionUpdate"]->isEnabled());
        // A disabled item opens nothing.
        ScriptedDialogs d;
        f["menu111"]->trigger();
        QVERIFY(d.modalForms.isEmpty());
    }

    // "Veiculos" twice: two fresh forms, owned by the main window, each freed after its run.
    void modalFormIsFreshEachTimeAndFreed() {
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        QList<QPointer<QDialog>> runs;
        d.onModal = [&](QDialog* dialog) {
            for (const auto& earlier : runs)
                if (earlier)
                    return -100; // an earlier form still alive
            if (dialog->parentWidget() != &f.window)
                return -200;
            runs << dialog;
            return int(QDialog::Accepted);
        };
        f["menu111"]->trigger();
        f["menu111"]->trigger();
        QCOMPARE(d.modalForms, QStringList({"TT_cad_veic", "TT_cad_veic"}));
        QCOMPARE(runs.size(), 2);
        QVERIFY(!runs[0] && !runs[1]);
    }

    void modalSetsTheLookUpOrigin_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("origem");
        QTest::newRow("look-up browses") << "menu401"
                                         << "TT_con_chas"
                                         << "Z";
        QTest::newRow("grade is a plain modal") << "openTdvo_grade_os"
                                                << "Tdvo_grade_os"
                                                << "Q";
        QTest::newRow("report") << "menu534"
                                << "Tdvo_eficacia"
                                << "Q";
        QTest::newRow("inform events") << "menu602"
                                       << "TT_eventos_de_frota"
                                       << "A";
        QTest::newRow("consult events") << "menu603"
                                        << "TT_eventos_de_frota"
                                        << "B";
        QTest::newRow("about") << "openTT_about"
                               << "TT_about"
                               << "Z";
    }

    void modalSetsTheLookUpOrigin() {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, origem);
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        generic::origem_consulta = QStringLiteral("Q"); // left by an earlier look-up
        QString seen;
        d.onModal = [&](QDialog*) {
            seen = generic::origem_consulta;
            return int(QDialog::Rejected);
        };
        f.menu.action(item)->trigger();
        QCOMPARE(d.modalForms, QStringList{form});
        QCOMPARE(seen, origem);
    }

    // "Componentes" of the look-ups runs a fresh instance, never the long-lived one.
    void lookUpRunsBesideTheLongLivedInstance() {
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        QWidget* kept =
            FormRegistry::instance().longLived(QStringLiteral("TT_con_moto"), &f.window);
        QDialog* ran = nullptr;
        d.onModal = [&](QDialog* dialog) {
            ran = dialog;
            return int(QDialog::Rejected);
        };
        f["menu415"]->trigger();
        QVERIFY(ran && ran != kept);
        QVERIFY(!kept->isVisible());
        QCOMPARE(FormRegistry::instance().longLived(QStringLiteral("TT_con_moto"), &f.window),
                 kept);
    }

    // "Chassi" twice: the same window, which keeps what it held after being closed.
    void longLivedFormIsShownAndKept() {
        int created = 0;
        FormRegistry::instance().add(QStringLiteral("TT_cad_cha"), [&](QWidget* owner) {
            ++created;
            auto* w = new QWidget(owner);
            w->setObjectName(QStringLiteral("TT_cad_cha"));
            (new QLineEdit(w))->setObjectName(QStringLiteral("cod_cha"));
            return w;
        });
        MenuFixture f;
        f.menu.applyRights(allRights);
        ScriptedDialogs d;
        f["menu103"]->trigger();
        auto* form = f.window.findChild<QWidget*>(QStringLiteral("TT_cad_cha"));
        QVERIFY(form);
        QVERIFY(form->isWindow());
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        form->findChild<QLineEdit*>(QStringLiteral("cod_cha"))->setText(QStringLiteral("007"));
        QPointer<QWidget> alive(form);
        form->close();
        QVERIFY(alive && !form->isVisible());
        f["menu103"]->trigger();
        QCOMPARE(created, 1);
        QVERIFY(form->isVisible());
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("cod_cha"))->text(),
                 QStringLiteral("007"));
        QVERIFY(d.modalForms.isEmpty());
    }

    // The form is freed and the error reaches the program's handler, not the event loop.
    void exceptionInModalRunFreesTheForm() {
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        QPointer<QDialog> form;
        d.onModal = [&](QDialog* dialog) -> int {
            form = dialog;
            throw std::runtime_error("falha no formulário");
        };
        f["menu111"]->trigger();
        QVERIFY(d.modalForms.size() == 1);
        QVERIFY(!form);
        QCOMPARE(d.lastText(), QStringLiteral("falha no formulário"));
    }

    void logoffAndQuitAreSignalled() {
        MenuFixture f;
        f.menu.applyRights(QString());
        QSignalSpy logoff(&f.menu, &MainMenu::logoffRequested);
        QSignalSpy quit(&f.menu, &MainMenu::quitRequested);
        f["logOff"]->trigger();
        QCOMPARE(logoff.count(), 1);
        QCOMPARE(quit.count(), 0);
        f["quit"]->trigger();
        QCOMPARE(quit.count(), 1);
        QCOMPARE(logoff.count(), 1);
    }

    void helpItemsOpenTheContents() {
        Q_INIT_RESOURCE(app);
        QList<QUrl> opened;
        help::setOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        MenuFixture f; // "Ajuda" works logged off
        f["helpContents"]->trigger();
        f["helpOnHelp"]->trigger();
        help::setOpener({});
        QCOMPARE(opened.size(), 2);
        for (const QUrl& url : opened)
            QCOMPARE(url.fileName(), help::pageName(help::Contents));
    }

    // A machine without a browser: the user is told, with the folder of the pages.
    void helpWithoutABrowserSaysSo() {
        Q_INIT_RESOURCE(app);
        ScriptedDialogs d;
        help::setOpener([](const QUrl&) { return false; });
        MenuFixture f;
        f["helpContents"]->trigger();
        help::setOpener({});
        QCOMPARE(d.shown.size(), 1);
        QVERIFY(d.lastText().startsWith(help::NoBrowser));
        QVERIFY(d.lastText().endsWith(QDir::toNativeSeparators(help::folder())));
    }

    void aboutBox() {
        registerForms();
        MenuFixture f;
        QVERIFY(f["openTT_about"]->isEnabled()); // logged off too
        QVERIFY(!f["openTcheck_tables"]->isEnabled());
        f.menu.applyRights(QString());
        QVERIFY(f["openTcheck_tables"]->isEnabled());
        ScriptedDialogs d;
        QStringList texts;
        QString caption;
        QSize size;
        d.onModal = [&](QDialog* dialog) {
            caption = dialog->windowTitle();
            size = dialog->size();
            for (const char* label : {"titulo", "versao"})
                texts << dialog->findChild<QLabel*>(QLatin1String(label))->text();
            return int(QDialog::Rejected);
        };
        f["openTT_about"]->trigger();
        QCOMPARE(d.modalForms, QStringList{"TT_about"});
        QCOMPARE(caption, QStringLiteral("Sobre o Sistema"));
        QCOMPARE(size, QSize(557, 357));
        QCOMPARE(texts, QStringList({"Abastecimento e Manutenção", "Versão 1.09.000"}));
    }
};

DARVO_TEST(TestMenu)
#include "test_menu.moc"
