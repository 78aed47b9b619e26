// The km plan registry and look-up as forms: loading a row by service and vehicle, the time
// ceiling labels, the alteration, the verification, and the due rows of the look-up.

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "enter_path.h"
#include "maintenance/km_plan/cad_km.h"
#include "maintenance/km_plan/con_km.h"
#include "maintenance/km_plan/km_plan.h"
#include "scripted_dialogs.h"
#include "shared/maintenance_form_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace test_km_forms {

using namespace maintenance;
using namespace fixture::drive;

namespace {

void service(db::Database& db, const QString& cod, double tet, int dias) {
    ServiceRecord s = fixture::servico(cod);
    s.S_TET = Fixed::fromDouble(tet);
    s.S_DIAS = dias;
    QVERIFY(!fixture::incluiServico(db, s));
}

void plan(db::Database& db, const QString& car, const QString& ser, double km, const QDate& uex) {
    db::execute(
        db, "UPDATE MANKMSER SET K_KM = ?, K_UEX = ? WHERE K_CAR = ? AND K_SER = ?",
        {km, uex.isValid() ? QVariant(uex) : QVariant(QMetaType(QMetaType::QDate)), car, ser});
}

} // namespace

class TestKmForms : public QObject {
    Q_OBJECT

private slots:
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(8, 0)));
    }
    void cleanup() { Clock::setFixed({}); }

    // Service then vehicle load the row; a service with a time ceiling shows its labels; the
    // alteration writes the fields, blank dates as null, and clears the form.
    void carregaEAltera() {
        TestDb t;
        fixture::veiculo(t.db(), "001", "100");
        service(t.db(), "010", 10000, 30);
        plan(t.db(), "100", "010", 2500.5, QDate(2024, 3, 1));
        db::execute(t.db(), "UPDATE MANKMSER SET K_PEN = ?, K_EXE = ?, K_DAT = ?",
                    {"S", 2, QDate(2024, 2, 10)});
        ScriptedDialogs d;
        TT_cad_km f(t.db());
        f.show();
        typeAndLeave(f, "cod", "10");
        QCOMPARE(child<QLabel>(f, "des_ser")->text(), QStringLiteral("SERVICO 010"));
        QVERIFY(child<QGroupBox>(f, "teto")->isVisibleTo(&f));
        QVERIFY(!child<QPushButton>(f, "alterar")->isEnabled());
        typeAndLeave(f, "car", "100");
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(child<QLineEdit>(f, "car")->text(), QStringLiteral("100     "));
        QCOMPARE(child<TCurrencyEdit>(f, "km")->value(), Fixed::fromDouble(2500.5));
        QVERIFY(child<QCheckBox>(f, "pen")->isChecked());
        QCOMPARE(child<TIntEdit>(f, "dia")->value(), 2);
        QCOMPARE(child<QLineEdit>(f, "dat")->text(), QStringLiteral("10/02/2024"));
        QCOMPARE(child<QLineEdit>(f, "uex")->text(), QStringLiteral("01/03/2024"));
        QCOMPARE(child<QLabel>(f, "data1")->text(),
                 QStringLiteral("Data de Vencimento: 31/03/2024"));
        QCOMPARE(child<QLabel>(f, "data2")->text(), QStringLiteral("Última Execução: 01/03/2024"));
        QCOMPARE(child<QLabel>(f, "data3")->text(), QStringLiteral("Vencida em 0 dias"));
        QVERIFY(child<QPushButton>(f, "alterar")->isEnabled());

        child<TCurrencyEdit>(f, "km")->setValue(Fixed::fromDouble(10.0));
        child<QCheckBox>(f, "pen")->setChecked(false);
        // Dates the user clears stay blank when left, and are stored as null.
        typeAndLeave(f, "dat", TDataEdit::Blank);
        typeAndLeave(f, "uex", TDataEdit::Blank);
        QCOMPARE(child<QLineEdit>(f, "dat")->text(), TDataEdit::Blank);
        click(f, "alterar");
        QVERIFY(d.shown.isEmpty());
        const std::optional<KmPlanRow> row = readKmPlanRow(t.db(), "100", "010");
        QCOMPARE(row->K_KM, Fixed::fromDouble(10));
        QCOMPARE(row->K_PEN, QStringLiteral("N"));
        QVERIFY(!row->K_DAT.isValid());
        QVERIFY(!row->K_UEX.isValid());
        QCOMPARE(child<QLineEdit>(f, "cod")->text(), QString());
        QVERIFY(!child<QGroupBox>(f, "teto")->isVisibleTo(&f));
        QVERIFY(!child<QPushButton>(f, "alterar")->isEnabled());
    }

    // Enter goes from field to field, passing over the "..." buttons and the panels.
    void enterSegueOsCampos() {
        TestDb t;
        ScriptedDialogs d;
        TT_cad_km f(t.db());
        QCOMPARE(enterPath(f, child(f, "cod"), 6),
                 QStringList({"car", "km", "pen", "dia", "dat", "uex"}));
    }

    // The km of a row cannot be negative (the one-digit executions cannot hold a sign).
    void kmNegativoRecusado() {
        const QString field = QStringLiteral("km");
        TestDb t;
        ScriptedDialogs d;
        TT_cad_km f(t.db());
        f.show();
        const QString before = child<QLineEdit>(f, field)->text();
        typeAndLeave(f, field, QStringLiteral("-5"));
        QCOMPARE(d.texts(), QStringList{EditControl::NegativeRefused});
        QCOMPARE(child<QLineEdit>(f, field)->text(), before);
    }

    // A service without time ceiling keeps the group hidden; an unknown vehicle is refused; a
    // missing row is reported and clears the form.
    void recusas() {
        TestDb t;
        fixture::veiculo(t.db(), "001", "100");
        service(t.db(), "011", 10000, 0);
        plan(t.db(), "100", "011", 0, QDate(2024, 3, 1));
        ScriptedDialogs d;
        TT_cad_km f(t.db());
        f.show();
        typeAndLeave(f, "cod", "011");
        typeAndLeave(f, "car", "999");
        QCOMPARE(d.texts(), QStringList{"Veículo não encontrado"});
        QCOMPARE(child<QLineEdit>(f, "car")->text(), QString());
        typeAndLeave(f, "car", "100");
        QVERIFY(!child<QGroupBox>(f, "teto")->isVisibleTo(&f));
        QCOMPARE(child<QLabel>(f, "data1")->text(), QString());
        QVERIFY(child<QPushButton>(f, "alterar")->isEnabled());

        db::execute(t.db(), "DELETE FROM MANKMSER");
        d.clear();
        typeAndLeave(f, "car", "100");
        QCOMPARE(d.texts(), QStringList{TT_cad_km::NaoEncontrada});
        QCOMPARE(child<QLineEdit>(f, "cod")->text(), QString());
        QVERIFY(!child<QPushButton>(f, "alterar")->isEnabled());
    }

    // A vehicle of another company asks before switching; Cancel empties the field and loads
    // nothing.
    void veiculoDeOutraEmpresaCancelado() {
        TestDb t;
        fixture::veiculo(t.db(), "002", "200");
        service(t.db(), "010", 0, 0);
        ScriptedDialogs d;
        TT_cad_km f(t.db());
        f.show();
        typeAndLeave(f, "cod", "010");
        typeAndLeave(f, "car", "200");
        QCOMPARE(d.texts(), QStringList{Session::vehicleQuestion("002")});
        QCOMPARE(child<QLineEdit>(f, "car")->text(), QString());
        QCOMPARE(generic::cod_empresa.trimmed(), QStringLiteral("001"));
        QVERIFY(!child<QPushButton>(f, "alterar")->isEnabled());
    }

    // The verification asks first, adds the missing rows under each vehicle's company and
    // reports success, also when nothing was missing.
    void verificacao() {
        TestDb t;
        service(t.db(), "010", 0, 0);
        service(t.db(), "020", 0, 0);
        fixture::veiculo(t.db(), "001", "100");
        fixture::veiculo(t.db(), "002", "200", "S");
        ScriptedDialogs d;
        TT_cad_km f(t.db());
        f.show();
        click(f, "verifica");
        QCOMPARE(d.texts(), QStringList{"Confirme a operação..."});
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANKMSER"), 0);
        for (int run = 0; run < 2; ++run) {
            d.clear();
            d.answer(dialogs::Answer::Ok);
            click(f, "verifica");
            QCOMPARE(d.lastText(), TT_cad_km::Sucesso);
            QCOMPARE(fixture::plano(t.db()),
                     QStringList({"001/100/010", "001/100/020", "002/200/010", "002/200/020"}));
            QCOMPARE(child<QLineEdit>(f, "cod")->text(), QString());
        }
    }

    // The look-up: a row due by km is red in every cell; a row overdue only by time shows
    // "Vencida" in red; a row within its time shows the due date in the row's colour.
    void consultaMarcaVencidas() {
        TestDb t;
        fixture::veiculo(t.db(), "001", "100");
        service(t.db(), "010", 1000, 0);
        service(t.db(), "011", 0, 30);
        service(t.db(), "012", 0, 30);
        plan(t.db(), "100", "010", 1500, QDate());
        plan(t.db(), "100", "011", 0, QDate(2024, 3, 1));
        plan(t.db(), "100", "012", 0, QDate(2024, 3, 10));
        TT_con_km f(t.db());
        f.show();
        QCOMPARE(f.grid()->rowCount(), 0);
        click(f, "selecionar");
        ui::RowsGrid* g = f.grid();
        QCOMPARE(g->columnTexts(TT_con_km::Codigo), QStringList({"010", "011", "012"}));
        QCOMPARE(g->columnTexts(TT_con_km::Km), QStringList({"1,500.0", "0.0", "0.0"}));
        QCOMPARE(g->columnTexts(TT_con_km::ProximaExec),
                 QStringList({"", "Vencida", "09/04/2024"}));
        for (int c = TT_con_km::Codigo; c <= TT_con_km::ProximaExec; ++c) {
            QCOMPARE(g->cellColour(0, c), TT_con_km::vermelho());
            QVERIFY(g->cellColour(2, c) != TT_con_km::vermelho());
        }
        QCOMPARE(g->cellColour(1, TT_con_km::ProximaExec), TT_con_km::vermelho());
        QVERIFY(g->cellColour(1, TT_con_km::Codigo) != TT_con_km::vermelho());
    }

    // "Somente Carros Ativos" hides sold and scrapped vehicles; unchecked they are listed. The
    // vehicle range is normalised when left.
    void consultaSomenteAtivos() {
        TestDb t;
        fixture::veiculo(t.db(), "001", "100");
        fixture::veiculo(t.db(), "001", "101", "V");
        fixture::veiculo(t.db(), "001", "102", "S");
        service(t.db(), "010", 0, 0);
        TT_con_km f(t.db());
        f.show();
        click(f, "selecionar");
        QCOMPARE(f.grid()->columnTexts(TT_con_km::Veiculo), QStringList{"100"});
        child<QCheckBox>(f, "somente")->setChecked(false);
        typeAndLeave(f, "car1", "101");
        QCOMPARE(child<QLineEdit>(f, "car1")->text(), QStringLiteral("101     "));
        click(f, "selecionar");
        QCOMPARE(f.grid()->columnTexts(TT_con_km::Veiculo), QStringList({"101", "102"}));
    }
};

DARVO_TEST(TestKmForms)

} // namespace test_km_forms

#include "test_km_forms.moc"
