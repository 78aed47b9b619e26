// The tank and pump registries, the special km entry, the odometer replacement and the fuel price
// table as forms.

#include "controls/currencyedit.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "core/shown_keys.h"
#include "count_query.h"
#include "form_driver.h"
#include "fuel/odometer_replacement/dig_troca_hodometro.h"
#include "fuel/odometer_replacement/odometer_replacement.h"
#include "fuel/prices/cad_precos.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/fuelling.h"
#include "fuel/special_km/dig_esp.h"
#include "fuel/special_km/special_km.h"
#include "fuel/tanks_and_pumps/cad_bomb.h"
#include "fuel/tanks_and_pumps/cad_tanque.h"
#include "fuel/tanks_and_pumps/tank_registry.h"
#include "lookups/caller_table.h"
#include "lookups/con_tanque.h"
#include "scripted_dialogs.h"
#include "shared/fuelling_fixture.h"
#include "status_bar.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace test_fuel_registries {

using fixture::child;
using fixture::click;
using fixture::enabled;
using fixture::fx;
using fixture::text;
using fixture::typeAndLeave;

namespace {

const QDate Day(2024, 3, 5);

// Every row of a query, its columns joined by "/", the rows by blanks.
QString rows(db::Database& db, const char* sql) {
    return fixture::rowTexts(db, QString::fromLatin1(sql), u'/').join(u' ');
}

// The special-km record of vehicle 100 on the day, of 30 km, as another workstation wrote it.
fuel::Fuelling specialKm30() {
    fuel::Fuelling a;
    a.A_EMP = QStringLiteral("001");
    a.A_DAT = Day;
    a.A_CAR = QStringLiteral("100");
    a.A_SEQ = fuel::SpecialKmSequence;
    a.A_HKM = fx(30);
    return a;
}

void specialKmRow(db::Database& db) {
    fuel::insertFuelling(db, specialKm30());
}

QString tanks(db::Database& db) {
    return rows(db, "SELECT T_EMP, T_COD, T_DES, T_TIP, T_ALM FROM MANTANQU ORDER BY T_COD");
}

QString pumps(db::Database& db) {
    return rows(db, "SELECT B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP FROM MANBOMBA ORDER BY B_COD");
}

QString periods(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec("SELECT P_DAT1, P_DAT2, P_ODI, P_GRA, P_GAS FROM MANPRECOS ORDER BY P_DAT1");
    while (q.next())
        out << q.date(0).toString("dd/MM/yyyy") + u'-' + q.date(1).toString("dd/MM/yyyy") + u' ' +
                   q.fixed(2).toString(3) + u' ' + q.fixed(3).toString(3) + u' ' +
                   q.fixed(4).toString(3);
    return out.join(u' ');
}

} // namespace

class TestFuelRegistries : public QObject {
    Q_OBJECT

private slots:
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
        lookups::CallerTable::instance().clear();
    }
    void cleanup() { Clock::setFixed({}); }

    void tankRegistry();
    void tankWithoutWarehouse();
    void pumpRegistry();
    void pumpFieldsInTheirOrder();
    void pickerFillsTheCode();
    void specialKm();
    void specialKmLeavesARealNinthFuelling();
    void specialKmOutOfRange();
    void specialKmPastACounter_data();
    void specialKmPastACounter();
    void specialKmDeletedElsewhere();
    void priceTable();
    void priceStartRefused();
    void priceSaveSaysWhatWasDone_data();
    void priceSaveSaysWhatWasDone();
    void typedPricesStayUntilLetGo();
    void writesActOnWhatTheFormShows_data();
    void writesActOnWhatTheFormShows();
};

// Include, find, alter, delete; the product radio keeps its state through "&Limpar".
void TestFuelRegistries::tankRegistry() {
    TestDb t;
    fixture::tankDay(t.db(), "009", Day, 0, 0, 0); // no reference check on deletion
    db::execute(t.db(), "INSERT INTO ESTALMOX (A_CO, A_NO) VALUES ('001', 'CENTRAL')");
    db::execute(t.db(), "INSERT INTO ESTALMOX (A_CO, A_NO) VALUES ('002', 'OFICINA')");
    ScriptedDialogs d;
    fuel::TT_cad_tanque f(t.db());
    f.show();
    auto* alm = child<QComboBox>(f, "alm");
    QCOMPARE(alm->count(), 2);
    QCOMPARE(alm->itemText(1), QStringLiteral("002  OFICINA"));
    QCOMPARE(alm->currentIndex(), -1);
    typeAndLeave(f, "cod", "9");
    QCOMPARE(text(f, "cod"), QStringLiteral("009"));
    QVERIFY(enabled(f, "incluir"));
    QVERIFY(!enabled(f, "alterar"));
    child<QLineEdit>(f, "des")->setText("ARLA PATIO");
    child<QRadioButton>(f, "tipo3")->setChecked(true);
    alm->setCurrentIndex(1);
    d.answer(dialogs::Answer::Ok);
    click(f, "incluir");
    QCOMPARE(tanks(t.db()), QStringLiteral("001/009/ARLA PATIO/A/002"));
    QCOMPARE(text(f, "cod"), QString());
    QVERIFY(child<QRadioButton>(f, "tipo3")->isChecked());

    typeAndLeave(f, "cod", "9");
    QCOMPARE(text(f, "des"), QStringLiteral("ARLA PATIO"));
    QCOMPARE(alm->currentIndex(), 1);
    QVERIFY(enabled(f, "alterar") && enabled(f, "excluir") && !enabled(f, "incluir"));
    child<QRadioButton>(f, "tipo1")->setChecked(true);
    alm->setCurrentIndex(0);
    click(f, "alterar");
    QCOMPARE(tanks(t.db()), QStringLiteral("001/009/ARLA PATIO/D/001"));

    // A new code keeps the description shown; a cancelled inclusion clears the form.
    typeAndLeave(f, "cod", "9");
    typeAndLeave(f, "cod", "8");
    QCOMPARE(text(f, "des"), QStringLiteral("ARLA PATIO"));
    QCOMPARE(alm->currentIndex(), -1);
    alm->setCurrentIndex(0);
    click(f, "incluir");
    QCOMPARE(text(f, "des"), QString());
    QCOMPARE(tanks(t.db()), QStringLiteral("001/009/ARLA PATIO/D/001"));

    typeAndLeave(f, "cod", "9");
    d.answer(dialogs::Answer::Ok);
    click(f, "excluir");
    QCOMPARE(tanks(t.db()), QString());
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVTA"), 1);
}

// Saving a tank with no warehouse says so and keeps what was typed.
void TestFuelRegistries::tankWithoutWarehouse() {
    TestDb t;
    fixture::tank(t.db(), "001", "D", "001");
    ScriptedDialogs d;
    fuel::TT_cad_tanque f(t.db());
    f.show();
    typeAndLeave(f, "cod", "2");
    child<QLineEdit>(f, "des")->setText("SEM ALMOX");
    click(f, "incluir");
    QCOMPARE(d.texts(), QStringList{fuel::WarehouseRequired});
    QCOMPARE(text(f, "des"), QStringLiteral("SEM ALMOX"));
    d.answer(dialogs::Answer::Yes); // what was typed gives way to the stored tank
    typeAndLeave(f, "cod", "1");    // its warehouse is not in the list: none selected
    click(f, "alterar");
    QCOMPARE(d.lastText(), fuel::WarehouseRequired);
    QCOMPARE(tanks(t.db()), QStringLiteral("001/001/TANQUE 001/D/001"));
}

void TestFuelRegistries::pumpRegistry() {
    TestDb t;
    ScriptedDialogs d;
    fuel::TT_cad_bomb f(t.db());
    f.show();
    typeAndLeave(f, "cod", "3");
    child<QLineEdit>(f, "des")->setText("BOMBA OLEO");
    child<QLineEdit>(f, "num")->setText("N-77");
    child<QLineEdit>(f, "loc")->setText("OFICINA");
    child<QRadioButton>(f, "tipo2")->setChecked(true);
    d.answer(dialogs::Answer::Ok);
    click(f, "incluir");
    QCOMPARE(pumps(t.db()), QStringLiteral("001/003/BOMBA OLEO/N-77/OFICINA/L"));
    QCOMPARE(text(f, "num"), QString());
    typeAndLeave(f, "cod", "3");
    QCOMPARE(text(f, "loc"), QStringLiteral("OFICINA"));
    QVERIFY(child<QRadioButton>(f, "tipo2")->isChecked());
    child<QLineEdit>(f, "loc")->setText("PATIO");
    click(f, "alterar");
    QCOMPARE(pumps(t.db()), QStringLiteral("001/003/BOMBA OLEO/N-77/PATIO/L"));
    // Included meanwhile elsewhere: the primary-key guard, the form keeps its fields.
    typeAndLeave(f, "cod", "4");
    child<QLineEdit>(f, "des")->setText("OUTRA");
    fixture::pump(t.db(), "004", "D");
    d.clear();
    d.answer(dialogs::Answer::Ok);
    click(f, "incluir");
    QVERIFY(d.lastText().startsWith("Tentativa de violação de Chave Primária !"));
    QVERIFY(d.lastText().endsWith("Tabela MANBOMBA"));
    QCOMPARE(text(f, "des"), QStringLiteral("OUTRA"));
}

// The pump's fields as the clerk meets them: Tab goes from "Descrição:" to "Número:" and
// "Localização:", then to the fuel type; what was typed there is what "&Alterar" stores.
void TestFuelRegistries::pumpFieldsInTheirOrder() {
    TestDb t;
    fixture::pump(t.db(), "003", "D");
    ScriptedDialogs d;
    fuel::TT_cad_bomb f(t.db());
    QVERIFY(fixture::opened(f));
    typeAndLeave(f, "cod", "3");
    child<QLineEdit>(f, "des")->setFocus();
    fixture::keys("\t0009\tOFICINA\t");
    QCOMPARE(fixture::focusName(), QStringLiteral("tipo1"));
    click(f, "alterar");
    QCOMPARE(rows(t.db(), "SELECT B_NUM, B_LOC FROM MANBOMBA"), QStringLiteral("0009/OFICINA"));
}

// The picker button ("A") returns the chosen code and looks it up; the focus goes on.
void TestFuelRegistries::pickerFillsTheCode() {
    TestDb t;
    fixture::tank(t.db(), "001", "D");
    fixture::tank(t.db(), "002", "L");
    ScriptedDialogs d;
    d.onModal = [](QDialog* dialog) {
        auto* p = static_cast<lookups::Picker*>(dialog);
        p->show();
        p->grid()->setCurrentIndex(p->model()->index(1, 0));
        p->OkClick();
        return int(QDialog::Accepted);
    };
    fuel::TT_cad_tanque f(t.db());
    f.show();
    click(f, "BitBtn1");
    QCOMPARE(d.modalForms, QStringList{"TT_con_tanque"});
    QCOMPARE(text(f, "cod"), QStringLiteral("002"));
    QCOMPARE(text(f, "des"), QStringLiteral("TANQUE 002"));
    QVERIFY(child<QRadioButton>(f, "tipo2")->isChecked());
    QVERIFY(enabled(f, "alterar"));
}

// Special km added twice is added twice; the record of the day is found and taken back from the
// km plan and the components, C_KM staying.
void TestFuelRegistries::specialKm() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fixture::vehicle(t.db(), {.emp = "002", .cod = "200"});
    fixture::service(t.db(), "030", "U");
    fixture::planRow(t.db(), "001", "100", "030", 100, QDate(2024, 1, 1));
    fixture::component(t.db(), "001", "M1", 1, "100", 50);
    ScriptedDialogs d;
    fuel::TT_dig_esp f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "200");
    QCOMPARE(d.texts(), QStringList{"Veículo não encontrado"});
    typeAndLeave(f, "car", "100");
    QCOMPARE(child<QLabel>(f, "des_cha1")->text(), QStringLiteral("ABC-0100"));
    QVERIFY(enabled(f, "incluir") && !enabled(f, "Alterar"));
    for (const char* km : {"20", "15"}) {
        typeAndLeave(f, "dat", "05/03/2024");
        typeAndLeave(f, "car", "100");
        typeAndLeave(f, "od", km);
        d.answer(dialogs::Answer::Ok);
        click(f, "incluir");
    }
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1035.0/0.0/0.0"));
    QCOMPARE(fixture::plan(t.db(), "001", "100"), QStringLiteral("030=135.0"));
    QCOMPARE(fixture::components(t.db()), QStringLiteral("001:M1=85.0/85.0/85.0"));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);

    // A special-km record of the day (from elsewhere) is shown and taken back.
    specialKmRow(t.db());
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "100");
    QCOMPARE(child<TCurrencyEdit>(f, "od")->value(), fx(30));
    QVERIFY(enabled(f, "Alterar") && !enabled(f, "incluir"));
    d.clear();
    click(f, "Alterar");
    QVERIFY(d.shown.isEmpty());
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    QCOMPARE(fixture::plan(t.db(), "001", "100"), QStringLiteral("030=105.0"));
    QCOMPARE(fixture::components(t.db()), QStringLiteral("001:M1=55.0/55.0/55.0"));
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1035.0/0.0/0.0"));
    QCOMPARE(text(f, "car"), QString());
}

// A record deleted from another workstation after it was shown: the deletion says so, as the
// fuelling entry does, and the status bar no longer tells of a deletion.
void TestFuelRegistries::specialKmDeletedElsewhere() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fixture::service(t.db(), "030", "U");
    fixture::planRow(t.db(), "001", "100", "030", 100, QDate(2024, 1, 1));
    specialKmRow(t.db());
    ScriptedDialogs d;
    fuel::TT_dig_esp f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "100");
    QVERIFY(enabled(f, "Alterar"));
    db::execute(t.db(), "DELETE FROM MANABAST");
    fixture::StatusBar status;
    click(f, "Alterar");
    QCOMPARE(d.texts(), QStringList{changedElsewhere(KeyAction::Deletion).message});
    QCOMPARE(status.told, QStringList{QString()});
    QCOMPARE(fixture::plan(t.db(), "001", "100"), QStringLiteral("030=100.0"));
}

// Km the km columns cannot take are refused with nothing written, as a fuelling's are.
void TestFuelRegistries::specialKmOutOfRange() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fixture::component(t.db(), "001", "M1", 1, "100", 50);
    const std::optional<Refusal> refused =
        fuel::addSpecialKm(t.db(), "001", "100", Fixed::fromInt(123456789012345));
    QVERIFY(refused);
    QCOMPARE(refused->message, QStringLiteral("Valor numérico fora dos limites."));
    QCOMPARE(refused->field, QStringLiteral("od"));
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/0.0/0.0"));
    QCOMPARE(fixture::components(t.db()), QStringLiteral("001:M1=50.0/50.0/50.0"));
    QVERIFY(!fuel::addSpecialKm(t.db(), "001", "100", fx(20)));
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1020.0/0.0/0.0"));
}

// Km that would carry a counter of the vehicle, its km plan or its components past its column are
// refused on the km field with nothing written, alike on both servers; up to the column's limit
// they are added.
void TestFuelRegistries::specialKmPastACounter_data() {
    QTest::addColumn<QString>("counter");
    QTest::addColumn<int>("km");
    QTest::addColumn<QString>("message");
    const QString vehicle =
        QStringLiteral("Km do veículo passaria do limite de 99.999.999.999,9. Nada foi gravado.");
    QTest::newRow("vehicle km past")
        << "UPDATE MANCARRO SET C_KM = 99999999990 WHERE C_COD = '100'" << 50 << vehicle;
    // Km are never taken back by a special km: refused before any counter is read.
    QTest::newRow("vehicle km taken back")
        << "UPDATE MANCARRO SET C_KM = -99999999990 WHERE C_COD = '100'" << -50 << NegativeQuantity;
    QTest::newRow("vehicle km up to its limit")
        << "UPDATE MANCARRO SET C_KM = 99999999949.9 WHERE C_COD = '100'" << 50 << "";
    QTest::newRow("plan km past")
        << "UPDATE MANKMSER SET K_KM = 99999999990" << 50
        << "Km do plano de revisão passaria do limite de 99.999.999.999,9999. Nada foi gravado.";
    QTest::newRow("component km past")
        << "UPDATE MANMOTOR SET M_KR = 99999999990" << 50
        << "Km de troca do componente passaria do limite de 99.999.999.999,9999. Nada foi "
           "gravado.";
}

void TestFuelRegistries::specialKmPastACounter() {
    QFETCH(QString, counter);
    QFETCH(int, km);
    QFETCH(QString, message);
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fixture::planRow(t.db(), "001", "100", "030", 100);
    fixture::component(t.db(), "001", "M1", 1, "100", 50);
    db::execute(t.db(), counter);
    const QString before = fixture::vehicleCounters(t.db(), "100") + u' ' +
                           fixture::plan(t.db(), "001", "100") + u' ' + fixture::components(t.db());
    const std::optional<Refusal> refused =
        fuel::addSpecialKm(t.db(), "001", "100", Fixed::fromInt(km));
    const QString after = fixture::vehicleCounters(t.db(), "100") + u' ' +
                          fixture::plan(t.db(), "001", "100") + u' ' + fixture::components(t.db());
    if (message.isEmpty()) {
        QVERIFY(!refused);
        QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("99999999999.9/0.0/0.0"));
        return;
    }
    QVERIFY(refused);
    QCOMPARE(refused->field, QStringLiteral("od"));
    QCOMPARE(refused->message, message);
    QCOMPARE(after, before);
}

// A ninth fuelling of the day is no special-km record: not shown, not deleted.
void TestFuelRegistries::specialKmLeavesARealNinthFuelling() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fuel::Fuelling a = specialKm30();
    a.A_DTA = QStringLiteral("001");
    a.A_ODI = fx(12);
    fuel::insertFuelling(t.db(), a);
    QVERIFY(!fuel::readSpecialKm(t.db(), "001", Day, "100"));
    // Not even when a special-km record of the day was loaded before it took its place.
    QCOMPARE(fuel::deleteSpecialKm(t.db(), specialKm30()), changedElsewhere(KeyAction::Deletion));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 1);
    ScriptedDialogs d;
    fuel::TT_dig_esp f(t.db());
    f.show();
    typeAndLeave(f, "dat", "05/03/2024");
    typeAndLeave(f, "car", "100");
    QVERIFY(enabled(f, "incluir") && !enabled(f, "Alterar"));
    QCOMPARE(child<TCurrencyEdit>(f, "od")->value(), Fixed());
}

// The first period needs no check; a new one ends the last the day before (29 February in a leap
// year) and copies the prices shown; altering an old period changes its prices only.
void TestFuelRegistries::priceTable() {
    TestDb t;
    ScriptedDialogs d;
    fuel::TT_cad_precos f(t.db());
    f.show();
    QVERIFY(!enabled(f, "Alterar"));
    QVERIFY(!enabled(f, "t4"));
    click(f, "Incluir");
    QVERIFY(enabled(f, "t1") && enabled(f, "t4"));
    typeAndLeave(f, "dat1", "01/01/2024");
    QVERIFY(enabled(f, "Gravar"));
    typeAndLeave(f, "com1", "5.899");
    typeAndLeave(f, "lub6", "30");
    d.answer(dialogs::Answer::Ok);
    click(f, "Gravar");
    QCOMPARE(d.lastText(),
             QStringLiteral("Você confirma o NOVO período de vigência,\nA partir de 01/01/2024 ?"));
    QCOMPARE(periods(t.db()), QStringLiteral("01/01/2024- 5.899 30.000 0.000"));
    QVERIFY(!enabled(f, "Gravar"));
    QVERIFY(!enabled(f, "t4"));

    click(f, "Incluir");
    QCOMPARE(child<TCurrencyEdit>(f, "com1")->value(), fx(5.899)); // kept as a starting point
    typeAndLeave(f, "dat1", "01/03/2024");
    typeAndLeave(f, "com1", "6.1");
    d.answer(dialogs::Answer::Ok);
    click(f, "Gravar");
    QCOMPARE(periods(t.db()), QStringLiteral("01/01/2024-29/02/2024 5.899 30.000 0.000 "
                                             "01/03/2024- 6.100 30.000 0.000"));
    QCOMPARE(f.grid()->rowCount(), 2);
    QCOMPARE(f.grid()->currentText(0), QStringLiteral("01/03/2024"));

    f.grid()->selectRow(0);
    QCOMPARE(text(f, "dat1"), QStringLiteral("01/01/2024"));
    QCOMPARE(text(f, "dat2"), QStringLiteral("29/02/2024"));
    click(f, "Alterar");
    QVERIFY(!enabled(f, "t1"));
    typeAndLeave(f, "lub6", "31.5");
    d.answer(dialogs::Answer::Ok);
    click(f, "Gravar");
    QCOMPARE(d.lastText(), QStringLiteral("Você confirma a ALTERAÇÃO do período de vigência,\n"
                                          "iniciado em 01/01/2024 ?"));
    QCOMPARE(periods(t.db()), QStringLiteral("01/01/2024-29/02/2024 5.899 31.500 0.000 "
                                             "01/03/2024- 6.100 30.000 0.000"));
}

// A start not after the last one is refused and the last period is shown again.
void TestFuelRegistries::priceStartRefused() {
    TestDb t;
    fuel::PricePeriod v;
    v.P_DAT1 = QDate(2024, 3, 1);
    v.prices[0] = fx(6);
    QVERIFY(!fuel::newPricePeriod(t.db(), v));
    ScriptedDialogs d;
    fuel::TT_cad_precos f(t.db());
    f.show();
    click(f, "Incluir");
    typeAndLeave(f, "dat1", "01/03/2024");
    QCOMPARE(d.texts(), QStringList{fuel::StartNotAfterLast});
    QVERIFY(!enabled(f, "Gravar"));
    QVERIFY(!enabled(f, "t1"));
    QCOMPARE(text(f, "dat1"), QStringLiteral("01/03/2024"));
    // The transaction checks again: a start taken meanwhile is refused there too.
    QCOMPARE(fuel::newPricePeriod(t.db(), v).value_or(Refusal{}).message, fuel::StartNotAfterLast);
    QCOMPARE(periods(t.db()), QStringLiteral("01/03/2024- 6.000 0.000 0.000"));
}

// A saved period tells the status bar what was done, as the other registries do; a save the clerk
// cancels or the table refuses tells nothing.
void TestFuelRegistries::priceSaveSaysWhatWasDone_data() {
    QTest::addColumn<bool>("alter"); // "&Alterar" on the stored period, else "&Novo"
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("new period") << false << "01/04/2024" << true
                                << QStringList{QStringLiteral("Registro incluído.")};
    QTest::newRow("alteration") << true << "" << true
                                << QStringList{QStringLiteral("Registro alterado.")};
    QTest::newRow("cancelled") << false << "01/04/2024" << false << QStringList{};
}

void TestFuelRegistries::priceSaveSaysWhatWasDone() {
    QFETCH(bool, alter);
    QFETCH(QString, start);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, told);
    TestDb t;
    fuel::PricePeriod v;
    v.P_DAT1 = QDate(2024, 3, 1);
    v.prices[0] = fx(6);
    QVERIFY(!fuel::newPricePeriod(t.db(), v));
    ScriptedDialogs d;
    fuel::TT_cad_precos f(t.db());
    f.show();
    fixture::StatusBar status;
    if (alter) {
        click(f, "Alterar");
    } else {
        click(f, "Incluir");
        typeAndLeave(f, "dat1", start);
    }
    typeAndLeave(f, "com1", "6.2");
    d.answer(confirmed ? dialogs::Answer::Ok : dialogs::Answer::Cancel);
    click(f, "Gravar");
    QCOMPARE(status.told, told);
}

// Prices typed in an alteration are not replaced by choosing another period, nor lost by closing,
// unless the clerk lets them go.
void TestFuelRegistries::typedPricesStayUntilLetGo() {
    TestDb t;
    for (const QDate& start : {QDate(2024, 1, 1), QDate(2024, 3, 1)}) {
        fuel::PricePeriod v;
        v.P_DAT1 = start;
        v.prices[6] = fx(start.month());
        QVERIFY(!fuel::newPricePeriod(t.db(), v));
    }
    ScriptedDialogs d;
    fuel::TT_cad_precos f(t.db());
    f.show();
    f.grid()->selectRow(1);
    click(f, "Alterar");
    typeAndLeave(f, "lub6", "31.5");
    f.grid()->selectRow(0);
    QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
    QCOMPARE(f.grid()->current(0), QStringLiteral("01/03/2024"));
    QCOMPARE(child<TCurrencyEdit>(f, "lub6")->value(), fx(31.5));

    d.clear();
    f.reject();
    QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
    QVERIFY(f.isVisible());

    d.clear();
    d.answer(dialogs::Answer::Yes);
    f.grid()->selectRow(0);
    QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
    QCOMPARE(text(f, "dat1"), QStringLiteral("01/01/2024"));
    QCOMPARE(child<TCurrencyEdit>(f, "lub6")->value(), fx(1));
    d.clear();
    f.reject();
    QVERIFY(d.shown.isEmpty());
    QVERIFY(!f.isVisible());
}

// Whatever path filled the form, each write acts on what the form shows and refuses what the
// exits refuse: a value typed and the button pressed by its letter while the field still has the
// keyboard (its exit never ran), a date the date control refused (emptied), the company switched
// under the form. A deletion or alteration whose keys shown are not those looked up changes
// nothing and says why; nothing is written.
void TestFuelRegistries::writesActOnWhatTheFormShows_data() {
    const QString specialKmNotShown = QStringLiteral(
        "Atenção !  A tela não mostra o Km Especial consultado (05/03/2024, 100). Nada foi "
        "excluído.");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field"); // typed and not left; empty: the company switched
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("special km, sold vehicle") << "TT_dig_esp"
                                              << "car"
                                              << "300"
                                              << "incluir"
                                              << "Veículo não encontrado";
    QTest::newRow("special km, company switched") << "TT_dig_esp"
                                                  << ""
                                                  << "002"
                                                  << "incluir"
                                                  << "Veículo não encontrado";
    QTest::newRow("special km deleted, another vehicle") << "TT_dig_esp"
                                                         << "car"
                                                         << "101"
                                                         << "Alterar" << specialKmNotShown;
    QTest::newRow("special km deleted, date refused") << "TT_dig_esp"
                                                      << "dat"
                                                      << "31022024\r"
                                                      << "Alterar" << specialKmNotShown;
    QTest::newRow("special km deleted, company switched")
        << "TT_dig_esp"
        << ""
        << "002"
        << "Alterar"
        << "Atenção !  A empresa mudou para 002: o Km Especial consultado (05/03/2024, 100) é da "
           "empresa 001. Nada foi excluído.";
    QTest::newRow("odometer deleted, company switched")
        << "TT_dig_troca_hodometro"
        << ""
        << "002"
        << "Excluir"
        << "Atenção !  A empresa mudou para 002: a troca de hodômetro consultada (05/03/2024, 100) "
           "é da empresa 001. Nada foi excluído.";
    QTest::newRow("odometer, unknown vehicle") << "TT_dig_troca_hodometro"
                                               << "car"
                                               << "777"
                                               << "Incluir"
                                               << "Veículo não encontrado";
    QTest::newRow("odometer, date refused") << "TT_dig_troca_hodometro"
                                            << "dat"
                                            << "31022024\r"
                                            << "Incluir" << fuel::DayRequired;
    QTest::newRow("odometer deleted, another vehicle")
        << "TT_dig_troca_hodometro"
        << "car"
        << "101"
        << "Excluir"
        << "Atenção !  A tela não mostra a troca de hodômetro consultada (05/03/2024, 100). Nada "
           "foi excluído.";
    QTest::newRow("tank deleted, another code")
        << "TT_cad_tanque"
        << "cod"
        << "002"
        << "excluir"
        << "Atenção !  A tela não mostra o tanque consultado (001). Nada foi excluído.";
    QTest::newRow("tank altered, another code")
        << "TT_cad_tanque"
        << "cod"
        << "002"
        << "alterar"
        << "Atenção !  A tela não mostra o tanque consultado (001). Nada foi alterado.";
    QTest::newRow("pump deleted, another code")
        << "TT_cad_bomb"
        << "cod"
        << "002"
        << "excluir"
        << "Atenção !  A tela não mostra a bomba consultada (001). Nada foi excluído.";
    QTest::newRow("price period, start refused") << "TT_cad_precos"
                                                 << "dat1"
                                                 << "31022024\r"
                                                 << "Gravar" << fuel::StartRequired;
}

void TestFuelRegistries::writesActOnWhatTheFormShows() {
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, message);
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fixture::vehicle(t.db(), {.cod = "101", .km = 2000});
    fixture::vehicle(t.db(), {.cod = "300", .km = 100, .con = "V"});
    fixture::component(t.db(), "001", "M1", 1, "100", 50);
    fixture::tank(t.db(), "001", "D");
    fixture::tank(t.db(), "002", "L");
    fixture::pump(t.db(), "001", "D");
    fixture::pump(t.db(), "002", "L");
    db::execute(t.db(), "INSERT INTO ESTALMOX (A_CO, A_NO) VALUES ('001', 'CENTRAL')");
    for (const char* car : {"100", "101"}) {
        fuel::Fuelling a = specialKm30();
        a.A_CAR = QString::fromLatin1(car);
        fuel::insertFuelling(t.db(), a);
    }
    fuel::OdometerReplacement replaced{"001", Day, "100", fx(12), 0};
    QVERIFY(!fuel::addOdometerReplacement(t.db(), replaced));
    const auto everything = [&] {
        return QStringList{rows(t.db(), "SELECT A_CAR, A_SEQ, A_HKM FROM MANABAST ORDER BY A_CAR, "
                                        "A_SEQ"),
                           rows(t.db(), "SELECT TH_CAR, TH_DAT FROM MAN_TROCA_HODOMETRO"),
                           fixture::vehicleCounters(t.db(), "100"),
                           fixture::vehicleCounters(t.db(), "300"),
                           fixture::components(t.db()),
                           tanks(t.db()),
                           pumps(t.db()),
                           periods(t.db())};
    };
    const QStringList before = everything();
    ScriptedDialogs d;
    std::unique_ptr<QWidget> f;
    if (form == u"TT_dig_esp")
        f = std::make_unique<fuel::TT_dig_esp>(t.db());
    else if (form == u"TT_dig_troca_hodometro")
        f = std::make_unique<fuel::TT_dig_troca_hodometro>(t.db());
    else if (form == u"TT_cad_tanque")
        f = std::make_unique<fuel::TT_cad_tanque>(t.db());
    else if (form == u"TT_cad_bomb")
        f = std::make_unique<fuel::TT_cad_bomb>(t.db());
    else
        f = std::make_unique<fuel::TT_cad_precos>(t.db());
    QVERIFY(fixture::opened(*f));
    if (form == u"TT_dig_esp" || form == u"TT_dig_troca_hodometro") {
        typeAndLeave(*f, "dat",
                     button == u"incluir" || button == u"Incluir" ? "06/03/2024" : "05/03/2024");
        typeAndLeave(*f, "car", "100");
        if (button == u"incluir")
            typeAndLeave(*f, "od", "20");
    } else if (form == u"TT_cad_precos") {
        click(*f, "Incluir");
        typeAndLeave(*f, "dat1", "01/04/2024");
    } else {
        typeAndLeave(*f, "cod", "1");
    }
    QVERIFY(enabled(*f, button));
    QVERIFY(d.shown.isEmpty());
    if (field.isEmpty()) {
        generic::cod_empresa = typed; // from the main window, under the form
    } else {
        fixture::typeInto(*f, field, typed);
    }
    d.answer(dialogs::Answer::Ok);
    child<QPushButton>(*f, button)->click();
    QCOMPARE(d.lastText(), message);
    QCOMPARE(everything(), before);
}

DARVO_TEST(TestFuelRegistries)

} // namespace test_fuel_registries

#include "test_fuel_registries.moc"
