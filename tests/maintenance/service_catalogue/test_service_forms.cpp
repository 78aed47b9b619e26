// The service registry and its picker as forms: the key exit, the buttons, the messages, the
// ceiling groups and the caller protocol.

#include "controls/currencyedit.h"
#include "controls/textedit.h"
#include "core/generic.h"
#include "enter_path.h"
#include "lookups/caller_table.h"
#include "maintenance/service_catalogue/cad_serv.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "scripted_dialogs.h"
#include "shared/maintenance_form_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace test_service_forms {

using namespace maintenance;
using namespace fixture::drive;

namespace {

void sectorAndGroup(db::Database& db) {
    db::execute(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES (?, ?)", {"01", "MECANICA"});
    db::execute(db, "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES (?, ?)", {"02", "MOTOR"});
}

void chassis(db::Database& db, const QString& code, const QString& marca, const QString& modelo) {
    db::execute(db, "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES (?, ?, ?, ?)",
                {"001", code, marca, modelo});
}

} // namespace

class TestServiceForms : public QObject {
    Q_OBJECT

private slots:
    void init() { lookups::CallerTable::instance().clear(); }

    // Enter goes from field to field, passing over the "..." buttons and the panels.
    void enterSegueOsCampos() {
        TestDb t;
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        child<QLineEdit>(f, "cod")->setText(QStringLiteral("7"));
        QCOMPARE(enterPath(f, child(f, "cod"), 5),
                 QStringList({"des1", "des2", "tem", "setor", "grupo"}));
    }

    // Ceilings, executions and days cannot be negative: each field refuses "-5" with the message
    // and keeps its value.
    void negativosRecusados_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("teto padrão") << "tet";
        QTest::newRow("teto por chassi") << "te1";
        QTest::newRow("teto por piso") << "piso1";
        QTest::newRow("dias") << "dias";
    }
    void negativosRecusados() {
        QFETCH(QString, field);
        TestDb t;
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        f.show();
        const QString before = child<QLineEdit>(f, field)->text();
        typeAndLeave(f, field, QStringLiteral("-5"));
        QCOMPARE(d.texts(), QStringList{EditControl::NegativeRefused});
        QCOMPARE(child<QLineEdit>(f, field)->text(), before);
    }

    // A new code enables only "&Incluir" and closes the association grids; the inclusion asks
    // first, writes the service and one km plan row per vehicle of every company and condition
    // under the vehicle's own company, and clears the form.
    void inclusao() {
        TestDb t;
        sectorAndGroup(t.db());
        fixture::veiculo(t.db(), "001", "100");
        fixture::veiculo(t.db(), "001", "101", "V");
        fixture::veiculo(t.db(), "002", "200", "S");
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        f.show();
        typeAndLeave(f, "cod", "7");
        QCOMPARE(child<QLineEdit>(f, "cod")->text(), QStringLiteral("007"));
        QVERIFY(child<QPushButton>(f, "incluir")->isEnabled());
        QVERIFY(!child<QPushButton>(f, "alterar")->isEnabled());
        QVERIFY(!child<QPushButton>(f, "excluir")->isEnabled());
        QVERIFY(!f.gridsOpen());

        // Without sector nothing is asked nor written.
        click(f, "incluir");
        QCOMPARE(d.texts(), QStringList{"Setor não informado !"});
        typeAndLeave(f, "setor", "1");
        QCOMPARE(child<QLabel>(f, "des_setor")->text().trimmed(), QStringLiteral("MECANICA"));
        d.clear();
        click(f, "incluir");
        QCOMPARE(d.texts(), QStringList{"Grupo de Serviço não informado !"});
        typeAndLeave(f, "grupo", "02");
        child<QLineEdit>(f, "des1")->setText("TROCA DE OLEO");
        child<QRadioButton>(f, "sr")->setChecked(true);
        child<TCurrencyEdit>(f, "tet")->setValue(Fixed::fromDouble(10000.0));

        // Cancel leaves the form as it is.
        d.clear();
        click(f, "incluir");
        QCOMPARE(d.texts(), QStringList{generic::pergunta_operacao(generic::Inclusao)});
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANSERVI"), 0);
        QCOMPARE(child<QLineEdit>(f, "des1")->text(), QStringLiteral("TROCA DE OLEO"));

        d.answer(dialogs::Answer::Ok);
        click(f, "incluir");
        const std::optional<ServiceRecord> s = readService(t.db(), "007");
        QVERIFY(s);
        QCOMPARE(s->S_DE1, QStringLiteral("TROCA DE OLEO"));
        QCOMPARE(s->S_TIP, QStringLiteral("R"));
        QCOMPARE(s->S_TET, Fixed::fromDouble(10000));
        QCOMPARE(fixture::plano(t.db()),
                 QStringList({"001/100/007", "001/101/007", "002/200/007"}));
        QCOMPARE(child<QLineEdit>(f, "cod")->text(), QString());
        QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
    }

    // "&Alterar" pressed by its Alt letter while a chassis field still has the keyboard: the
    // letter takes the field as left first, its exit refuses the chassis (emptied, the keyboard
    // kept on it, on its tab) and the action waits; the service keeps what it had.
    void alterarPelaLetraRecusaChassiDesconhecido() {
        TestDb t;
        sectorAndGroup(t.db());
        chassis(t.db(), "001", "VOLVO", "B10M");
        ServiceRecord s;
        s.S_COD = QStringLiteral("007");
        s.S_SET = QStringLiteral("01");
        s.S_GRU = QStringLiteral("02");
        s.S_TIP = QStringLiteral("N");
        s.S_CAR = QStringLiteral("M");
        QVERIFY(!fixture::incluiServico(t.db(), s));
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        QVERIFY(fixture::opened(f));
        typeAndLeave(f, "cod", "7");
        QVERIFY(enabled(f, "alterar"));
        child<QTabWidget>(f, "indice")->setCurrentIndex(2);
        auto* cha = child<QLineEdit>(f, "cha1");
        cha->setFocus();
        keys(QStringLiteral("999"));
        QSignalSpy pressed(child<QAbstractButton>(f, "alterar"), &QAbstractButton::clicked);
        QTest::keyClick(cha, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(d.texts(), QStringList{"Atenção !  Chassi não encontrado"});
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(child<QLineEdit>(f, "cod")->text(), QStringLiteral("007"));
        QCOMPARE(cha->text(), QString());
        QCOMPARE(QApplication::focusWidget(), cha);
        QCOMPARE(child<QTabWidget>(f, "indice")->currentIndex(), 2);
        QCOMPARE(readService(t.db(), "007")->S_CH[0], QString());
    }

    // A code included by another workstation after the exit is reported with the primary-key
    // guard message and leaves no km plan row behind.
    void inclusaoDeCodigoJaGravado() {
        TestDb t;
        sectorAndGroup(t.db());
        fixture::veiculo(t.db(), "001", "100");
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        f.show();
        typeAndLeave(f, "cod", "008");
        typeAndLeave(f, "setor", "01");
        typeAndLeave(f, "grupo", "02");
        insertService(t.db(), fixture::servico("008"));
        db::execute(t.db(), "DELETE FROM MANKMSER");
        d.answer(dialogs::Answer::Ok);
        click(f, "incluir");
        QVERIFY(d.lastText().startsWith("Tentativa de violação de Chave Primária !\r\n"));
        QVERIFY(d.lastText().endsWith("Tabela MANSERVI"));
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANKMSER"), 0);
        QCOMPARE(child<QLineEdit>(f, "cod")->text(), QStringLiteral("008"));
    }

    // A registered code fills the form and enables "&Alterar" and "&Excluir"; the alteration
    // writes without asking, the exclusion asks and removes the km plan rows too.
    void alteracaoEExclusao() {
        TestDb t;
        sectorAndGroup(t.db());
        chassis(t.db(), "003", "MERCEDES", "OF-1721");
        fixture::veiculo(t.db(), "001", "100");
        ServiceRecord s = fixture::servico("010", "N", "01", "02");
        s.S_TOL = "S";
        s.S_CAR = "U";
        s.S_NIVEL = "3";
        s.S_CH[6] = "003";
        s.S_TE[6] = Fixed::fromDouble(12000);
        s.S_DIAS = 30;
        QVERIFY(!fixture::incluiServico(t.db(), s));
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        f.show();
        typeAndLeave(f, "cod", "10");
        QVERIFY(d.shown.isEmpty());
        QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
        QVERIFY(child<QPushButton>(f, "alterar")->isEnabled());
        QVERIFY(child<QPushButton>(f, "excluir")->isEnabled());
        QVERIFY(child<QCheckBox>(f, "et")->isChecked());
        QVERIFY(child<QRadioButton>(f, "uni")->isChecked());
        QVERIFY(child<QRadioButton>(f, "nivel3")->isChecked());
        QCOMPARE(child<QLabel>(f, "dc7")->text(), QStringLiteral("MERCEDES OF-1721"));
        QCOMPARE(child<QLabel>(f, "des_grupo")->text().trimmed(), QStringLiteral("MOTOR"));
        QCOMPARE(f.shown().S_DIAS, 30);

        child<QLineEdit>(f, "des1")->setText("NOVA");
        child<QCheckBox>(f, "et")->setChecked(false);
        click(f, "alterar");
        QVERIFY(d.shown.isEmpty());
        s = *readService(t.db(), "010");
        QCOMPARE(s.S_DE1, QStringLiteral("NOVA"));
        QCOMPARE(s.S_TOL, QStringLiteral("N"));
        QCOMPARE(s.S_CH[6].trimmed(), QStringLiteral("003"));
        QCOMPARE(s.S_TE[6], Fixed::fromDouble(12000));
        QVERIFY(!child<QPushButton>(f, "alterar")->isEnabled());

        typeAndLeave(f, "cod", "010");
        click(f, "excluir"); // cancelled
        QVERIFY(readService(t.db(), "010"));
        d.answer(dialogs::Answer::Ok);
        click(f, "excluir");
        QCOMPARE(d.lastText(), generic::pergunta_operacao(generic::Exclusao));
        QVERIFY(!readService(t.db(), "010"));
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANKMSER"), 0);
    }

    // A double click associates an available service and another takes it back, each said on
    // the status bar.
    void associacaoNaBarraDeStatus() {
        TestDb t;
        sectorAndGroup(t.db());
        for (const char* c : {"010", "011"})
            QVERIFY(!fixture::incluiServico(t.db(), fixture::servico(QString::fromLatin1(c))));
        ScriptedDialogs d;
        fixture::StatusBar status;
        TT_cad_serv f(t.db());
        f.show();
        typeAndLeave(f, "cod", "010");
        auto* disponiveis = child<ui::RowsGrid>(f, "DBGrid1");
        const int row = int(disponiveis->columnTexts(2).indexOf("011"));
        QVERIFY(row >= 0);
        disponiveis->setCurrentIndex(disponiveis->model()->index(row, 0));
        f.disponiveisDblClick();
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANASSOC"), 1);
        f.associadosDblClick();
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANASSOC"), 0);
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(status.told, (QStringList{"Registro incluído.", "Registro excluído."}));
    }

    // The chassis rows: an unknown code and a code already in another row are refused and
    // emptied; after emptying the first row the same code is accepted.
    void chassiRepetidoOuInexistente() {
        TestDb t;
        chassis(t.db(), "003", "VOLVO", "B10M");
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        f.show();
        typeAndLeave(f, "cha2", "999");
        QCOMPARE(d.lastText(), QStringLiteral("Atenção !  Chassi não encontrado"));
        QCOMPARE(child<QLineEdit>(f, "cha2")->text(), QString());
        typeAndLeave(f, "cha2", "3");
        QCOMPARE(child<QLabel>(f, "dc2")->text(), QStringLiteral("VOLVO B10M"));
        d.clear();
        typeAndLeave(f, "cha7", "003");
        QCOMPARE(d.texts(), QStringList{"Atenção !  Chassi já informado"});
        QCOMPARE(child<QLineEdit>(f, "cha7")->text(), QString());
        QCOMPARE(child<QLabel>(f, "dc7")->text(), QString());
        child<QLineEdit>(f, "cha2")->setText(QString());
        d.clear();
        typeAndLeave(f, "cha7", "003");
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(child<QLabel>(f, "dc7")->text(), QStringLiteral("VOLVO B10M"));
    }

    // The ceiling group shown is the one the due test uses: floor type only for "P".
    void grupoDeTetoPeloModo_data() {
        QTest::addColumn<QVariant>("pteto");
        QTest::addColumn<bool>("piso");
        QTest::newRow("P") << QVariant("P") << true;
        QTest::newRow("C") << QVariant("C") << false;
        QTest::newRow("vazio") << QVariant("") << false;
        QTest::newRow("nulo") << QVariant() << false;
        QTest::newRow("outro") << QVariant("X") << false;
    }
    void grupoDeTetoPeloModo() {
        QFETCH(QVariant, pteto);
        QFETCH(bool, piso);
        TestDb t;
        db::execute(t.db(), "INSERT INTO MANPARAM (P_EMP, P_TETO) VALUES (?, ?)",
                    {"001", pteto.isValid() ? pteto : QVariant(QMetaType(QMetaType::QString))});
        TT_cad_serv f(t.db());
        f.show();
        QCOMPARE(!child<QGroupBox>(f, "grupo_piso")->isHidden(), piso);
        QCOMPARE(!child<QGroupBox>(f, "grupo_chassi")->isHidden(), !piso);
    }

    // Association grids: a task lists only tasks as available; a double click associates, a
    // double click on the associated grid takes it back.
    void execucaoAutomatica() {
        TestDb t;
        for (const auto& [cod, tip] :
             {std::pair{"001", "T"}, {"002", "T"}, {"003", "N"}, {"004", "R"}})
            QVERIFY(!fixture::incluiServico(t.db(), fixture::servico(cod, tip)));
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        f.show();
        typeAndLeave(f, "cod", "001");
        QVERIFY(f.gridsOpen());
        QVERIFY(child<QRadioButton>(f, "s3")->isChecked());
        QVERIFY(!child<QRadioButton>(f, "s1")->isEnabled());
        QVERIFY(!child<QRadioButton>(f, "s2")->isEnabled());
        auto* disp = child<ui::RowsGrid>(f, "DBGrid1");
        auto* assoc = child<ui::RowsGrid>(f, "DBGrid2");
        QCOMPARE(disp->columnTexts(2), QStringList{"002"});
        emit disp->doubleClicked(disp->model()->index(0, 0));
        QCOMPARE(assoc->columnTexts(2), QStringList{"002"});
        QVERIFY(disp->columnTexts(2).isEmpty());
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANASSOC WHERE A_COD = ?", {"001"}),
                 1);
        emit assoc->doubleClicked(assoc->model()->index(0, 0));
        QVERIFY(assoc->columnTexts(2).isEmpty());
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANASSOC"), 0);

        // A normal service keeps tasks chosen and never lists revisions; choosing revisions on a
        // revision and then typing a normal service falls back to services.
        typeAndLeave(f, "cod", "003");
        QVERIFY(!child<QRadioButton>(f, "s2")->isEnabled());
        QVERIFY(child<QRadioButton>(f, "s3")->isChecked());
        QCOMPARE(disp->columnTexts(2), QStringList({"001", "002"}));
        typeAndLeave(f, "cod", "004");
        child<QRadioButton>(f, "s2")->click();
        QVERIFY(disp->columnTexts(2).isEmpty());
        typeAndLeave(f, "cod", "003");
        QVERIFY(child<QRadioButton>(f, "s1")->isChecked());
        QVERIFY(disp->columnTexts(2).isEmpty()); // no other normal service
    }

    // The search button opens the picker with caller code "A": "&Ok" writes the chosen code,
    // runs the code exit, which loads the service.
    void pickerDevolveAoCampoDoChamador() {
        TestDb t;
        QVERIFY(!fixture::incluiServico(t.db(), fixture::servico("005")));
        QVERIFY(!fixture::incluiServico(t.db(), fixture::servico("006")));
        ScriptedDialogs d;
        TT_cad_serv f(t.db());
        f.show();
        d.onModal = [](QDialog* dialog) {
            auto* p = qobject_cast<TT_con_serv*>(dialog);
            p->show();
            p->grid()->setCurrentIndex(p->model()->index(1, 0));
            p->OkClick();
            return int(QDialog::Accepted);
        };
        click(f, "consulta");
        QCOMPARE(d.modalForms, QStringList{"TT_con_serv"});
        QCOMPARE(generic::origem_consulta.trimmed(), QStringLiteral("A"));
        QCOMPARE(child<QLineEdit>(f, "cod")->text(), QStringLiteral("006"));
        QCOMPARE(child<QLineEdit>(f, "des1")->text(), QStringLiteral("SERVICO 006"));
        QVERIFY(child<QPushButton>(f, "alterar")->isEnabled());
    }

    // The picker's filters: type, description prefix (its "%" and "_" taken literally) and the
    // sector and group ranges, each limit on its own; "&Ok" needs a code in the first row.
    void filtrosDoPicker_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("razao");
        QTest::addColumn<QStringList>("faixas"); // set1, set2, gru1, gru2
        QTest::addColumn<QStringList>("codigos");
        const QStringList nenhuma{"", "", "", ""};
        QTest::newRow("todos") << "s4"
                               << "" << nenhuma
                               << QStringList({"001", "002", "003", "004", "005", "006"});
        QTest::newRow("normal") << "s1"
                                << "" << nenhuma << QStringList({"003", "004", "005", "006"});
        QTest::newRow("revisao") << "s2"
                                 << "" << nenhuma << QStringList{"001"};
        QTest::newRow("tarefas") << "s3"
                                 << "" << nenhuma << QStringList{"002"};
        QTest::newRow("prefixo") << "s4"
                                 << "FI" << nenhuma << QStringList{"004"};
        QTest::newRow("porcento literal") << "s4"
                                          << "50%" << nenhuma << QStringList{"003"};
        QTest::newRow("sublinhado literal") << "s4"
                                            << "A_" << nenhuma << QStringList{"001"};
        QTest::newRow("grupo final so")
            << "s4"
            << "" << QStringList({"", "", "", "02"}) << QStringList({"001", "003"});
        QTest::newRow("setor faixa")
            << "s4"
            << "" << QStringList({"02", "03", "", ""}) << QStringList({"002", "004"});
        QTest::newRow("vazia") << "s2"
                               << "FI" << nenhuma << QStringList{};
    }
    void filtrosDoPicker() {
        QFETCH(QString, tipo);
        QFETCH(QString, razao);
        QFETCH(QStringList, faixas);
        QFETCH(QStringList, codigos);
        TestDb t;
        const auto servico = [&](const char* cod, const char* tip, const char* set, const char* gru,
                                 const char* de1) {
            ServiceRecord s = fixture::servico(cod, tip, set, gru);
            s.S_DE1 = QString::fromUtf8(de1);
            QVERIFY(!fixture::incluiServico(t.db(), s));
        };
        servico("001", "R", "01", "02", "A_B REVISAO");
        servico("002", "T", "03", "04", "TAREFA");
        servico("003", "N", "01", "01", "50% DESGASTE");
        servico("004", "N", "02", "05", "FILTRO");
        // What an unescaped pattern would also take.
        servico("005", "N", "09", "09", "500 KM");
        servico("006", "N", "09", "09", "AXB SERVICO");
        generic::origem_consulta = lookups::Browse;
        TT_con_serv p(t.db());
        p.show();
        const QStringList nomes{"set1", "set2", "gru1", "gru2"};
        for (int i = 0; i < 4; ++i)
            typeAndLeave(p, nomes[i], faixas[i]);
        child<QLineEdit>(p, "razao")->setText(razao);
        child<QRadioButton>(p, tipo)->click();
        QStringList shown;
        for (int r = 0; r < p.model()->rowCount(); ++r)
            shown << p.model()->index(r, 2).data().toString();
        // The order by description depends on the server's collation for these texts.
        shown.sort();
        QCOMPARE(shown, codigos);
        QCOMPARE(p.okButton()->isEnabled(), !codigos.isEmpty());
        QCOMPARE(p.orderedColumn(), 3);
    }
};

DARVO_TEST(TestServiceForms)

} // namespace test_service_forms

#include "test_service_forms.moc"
