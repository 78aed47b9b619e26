// The request form: a new request typed, saved, loaded and deleted; the exits of the number, the
// vehicle and the complaint; the defect lines; the print panel on its three layouts; and the
// request look-up returning a number into the form.

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "lookups/caller_table.h"
#include "maintenance/service_requests/con_mov.h"
#include "maintenance/service_requests/dig_serv.h"
#include "printing/text_printer.h"
#include "printing/text_report.h"
#include "scripted_dialogs.h"
#include "shared/maintenance_form_fixture.h"
#include "status_bar.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace test_dig_serv {

using namespace maintenance;

namespace {

using fixture::child;
using fixture::click;
using fixture::text;
using fixture::typeAndLeave;

// The defaults number requests automatically, show the complaint fields and open no print panel. A
// test changes just the parameter it examines. IMPS2 picks the printed layout: 0 the text print, 1
// the revision sheet, 2 the graphic sheet.
struct RequestParameters {
    QString NUMA = "S", OSS = "S", IMPS = "N", RECL = "S";
    int IMPS2 = 0;
};

// The form must be created after this call in the tests, so that it finds the parameters already
// stored.
void setParameters(db::Database& db, const RequestParameters& p) {
    fixture::setParameters(db, {{"P_NUMA", p.NUMA},
                                {"P_OSS", p.OSS},
                                {"P_IMPS", p.IMPS},
                                {"P_IMPS2", p.IMPS2},
                                {"P_DIG_RECLAMACAO", p.RECL}});
}

// Stores a request straight in the tables, past the form and its rules, so a test can have any
// status, date or company. The fixed values are what later checks read back: type 2, reviser
// 000010 and the three measures 90, 8 and 5.
void solicitacao(db::Database& db, const QString& emp, int n, const QString& sit, const QDate& dab,
                 const QString& car = QStringLiteral("100"), int defeitos = 0) {
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, M_REV, "
                "M_CAR, M_CHA, M_ME1, M_ME2, M_ME3, M_NRECL) VALUES (?, ?, ?, 'P', ?, '07:00', 2, "
                "'000010', ?, 0, 90, 8, 5, 0)",
                {emp, n, sit, dab, car});
    for (int i = 1; i <= defeitos; ++i)
        db::execute(db,
                    "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, D_DEF) "
                    "VALUES (?, ?, '01', ?, 1, ?, 'F', 0)",
                    {n, i, QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')),
                     QStringLiteral("DEFEITO %1").arg(i)});
}

// A defect typed into the fields and included.
void defeito(QWidget& f, const QString& setor, const QString& grupo, const QString& desc,
             int tipo) {
    // Each code is left before the next field is filled, because the exit of the group writes its
    // own description into the field. The description given here must come after that, or it would
    // be overwritten.
    typeAndLeave(f, "setor", setor);
    typeAndLeave(f, "grupo", grupo);
    if (!desc.isEmpty())
        child<QLineEdit>(f, "desc")->setText(desc);
    // The value is the position in the list, from 0; -1 selects nothing and stands for a type left
    // unchosen.
    child<QComboBox>(f, "tip2")->setCurrentIndex(tipo);
    click(f, "incluir");
}

// The header of a new request as a user types it.
void cabecalho(QWidget& f) {
    typeAndLeave(f, "rev", "10");
    auto* tip = child<QComboBox>(f, "tip");
    tip->setCurrentIndex(3);
    // Setting the index from code does not emit activated, which Qt reserves for a choice made by
    // the user, so the signal is sent by hand.
    emit tip->activated(3);
    typeAndLeave(f, "car", "100");
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test stores its parameters and requests, opens the form on that database and drives it
// field by field, while ScriptedDialogs answers and records the messages. The printing settings,
// the current company and the clock are global, so they outlive a form and have to be set again or
// released around each test.
class TestDigServ : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::TwoCompanyDb> g_;
    // One folder serves all the tests, since the test object is created once. Files written by one
    // test are still there in the next unless somebody removes them.
    QTemporaryDir dir_;
    db::Database& db() { return g_->db(); }

private slots:
    void init() {
        g_ = std::make_unique<fixture::TwoCompanyDb>();
        fixture::workshopMorning(db());
        // Spool files and the printer's output both go into the temporary folder. The route is set
        // again for each test because the failure test points it elsewhere.
        generic::pasta_sistema = dir_.path();
        generic::modo_impressao = QStringLiteral("1");
        generic::rota_impressao = dir_.filePath("impressora.txt");
        // The vehicle that is not active, refused by the vehicle's exit.
        fixture::veiculo(db(), "001", "300", "V");
        // The plate is what the form shows beside the vehicle's code.
        db::execute(db(), "UPDATE MANCARRO SET C_PLA = 'ABC1D23' WHERE C_COD = '100'");
        db::execute(db(), "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MOTOR')");
        db::execute(db(), "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('03', 'ELETRICA')");
        db::execute(db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('02', 'VAZAMENTO')");
        db::execute(db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('11', 'LAMPADA')");
        db::execute(db(), "INSERT INTO RECLINHA (L_EMP, L_COD, L_DES) VALUES ('001', '021', "
                          "'CENTRO')");
        // The supply record whose 1150 the form proposes when vehicle 100 is left. Vehicle 200
        // gets no such row here, so its field stays at zero.
        db::execute(db(),
                    "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HFI) VALUES "
                    "('001', ?, '100', 1, 1150)",
                    {QDate(2024, 3, 9)});
    }
    void cleanup() {
        // The database is dropped before the clock is released. The printer file is removed so
        // that a later test cannot read the output of an earlier one.
        g_.reset();
        Clock::setFixed({});
        QFile::remove(generic::rota_impressao);
    }

    // The whole road of a request: the next number of every company with today's date and time,
    // the header's exits, two defects, the save asked and written; loaded back with its lines;
    // deleted.
    void solicitacaoCompleta() {
        setParameters(db(), {});
        // The highest number belongs to the other company, so the 42 proposed below shows that the
        // numbering counts across companies: 41 + 1.
        solicitacao(db(), "002", 41, "F", QDate(2024, 1, 5), "200");
        // A complaint about the same vehicle, dated two days before the current day so that its
        // date cannot be confused with the request's.
        db::execute(db(),
                    "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_CAR, CD_OK, "
                    "CD_STA, CD_OS_NUM) VALUES ('001', 55, ?, '100', 'N', '0', 0)",
                    {QDate(2024, 3, 8)});
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        // With automatic numbering, zero asks for the next number and starts a new request.
        typeAndLeave(f, "ose", "0");
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 42);
        QCOMPARE(text(f, "daa"), QStringLiteral("10/03/2024"));
        QCOMPARE(text(f, "hoa"), QStringLiteral("09:15"));
        QVERIFY(child<QPushButton>(f, "fechar")->isEnabled());
        cabecalho(f);
        QCOMPARE(child<QLabel>(f, "des_rev")->text(), QStringLiteral("FUNCIONARIO 000010"));
        QCOMPARE(child<QLabel>(f, "des_car1")->text(), QStringLiteral("ABC1D23"));
        QCOMPARE(child<TCurrencyEdit>(f, "cha")->value(), Fixed::fromInt(1150));
        // Typed as 21 and stored as 021: the exit finds the line without its leading zero, as it
        // finds employee 000020 from 20.
        typeAndLeave(f, "lin", "21");
        QCOMPARE(child<QLabel>(f, "des_lin")->text(), QStringLiteral("CENTRO"));
        typeAndLeave(f, "mot", "20");
        QCOMPARE(child<QLabel>(f, "des_mot")->text(), QStringLiteral("FUNCIONARIO 000020"));
        typeAndLeave(f, "reclama1", "55");
        QCOMPARE(text(f, "reclama2"), QStringLiteral("08/03/2024"));
        typeAndLeave(f, "tem", "85");
        // None of the header's exits had anything to ask or refuse up to here.
        QVERIFY(d.shown.isEmpty());

        // The sector is still empty, so the line is refused and the grid gains nothing.
        click(f, "incluir");
        QCOMPARE(d.texts(), QStringList{"Informe o código do Setor"});
        d.clear();
        typeAndLeave(f, "setor", "01");
        typeAndLeave(f, "grupo", "02");
        QCOMPARE(text(f, "desc"), QStringLiteral("VAZAMENTO"));   // the group's description
        QCOMPARE(child<QComboBox>(f, "tip2")->currentIndex(), 3); // from the request type
        // Includes the first line with the description and the type the form proposed, none of
        // them typed.
        click(f, "incluir");
        defeito(f, "03", "11", "LAMPADA DE FREIO", 0);
        QVERIFY(d.shown.isEmpty());
        auto* lanca = child<ui::RowsGrid>(f, "Lanca");
        QCOMPARE(lanca->columnTexts(0), (QStringList{"01", "03"}));
        QCOMPARE(lanca->columnTexts(1), (QStringList{"02", "11"}));
        // The grid shows the type counted from 1 while the list counts from 0: position 3 appears
        // as 4 and position 0 as 1.
        QCOMPARE(lanca->columnTexts(3), (QStringList{"4", "1"}));

        // No answer is queued, so the confirmation is not accepted and only request 41 remains
        // stored.
        click(f, "fechar");
        QCOMPARE(d.texts(), QStringList{"Você Confirma a Inclusão ?"});
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANMOVIM"), 1);
        // Created here so that it hears the save and the deletion and nothing from before.
        fixture::StatusBar status;
        // The answer has to be queued before the click, because the question is asked and answered
        // inside it.
        d.answer(dialogs::Answer::Ok);
        click(f, "fechar");
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0); // cleared, no print panel
        // The status bar keeps the number the request took, once the form has cleared it.
        QCOMPARE(status.told, QStringList{"Solicitação de Serviço 42 incluída."});
        const std::optional<WorkOrderHeader> c = readHeader(db(), 42);
        QVERIFY(c);
        QCOMPARE(c->M_EMP, QStringLiteral("001"));
        QCOMPARE(c->M_SIT, QStringLiteral("A"));
        // Stored as the position in the list, without the 1 that the defect grid adds when it
        // shows a type.
        QCOMPARE(c->M_TIP, 3);
        QCOMPARE(c->M_CHA, Fixed::fromInt(1150));
        // The 85 typed into "tem" replaces nothing else: it is the first of the three measures of
        // the header.
        QCOMPARE(c->M_ME1, 85);
        QCOMPARE(c->M_NRECL, 55);
        // The date of the complaint itself, not the day of the request.
        QCOMPARE(c->M_DRECL, QDate(2024, 3, 8));
        QCOMPARE(readDefects(db(), 42).size(), 2);

        d.clear();
        // Typing the number again reads everything back from the tables, since the save had
        // cleared the form.
        typeAndLeave(f, "ose", "42");
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(lanca->columnTexts(0), (QStringList{"01", "03"}));
        QCOMPARE(lanca->columnTexts(1), (QStringList{"02", "11"}));
        QCOMPARE(text(f, "reclama2"), QStringLiteral("08/03/2024"));
        QCOMPARE(text(f, "car"), QStringLiteral("100"));
        // A loaded request can be deleted but not saved a second time.
        QVERIFY(child<QPushButton>(f, "excluir")->isEnabled());
        QVERIFY(!child<QPushButton>(f, "fechar")->isEnabled());
        d.answer(dialogs::Answer::Ok);
        click(f, "excluir");
        QCOMPARE(d.texts(), QStringList{"Você Confirma a Exclusão ?"});
        // Both tables are checked, because a header deleted alone would leave its defect lines
        // behind.
        QVERIFY(!readHeader(db(), 42));
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANDEFEI"), 0);
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0);
        QCOMPARE(status.told.last(), QStringLiteral("Solicitação de Serviço 42 excluída."));
    }

    // "&Excluir" deletes the request the number's exit loaded only while the number field shows
    // it: a number typed over without leaving the field (the button pressed by its Alt letter)
    // or emptied deletes nothing, says why and keeps the form.
    void exclusaoDoQueATelaMostra_data() {
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("outro número") << "12";
        QTest::newRow("número apagado") << "";
    }
    void exclusaoDoQueATelaMostra() {
        QFETCH(QString, mostrado);
        setParameters(db(), {});
        // Both requests exist with one line each, so deleting either the one loaded or the one
        // shown would change the counts below.
        solicitacao(db(), "001", 10, "A", QDate(2024, 3, 9), "100", 1);
        solicitacao(db(), "001", 12, "A", QDate(2024, 3, 9), "100", 1);
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "10");
        QVERIFY(child<QPushButton>(f, "excluir")->isEnabled());
        // Changes the text without leaving the field: the exit does not run and the form still
        // holds request 10.
        child<QLineEdit>(f, "ose")->setText(mostrado);
        d.clear();
        // An OK is ready in case the form asks for confirmation, so a deletion that got that far
        // would go through and be noticed.
        d.answer(dialogs::Answer::Ok);
        // Pressed directly, because click() on a button does not move the focus and so does not
        // trigger the number's exit.
        child<QPushButton>(f, "excluir")->click();
        QCOMPARE(d.texts(), QStringList{"Atenção !  A tela não mostra a Solicitação de Serviço "
                                        "consultada (10). Nada foi excluído."});
        QVERIFY(readHeader(db(), 10));
        QVERIFY(readHeader(db(), 12));
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANDEFEI"), 2);
        // The number typed over stays as it was; the form is neither cleared nor put back to 10.
        QCOMPARE(child<QLineEdit>(f, "ose")->text(), mostrado);
    }

    // A request loaded after another leaves none of the other's lines; one of another company
    // switches the current company and preselects it.
    void carregamento() {
        setParameters(db(), {});
        // Six lines first and two afterwards: any line left over from the first request would show
        // in the second.
        solicitacao(db(), "001", 5, "A", QDate(2024, 3, 1), "100", 6);
        solicitacao(db(), "002", 6, "A", QDate(2024, 3, 1), "200", 2);
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "5");
        auto* lanca = child<ui::RowsGrid>(f, "Lanca");
        QCOMPARE(lanca->rowCount(), 6);
        // The type proposed for a new defect follows the loaded request, whose type is 2.
        QCOMPARE(child<QComboBox>(f, "tip2")->currentIndex(), 2);
        // The measures 90, 8 and 5 stored by the helper, in their three fields.
        QCOMPARE(text(f, "tem"), QStringLiteral("90"));
        QCOMPARE(text(f, "par"), QStringLiteral("8"));
        QCOMPARE(text(f, "pol"), QStringLiteral("5"));
        typeAndLeave(f, "ose", "6");
        QCOMPARE(lanca->columnTexts(2), (QStringList{"DEFEITO 1", "DEFEITO 2"}));
        // The current company is global, so the switch made by loading reaches beyond this form.
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
        // The entries of the list begin with the three characters of the company's code.
        QCOMPARE(child<QComboBox>(f, "todas_as_empresas")->currentText().left(3),
                 QStringLiteral("002"));
        // The reviser of the first company is asked about, now that the second is current.
        QCOMPARE(d.texts(), QStringList{"Revisador pertence a empresa 001 Confirme !"});
    }

    // A request no longer open is only shown: the message of its status, no button to save,
    // add or delete.
    void encerradas_data() {
        QTest::addColumn<QString>("sit");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("partial") << "P"
                                 << "Solicitação de Serviços PARCIALMENTE encerrada";
        QTest::newRow("closed") << "F"
                                << "Solicitação de Serviços TOTALMENTE encerrada ";
        QTest::newRow("cancelled") << "C"
                                   << "Solicitação de Serviços encontra-se CANCELADA ";
    }
    void encerradas() {
        QFETCH(QString, sit);
        QFETCH(QString, mensagem);
        setParameters(db(), {});
        // The request has a defect line, so the disabled buttons come from its status and not from
        // an empty request.
        solicitacao(db(), "001", 5, sit, QDate(2024, 3, 1), "100", 1);
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "5");
        QCOMPARE(d.texts(), QStringList{mensagem});
        // The buttons are checked after the message, when the load is complete.
        for (const char* b : {"incluir", "fechar", "excluir"})
            QVERIFY(!child<QPushButton>(f, b)->isEnabled());
    }

    // A number not stored: refused with automatic numbering, a new request otherwise. A negative
    // number, or one of more digits than the field holds, is refused as typed: never read as no
    // number (the next one proposed) nor cut to a new request's number.
    void numeroDigitado_data() {
        QTest::addColumn<QString>("numa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QStringList>("mensagens");
        // The number left in the field; 0 means the typed one was refused and the field emptied.
        QTest::addColumn<int>("numero");
        QTest::newRow("automatic")
            << "S"
            << "77" << QStringList{"Solicitação de Serviço não encontrada"} << 0;
        QTest::newRow("typed") << "N"
                               << "77" << QStringList{} << 77;
        // Both refusals are repeated with and without automatic numbering, because each mode has
        // its own way to go wrong: with it a negative could pass for zero and propose a number,
        // without it a cut number could start a new request.
        for (const char* numa : {"S", "N"}) {
            QTest::addRow("negative, numa %s", numa)
                << numa << "-5" << QStringList{"O valor não pode ser negativo."} << 0;
            // One digit more than the seven the field takes.
            QTest::addRow("eight digits, numa %s", numa)
                << numa << "12345678" << QStringList{"O campo aceita no máximo 7 dígitos."} << 0;
        }
    }
    void numeroDigitado() {
        QFETCH(QString, numa);
        QFETCH(QString, digitado);
        QFETCH(QStringList, mensagens);
        QFETCH(int, numero);
        RequestParameters p;
        p.NUMA = numa;
        setParameters(db(), p);
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", digitado);
        QCOMPARE(d.texts(), mensagens);
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), numero);
        // The save button and the opening date follow the number: both are set once a number is
        // accepted, and neither is after a refusal.
        QCOMPARE(child<QPushButton>(f, "fechar")->isEnabled(), numero > 0);
        QCOMPARE(text(f, "daa"), numero > 0 ? QStringLiteral("10/03/2024") : TDataEdit::Blank);
    }

    // The rule of simultaneous requests runs when the vehicle is left: a refusal clears the form.
    void regraDaData_data() {
        QTest::addColumn<QString>("oss");
        QTest::addColumn<QDate>("dab");
        QTest::addColumn<bool>("recusa");
        // The current day is 10 March. "N" refuses another open request of the same day and lets
        // one of the day before pass, while "9" refuses that one too.
        QTest::newRow("N same day") << "N" << QDate(2024, 3, 10) << true;
        QTest::newRow("N day before") << "N" << QDate(2024, 3, 9) << false;
        QTest::newRow("9 day before") << "9" << QDate(2024, 3, 9) << true;
    }
    void regraDaData() {
        QFETCH(QString, oss);
        QFETCH(QDate, dab);
        QFETCH(bool, recusa);
        RequestParameters p;
        p.OSS = oss;
        setParameters(db(), p);
        // The open request belongs to the other company and still counts, both for the rule and
        // for the numbering, which goes from 7 to 8.
        solicitacao(db(), "002", 7, "A", dab, "100");
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 8);
        // The number was accepted before; the rule needs the vehicle, so it runs at this exit.
        typeAndLeave(f, "car", "100");
        QCOMPARE(d.shown.size(), recusa ? 1 : 0);
        // A refusal takes back the number as well as the vehicle, and the request has to be
        // started again.
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), recusa ? 0 : 8);
        QCOMPARE(text(f, "car"), recusa ? QString() : QStringLiteral("100"));
    }

    // A loaded request goes through the same rule when its vehicle is left: another open request
    // of the vehicle clears the form; the request itself is no conflict.
    void regraDaDataNaCarga_data() {
        QTest::addColumn<bool>("outra");
        QTest::newRow("another open") << true;
        QTest::newRow("alone") << false;
    }
    void regraDaDataNaCarga() {
        QFETCH(bool, outra);
        RequestParameters p;
        p.OSS = "N";
        setParameters(db(), p);
        // Both requests are dated 1 March while the current day is the 10th, so the same-day rule
        // finds the conflict by the date of the loaded request, not by today's.
        solicitacao(db(), "001", 5, "A", QDate(2024, 3, 1), "100", 1);
        if (outra)
            solicitacao(db(), "002", 7, "A", QDate(2024, 3, 1), "100");
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "5");
        // The message names the other request, 7, and not the one being loaded.
        const QStringList mensagens{QStringLiteral("Nesta data, o veículo 100 já possui uma "
                                                   "Solicitação de Serviço Aberta\r\n\r\n"
                                                   "Solicitação 7")};
        QCOMPARE(d.texts(), outra ? mensagens : QStringList{});
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), outra ? 0 : 5);
        QCOMPARE(text(f, "car"), outra ? QString() : QStringLiteral("100"));
        // After the refusal nothing is loaded any more, so there is nothing to delete.
        QCOMPARE(child<QPushButton>(f, "excluir")->isEnabled(), !outra);
    }

    // The vehicle: unknown or not active is refused; another company's asks, Cancel empties it,
    // OK switches the company.
    void veiculo_data() {
        QTest::addColumn<QString>("car");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("mensagens");
        // What stays in the vehicle field after its exit: empty for a refusal or a cancelled
        // question.
        QTest::addColumn<QString>("fica");
        QTest::addColumn<QString>("empresa");
        QTest::newRow("unknown") << "999" << false << QStringList{"Veículo não encontrado"} << ""
                                 << "001";
        QTest::newRow("sold") << "300" << false << QStringList{"Veículo não encontra-se Ativo"}
                              << ""
                              << "001";
        QTest::newRow("other company, cancel")
            << "200" << false << QStringList{"Veículo pertence a empresa 002 Confirme !"} << ""
            << "001";
        QTest::newRow("other company, ok")
            << "200" << true << QStringList{"Veículo pertence a empresa 002 Confirme !"} << "200"
            << "002";
    }
    void veiculo() {
        QFETCH(QString, car);
        QFETCH(bool, ok);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, fica);
        QFETCH(QString, empresa);
        setParameters(db(), {});
        ScriptedDialogs d;
        // Without a queued answer the question counts as cancelled.
        if (ok)
            d.answer(dialogs::Answer::Ok);
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        typeAndLeave(f, "car", car);
        QCOMPARE(d.texts(), mensagens);
        QCOMPARE(text(f, "car"), fica);
        // Only the confirmed change of vehicle moves the current company; a refusal or a cancel
        // leaves it at 001.
        QCOMPARE(generic::cod_empresa.str(), empresa);
        // Zero in all four cases: the vehicle was refused, or it is 200, which has no supply
        // record.
        QCOMPARE(child<TCurrencyEdit>(f, "cha")->value(), Fixed());
    }

    // A defect without a type never enters the grid; a double click takes a line back into the
    // fields and the lines below move up.
    void linhasDeDefeito() {
        setParameters(db(), {});
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "0");
        // The refusal keeps what was typed, so choosing a type and pressing the button again is
        // enough to include this same line.
        defeito(f, "01", "02", "SEM TIPO", -1);
        QCOMPARE(d.texts(), QStringList{"Informe o Tipo do Defeito"});
        auto* lanca = child<ui::RowsGrid>(f, "Lanca");
        QCOMPARE(lanca->rowCount(), 0);
        child<QComboBox>(f, "tip2")->setCurrentIndex(1);
        click(f, "incluir");
        defeito(f, "03", "11", "SEGUNDO", 2);
        defeito(f, "01", "11", "TERCEIRO", 4);
        QCOMPARE(lanca->columnTexts(2), (QStringList{"SEM TIPO", "SEGUNDO", "TERCEIRO"}));
        // Lines count from 0, so this takes the second one, "SEGUNDO", out of the grid.
        f.removeDefect(1);
        QCOMPARE(lanca->columnTexts(2), (QStringList{"SEM TIPO", "TERCEIRO"}));
        QCOMPARE(text(f, "setor"), QStringLiteral("03"));
        QCOMPARE(text(f, "grupo"), QStringLiteral("11"));
        QCOMPARE(text(f, "desc"), QStringLiteral("SEGUNDO"));
        // Returned as the position in the list that was chosen, 2, though the grid shows types
        // counted from 1.
        QCOMPARE(child<QComboBox>(f, "tip2")->currentIndex(), 2);
        // The descriptions beside the codes are filled in again too, not just the codes.
        QCOMPARE(child<QLabel>(f, "des_setor")->text(), QStringLiteral("ELETRICA"));
        QCOMPARE(child<QLabel>(f, "des_grupo")->text(), QStringLiteral("LAMPADA"));
    }

    void camposDeReclamacao_data() {
        QTest::addColumn<QString>("recl");
        QTest::addColumn<int>("imps2");
        QTest::newRow("shown, text print") << "S" << 0;
        QTest::newRow("hidden, sheet") << "N" << 1;
    }
    void camposDeReclamacao() {
        QFETCH(QString, recl);
        QFETCH(int, imps2);
        RequestParameters p;
        p.RECL = recl;
        p.IMPS2 = imps2;
        setParameters(db(), p);
        TT_dig_serv f(db());
        f.show();
        QCOMPARE(child<QWidget>(f, "reclama1")->isVisible(), recl == "S");
        QCOMPARE(child<QWidget>(f, "reclama2")->isVisible(), recl == "S");
        // The panel is still closed, so isVisible would be false in either case; isVisibleTo asks
        // whether the field would show once the panel opens. The service is needed by the sheets
        // and not by the text print.
        QCOMPARE(child<QWidget>(f, "ser")->isVisibleTo(child<QWidget>(f, "tela_imp")), imps2 != 0);
    }

    // The text print from the panel: written once, printed once per copy; no copies print
    // nothing; either way the form is cleared. The panel opens when a request is loaded.
    void impressaoTexto_data() {
        QTest::addColumn<QString>("vias");
        QTest::addColumn<int>("impressoes");
        QTest::newRow("three copies") << "3" << 3;
        QTest::newRow("none") << "0" << 0;
    }
    void impressaoTexto() {
        QFETCH(QString, vias);
        QFETCH(int, impressoes);
        RequestParameters p;
        // Loading a request opens the print panel only under this parameter.
        p.IMPS = "S";
        setParameters(db(), p);
        solicitacao(db(), "001", 5, "A", QDate(2024, 3, 1), "100", 2);
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "5");
        QVERIFY(child<QWidget>(f, "tela_imp")->isVisible());
        // The rest of the form is locked while the panel is open, so the request cannot change
        // under the print.
        QVERIFY(!child<QWidget>(f, "corpo")->isEnabled());
        QCOMPARE(text(f, "vias"), QStringLiteral("1"));
        typeAndLeave(f, "vias", vias);
        click(f, "imprimir");
        QCOMPARE(d.texts().count("Fim de impressão."), impressoes);
        // The messages of completed copies are the only ones: three copies give three, none gives
        // none.
        QCOMPARE(d.shown.size(), impressoes);
        const QString spool = printing::spoolPath(29, QStringLiteral("JOAO"));
        if (impressoes > 0) {
            const QStringList linhas = printing::readTextReport(spool);
            // The fifth line carries the request's number from position 25, left aligned in ten
            // characters: "5" and nine blanks.
            QCOMPARE(linhas.at(4).mid(25, 10), QStringLiteral("5         "));
            QCOMPARE(linhas.filter("DEFEITO 2").size(), 1);
            // After three copies the printer file equals the spool once, so the copies do not pile
            // up in it.
            QCOMPARE(readAll(generic::rota_impressao), readAll(spool));
        }
        QVERIFY(!child<QWidget>(f, "tela_imp")->isVisible());
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0);
    }

    // A print that cannot go out says so, once, and is never passed off as done: the text print
    // to a route that cannot be written (no further copies tried), its spool file that cannot be
    // written, and the graphic sheet on a printer that cannot take it.
    void impressaoComFalha_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("falha");
        QTest::newRow("text, route") << 0 << "rota";
        QTest::newRow("text, spool") << 0 << "spool";
        QTest::newRow("graphic, printer") << 2 << "impressora";
    }
    void impressaoComFalha() {
        QFETCH(int, layout);
        QFETCH(QString, falha);
        RequestParameters p;
        p.IMPS = "S";
        p.IMPS2 = layout;
        setParameters(db(), p);
        solicitacao(db(), "001", 5, "A", QDate(2024, 3, 1), "100", 1);
        const QString naoExiste = dir_.filePath(QStringLiteral("nao/existe"));
        // The folder of this route does not exist, so the file cannot be created there.
        if (falha == u"rota")
            generic::rota_impressao = naoExiste + QStringLiteral("/impressora.txt");
        if (falha == u"spool") {
            // The spool folder's place is taken by a file.
            QDir(dir_.filePath(QStringLiteral("spool/JOAO"))).removeRecursively();
            // The parent folder must exist, or the file that takes the place of the spool folder
            // could not be created when this test runs alone.
            QDir(dir_.path()).mkpath(QStringLiteral("spool"));
            QFile tomada(dir_.filePath(QStringLiteral("spool/JOAO")));
            QVERIFY(tomada.open(QIODevice::WriteOnly));
        }
        ScriptedDialogs d;
        // Accepts the printer dialog but sends the output into the missing folder, so the failure
        // comes from the printing and not from a cancelled dialog. Any other dialog is rejected.
        d.onModal = [&](QDialog* dialog) {
            if (auto* pd = qobject_cast<QPrintDialog*>(dialog)) {
                pd->printer()->setOutputFileName(naoExiste + QStringLiteral("/folha.pdf"));
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        };
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "5");
        // Two copies are asked for, so a form that went on after the first failure would show two
        // messages instead of one.
        typeAndLeave(f, "vias", "2");
        click(f, "imprimir");
        QCOMPARE(d.shown.size(), 1);
        QCOMPARE(d.shown.first().icon, dialogs::Icon::Critical);
        QVERIFY(!d.texts().contains(QStringLiteral("Fim de impressão.")));
        // The failed print must not create the missing folder on its own.
        QVERIFY(!QFile::exists(naoExiste));
        // The folder is shared by all the tests, so the file has to go or later ones could not
        // write their spool. In the other cases there is no such file and the call changes
        // nothing.
        QFile::remove(dir_.filePath(QStringLiteral("spool/JOAO")));
    }

    // The revision sheet needs a revision service; it is previewed without touching the scratch
    // rows other sessions keep.
    void impressaoRevisao() {
        RequestParameters p;
        p.IMPS = "S";
        p.IMPS2 = 1;
        setParameters(db(), p);
        solicitacao(db(), "001", 5, "A", QDate(2024, 3, 1), "100", 1);
        // One service of revision type and one normal service, which exists but must be refused
        // for this sheet. The normal one is grouped under the revision.
        db::execute(db(),
                    "INSERT INTO MANSERVI (S_COD, S_DE1, S_TIP) VALUES ('R01', 'REVISAO', 'R')");
        db::execute(db(), "INSERT INTO MANSERVI (S_COD, S_DE1, S_TIP) VALUES ('N01', 'OLEO', 'N')");
        db::execute(db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('R01', 'N01')");
        // A row kept by another session for the same company, vehicle and service, the one most
        // easily mistaken for this session's own.
        db::execute(db(), "INSERT INTO MANTEMPO (T_SESSAO, T_EMP, T_CAR, T_SER) VALUES "
                          "('outra', '001', '100', 'R01')");
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "5");
        // Without a service nothing is printed, and the panel stays open so that one can be typed.
        click(f, "imprimir");
        QCOMPARE(d.texts(), QStringList{"Indique o serviço/agregado"});
        QVERIFY(child<QWidget>(f, "tela_imp")->isVisible());
        d.clear();
        typeAndLeave(f, "ser", "N01");
        QCOMPARE(d.texts(), QStringList{"Serviço não é de Revisão"});
        QCOMPARE(text(f, "ser"), QString());
        typeAndLeave(f, "ser", "R01");
        click(f, "imprimir");
        QCOMPARE(d.modalForms, QStringList{"Tqr_revisao3"});
        // The count of 1 is the other session's row: it is still there, and the preview left none
        // of its own.
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANTEMPO"), 1);
        QVERIFY(!child<QWidget>(f, "tela_imp")->isVisible());
    }

    // The graphic layout goes to the printer through its dialog, as a request's sheet.
    void impressaoGrafica() {
        RequestParameters p;
        p.IMPS = "S";
        p.IMPS2 = 2;
        setParameters(db(), p);
        solicitacao(db(), "001", 5, "A", QDate(2024, 3, 1), "100", 1);
        ScriptedDialogs d;
        TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "5");
        // The sheet is already filled when the request is loaded, before the print button is
        // pressed.
        QCOMPARE(f.printout().sheet.caller, QStringLiteral("A"));
        QCOMPARE(f.printout().sheet.vehicleDescription, QStringLiteral("ABC1D23"));
        click(f, "imprimir");
        // The layout goes through a single dialog, with no preview form before it.
        QCOMPARE(d.modalForms.size(), 1);
        QCOMPARE(generic::origem_consulta.str(), QStringLiteral("A"));
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0);
    }

    // The look-up lists one row per defect of the company's requests (a request without
    // defects does not show); "&Ok" returns the number into the form, which loads it.
    void consulta() {
        setParameters(db(), {});
        // Stored out of order, 3 before 2, so the list sorted by number cannot come from the order
        // of insertion.
        solicitacao(db(), "001", 3, "A", QDate(2024, 3, 2), "100", 2);
        solicitacao(db(), "001", 2, "F", QDate(2024, 3, 1), "100", 1);
        solicitacao(db(), "001", 4, "A", QDate(2024, 3, 1), "100", 0);
        solicitacao(db(), "002", 5, "A", QDate(2024, 3, 1), "200", 1);
        ScriptedDialogs d;
        QStringList listed, byVehicle;
        int orderedAfterDescription = -1;
        // Runs inside the click on the look-up button, while the form waits for the dialog. What
        // it sees is copied out and compared after the look-up has closed.
        d.onModal = [&](QDialog* dialog) {
            auto* p = qobject_cast<TT_con_mov*>(dialog);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            // Both dates are blanked so that the period does not limit the list; the stored
            // requests are from days before the current one.
            child<QLineEdit>(*p, "dat1")->setText(TDataEdit::Blank);
            child<QLineEdit>(*p, "dat2")->setText(TDataEdit::Blank);
            p->TitleClick(0);
            for (int r = 0; r < p->model()->rowCount(); ++r)
                listed << p->model()->text(r, 0) + u'/' + p->model()->text(r, 9);
            // The description is not a column to sort by: the order stays on column 0, set by the
            // click before.
            p->TitleClick(9);
            orderedAfterDescription = p->orderedColumn();
            // Leaving the vehicle range filters the list again. All three rows listed are of
            // vehicle 100, so three remain.
            typeAndLeave(*p, "car1", "100");
            typeAndLeave(*p, "car2", "100");
            byVehicle << QString::number(p->model()->rowCount());
            // Row 1 is the first defect of request 3, after the single row of request 2, so the
            // number returned is 3.
            p->grid()->setCurrentIndex(p->model()->index(1, 0));
            click(*p, "ok");
            return int(QDialog::Accepted);
        };
        TT_dig_serv f(db());
        f.show();
        click(f, "bot_ose");
        QCOMPARE(listed, (QStringList{"2/DEFEITO 1", "3/DEFEITO 1", "3/DEFEITO 2"}));
        QCOMPARE(orderedAfterDescription, 0);
        QCOMPARE(byVehicle, QStringList{"3"});
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 3);
        // The two lines show that the returned number was loaded as if typed, not just written
        // into the field.
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca")->rowCount(), 2);
    }
};

DARVO_TEST(TestDigServ)

} // namespace test_dig_serv

#include "test_dig_serv.moc"
