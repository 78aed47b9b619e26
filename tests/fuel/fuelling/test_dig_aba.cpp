// The fuelling entry as a form: the road of one fuelling from the date to "&Incluir" and back
// through "&Excluir", and what each field's exit proposes, refuses and shows.

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "display_format.h"
#include "form_driver.h"
#include "fuel/fuelling/dig_aba.h"
#include "fuel/fuelling_query/con_abas.h"
#include "fuel/shared/closed_day.h"
#include "lookups/picker.h"
#include "registry/shared/vehicles.h"
#include "scripted_dialogs.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"
#include "ui/company_combo.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace test_dig_aba {

using fixture::child;
using fixture::click;
using fixture::enabled;
using fixture::fx;
using fixture::text;
using fixture::typeAndLeave;

namespace {

const QDate Day(2024, 3, 5);

// Company 001 with vehicle 100 (odometer 150,000, 2.5 km/l, hitched to trailer 900), a km plan
// of every kind, a mounted engine, diesel and lubricant tanks and pumps with the diesel tank's
// ledger on the day before and two days after, and a driver.
void garage(db::Database& db, fixture::Parameters p = {}) {
    p.comboio = QStringLiteral("S");
    fixture::parameters(db, p);
    fixture::company(db, "001", "VIACAO TESTE");
    fixture::company(db, "002", "EXPRESSO OUTRA");
    fixture::chassis(db);
    fixture::vehicle(db, {.cod = "100", .km = 150000, .carreta = "900", .mca = 10, .mme = 1});
    fixture::vehicle(db, {.cod = "900", .km = 80000});
    fixture::vehicle(db, {.emp = "002", .cod = "200", .km = 5000});
    fixture::vehicle(db, {.cod = "300", .km = 100, .con = "V"});
    for (const auto& [ser, car] : {std::pair{"010", "M"}, {"020", "S"}, {"030", "U"}, {"040", "U"}})
        fixture::service(db, ser, car);
    fixture::planRow(db, "001", "100", "010", 100);
    fixture::planRow(db, "001", "100", "020", 100);
    fixture::planRow(db, "001", "100", "030", 150000); // never executed: follows the odometer
    fixture::planRow(db, "001", "100", "040", 100, QDate(2024, 1, 10));
    fixture::planRow(db, "001", "900", "010", 100);
    fixture::component(db, "001", "M1", 1, "100", 50);
    fixture::component(db, "001", "M2", 0, "100", 50);
    fixture::tank(db, "001", "D");
    fixture::tank(db, "002", "L");
    fixture::pump(db, "001", "D");
    fixture::pump(db, "002", "L");
    fixture::tankDay(db, "001", Day.addDays(-1), 0, 1000, 0);
    fixture::tankDay(db, "001", Day.addDays(2), 1000, 0, 50);
    fixture::pumpDay(db, "001", "001", Day.addDays(-1), 100, 500, 400);
    fixture::functionRow(db);
    fixture::driver(db, "001", "000123", "MOTORISTA A", 2);
    fixture::driver(db, "001", "000124", "MECANICO B", 4);
    fixture::driver(db, "002", "000125", "MOTORISTA C", 2);
}

// Every figure a fuelling of vehicle 100 moves, one line each.
QStringList figures(db::Database& db) {
    return QStringList{fixture::vehicleCounters(db, "100"), fixture::vehicleCounters(db, "900"),
                       fixture::plan(db, "001", "100"), fixture::plan(db, "001", "900"),
                       fixture::components(db)} +
           fixture::tankLedger(db, "001") + fixture::tankLedger(db, "002") +
           fixture::pumpReadings(db, "001", "001") + fixture::pumpReadings(db, "001", "002");
}

Fixed value(QWidget& f, const char* name) {
    return child<TCurrencyEdit>(f, name)->value();
}

// Sequences 1 and 2 of vehicle 100 on the day, from diesel tank and pump 001: 40 and 80 litres.
bool twoFuellings(db::Database& db) {
    fuel::Fuelling a;
    a.A_EMP = QStringLiteral("001");
    a.A_DAT = Day;
    a.A_CAR = QStringLiteral("100");
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    for (int seq : {1, 2}) {
        a.A_SEQ = seq;
        a.A_ODI = fx(40 * seq);
        if (fuel::saveFuelling(db, a, {}))
            return false;
    }
    return true;
}

} // namespace

class TestDigAba : public QObject {
    Q_OBJECT

private slots:
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
        generic::usa_comboio = QStringLiteral("S");
        generic::cod_usuario = QStringLiteral("ANA");
        generic::arquivo_configuracao = QString();
        Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
        Session::instance().setAllowedCompanies({"001", "002"});
        Session::instance().setSelector([](const QString& code) {
            generic::cod_empresa = code;
            return true;
        });
    }
    void cleanup() {
        Clock::setFixed({});
        Session::instance().setSelector({});
    }

    void roadOfOneFuelling();
    void proposals();
    void dateExit_data();
    void dateExit();
    void dateTypedAfterLimpar();
    void vehicleExit_data();
    void vehicleExit();
    void tankAndPumpExits();
    void fieldTypedAfterALookUp_data();
    void fieldTypedAfterALookUp();
    void capacitiesAndShares();
    void driverExit();
    void modes_data();
    void modes();
    void refusedOrCancelledSaveWritesNothing();
    void deleteAllOfTheDate();
    void nextVehicleAfterTheSave();
    void vehiclesNotFuelled();
    void lookUpLoadsTheChosenRow();
    void closedDayThroughTheLookUp_data();
    void closedDayThroughTheLookUp();
    void deletionActsOnTheKeysShown_data();
    void deletionActsOnTheKeysShown();
    void deleteByItsLetterBeforeTheSequenceIsLeft();
    void saveRefusesWhatTheExitsRefuse_data();
    void saveRefusesWhatTheExitsRefuse();
    void typedValuesStayUntilLetGo_data();
    void typedValuesStayUntilLetGo();
    void lookUpList();
    void clientSummaryAndWorkList_data();
    void clientSummaryAndWorkList();
};

void TestDigAba::roadOfOneFuelling() {
    TestDb t;
    garage(t.db(), {.critica1 = 1000, .critica2 = 30, .critica3 = 30});
    const QStringList before = figures(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    QCOMPARE(child<QLabel>(f, "tipo")->text(), fuel::TT_dig_aba::Interno);
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "ctan", "1");
    typeAndLeave(f, "cbom", "1");
    typeAndLeave(f, "rtan", "2");
    typeAndLeave(f, "rbom", "2");
    typeAndLeave(f, "car", "100");
    QCOMPARE(child<QLabel>(f, "car_des2")->text(), QStringLiteral("B10M"));
    QCOMPARE(child<QLabel>(f, "car_des3")->text(), QStringLiteral("2.50"));
    QCOMPARE(child<TIntEdit>(f, "seq")->value(), 1);
    QCOMPARE(value(f, "hin"), fx(150000)); // no reading yet: the vehicle's km
    typeAndLeave(f, "hor", "0730");
    typeAndLeave(f, "mot", "123");
    QCOMPARE(child<QLabel>(f, "des_mot")->text(), QStringLiteral("MOTORISTA A"));
    typeAndLeave(f, "odi", "120");
    typeAndLeave(f, "rep", "2");
    typeAndLeave(f, "hfi", "150300");
    QCOMPARE(value(f, "hqu"), fx(300));
    QCOMPARE(value(f, "med"), fx(2.5));
    QCOMPARE(value(f, "perdida"), Fixed());
    QVERIFY(d.shown.isEmpty());
    QVERIFY(enabled(f, "incluir"));
    const int carWidth = child<QLineEdit>(f, "car")->width();
    QSignalSpy told(&Session::instance(), &Session::done);
    d.answer(dialogs::Answer::Ok);
    click(f, "incluir");
    QCOMPARE(d.texts(), QStringList{"Você Confirma a Inclusão ?"});
    // No message after the save: the status bar says it; the vehicle field keeps its size.
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).at(0).toString(), QStringLiteral("Abastecimento incluído."));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(child<QLineEdit>(f, "car")->width(), carWidth);

    // The row as the Part's column order has it.
    db::Query q(t.db());
    q.exec("SELECT A_EMP, A_DAT, A_TAB, A_DTA, A_DBO, A_RTA, A_RBO, A_CAR, A_SEQ, A_ODI, A_REP, "
           "A_CAM, A_HID, A_FRE, A_DIF, A_GRA, A_HIN, A_HFI, A_HKM, A_ORI, A_HOR, A_MOT, A_ARL "
           "FROM MANABAST");
    QVERIFY(q.next());
    QStringList stored;
    for (int c = 0; c < 23; ++c)
        stored << (c == 1              ? q.date(c).toString(Qt::ISODate)
                   : c >= 9 && c <= 18 ? q.fixed(c).toString(1)
                   : c == 22           ? q.fixed(c).toString(1)
                                       : q.text(c));
    QCOMPARE(stored,
             QStringList({"001",      "2024-03-05", "I",     "001", "001",   "002",    "002", "100",
                          "1",        "120.0",      "2.0",   "0.0", "0.0",   "0.0",    "0.0", "0.0",
                          "150000.0", "150300.0",   "300.0", "A",   "07:30", "000123", "0.0"}));
    QVERIFY(!q.next());
    QCOMPARE(
        figures(t.db()),
        QStringList({"150300.0/130.0/3.0", "80300.0/120.0/2.0",
                     "010=400.0 020=400.0 030=150300.0 040=100.0", "010=400.0",
                     "001:M1=350.0/350.0/350.0 001:M2=50.0/50.0/50.0", "04/03 0.0 0.0 1000.0",
                     "05/03 1000.0 120.0 880.0", "07/03 880.0 50.0 830.0", "05/03 0.0 2.0 -2.0",
                     "04/03 100.0 500.0 400.0", "05/03 500.0 500.0 120.0", "05/03 0.0 0.0 2.0"}));
    QVERIFY(child<QPlainTextEdit>(f, "Memo1")->toPlainText().contains("030 U "));
    // Ready for the next vehicle of the same day and tanks.
    QCOMPARE(text(f, "car"), QString());
    QCOMPARE(text(f, "dat"), QStringLiteral("05/03/2024"));
    QCOMPARE(text(f, "ctan"), QStringLiteral("001"));

    // Loaded again and deleted: every figure is back.
    typeAndLeave(f, "car", "100");
    QCOMPARE(child<TIntEdit>(f, "seq")->value(), 2);
    typeAndLeave(f, "seq", "1");
    QVERIFY(enabled(f, "excluir"));
    QVERIFY(!enabled(f, "incluir"));
    QCOMPARE(value(f, "odi"), fx(120));
    QCOMPARE(value(f, "hfi"), fx(150300));
    child<TCurrencyEdit>(f, "odi")->setValue(fx(1)); // the stored litres go back, not these
    d.clear();
    d.answer(dialogs::Answer::Ok);
    click(f, "excluir");
    QCOMPARE(d.texts(), QStringList{"Você Confirma a Exclusão ?"});
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    // The status bar tells of the deletion, no longer of the inclusion.
    QCOMPARE(told.last().at(0).toString(), QStringLiteral("Abastecimento excluído."));
    // Only the field that has the focus looks focused.
    for (QLineEdit* e : f.findChildren<QLineEdit*>())
        QVERIFY2(!e->font().bold() || e->hasFocus(), qPrintable(e->objectName()));
    // The day rows stay, with nothing issued or pumped.
    const QStringList after =
        before.mid(0, 6) + QStringList{"05/03 1000.0 0.0 1000.0", "07/03 1000.0 50.0 950.0",
                                       "05/03 0.0 0.0 0.0",       "04/03 100.0 500.0 400.0",
                                       "05/03 500.0 500.0 0.0",   "05/03 0.0 0.0 0.0"};
    QCOMPARE(before.at(6), QStringLiteral("07/03 1000.0 50.0 950.0"));
    QCOMPARE(figures(t.db()), after);
}

// The sequence proposed after the day's rows, and the initial odometer across an odometer-only
// row of an odometer replacement.
void TestDigAba::proposals() {
    TestDb t;
    garage(t.db());
    fuel::Fuelling a;
    a.A_EMP = QStringLiteral("001");
    a.A_DAT = Day;
    a.A_CAR = QStringLiteral("100");
    a.A_SEQ = 1;
    a.A_HIN = fx(150000);
    a.A_HFI = fx(150400);
    fuel::insertFuelling(t.db(), a);
    a.A_SEQ = 2; // the new odometer, as the replacement writes it
    a.A_HIN = a.A_HFI = fx(12);
    fuel::insertFuelling(t.db(), a);
    a.A_SEQ = 99;
    a.A_HIN = a.A_HFI = Fixed();
    fuel::insertFuelling(t.db(), a);
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "06/03/2024");
    typeAndLeave(f, "car", "100");
    QCOMPARE(child<TIntEdit>(f, "seq")->value(), 1);
    QCOMPARE(value(f, "hin"), fx(12));
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "100");
    QCOMPARE(child<TIntEdit>(f, "seq")->value(), 3);
    QVERIFY(enabled(f, "incluir"));
    QVERIFY(d.shown.isEmpty());
}

// clang-format off
void TestDigAba::dateExit_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QString>("assoc");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("today") << "10/03/2024" << "" << "S" << "";
    QTest::newRow("tomorrow") << "11/03/2024" << "" << "S" << fuel::TT_dig_aba::DataFutura;
    QTest::newRow("closed day") << "05/03/2024" << "F" << "S" << fuel::DayClosed;
    QTest::newRow("closing not in force") << "05/03/2024" << "R" << "S" << "";
    QTest::newRow("days not tied to stock") << "05/03/2024" << "F" << "N" << "";
}
// clang-format on

void TestDigAba::dateExit() {
    QFETCH(QString, date);
    QFETCH(QString, closing);
    QFETCH(QString, assoc);
    QFETCH(QString, refusal);
    TestDb t;
    garage(t.db(), {.assoc = assoc});
    if (!closing.isEmpty())
        db::execute(t.db(), "INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA) VALUES (?, ?, ?)",
                    {"001", Day, closing});
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", date);
    QCOMPARE(d.lastText(), refusal);
    QCOMPARE(text(f, "dat") == date, refusal.isEmpty());
    QCOMPARE(enabled(f, "procurar"), refusal.isEmpty());
}

// "&Limpar" pressed by its letter empties the date and leaves the keyboard in it: the day and
// month typed next are the fuelling's day, not today.
void TestDigAba::dateTypedAfterLimpar() {
    TestDb t;
    garage(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    QVERIFY(fixture::opened(f));
    QTRY_COMPARE(fixture::focusName(), QStringLiteral("dat"));
    fixture::keys("07032024");
    child<QPushButton>(f, "limpar")->click();
    QCOMPARE(fixture::focusName(), QStringLiteral("dat"));
    fixture::keys("0503\r");
    QCOMPARE(text(f, "dat"), QStringLiteral("05/03/2024"));
    QVERIFY(fixture::focusName() != QStringLiteral("dat"));
    QVERIFY(d.shown.isEmpty());
}

// clang-format off
void TestDigAba::vehicleExit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<int>("answer"); // to the company question
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("messages");
    QTest::addColumn<QString>("company");
    QTest::newRow("found") << "100" << "VIACAO" << 0 << "100     " << "" << "001";
    QTest::newRow("not found") << "999" << "VIACAO" << 0 << "" << "Veículo não encontrado" << "001";
    QTest::newRow("sold") << "300" << "VIACAO" << 0 << "" << "Veículo não encontra-se Ativo" << "001";
    QTest::newRow("other company, cancelled") << "200" << "VIACAO" << 0 << "" << "Veículo pertence a empresa 002 Confirme !" << "001";
    QTest::newRow("other company, confirmed") << "200" << "VIACAO" << 1 << "200     " << "Veículo pertence a empresa 002 Confirme !" << "002";
    QTest::newRow("KOVA fills digits") << "123" << "KOVA" << 0 << "0000123" << "" << "001";
    QTest::newRow("KOVA keeps letters") << "12A" << "KOVA" << 0 << "12A     " << "Veículo não encontrado" << "001";
}
// clang-format on

void TestDigAba::vehicleExit() {
    QFETCH(QString, typed);
    QFETCH(QString, companyName);
    QFETCH(int, answer);
    QFETCH(QString, shown);
    QFETCH(QString, messages);
    QFETCH(QString, company);
    TestDb t;
    garage(t.db());
    fixture::vehicle(t.db(), {.cod = "0000123"});
    generic::nome_empresa = companyName;
    ScriptedDialogs d;
    if (answer)
        d.answer(dialogs::Answer::Ok);
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", typed);
    QCOMPARE(d.texts().join(u'|'), messages);
    QCOMPARE(generic::cod_empresa.str(), company);
    if (!messages.isEmpty() && !answer)
        QCOMPARE(text(f, "car"), QString());
    else if (shown.trimmed() != typed || answer)
        QCOMPARE(text(f, "car").trimmed(), shown.trimmed());
    QCOMPARE(enabled(f, "incluir"),
             !text(f, "car").trimmed().isEmpty() && !d.texts().contains("Veículo não encontrado"));
}

// A tank or pump of the wrong product, or none, is refused and cleared.
void TestDigAba::tankAndPumpExits() {
    TestDb t;
    garage(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "ctan", "2");
    typeAndLeave(f, "cbom", "9");
    typeAndLeave(f, "rtan", "1");
    typeAndLeave(f, "rbom", "1");
    QCOMPARE(d.texts(), QStringList({"Tanque não classificado para armazenamento de Diesel",
                                     "Bomba não encontrada",
                                     "Tanque não classificado para armazenamento de Lubrificante",
                                     "Bomba não classificada para armazenamento de Lubrificante"}));
    for (const char* name : {"ctan", "cbom", "rtan", "rbom"})
        QCOMPARE(text(f, name), QString());
}

// A tank chosen from its look-up moves the keyboard on to the pump, and the form has it back
// when the look-up closes, also on a display without a window manager (where nothing else
// activates it): the pump typed there is checked when it is left, by Enter or by a click, as
// after a typed tank.
void TestDigAba::fieldTypedAfterALookUp_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("leftByClick");
    QTest::newRow("typed tank, Enter") << "" << false;
    QTest::newRow("F4, Enter") << "F4" << false;
    QTest::newRow("button, Enter") << "button" << false;
    QTest::newRow("button, click") << "button" << true;
}

void TestDigAba::fieldTypedAfterALookUp() {
    QFETCH(QString, open);
    QFETCH(bool, leftByClick);
    TestDb t;
    garage(t.db());
    ScriptedDialogs d;
    // Where the keyboard goes when the look-up closes, without a window manager to say.
    QWidget elsewhere;
    d.onModal = [&elsewhere](QDialog* dialog) {
        auto* p = qobject_cast<lookups::Picker*>(dialog);
        p->show();
        p->activateWindow();
        if (!QTest::qWaitForWindowActive(p))
            return int(QDialog::Rejected);
        p->grid()->setCurrentIndex(p->model()->index(0, 0));
        p->OkClick();
        elsewhere.show();
        elsewhere.activateWindow();
        return QTest::qWaitForWindowActive(&elsewhere) ? int(QDialog::Accepted)
                                                       : int(QDialog::Rejected);
    };
    fuel::TT_dig_aba f(t.db());
    QVERIFY(fixture::opened(f));
    typeAndLeave(f, "dat", "05/03/2024");
    auto* ctan = child<EditControl>(f, "ctan");
    auto* cbom = child<EditControl>(f, "cbom");
    ctan->setFocus();
    if (open == "F4") {
        QTest::keyClick(ctan, Qt::Key_F4);
    } else if (open == "button") {
        QTest::mouseClick(child<QPushButton>(f, "SpeedButton1"), Qt::LeftButton);
    } else {
        QTest::keyClicks(ctan, "1");
        QTest::keyClick(ctan, Qt::Key_Return);
    }
    QCOMPARE(d.modalForms.size(), open.isEmpty() ? 0 : 1);
    QCOMPARE(text(f, "ctan"), QStringLiteral("001"));
    QVERIFY(QTest::qWaitForWindowActive(&f, 1000));
    QCOMPARE(QApplication::focusWidget(), cbom);
    QTest::keyClicks(cbom, "9");
    if (leftByClick)
        QTest::mouseClick(child<QPushButton>(f, "limpar"), Qt::LeftButton);
    else
        QTest::keyClick(cbom, Qt::Key_Return);
    QCOMPARE(d.texts(), QStringList{"Bomba não encontrada"});
}

// Diesel over the tank, top-up oil over the sump; the ARLA share of this fuelling, then of the
// day's diesel; the km lost against the standard. Shown again from the menu, the form forgets
// the capacities and the odometer until the vehicle is left again: meanwhile any diesel is over
// the tank and a sequence proposes no odometer.
void TestDigAba::capacitiesAndShares() {
    TestDb t;
    garage(t.db(), {.arl = "S"});
    fuel::Fuelling earlier;
    earlier.A_EMP = QStringLiteral("001");
    earlier.A_DAT = Day;
    earlier.A_CAR = QStringLiteral("100");
    earlier.A_SEQ = 1;
    earlier.A_ODI = fx(150);
    fuel::insertFuelling(t.db(), earlier);
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "100");
    typeAndLeave(f, "odi", "301");
    QCOMPARE(d.texts(), QStringList{fuel::TT_dig_aba::CapacidadeTanque});
    QCOMPARE(value(f, "odi"), Fixed());
    typeAndLeave(f, "rep", "31");
    QCOMPARE(d.lastText(), fuel::TT_dig_aba::CapacidadeCarter);
    QCOMPARE(value(f, "rep"), Fixed());
    d.clear();
    typeAndLeave(f, "arl", "5");
    typeAndLeave(f, "odi", "50");
    QCOMPARE(value(f, "parla1"), fx(10));
    typeAndLeave(f, "arl", "5");
    QCOMPARE(value(f, "parla1"), fx(2.5)); // 5 of 50 + 150
    typeAndLeave(f, "hfi", "150100");
    QCOMPARE(value(f, "med"), fx(2));
    QCOMPARE(value(f, "perdida"), fx(25));
    QVERIFY(d.shown.isEmpty());
    f.hide();
    f.show();
    QCOMPARE(text(f, "car").trimmed(), QStringLiteral("100"));
    typeAndLeave(f, "odi", "50");
    QCOMPARE(d.texts(), QStringList{fuel::TT_dig_aba::CapacidadeTanque});
    typeAndLeave(f, "seq", "2");
    QCOMPARE(value(f, "hin"), Fixed());
    d.clear();
    typeAndLeave(f, "car", "100");
    QCOMPARE(value(f, "hin"), fx(150000));
    typeAndLeave(f, "odi", "50");
    QCOMPARE(value(f, "odi"), fx(50));
    QVERIFY(d.shown.isEmpty());
    // A vehicle without a tank capacity takes no diesel.
    db::execute(t.db(), "UPDATE MANCARRO SET C_TAN = 0");
    typeAndLeave(f, "car", "100");
    typeAndLeave(f, "odi", "1");
    QCOMPARE(d.texts(), QStringList{fuel::TT_dig_aba::CapacidadeTanque});
}

void TestDigAba::driverExit() {
    TestDb t;
    garage(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    QVERIFY(enabled(f, "mot"));
    typeAndLeave(f, "mot", "999");
    QCOMPARE(d.texts(), QStringList{fuel::UnknownDriver});
    QCOMPARE(text(f, "mot"), QString());
    d.clear();
    typeAndLeave(f, "mot", "124");
    QCOMPARE(d.texts(), QStringList{fuel::ConfirmNotADriver});
    QCOMPARE(text(f, "mot"), QString());
    d.clear();
    d.answer(dialogs::Answer::Ok);
    typeAndLeave(f, "mot", "125");
    QCOMPARE(d.texts(), QStringList{fuel::driverOfAnotherCompany("002")});
    QCOMPARE(child<QLabel>(f, "des_mot")->text(), QStringLiteral("MOTORISTA C"));
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("001"));
}

// What the parameters show and hide.
// clang-format off
void TestDigAba::modes_data() {
    QTest::addColumn<int>("aba");
    QTest::addColumn<int>("tdi");
    QTest::addColumn<QString>("tan");
    QTest::addColumn<QString>("shown"); // diesel, reposicao, abastecimento, hodometro, hin, hfi
    QTest::addColumn<bool>("kmTyped");
    QTest::newRow("internal, fuelling and odometer") << 0 << 0 << "S" << "DRAHIF" << false;
    QTest::newRow("no lubricant tanks") << 0 << 0 << "N" << "DAHIF" << false;
    QTest::newRow("external") << 1 << 0 << "S" << "AHIF" << false;
    QTest::newRow("fuelling only") << 0 << 1 << "S" << "DRA" << false;
    QTest::newRow("odometer only") << 0 << 2 << "S" << "DRHIF" << false;
    QTest::newRow("km only") << 0 << 3 << "S" << "RH" << true;
}
// clang-format on

void TestDigAba::modes() {
    QFETCH(int, aba);
    QFETCH(int, tdi);
    QFETCH(QString, tan);
    QFETCH(QString, shown);
    QFETCH(bool, kmTyped);
    TestDb t;
    garage(t.db(), {.aba = aba, .tdi = tdi, .tan = tan, .hodIni = "N"});
    fuel::TT_dig_aba f(t.db());
    f.show();
    QString visible;
    for (const auto& [letter, name] : {std::pair{'D', "diesel"},
                                       {'R', "reposicao"},
                                       {'A', "abastecimento"},
                                       {'H', "hodometro"},
                                       {'I', "hin"},
                                       {'F', "hfi"}})
        if (child<QWidget>(f, name)->isVisibleTo(&f))
            visible += QLatin1Char(letter);
    QCOMPARE(visible, shown);
    QCOMPARE(f.modo(), QChar(u'0' + tdi));
    QCOMPARE(enabled(f, "hqu"), kmTyped);
    QVERIFY(!enabled(f, "hin")); // P_HOD_INI "N": only proposed
}

// A failed check writes nothing and keeps the fields; so does a cancelled question.
void TestDigAba::refusedOrCancelledSaveWritesNothing() {
    TestDb t;
    garage(t.db(), {.critica1 = 200});
    const QStringList before = figures(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "ctan", "1");
    typeAndLeave(f, "cbom", "1");
    typeAndLeave(f, "car", "100");
    typeAndLeave(f, "odi", "100");
    typeAndLeave(f, "hfi", "150250");
    click(f, "incluir");
    QCOMPARE(d.texts(), QStringList{"Total de Km percorrido ACIMA do estabelecido"});
    typeAndLeave(f, "hfi", "150150");
    click(f, "incluir"); // asked, not confirmed
    QCOMPARE(d.lastText(), QStringLiteral("Você Confirma a Inclusão ?"));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    QCOMPARE(figures(t.db()), before);
    QCOMPARE(text(f, "car").trimmed(), QStringLiteral("100"));
    QCOMPARE(value(f, "odi"), fx(100));
    QVERIFY(enabled(f, "incluir"));
    // The pump checked on its exit, then removed from another workstation: the save finds out.
    db::execute(t.db(), "DELETE FROM MANBOMBA WHERE B_COD = '001'");
    d.clear();
    d.answer(dialogs::Answer::Ok);
    click(f, "incluir");
    QCOMPARE(d.lastText(), QStringLiteral("Bomba não encontrada"));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    QCOMPARE(figures(t.db()), before);
    QCOMPARE(text(f, "cbom"), QStringLiteral("001"));
}

// Only a privileged user sees the button; the question, then every row of the date goes.
void TestDigAba::deleteAllOfTheDate() {
    TestDb t;
    garage(t.db());
    for (int seq : {1, 2}) {
        fuel::Fuelling a;
        a.A_EMP = QStringLiteral("001");
        a.A_DAT = Day;
        a.A_CAR = QStringLiteral("100");
        a.A_SEQ = seq;
        a.A_HKM = fx(10);
        a.A_ODI = fx(5);
        QVERIFY(!fuel::saveFuelling(t.db(), a, {"900", true}));
    }
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    QVERIFY(!enabled(f, "Exclusao_All"));
    generic::cod_usuario = QStringLiteral("TORVAL");
    typeAndLeave(f, "dat", "05/03/2024");
    QVERIFY(enabled(f, "Exclusao_All"));
    click(f, "Exclusao_All");
    QCOMPARE(d.texts(), QStringList{fuel::DayDeletionQuestion});
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 2);
    d.answer(dialogs::Answer::Ok);
    click(f, "Exclusao_All");
    QCOMPARE(d.lastText(), fuel::TT_dig_aba::FimDoProcessamento);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("150000.0/10.0/1.0"));
    QCOMPARE(fixture::vehicleCounters(t.db(), "900"), QStringLiteral("80000.0/0.0/0.0"));
}

// With "SERRAVAL" the next active code comes into the vehicle field; after the last, nothing.
void TestDigAba::nextVehicleAfterTheSave() {
    TestDb t;
    garage(t.db(), {.aba = 1});
    generic::nome_empresa = QStringLiteral("SERRAVAL TRANSPORTES");
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    for (const auto& [car, next] : {std::pair{"100", "200"}, {"200", ""}}) {
        typeAndLeave(f, "car", car);
        if (QString::fromLatin1(car) == u"200")
            generic::cod_empresa = QStringLiteral("001"); // saved in its own company
        typeAndLeave(f, "odi", "10");
        d.answer(dialogs::Answer::Ok);
        click(f, "incluir");
        QCOMPARE(text(f, "car").trimmed(), QString::fromLatin1(next));
    }
}

void TestDigAba::vehiclesNotFuelled() {
    TestDb t;
    garage(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    QVERIFY(!enabled(f, "procurar"));
    typeAndLeave(f, "dat", "05/03/2024");
    click(f, "procurar");
    QVERIFY(child<QWidget>(f, "tela_fora")->isVisible());
    QCOMPARE(child<QLabel>(f, "titulo")->text(),
             QStringLiteral("Consulta de Veículos não abastecidos em 05/03/2024"));
    QCOMPARE(child<QListWidget>(f, "carros")->count(), 1);
    QVERIFY(enabled(f, "fim"));
    click(f, "fim");
    QVERIFY(!child<QWidget>(f, "tela_fora")->isVisible());
}

// "Consulta Abastecimentos" opens on the entry's date; the chosen row is loaded for deletion.
void TestDigAba::lookUpLoadsTheChosenRow() {
    TestDb t;
    garage(t.db());
    QVERIFY(twoFuellings(t.db()));
    ScriptedDialogs d;
    d.onModal = [](QDialog* dialog) {
        auto* p = qobject_cast<fuel::TT_con_abas*>(dialog);
        p->show();
        p->grid()->setCurrentIndex(p->model()->index(1, 0));
        p->OkClick();
        return int(QDialog::Accepted);
    };
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    click(f, "BitBtn2");
    QCOMPARE(d.modalForms, QStringList{"TT_con_abas"});
    QCOMPARE(text(f, "car").trimmed(), QStringLiteral("100"));
    QCOMPARE(child<TIntEdit>(f, "seq")->value(), 2);
    QCOMPARE(text(f, "ctan"), QStringLiteral("001"));
    QVERIFY(enabled(f, "excluir"));
    QCOMPARE(value(f, "odi"), fx(80));
}

// A closed day's fuelling chosen in the look-up (whose date is any day) is shown as stored, and
// no write reaches its day: not its deletion, not a new fuelling of another vehicle after
// "&Limpar" kept the date, not the deletion of the whole day.
void TestDigAba::closedDayThroughTheLookUp_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("delete") << "excluir";
    QTest::newRow("another vehicle after Limpar") << "incluir";
    QTest::newRow("delete the day") << "Exclusao_All";
}

void TestDigAba::closedDayThroughTheLookUp() {
    QFETCH(QString, action);
    TestDb t;
    garage(t.db(), {.assoc = "S"});
    QVERIFY(twoFuellings(t.db()));
    db::execute(t.db(), "INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA) VALUES ('001', ?, 'F')",
                {Day});
    const QStringList before = figures(t.db());
    generic::cod_usuario = QStringLiteral("TORVAL");
    ScriptedDialogs d;
    d.onModal = [](QDialog* dialog) {
        auto* p = qobject_cast<fuel::TT_con_abas*>(dialog);
        p->show();
        typeAndLeave(*p, "dat", "05/03/2024");
        p->grid()->setCurrentIndex(p->model()->index(0, 0));
        p->OkClick();
        return int(QDialog::Accepted);
    };
    fuel::TT_dig_aba f(t.db());
    f.show();
    click(f, "BitBtn2");
    QCOMPARE(text(f, "dat"), QStringLiteral("05/03/2024"));
    QCOMPARE(value(f, "odi"), fx(40));
    QVERIFY(d.shown.isEmpty());
    if (action == u"incluir") {
        click(f, "limpar");
        QCOMPARE(text(f, "dat"), QStringLiteral("05/03/2024"));
        typeAndLeave(f, "car", "900");
        typeAndLeave(f, "odi", "10");
    }
    QVERIFY(enabled(f, action));
    d.answer(dialogs::Answer::Ok);
    click(f, action);
    QCOMPARE(d.lastText(), fuel::DayClosed);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 2);
    QCOMPARE(figures(t.db()), before);
}

// "&Excluir" deletes the row of the date, vehicle and sequence the form shows, and only when they
// are those of the row loaded: a date the date control refused (emptied) or a key changed without
// leaving its field deletes nothing, and the form says why.
void TestDigAba::deletionActsOnTheKeysShown_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("date refused by the control") << "dat"
                                                 << "31022024\r";
    QTest::newRow("another sequence, not left") << "seq"
                                                << "2";
    QTest::newRow("another vehicle, not left") << "car"
                                               << "900";
}

void TestDigAba::deletionActsOnTheKeysShown() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    TestDb t;
    garage(t.db());
    QVERIFY(twoFuellings(t.db()));
    const QStringList before = figures(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    QVERIFY(fixture::opened(f));
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "100");
    typeAndLeave(f, "seq", "1");
    QCOMPARE(value(f, "odi"), fx(40));
    QVERIFY(enabled(f, "excluir"));
    // Typed as the clerk types, then the button pressed while the field still has the keyboard.
    fixture::typeInto(f, field, typed);
    if (field == u"dat")
        QCOMPARE(text(f, "dat").trimmed(), QStringLiteral("/  /"));
    d.answer(dialogs::Answer::Ok);
    child<QPushButton>(f, "excluir")->click();
    QCOMPARE(d.lastText(), QStringLiteral("Atenção !  A tela não mostra o abastecimento consultado "
                                          "(05/03/2024, 100, 1). Nada foi excluído."));
    QVERIFY(!d.texts().contains(QStringLiteral("Você Confirma a Exclusão ?")));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 2);
    QCOMPARE(figures(t.db()), before);
}

// "&Excluir" pressed by its letter while the sequence just typed has the keyboard: the sequence
// is taken first, its fuelling loaded and the button enabled, and the deletion asked.
void TestDigAba::deleteByItsLetterBeforeTheSequenceIsLeft() {
    TestDb t;
    garage(t.db());
    QVERIFY(twoFuellings(t.db()));
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    QVERIFY(fixture::opened(f));
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "100");
    QVERIFY(!enabled(f, "excluir"));
    fixture::typeInto(f, "seq", "1");
    d.clear();
    d.answer(dialogs::Answer::Ok);
    QTest::keyClick(child<QWidget>(f, "seq"), Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(d.texts(), QStringList{"Você Confirma a Exclusão ?"});
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_SEQ = 1"), 0);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 1);
}

// What the date and vehicle exits refuse, "&Incluir" refuses again, whatever path passed the
// exits by: a value typed and the button pressed by its letter while the field still has the
// keyboard, or the company switched after the vehicle was checked. Nothing is written.
void TestDigAba::saveRefusesWhatTheExitsRefuse_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("closed day, not left") << "dat"
                                          << "06032024" << fuel::DayClosed;
    QTest::newRow("day after today, not left") << "dat"
                                               << "11032024" << fuel::FutureDate;
    QTest::newRow("sold vehicle, not left") << "car"
                                            << "300" << registry::VehicleNotActive;
    QTest::newRow("vehicle of a smaller tank, not left") << "car"
                                                         << "900" << fuel::TankCapacityExceeded;
    QTest::newRow("company switched after the vehicle") << ""
                                                        << "002" << fuel::vehicleOfCompany("001");
}

void TestDigAba::saveRefusesWhatTheExitsRefuse() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestDb t;
    garage(t.db(), {.assoc = "S"});
    db::execute(t.db(), "INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA) VALUES ('001', ?, 'F')",
                {Day.addDays(1)});
    db::execute(t.db(), "UPDATE MANCARRO SET C_TAN = 50 WHERE C_COD = '900'");
    const QStringList before = figures(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    QVERIFY(fixture::opened(f));
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "ctan", "1");
    typeAndLeave(f, "cbom", "1");
    typeAndLeave(f, "car", "100");
    typeAndLeave(f, "odi", "100");
    QVERIFY(enabled(f, "incluir"));
    QVERIFY(d.shown.isEmpty());
    if (field.isEmpty()) {
        generic::cod_empresa = typed; // from the main window, under the form
    } else {
        fixture::typeInto(f, field, typed);
    }
    d.answer(dialogs::Answer::Ok);
    child<QPushButton>(f, "incluir")->click();
    QCOMPARE(d.lastText(), message);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    QCOMPARE(figures(t.db()), before);
}

// A stored fuelling is loaded over an untouched form without a word; over values typed since,
// leaving a tank, pump or the date loads nothing, and another sequence or company asks first:
// "No" keeps the values and puts the sequence and the company back.
void TestDigAba::typedValuesStayUntilLetGo_data() {
    QTest::addColumn<QString>("left");
    QTest::newRow("diesel tank") << "ctan";
    QTest::newRow("diesel pump") << "cbom";
    QTest::newRow("oil tank") << "rtan";
    QTest::newRow("oil pump") << "rbom";
    QTest::newRow("date") << "dat";
}

void TestDigAba::typedValuesStayUntilLetGo() {
    QFETCH(QString, left);
    TestDb t;
    garage(t.db());
    QVERIFY(twoFuellings(t.db()));
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "100");
    QCOMPARE(child<TIntEdit>(f, "seq")->value(), 3);
    typeAndLeave(f, "seq", "1");
    QCOMPARE(value(f, "odi"), fx(40));
    QVERIFY(d.shown.isEmpty());

    typeAndLeave(f, "odi", "70");
    child<EditControl>(f, left)->leave();
    QVERIFY(d.shown.isEmpty());
    QCOMPARE(value(f, "odi"), fx(70));

    auto* companies = f.findChild<CompanyCombo*>();
    QVERIFY(companies);
    companies->addItem(QStringLiteral("002 EXPRESSO OUTRA"));
    const int other = companies->count() - 1;
    companies->setCurrentIndex(other);
    emit companies->activated(other);
    QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
    QCOMPARE(generic::cod_empresa, QStringLiteral("001"));
    QVERIFY(!companies->currentText().startsWith(QStringLiteral("002")));
    QCOMPARE(value(f, "odi"), fx(70));

    d.clear();
    typeAndLeave(f, "seq", "2");
    QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
    QCOMPARE(child<TIntEdit>(f, "seq")->value(), 1);
    QCOMPARE(value(f, "odi"), fx(70));

    d.clear();
    d.answer(dialogs::Answer::Yes);
    typeAndLeave(f, "seq", "2");
    QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
    QCOMPARE(value(f, "odi"), fx(80));
    QVERIFY(enabled(f, "excluir"));
}

// The look-up's filters and order: one company or all, a range with its lower bound only, the
// water column, and the totals.
void TestDigAba::lookUpList() {
    TestDb t;
    const auto add = [&](const char* emp, const char* car, int seq, const char* tank,
                         double water) {
        fuel::Fuelling a;
        a.A_EMP = QString::fromLatin1(emp);
        a.A_DAT = Day;
        a.A_CAR = QString::fromLatin1(car);
        a.A_SEQ = seq;
        a.A_DTA = QString::fromLatin1(tank);
        a.A_GRA = fx(water);
        a.A_ODI = fx(10);
        a.A_HKM = fx(25);
        fuel::insertFuelling(t.db(), a);
    };
    add("001", "100", 1, "001", 3);
    add("001", "100", 2, "003", 1);
    add("001", "050", 1, "002", 2);
    add("002", "200", 1, "001", 0);
    generic::origem_consulta = QStringLiteral("Z");
    fuel::TT_con_abas p(t.db());
    p.setCallerDate(QDate(2000, 1, 1)); // a menu look-up opens on today
    p.show();
    QCOMPARE(text(p, "dat"), QStringLiteral("10/03/2024"));
    typeAndLeave(p, "dat", "05/03/2024");
    const auto keys = [&] {
        QStringList out;
        for (int r = 0; r < p.model()->rowCount(); ++r)
            out << p.model()->index(r, 0).data().toString() + u'/' +
                       p.model()->index(r, 1).data().toString();
        return out;
    };
    QCOMPARE(keys(), QStringList({"050/1", "100/1", "100/2"}));
    QCOMPARE(value(p, "tot1"), fx(30));
    QCOMPARE(value(p, "tot5"), fx(75));
    p.TitleClick(4); // ÁGUA
    QCOMPARE(keys(), QStringList({"100/2", "050/1", "100/1"}));
    typeAndLeave(p, "tan1", "2");
    QCOMPARE(keys(), QStringList({"100/2", "050/1"}));
    child<QCheckBox>(p, "consolidar")->click();
    QCOMPARE(keys(), QStringList({"100/2", "050/1"}));
    typeAndLeave(p, "tan1", "");
    QCOMPARE(keys(), QStringList({"200/1", "100/2", "050/1", "100/1"}));
    QCOMPARE(value(p, "tot3"), fx(6));
    QVERIFY(p.okButton()->isEnabled());
}

// The client's daily summary (double click on "Data:") and the work list (on "Tipo:"), under
// each display format of dates: the year and month come from the day, not from the field's text.
void TestDigAba::clientSummaryAndWorkList_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                << "05/03/2024";
    QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy"
                                << "03/05/2024";
}

void TestDigAba::clientSummaryAndWorkList() {
    QFETCH(QString, format);
    QFETCH(QString, typed);
    const fixture::DisplayFormat shown(format);
    TestDb t;
    garage(t.db());
    db::execute(t.db(),
                "INSERT INTO R1_KM_DIESEL (KD_CLI, KD_EMP, KD_DAT, KD_KM) VALUES "
                "('001', '001', ?, 999)",
                {Day.addDays(1)});
    for (const auto& [day, km] : {std::pair{Day, 100.0}, {Day, 50.0}, {Day.addDays(2), 80.0}}) {
        fuel::Fuelling a;
        a.A_EMP = QStringLiteral("001");
        a.A_DAT = day;
        a.A_CAR = QStringLiteral("100");
        a.A_SEQ = int(km);
        a.A_HKM = fx(km);
        a.A_ODI = fx(km / 2);
        fuel::insertFuelling(t.db(), a);
    }
    ScriptedDialogs d;
    fuel::TT_dig_aba f(t.db());
    f.show();
    const auto summary = [&] {
        QStringList out;
        db::Query q(t.db());
        q.exec("SELECT KD_DAT, KD_KM, KD_ODI, KD_DSE, KD_ANM FROM R1_KM_DIESEL ORDER BY KD_DAT");
        while (q.next())
            out << q.date(0).toString("dd/MM") + u' ' + q.fixed(1).toString(0) + u' ' +
                       q.fixed(2).toString(0) + u' ' + q.text(3) + u' ' + q.text(4);
        return out;
    };
    typeAndLeave(f, "dat", typed);
    emit child<fuel::DoubleClickLabel>(f, "Label3")->doubleClicked();
    QCOMPARE(d.lastText(), fuel::TT_dig_aba::FimDoProcessamento);
    QCOMPARE(summary(), QStringList{"06/03 999 0  "}); // not the client: nothing written
    generic::nome_empresa = QStringLiteral("MIRVA TURISMO");
    typeAndLeave(f, "dat", typed);
    emit child<fuel::DoubleClickLabel>(f, "Label3")->doubleClicked();
    QCOMPARE(summary(),
             QStringList({"05/03 150 75 3 202403", "06/03 999 0  ", "07/03 80 40 5 202403"}));
    auto* memo = child<QPlainTextEdit>(f, "Memo1");
    QVERIFY(!memo->isVisibleTo(&f));
    emit child<fuel::DoubleClickLabel>(f, "Label18")->doubleClicked();
    QVERIFY(memo->isVisibleTo(&f));
}

DARVO_TEST(TestDigAba)

} // namespace test_dig_aba

#include "test_dig_aba.moc"
