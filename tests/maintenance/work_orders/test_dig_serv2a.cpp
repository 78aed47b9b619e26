// The work order entry as a form: numbering and opening, the header's checks and rules, the
// service lines with the ceiling warning, the closing and the take-back of a stored service; the
// work order look-up and the two prints on the page model.

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/refusal.h"
#include "core/session.h"
#include "db/query.h"
#include "enter_path.h"
#include "form_steps.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "maintenance/km_plan/km_plan.h"
#include "maintenance/shared/work_order_print.h"
#include "maintenance/work_orders/con_os.h"
#include "maintenance/work_orders/dig_serv2a.h"
#include "printing/report_model.h"
#include "scripted_dialogs.h"
#include "shared/maintenance_form_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace test_dig_serv2a {

using namespace maintenance;

namespace {

using fixture::child;
using fixture::click;
using fixture::text;
using fixture::typeAndLeave;

// A lubricant and a diesel tank and pump, listed by code.
void tanquesEBombas(db::Database& db) {
    db::execute(db,
                "INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES "
                "('001', '001', 'OLEO MOTOR', 'L', '002'), ('001', '002', 'DIESEL', 'D', '001')");
    db::execute(db, "INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) VALUES "
                    "('001', '001', 'BOMBA OLEO', '1', 'OFICINA', 'L'), "
                    "('001', '002', 'BOMBA DIESEL', '2', 'PATIO', 'D')");
}

struct OrderParameters {
    QString DIGS = "N", NUMA = "S", OSS = "S", IMPS = "N", INFE = "S", DIGD = "S";
};

void setParameters(db::Database& db, const OrderParameters& p) {
    db::execute(db,
                "INSERT INTO MANPARAM (P_EMP, P_DIGS, P_NUMA, P_DIGD, P_INFE, P_TAN, P_OSS, "
                "P_IMPS, P_ZER, P_TETO) VALUES ('001', ?, ?, ?, ?, 'S', ?, ?, 'N', 'C')",
                {p.DIGS, p.NUMA, p.DIGD, p.INFE, p.OSS, p.IMPS});
}

void ordemGravada(db::Database& db, const QString& emp, int n, const QString& sit, const QDate& dab,
                  const QString& car = QStringLiteral("100")) {
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, M_REV, "
                "M_CAR, M_CHA) VALUES (?, ?, ?, 'P', ?, '07:00', 3, '000010', ?, 5000)",
                {emp, n, sit, dab, car});
}

// A service line typed on the services tab and included.
void insertService(QWidget& f, const QString& cod, const QString& fim) {
    child<QTabWidget>(f, "Paginas")->setCurrentIndex(1);
    typeAndLeave(f, "cod", cod);
    for (const char* d : {"d1", "d2"})
        typeAndLeave(f, d, fim);
    for (const char* h : {"h1", "h2"})
        typeAndLeave(f, h, "10:00");
    child<QComboBox>(f, "tip3")->setCurrentIndex(3);
    typeAndLeave(f, "exe", "000010");
    click(f, "incluir");
}

// The header of a new order as a user types it.
void cabecalho(QWidget& f) {
    typeAndLeave(f, "rev", "10");
    child<QComboBox>(f, "tip")->setCurrentIndex(3);
    typeAndLeave(f, "car", "100");
}

} // namespace

class TestDigServ2a : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::TwoCompanyDb> g_;
    db::Database& db() { return g_->db(); }

    // The sector and group a defect line names, with the parameters.
    void defectCodes() {
        setParameters(db(), {});
        db::execute(db(), "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MOTOR')");
        db::execute(db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('02', 'VAZAMENTO')");
    }
    // Opens work order 1 and stores a defect line on it; `steps` are done on the order loaded
    // before the line is included.
    void opensWithADefect(TT_dig_serv2a& f, const QStringList& steps = {}) {
        f.show();
        typeAndLeave(f, "ose", "0");
        cabecalho(f);
        click(f, "abrir");
        typeAndLeave(f, "ose", "1");
        for (const QString& step : steps)
            QCOMPARE(performStep(f, step), QString());
        child<QTabWidget>(f, "Paginas")->setCurrentIndex(0);
        typeAndLeave(f, "setor", "1");
        typeAndLeave(f, "grupo", "2");
        child<QComboBox>(f, "tip2")->setCurrentIndex(4);
        click(f, "incluir");
    }

private slots:
    void init() {
        g_ = std::make_unique<fixture::TwoCompanyDb>();
        fixture::workshopMorning(db());
    }
    void cleanup() {
        g_.reset();
        Clock::setFixed({});
    }

    // "&Abrir" pressed by its Alt letter while the vehicle field holds a code its exit never
    // checked: the opening refuses it with the exit's words, writes nothing and keeps the form.
    void aberturaRecusaVeiculoNaoConferido() {
        setParameters(db(), {});
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        cabecalho(f);
        child<QLineEdit>(f, "car")->setText(QStringLiteral("999"));
        d.clear();
        d.answer(dialogs::Answer::Ok);
        f.AbrirClick();
        QCOMPARE(d.texts(), (QStringList{"Confirme a ABERTURA desta Ordem de Serviço...",
                                         "Veículo não encontrado"}));
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANMOVIM"), 0);
        QCOMPARE(text(f, "ose"), QStringLiteral("1"));
        QCOMPARE(text(f, "car"), QStringLiteral("999"));
    }

    // "&Incluir Defeito" pressed by its Alt letter while the group field holds a code its exit
    // never checked: the line is not stored in the open order, and the form says why.
    void defeitoRecusaGrupoNaoConferido() {
        defectCodes();
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        cabecalho(f);
        d.answer(dialogs::Answer::Ok);
        click(f, "abrir");
        typeAndLeave(f, "ose", "1");
        child<QTabWidget>(f, "Paginas")->setCurrentIndex(0);
        typeAndLeave(f, "setor", "1");
        child<QLineEdit>(f, "grupo")->setText(QStringLiteral("77"));
        child<QLineEdit>(f, "desc")->setText(QStringLiteral("RUIDO"));
        child<QComboBox>(f, "tip2")->setCurrentIndex(4);
        d.clear();
        f.IncluirClick();
        QCOMPARE(d.texts(), QStringList{"Defeito não encontrado"});
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANDEFEI"), 0);
        QCOMPARE(text(f, "grupo"), QStringLiteral("77"));
    }

    // A stored line is taken back, or a defect judged, only while the number field shows the
    // order loaded: a number typed over without leaving the field, or emptied, changes nothing,
    // says why and keeps the line in its grid.
    void linhaDaOrdemQueATelaMostra_data() {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensagem");
        const QString excluido = QStringLiteral(
            "Atenção !  A tela não mostra a Ordem de Serviço consultada (10). Nada foi excluído.");
        QTest::newRow("defeito, outro número") << "defeito"
                                               << "12" << excluido;
        QTest::newRow("serviço, número apagado") << "servico"
                                                 << "" << excluido;
        QTest::newRow("julgamento, outro número")
            << "julgamento"
            << "12"
            << "Atenção !  A tela não mostra a Ordem de Serviço consultada (10). Nada foi "
               "alterado.";
    }
    void linhaDaOrdemQueATelaMostra() {
        QFETCH(QString, acao);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        setParameters(db(), {});
        for (const int n : {10, 12}) {
            ordemGravada(db(), "001", n, "A", QDate(2024, 3, 9));
            db::execute(db(),
                        "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, "
                        "D_DEF) VALUES (?, 1, '01', '02', 3, 'FREIO', 'P', 0)",
                        {n});
            db::execute(db(),
                        "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_DFI, E_HKM, "
                        "E_HEX, E_ZER, E_TOL) VALUES (?, '010', 'X', 3, ?, ?, 0, 0, 'N', 'N')",
                        {n, QDate(2024, 3, 9), QDate(2024, 3, 9)});
        }
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "10");
        child<QLineEdit>(f, "ose")->setText(mostrado);
        d.clear();
        d.answer(dialogs::Answer::Ok);
        if (acao == u"defeito")
            f.removeLine(0, 0);
        else if (acao == u"servico")
            f.removeLine(1, 0);
        else
            f.judgeDefect(0, QStringLiteral("I"));
        QCOMPARE(d.texts(), QStringList{mensagem});
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANDEFEI WHERE D_NAT = 'P'"), 2);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 2);
        QCOMPARE(f.order().defects.size(), 1);
        QCOMPARE(f.order().services.size(), 1);
    }

    // Automatic numbering: leaving the number at 0 proposes the next of every company with
    // today's date and time; "&Abrir" checks the header, asks, and writes the number shown.
    void abertura() {
        setParameters(db(), {});
        ordemGravada(db(), "002", 41, "F", QDate(2024, 1, 5), "200");
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 42);
        QCOMPARE(text(f, "daa"), QStringLiteral("10/03/2024"));
        QCOMPARE(text(f, "hoa"), QStringLiteral("09:15"));
        QVERIFY(child<QPushButton>(f, "abrir")->isEnabled());
        click(f, "abrir");
        QCOMPARE(d.texts(), QStringList{"Informe o Revisador"});
        cabecalho(f);
        QCOMPARE(child<QLabel>(f, "des_rev")->text(), QStringLiteral("FUNCIONARIO 000010"));
        d.clear();
        click(f, "abrir");
        QCOMPARE(d.texts(), QStringList{"Confirme a ABERTURA desta Ordem de Serviço..."});
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANMOVIM"), 1);
        d.clear();
        d.answer(dialogs::Answer::Ok);
        click(f, "abrir");
        const std::optional<WorkOrderHeader> c = readHeader(db(), 42);
        QVERIFY(c);
        QCOMPARE(c->M_EMP, QStringLiteral("001"));
        QCOMPARE(c->M_SIT, QStringLiteral("A"));
        QCOMPARE(c->M_CAR, QStringLiteral("100"));
        QCOMPARE(c->M_DAB, QDate(2024, 3, 10));
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0); // cleared without the print panel
    }

    // With requests typed elsewhere the number must exist: 0 proposes nothing, an unknown number
    // is refused.
    void numeroDeSolicitacao() {
        OrderParameters p;
        p.DIGS = "S";
        setParameters(db(), p);
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0);
        QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
        QVERIFY(!child<QLineEdit>(f, "car")->isEnabled());
        typeAndLeave(f, "ose", "77");
        QCOMPARE(d.texts(), QStringList{"Solicitação de Serviço não encontrada"});
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0);
    }

    void dataFutura() {
        setParameters(db(), {});
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        typeAndLeave(f, "daa", "11/03/2024");
        QCOMPARE(d.texts(), QStringList{"Data informada maior que a data atual !"});
        QCOMPARE(text(f, "daa"), TDataEdit::Blank);
    }

    // The open-order rule: "9" blocks any open order of the vehicle; "N" only one of the same
    // day, and OK goes on to that order.
    void regraOrdemAberta_data() {
        QTest::addColumn<QString>("oss");
        QTest::addColumn<QDate>("dab");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("numero"); // in the field afterwards
        const QString car = QStringLiteral("100     ");
        QTest::newRow("never, other day")
            << "9" << QDate(2024, 3, 1)
            << "O veículo " + car + " já possui uma Ordem de Serviço Aberta\r\nOrdem de Serviço 5"
            << 0;
        QTest::newRow("not the same day, other day") << "N" << QDate(2024, 3, 1) << QString() << 6;
        QTest::newRow("not the same day, same day")
            << "N" << QDate(2024, 3, 10)
            << "Nesta data, o veículo " + car +
                   " já possui uma Ordem de Serviço Aberta ou Fechada Parcialmente\r\nOrdem de "
                   "Serviço 5\r\n\r\nDeseja seguir para esta O/S e complementa-la ?"
            << 5;
    }
    void regraOrdemAberta() {
        QFETCH(QString, oss);
        QFETCH(QDate, dab);
        QFETCH(QString, mensagem);
        QFETCH(int, numero);
        OrderParameters p;
        p.OSS = oss;
        setParameters(db(), p);
        ordemGravada(db(), "001", 5, "P", dab);
        ScriptedDialogs d;
        d.answer(dialogs::Answer::Ok);
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        typeAndLeave(f, "car", "100");
        QCOMPARE(d.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), numero);
        if (numero == 5)
            QCOMPARE(child<QLabel>(f, "situacao")->text(), QStringLiteral("P"));
    }

    // An order of another company is found by its number and switches the company; a vehicle of
    // another company asks first and, on OK, switches without clearing the header.
    void outraEmpresa() {
        setParameters(db(), {});
        ordemGravada(db(), "002", 9, "A", QDate(2024, 3, 1), "200");
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "9");
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
        QCOMPARE(text(f, "car"), QStringLiteral("200     "));
        QCOMPARE(child<TCurrencyEdit>(f, "cha")->value(), Fixed::fromInt(5000));
        QVERIFY(child<QPushButton>(f, "reimprimir")->isVisibleTo(&f));
        QVERIFY(child<QPushButton>(f, "fechar")->isEnabled());

        click(f, "limpar");
        generic::cod_empresa = QStringLiteral("001");
        typeAndLeave(f, "ose", "0");
        typeAndLeave(f, "rev", "10");
        d.clear();
        d.answer(dialogs::Answer::Ok);
        typeAndLeave(f, "car", "200");
        QCOMPARE(d.texts(), QStringList{Session::vehicleQuestion("002")});
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
        QCOMPARE(text(f, "rev"), QStringLiteral("000010"));
        QCOMPARE(text(f, "car"), QStringLiteral("200     "));
    }

    // A periodic revision below its ceiling warns in exactly these words; Cancel refuses the
    // code. No plan row, or no ceiling, never warns.
    void tetoNaoAtingido_data() {
        QTest::addColumn<double>("teto");
        QTest::addColumn<bool>("comPlano");
        QTest::addColumn<bool>("avisa");
        QTest::newRow("below") << 15000.0 << true << true;
        QTest::newRow("no ceiling") << 0.0 << true << false;
        QTest::newRow("no plan row") << 15000.0 << false << false;
    }
    void tetoNaoAtingido() {
        QFETCH(double, teto);
        QFETCH(bool, comPlano);
        QFETCH(bool, avisa);
        setParameters(db(), {});
        ServiceRecord s = fixture::servico("050", "R");
        s.S_TET = Fixed::fromDouble(teto);
        QVERIFY(!fixture::incluiServico(db(), s));
        if (comPlano)
            db::execute(db(), "UPDATE MANKMSER SET K_KM = 12000");
        else
            db::execute(db(), "DELETE FROM MANKMSER");
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        cabecalho(f);
        d.clear();
        typeAndLeave(f, "cod", "050");
        if (!avisa) {
            QVERIFY(d.shown.isEmpty());
            QCOMPARE(text(f, "des_cod"), QStringLiteral("SERVICO 050"));
            return;
        }
        QCOMPARE(d.texts(), QStringList{"Km Teto desta Revisão não foi atingido.\r\nKm Teto :   "
                                        "15,000.0\r\nKm Atual:   12,000.0\r\nConfirme !"});
        QCOMPARE(text(f, "cod"), QString());
        QCOMPARE(text(f, "des_cod"), QString());
    }

    // A code already on the order is refused; the associated services come marked, except the
    // ones already there, and become lines of their own with the typed one.
    void associatedServices() {
        setParameters(db(), {});
        for (const char* c : {"010", "011", "012"})
            QVERIFY(!fixture::incluiServico(db(), fixture::servico(QString::fromLatin1(c))));
        QVERIFY(associateService(db(), "010", "011"));
        QVERIFY(associateService(db(), "010", "012"));
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        cabecalho(f);
        insertService(f, "012", "09/03/2024");
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca2")->columnTexts(0), QStringList{"012"});
        typeAndLeave(f, "cod", "012");
        QCOMPARE(d.lastText(), QStringLiteral("Código já lançado nesta Ordem de Serviço"));
        QCOMPARE(text(f, "cod"), QString());
        typeAndLeave(f, "cod", "010");
        auto* assoc = child<ui::RowsGrid>(f, "Lanca4");
        QVERIFY(child<QWidget>(f, "painel_assoc")->isVisibleTo(&f));
        QCOMPARE(assoc->columnTexts(2), (QStringList{".", ""}));
        d.clear();
        f.toggleAssociated(1);
        QCOMPARE(d.texts(), QStringList{"Código já lançado nesta Ordem de Serviço"});
        QCOMPARE(assoc->columnTexts(2), (QStringList{".", ""}));
        insertService(f, "010", "09/03/2024");
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca2")->columnTexts(0),
                 (QStringList{"012", "010", "011"}));
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca3")->columnTexts(0), (QStringList{"012", "010"}));
    }

    // The associated services open below the lines and leave the services grid room for
    // several rows, on the screen the program is made for and at the form's smallest size; the
    // window keeps its size, and every column of the panel's grid and of the empty executors'
    // grid shows whole.
    void painelAssociadoNaoEspremeServicos_data() {
        QTest::addColumn<bool>("minimo");
        QTest::newRow("as opened") << false;
        QTest::newRow("smallest") << true;
    }
    void painelAssociadoNaoEspremeServicos() {
        QFETCH(bool, minimo);
        setParameters(db(), {});
        for (const char* c : {"010", "011", "012", "013", "014", "015", "016"})
            QVERIFY(!fixture::incluiServico(db(), fixture::servico(QString::fromLatin1(c))));
        for (const char* c : {"011", "012", "013", "014", "015", "016"})
            QVERIFY(associateService(db(), "010", QString::fromLatin1(c)));
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        if (minimo)
            f.resize(f.minimumSizeHint());
        typeAndLeave(f, "ose", "0");
        cabecalho(f);
        child<QTabWidget>(f, "Paginas")->setCurrentIndex(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const QSize before = f.size();
        typeAndLeave(f, "cod", "010");
        QVERIFY(child<QWidget>(f, "painel_assoc")->isVisibleTo(&f));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QVERIFY(f.frameGeometry().height() <= 768);
        QCOMPARE(f.size(), before);
        const auto wholeColumns = [](ui::RowsGrid* g) {
            QHeaderView* h = g->horizontalHeader();
            const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            QStringList cut;
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                if (h->isSectionHidden(c))
                    continue;
                const QString title = g->model()->headerData(c, Qt::Horizontal).toString();
                if (h->sectionSize(c) < h->fontMetrics().horizontalAdvance(title) + margin ||
                    h->sectionViewportPosition(c) + h->sectionSize(c) > g->viewport()->width())
                    cut << title;
            }
            return cut.join(u' ');
        };
        QCOMPARE(wholeColumns(child<ui::RowsGrid>(f, "Lanca4")), QString());
        child<QTabWidget>(f, "Paginas")->setCurrentIndex(2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QCOMPARE(wholeColumns(child<ui::RowsGrid>(f, "Lanca3")), QString());
        child<QTabWidget>(f, "Paginas")->setCurrentIndex(1);
        const auto linhasVisiveis = [](ui::RowsGrid* g) {
            return g->viewport()->height() / g->verticalHeader()->defaultSectionSize();
        };
        QVERIFY2(linhasVisiveis(child<ui::RowsGrid>(f, "Lanca2")) >= 4,
                 qPrintable(QString::number(linhasVisiveis(child<ui::RowsGrid>(f, "Lanca2")))));
        QVERIFY2(linhasVisiveis(child<ui::RowsGrid>(f, "Lanca4")) >= 3,
                 qPrintable(QString::number(linhasVisiveis(child<ui::RowsGrid>(f, "Lanca4")))));
    }

    // A defect line deleted meanwhile at another workstation: taking it back says so, and the
    // status bar does not tell it deleted.
    void linhaJaExcluidaAvisa() {
        defectCodes();
        ScriptedDialogs d;
        d.answer(dialogs::Answer::Ok); // the opening
        TT_dig_serv2a f(db());
        opensWithADefect(f);
        QCOMPARE(db::execute(db(), "DELETE FROM MANDEFEI"), 1);
        fixture::StatusBar status;
        d.clear();
        d.answer(dialogs::Answer::Ok);
        f.removeLine(0, 0);
        QCOMPARE(d.lastText(), changedElsewhere(KeyAction::Deletion).message);
        QVERIFY(!status.told.contains(QStringLiteral("Registro excluído.")));
    }

    // Each step that writes without a message says on the status bar what it did: the opening,
    // a defect line stored, judged and taken back, and the closing.
    void passosGravadosNaBarraDeStatus() {
        defectCodes();
        QVERIFY(!fixture::incluiServico(db(), fixture::servico("010")));
        ScriptedDialogs d;
        d.answer(dialogs::Answer::Ok); // the opening
        d.answer(dialogs::Answer::Ok); // the defect taken back
        fixture::StatusBar status;
        TT_dig_serv2a f(db());
        opensWithADefect(f);
        f.judgeDefect(0, "I");
        f.removeLine(0, 0);
        insertService(f, "010", "09/03/2024");
        click(f, "fechar");
        click(f, "BitBtn6");
        QCOMPARE(readHeader(db(), 1)->M_SIT, QStringLiteral("F"));
        QCOMPARE(status.told, (QStringList{"Ordem de Serviço 1 aberta.", "Registro incluído.",
                                           "Registro alterado.", "Registro excluído.",
                                           "Ordem de Serviço 1 fechada."}));
    }

    // A defect added to an open order is stored at once under the next sequence.
    void defeitoEmOrdemAberta() {
        setParameters(db(), {});
        ordemGravada(db(), "001", 9, "A", QDate(2024, 3, 1));
        db::execute(db(), "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MOTOR')");
        db::execute(db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('02', 'VAZAMENTO')");
        for (int seq = 1; seq <= 3; ++seq)
            db::execute(db(),
                        "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, "
                        "D_NAT, D_DEF) VALUES (9, ?, '01', '02', 0, 'X', 'P', 0)",
                        {seq});
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "9");
        child<QTabWidget>(f, "Paginas")->setCurrentIndex(0);
        typeAndLeave(f, "setor", "1");
        typeAndLeave(f, "grupo", "2");
        QCOMPARE(text(f, "desc"), QStringLiteral("VAZAMENTO"));
        click(f, "incluir");
        QCOMPARE(d.texts(), QStringList{"Informe o Tipo do Defeito"});
        child<QComboBox>(f, "tip2")->setCurrentIndex(4);
        click(f, "incluir");
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca")->columnTexts(0),
                 (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(fixture::conta(db(), "SELECT D_TIP FROM MANDEFEI WHERE D_OSE = 9 AND D_SEQ = 4"),
                 4);
        f.judgeDefect(3, "I");
        QCOMPARE(db::scalar(db(), "SELECT D_NAT FROM MANDEFEI WHERE D_SEQ = 4").toString(),
                 QStringLiteral("I"));
    }

    // What the clerk typed on an order stays until let go: another stored order, another
    // company or a close asks first, "No" keeping the form as typed and the number shown; the
    // order shown looked up again asks nothing and keeps what was typed over it.
    void typedValuesStayUntilLetGo() {
        setParameters(db(), {});
        ordemGravada(db(), "001", 41, "A", QDate(2024, 3, 1));
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        typeAndLeave(f, "ose", "0");
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 42);
        typeAndLeave(f, "mot", "20");
        QCOMPARE(text(f, "mot"), QStringLiteral("000020"));
        QVERIFY(d.shown.isEmpty());
        const auto keptAsTyped = [&] {
            QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
            QVERIFY(f.isVisible());
            QCOMPARE(child<TIntEdit>(f, "ose")->value(), 42);
            QCOMPARE(text(f, "mot"), QStringLiteral("000020"));
            QCOMPARE(text(f, "daa"), QStringLiteral("10/03/2024"));
            QVERIFY(child<QLabel>(f, "situacao")->text().isEmpty());
            QVERIFY(child<QPushButton>(f, "abrir")->isEnabled());
            d.clear();
        };
        typeAndLeave(f, "ose", "41");
        keptAsTyped();

        auto* companies = child<QComboBox>(f, "todas_as_empresas");
        const int other = companies->findText(QStringLiteral("002"), Qt::MatchStartsWith);
        QVERIFY(other >= 0);
        companies->setCurrentIndex(other);
        emit companies->activated(other);
        keptAsTyped();
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("001"));

        QWidget* field = child<QWidget>(f, "mot");
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_Escape);
        keptAsTyped();
        f.close();
        keptAsTyped();

        d.answer(dialogs::Answer::Yes);
        typeAndLeave(f, "ose", "41");
        QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
        QCOMPARE(child<QLabel>(f, "situacao")->text(), QStringLiteral("A"));
        QCOMPARE(text(f, "mot"), QString());
        d.clear();
        typeAndLeave(f, "mot", "20");
        typeAndLeave(f, "ose", "41");
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(text(f, "mot"), QStringLiteral("000020"));
        d.answer(dialogs::Answer::Yes);
        f.close();
        QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
        QVERIFY(!f.isVisible());
    }

    // A line stored leaves nothing typed in its boxes (its type stays chosen for the next line):
    // a close asks only over what a close would lose, a value or a line typed and not stored.
    void storedLineLeavesNothingTyped_data() {
        QTest::addColumn<QStringList>("before"); // on the order loaded, before the line
        QTest::addColumn<QStringList>("after");  // after the line is stored
        QTest::addColumn<bool>("serviceAfter");  // a service line taken after, not stored
        QTest::addColumn<bool>("asks");

        QTest::newRow("nothing more") << QStringList{} << QStringList{} << false << false;
        QTest::newRow("header typed before")
            << QStringList{"type:mot=20"} << QStringList{} << false << true;
        QTest::newRow("next sector typed")
            << QStringList{} << QStringList{"type:setor=1"} << false << true;
        QTest::newRow("another type chosen")
            << QStringList{} << QStringList{"choose:tip2=3 -"} << false << true;
        QTest::newRow("service line not stored") << QStringList{} << QStringList{} << true << true;
    }
    void storedLineLeavesNothingTyped() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, serviceAfter);
        QFETCH(bool, asks);
        defectCodes();
        QVERIFY(!fixture::incluiServico(db(), fixture::servico("010")));
        ScriptedDialogs d;
        d.answer(dialogs::Answer::Ok); // the opening
        TT_dig_serv2a f(db());
        opensWithADefect(f, before);
        QVERIFY(f.order().defects.value(0).saved);
        QCOMPARE(child<QComboBox>(f, "tip2")->currentIndex(), 4);
        for (const QString& step : after)
            QCOMPARE(performStep(f, step), QString());
        if (serviceAfter)
            insertService(f, "010", "10/03/2024");
        d.clear();
        f.close();
        QCOMPARE(d.texts(), asks ? QStringList{formrules::DiscardTyped} : QStringList{});
        QCOMPARE(f.isVisible(), asks);
    }

    // Enter after the last field of a line goes on to the button that adds the line ("&Incluir
    // Defeito", "&Incluir Serviço", "&Incluir Executante"), never round to the company chooser:
    // after the type of a service when no executor is typed per service, after the executor
    // when one is, after the final time of an executor. With no order to add the line to, it
    // goes back to the line's first field. `typed` goes in before each Enter; `path` is where
    // the keyboard is after each.
    void enterAfterALineReachesItsButton_data() {
        QTest::addColumn<QString>("infe");
        QTest::addColumn<bool>("order"); // an open order loaded
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("defect") << "N" << true << 0 << "desc" << QStringList{"FREIO"}
                                << QStringList{"incluir"};
        QTest::newRow("defect, from the type")
            << "N" << true << 0 << "tip2" << QStringList{""} << QStringList{"incluir"};
        QTest::newRow("service, executor per service")
            << "S" << true << 1 << "acao" << QStringList{"", "000010"}
            << QStringList{"exe", "incluir"};
        QTest::newRow("service, no executor field")
            << "N" << true << 1 << "tip3" << QStringList{""} << QStringList{"incluir"};
        QTest::newRow("service, from the action")
            << "N" << true << 1 << "acao" << QStringList{""} << QStringList{"incluir"};
        QTest::newRow("executor") << "N" << true << 2 << "exe_d2" << QStringList{"", ""}
                                  << QStringList{"exe_h2", "incluir"};
        QTest::newRow("defect, no order")
            << "N" << false << 0 << "desc" << QStringList{"FREIO"} << QStringList{"setor"};
        QTest::newRow("defect, from the type, no order")
            << "N" << false << 0 << "tip2" << QStringList{""} << QStringList{"setor"};
        QTest::newRow("service, no order")
            << "S" << false << 1 << "exe" << QStringList{""} << QStringList{"cod"};
        QTest::newRow("executor, no order")
            << "N" << false << 2 << "exe_h2" << QStringList{""} << QStringList{"exe_cod"};
    }
    void enterAfterALineReachesItsButton() {
        QFETCH(QString, infe);
        QFETCH(bool, order);
        QFETCH(int, tab);
        QFETCH(QString, start);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, path);
        OrderParameters p;
        p.INFE = infe;
        // Typed numbers: leaving the number at 0 proposes no new order.
        if (!order)
            p.NUMA = "N";
        setParameters(db(), p);
        ordemGravada(db(), "001", 9, "A", QDate(2024, 3, 1));
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        if (order)
            typeAndLeave(f, "ose", "9");
        QCOMPARE(child<QPushButton>(f, "incluir")->isEnabled(), order);
        child<QTabWidget>(f, "Paginas")->setCurrentIndex(tab);
        child<QWidget>(f, start)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(f, start));
        QCOMPARE(child<QPushButton>(f, "incluir")->isEnabled(), order);
        QCOMPARE(enterPathTyping(typed), path);
        QVERIFY2(d.shown.isEmpty(), qPrintable(d.texts().join(u" | ")));
    }

    // With typed numbers, the number of a new order left again (or corrected) keeps the lines
    // typed for it; another number in place of a stored order shows none of that order's lines.
    void newOrderKeepsItsLines() {
        OrderParameters p;
        p.NUMA = "N";
        setParameters(db(), p);
        ordemGravada(db(), "001", 41, "A", QDate(2024, 3, 1));
        db::execute(db(), "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP) "
                          "VALUES (41, '011', 'SERVICO 011', 3)");
        QVERIFY(!fixture::incluiServico(db(), fixture::servico("010")));
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "50");
        typeAndLeave(f, "daa", "10/03/2024");
        typeAndLeave(f, "hoa", "08:00");
        cabecalho(f);
        insertService(f, "010", "09/03/2024");
        auto* lines = child<ui::RowsGrid>(f, "Lanca2");
        QCOMPARE(lines->columnTexts(0), QStringList{"010"});
        for (const char* number : {"50", "51"}) {
            typeAndLeave(f, "ose", number);
            QCOMPARE(f.order().services.size(), 1);
            QCOMPARE(lines->columnTexts(0), QStringList{"010"});
        }
        QVERIFY(d.shown.isEmpty());

        d.answer(dialogs::Answer::Yes);
        typeAndLeave(f, "ose", "41");
        QCOMPARE(lines->columnTexts(0), QStringList{"011"});
        d.clear();
        typeAndLeave(f, "ose", "52");
        QVERIFY(d.shown.isEmpty());
        QVERIFY(f.order().services.isEmpty());
        QCOMPARE(lines->rowCount(), 0);
    }

    // The closing from the form: the date is required; the order is written, the plan applied
    // and the form cleared; the loaded order's stored service taken back asks, undoes the plan
    // and returns the line to the fields.
    void fechamentoEEstorno() {
        setParameters(db(), {});
        ServiceRecord s = fixture::servico("010");
        s.S_ZKM = "S";
        QVERIFY(!fixture::incluiServico(db(), s));
        db::execute(db(), "UPDATE MANKMSER SET K_KM = 9000, K_EXE = 3");
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        cabecalho(f);
        insertService(f, "010", "09/03/2024");
        QCOMPARE(text(f, "daf"), QStringLiteral("09/03/2024"));
        click(f, "fechar");
        QVERIFY(child<QWidget>(f, "fechamento")->isVisibleTo(&f));
        QVERIFY(!child<QWidget>(f, "corpo")->isEnabled());
        child<QLineEdit>(f, "daf")->setText(TDataEdit::Blank);
        click(f, "BitBtn6");
        QCOMPARE(d.texts(), QStringList{"Informe a data de fechamento "});
        child<QLineEdit>(f, "daf")->setText("10/03/2024");
        child<QRadioButton>(f, "fecha2")->setChecked(true);
        d.clear();
        click(f, "BitBtn6");
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0);
        QCOMPARE(readHeader(db(), 1)->M_SIT, QStringLiteral("P"));
        QCOMPARE(readKmPlanRow(db(), "100", "010")->K_KM, Fixed());

        typeAndLeave(f, "ose", "1");
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca2")->columnTexts(5), QStringList{"   ."});
        d.clear();
        f.removeLine(1, 0);
        QCOMPARE(d.texts(), QStringList{"Você está prestes a Excluir este Registro de Serviço "
                                        "Executado\r\nVocê confirma a Exclusão ?"});
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca2")->rowCount(), 1); // Cancel keeps it
        d.answer(dialogs::Answer::Ok);
        f.removeLine(1, 0);
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca2")->rowCount(), 0);
        QCOMPARE(text(f, "cod"), QStringLiteral("010"));
        QCOMPARE(text(f, "exe"), QStringLiteral("000010"));
        const std::optional<KmPlanRow> p = readKmPlanRow(db(), "100", "010");
        QCOMPARE(p->K_KM, Fixed::fromInt(9000));
        QCOMPARE(p->K_EXE, 3);
        QVERIFY(!p->K_UEX.isValid());
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANEXECU"), 0);
    }

    // The look-up lists the company's orders of the chosen status (never the cancelled ones);
    // "&Ok" returns the number into the entry, which loads the order; the listing prints the
    // rows as shown.
    void consulta() {
        setParameters(db(), {});
        ordemGravada(db(), "001", 3, "A", QDate(2024, 3, 2));
        ordemGravada(db(), "001", 2, "A", QDate(2024, 3, 1));
        ordemGravada(db(), "001", 4, "C", QDate(2024, 3, 1));
        ordemGravada(db(), "002", 5, "A", QDate(2024, 3, 1), "200");
        ScriptedDialogs d;
        QStringList listed;
        QStringList printed;
        d.onModal = [&](QDialog* dialog) {
            auto* p = qobject_cast<TT_con_OS*>(dialog);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            child<QLineEdit>(*p, "dat1")->setText(TDataEdit::Blank);
            child<QLineEdit>(*p, "dat2")->setText(TDataEdit::Blank);
            p->TitleClick(0);
            for (int r = 0; r < p->model()->rowCount(); ++r)
                listed << p->model()->text(r, 0);
            printed = p->listagem().texts(1, "ose");
            p->grid()->setCurrentIndex(p->model()->index(1, 0));
            click(*p, "ok");
            return int(QDialog::Accepted);
        };
        TT_dig_serv2a f(db());
        f.show();
        click(f, "BitBtn2");
        QCOMPARE(listed, (QStringList{"2", "3"}));
        QCOMPARE(printed, (QStringList{"2", "3"}));
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 3);
        QCOMPARE(child<QLabel>(f, "situacao")->text(), QStringLiteral("A"));
    }

    // The listing prints the look-up's rows in the look-up's order, under the period and status
    // chosen there, with the heading of the company's listings; the look-up previews it.
    void listagemDaConsulta() {
        const auto ordem = [&](const QString& emp, int n, const QString& sit, const QString& car,
                               const QDate& dab) {
            db::execute(db(),
                        "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, "
                        "M_REV, M_CAR, M_CHA, M_DFE, M_MOT, M_LIN) VALUES (?, ?, ?, 'P', ?, "
                        "'07:00', 3, '000010', ?, 0, ?, '000020', '021')",
                        {emp, n, sit, dab, car, dab.addDays(1)});
        };
        ordem("001", 7, "F", "300", QDate(2024, 3, 3));
        ordem("001", 8, "F", "100", QDate(2024, 3, 5));
        ordem("001", 9, "F", "200", QDate(2024, 3, 2));
        ordem("001", 10, "A", "150", QDate(2024, 3, 2));
        ordem("002", 11, "F", "150", QDate(2024, 3, 2));
        ordem("001", 12, "F", "150", QDate(2024, 4, 2));
        generic::origem_consulta = QStringLiteral("Z");
        ScriptedDialogs d;
        TT_con_OS c(db());
        c.show();
        typeAndLeave(c, "dat1", "01/03/2024");
        typeAndLeave(c, "dat2", "31/03/2024");
        auto* abertas = child<QComboBox>(c, "abertas");
        abertas->setCurrentIndex(2);
        emit abertas->activated(2);
        emit c.grid()->horizontalHeader()->sectionClicked(5);
        QStringList listed;
        for (int r = 0; r < c.model()->rowCount(); ++r)
            listed << c.model()->text(r, 0);
        QCOMPARE(listed, (QStringList{"8", "9", "7"}));

        const printing::report::PageModel m = c.listagem();
        QCOMPARE(m.pageCount(), 1);
        const QList<std::pair<const char*, QString>> cabecalho{
            {"empresa", generic::nome_empresa.str()},
            {"sistema", QStringLiteral("Darvo")},
            {"subtitulo", QStringLiteral("ORDENS DE SERVIÇO")},
            {"firma", generic::nome_firma},
            {"emissao", QStringLiteral("Emissão: 10/03/2024")},
            {"pagina", QStringLiteral("Página: 1")},
            {"tit1", QStringLiteral("01/03/2024 a 31/03/2024")},
            {"tit2", QStringLiteral("O/S Totalmente Fechada")},
        };
        for (const auto& [nome, texto] : cabecalho)
            QCOMPARE(m.texts(1, QString::fromLatin1(nome)), QStringList{texto});
        QStringList titulos;
        for (const char* t : {"ose", "sit", "dab", "dfe", "rev", "car", "mot", "lin"})
            titulos << m.texts(1, QStringLiteral("t_") + QLatin1String(t));
        QCOMPARE(titulos, (QStringList{"Nº O/S", "SIT", "ABERTURA", "FECHAMENTO", "REVISADOR",
                                       "VEÍCULO", "MOTORISTA", "LINHA"}));
        QCOMPARE(m.texts(1, "ose"), listed);
        QCOMPARE(m.texts(1, "sit"), (QStringList{"F", "F", "F"}));
        QCOMPARE(m.texts(1, "dab"), (QStringList{"05/03/2024", "02/03/2024", "03/03/2024"}));
        QCOMPARE(m.texts(1, "dfe"), (QStringList{"06/03/2024", "03/03/2024", "04/03/2024"}));
        // Codes as the server pads them print the same.
        QStringList carros = m.texts(1, "car");
        for (QString& carro : carros)
            carro = carro.trimmed();
        QCOMPARE(carros, (QStringList{"100", "200", "300"}));
        QCOMPARE(m.texts(1, "mot"), (QStringList{"000020", "000020", "000020"}));
        QCOMPARE(m.texts(1, "lin"), (QStringList{"021", "021", "021"}));

        click(c, "visualizar");
        QCOMPARE(d.modalForms.size(), 1);
        QVERIFY(d.shown.isEmpty());
    }

    // The top-up oil's tank and pump must hold lubricant: a typed code of another product or
    // of nothing is refused and cleared; the pickers list every tank and pump and return the
    // chosen one through the same exit.
    void reposicao_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("lubricant tank") << "rtan"
                                        << "001"
                                        << "001"
                                        << "";
        QTest::newRow("diesel tank") << "rtan"
                                     << "002"
                                     << ""
                                     << "Tanque não classificado para armazenamento de "
                                        "Lubrificante";
        QTest::newRow("unknown tank") << "rtan"
                                      << "009"
                                      << ""
                                      << "Tanque não encontrado";
        QTest::newRow("lubricant pump") << "rbom"
                                        << "001"
                                        << "001"
                                        << "";
        QTest::newRow("diesel pump") << "rbom"
                                     << "002"
                                     << ""
                                     << "Bomba não classificada para armazenamento de "
                                        "Lubrificante";
        QTest::newRow("unknown pump") << "rbom"
                                      << "009"
                                      << ""
                                      << "Bomba não encontrada";
    }
    void reposicao() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        tanquesEBombas(db());
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, field, typed);
        QCOMPARE(text(f, field), kept);
        QCOMPARE(d.lastText(), refusal);
    }
    // The tank's pick goes on to the pump; the pump's leaves the keyboard on the pump.
    void reposicaoPelosSeletores_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("focus");
        QTest::newRow("tank") << "SpeedButton1"
                              << "TT_con_tanque"
                              << "rtan" << QStringList{"001", "002"} << "rbom";
        QTest::newRow("pump") << "SpeedButton4"
                              << "TT_con_bomb"
                              << "rbom" << QStringList{"001", "002"} << "rbom";
    }
    void reposicaoPelosSeletores() {
        QFETCH(QString, button);
        QFETCH(QString, picker);
        QFETCH(QString, field);
        QFETCH(QStringList, listed);
        QFETCH(QString, focus);
        tanquesEBombas(db());
        ScriptedDialogs d;
        QStringList rows;
        d.onModal = [&](QDialog* dialog) {
            auto* p = qobject_cast<lookups::Picker*>(dialog);
            p->show();
            for (int r = 0; r < p->model()->rowCount(); ++r)
                rows << p->model()->text(r, 0);
            p->grid()->setCurrentIndex(p->model()->index(0, 0));
            p->OkClick();
            return int(QDialog::Accepted);
        };
        TT_dig_serv2a f(db());
        f.show();
        click(f, button);
        QCOMPARE(d.modalForms, QStringList{picker});
        QCOMPARE(rows, listed);
        QCOMPARE(text(f, field), QStringLiteral("001"));
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(f.focusWidget(), child<QWidget>(f, focus));
    }

    // The sheet of an order: the header from the form's fields, one line per defect with its
    // stored type; an order without defects still prints the header and the services table.
    void folha() {
        ordemGravada(db(), "001", 9, "A", QDate(2024, 3, 1));
        db::execute(db(), "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, "
                          "D_DEF) VALUES (9, 1, '01', '02', 3, 'OLEO', 'P', 0)");
        db::execute(db(), "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, "
                          "D_DEF) VALUES (9, 2, '00', '00', 0, 'RECLAMACAO', 'P', 1234)");
        WorkOrderSheet os;
        os.company = "001";
        os.companyName = "VIACAO TESTE";
        os.openingDate = "01/03/2024";
        os.openingTime = "07:00";
        os.number = 9;
        os.type = 3;
        os.vehicle = "100     ";
        os.chassisKm = Fixed::fromDouble(123456.78);
        os.reviser = "000010";
        os.reviserName = "FUNCIONARIO 000010";
        os.temperature = 90;
        printing::report::PageModel m = Tqr_ss(db(), os);
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.texts(1, "empresa"), QStringList{"ORDEM  DE  SERVIÇOS"});
        QCOMPARE(m.texts(1, "num1"), QStringList{"NÚMERO: 9"});
        QCOMPARE(m.texts(1, "tip1"), QStringList{"4 - Revisao (Preventiva)"});
        QCOMPARE(m.texts(1, "cha1"), QStringList{"123,456.8"});
        QCOMPARE(m.texts(1, "rev1"), QStringList{"000010  FUNCIONARIO 000010"});
        QCOMPARE(m.texts(1, "tem1"), QStringList{" "});
        QCOMPARE(m.texts(1, "ult1"), QStringList{" "});
        QCOMPARE(m.texts(1, "tip"), (QStringList{"3", "0"}));
        QCOMPARE(m.texts(1, "des"), (QStringList{"OLEO", "RECLAMACAO"}));
        QCOMPARE(m.texts(1, "rem"), (QStringList{"0", "1,234"}));
        QCOMPARE(m.texts(1, "t_servicos"), QStringList{"SERVIÇOS  EXECUTADOS"});

        os.caller = "A";
        os.number = 10;
        os.vehicleDescription = "ONIBUS 100";
        os.driver = "000020";
        os.driverName = "FUNCIONARIO 000020";
        m = Tqr_ss(db(), os);
        QCOMPARE(m.texts(1, "empresa"), QStringList{"SOLICITAÇÃO  DE  SERVIÇOS"});
        QCOMPARE(m.texts(1, "car1"), QStringList{"100 - ONIBUS 100"});
        QCOMPARE(m.texts(1, "mot1"), QStringList{"000020  FUNCIONARIO 000020"});
        QCOMPARE(m.texts(1, "tem1"), QStringList{"90.0ºC"});
        QVERIFY(m.texts(1, "des").isEmpty());
        QCOMPARE(m.texts(1, "ass_ofi"), QStringList{"OFICINA:"});
    }
};

DARVO_TEST(TestDigServ2a)

} // namespace test_dig_serv2a

#include "test_dig_serv2a.moc"
