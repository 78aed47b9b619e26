/*
 * Drives the monitoring equipment register forms and the per-vehicle print form through their
 * named child controls, then compares what the controls show with what findUnit, unitsOnVehicle or
 * a direct query read from the test database. The init method gives each run its own session, a
 * fixed clock, vehicle 10 in company 001 and a hook that records the titles of modal dialogs
 * instead of letting them wait. Questions are answered by scripting d() before the click, and d()
 * also keeps the texts the tests compare. Most checks depend on order: leaving a key field runs
 * the look-up, and the buttons then act on what it loaded.
 */
#include "scripted_dialogs.h"
#include "shared/form_fixture.h"
#include "shared/loaded_key_rows.h"
#include "shared/registry_fixture.h"
#include "test_registry.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "db/error_policy.h"
#include "registry/monitoring_equipment/cad_monitoring.h"
#include "registry/monitoring_equipment/dvo_gpsdvrcam.h"
#include "registry/monitoring_equipment/monitoring.h"
#include "registry/monitoring_equipment/monitoring_prints.h"
#include "ui/rows_grid.h"

#include "printing/report_preview.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

namespace test_monitoring_form {

using namespace registry;

using namespace fixture::drive;

// The register forms of the monitoring equipment driven through their controls: look-up and
// writes, the allocation panel, the print panel, and the per-vehicle print form.
class TestMonitoringForm : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function and, for the tests with a _data
    // function, around each of its rows, so no unit or answer passes from one row to the next.
    void init();
    void cleanup();

    void lookUpIncludeAlterDelete();
    void actsOnTheUnitLoaded_data();
    void actsOnTheUnitLoaded();
    void listOrdersAndDoubleClick();
    void allocationPanelSingleUnit();
    void allocationPanelCameras();
    void allocationByTheKeyboard_data();
    void allocationByTheKeyboard();
    void extinguisherParameterAndExpiry();
    void printPanel();
    void vehiclePrintForm();

private:
    // Owns both the scripted dialogs and the test database. The accessors below dereference it
    // without a check, so they can be used only between init and cleanup.
    std::unique_ptr<fixture::FormSession> session_;
    ScriptedDialogs& d() { return *session_->dialogs; }
    db::Database& db() { return session_->t->db(); }
    // Window titles of the modal dialogs in the order they opened, filled by the hook set in init.
    // The print tests read it to tell which preview came up.
    QStringList previews_;
    // Writes a unit straight to the register without a form, so a test can prepare stock, or play
    // another workstation. A failed comparison returns from this helper only; the calling test is
    // marked as failed but goes on.
    void unit(MonitoringKindId id, const QString& code, const QString& brand = "MARCA") {
        Unit u;
        u.code = code;
        u.brand = brand;
        u.serial = QStringLiteral("SERIE");
        QCOMPARE(includeUnit(db(), monitoringKind(id), u), std::nullopt);
    }
    static ui::RowsGrid* grid(QWidget& form, const char* name) {
        return child<ui::RowsGrid>(form, name);
    }
};

void TestMonitoringForm::init() {
    // The session comes first because the vehicle inclusion and the modal hook below already go
    // through db() and d().
    session_ = std::make_unique<fixture::FormSession>();
    // Today is 1 July 2025 for the forms. The allocation date and the empty expiry field are both
    // expected to show 01/07/2025 because of this line.
    Clock::setFixed(QDateTime(QDate(2025, 7, 1), QTime(8, 0)));
    // A notice from the error policy fails the test. The messages the tests expect, the key
    // violation included, must therefore arrive through the scripted dialogs and not through here.
    db::ErrorPolicy::setNotice([](db::Database&, const QString& m) { QFAIL(qPrintable(m)); });
    // Vehicle 10 is the one that the allocation tests install units on; 99 stays unknown for the
    // refused look-up.
    QCOMPARE(
        includeVehicle(db(), fixture::validVehicle(QStringLiteral("10")), QStringLiteral("001")),
        std::nullopt);
    previews_.clear();
    // Returning Rejected at once ends a modal dialog without anyone closing it; otherwise a print
    // preview would hold up the test.
    d().onModal = [this](QDialog* dialog) {
        previews_ << dialog->windowTitle();
        return int(QDialog::Rejected);
    };
}

void TestMonitoringForm::cleanup() {
    // The notice and the clock are static settings that outlive the session, so they are reset
    // here rather than left to the tests that run next.
    db::ErrorPolicy::setNotice({});
    Clock::setFixed({});
    session_.reset();
}

// A short code is zero-filled and looked up; unknown it keeps what was typed and offers
// "Incluir", known it shows the unit and offers "Alterar" and "&Excluir". Inclusion and deletion
// ask Yes/No under "Darvo"; No writes nothing.
void TestMonitoringForm::lookUpIncludeAlterDelete() {
    MonitoringRegisterForm form(MonitoringKindId::Gps, db());
    form.show();
    QCOMPARE(form.objectName(), QStringLiteral("TT_cad_gps"));
    QVERIFY(!enabled(form, "incluir") && !enabled(form, "excluir"));
    // The brand is typed before the code so that the look-up of an unknown code can be seen to
    // leave it alone.
    child<QLineEdit>(form, "mar")->setText(QStringLiteral("TRACK"));
    // The exit from the field does the work: 7 becomes 000007, the look-up finds nothing, and only
    // the include button is enabled.
    typeAndLeave(form, "cod", QStringLiteral("7"));
    QCOMPARE(child<QLineEdit>(form, "cod")->text(), QStringLiteral("000007"));
    QCOMPARE(child<QPushButton>(form, "incluir")->text(), QStringLiteral("Incluir"));
    QVERIFY(enabled(form, "incluir") && !enabled(form, "excluir"));
    QCOMPARE(child<QLineEdit>(form, "mar")->text(), QStringLiteral("TRACK"));
    QCOMPARE(child<QComboBox>(form, "con")->currentText(), QStringLiteral("Estoque"));
    child<QLineEdit>(form, "idi")->setText(QStringLiteral("A1"));

    form.IncluirClick(); // answered No
    QCOMPARE(d().shown.last().caption, QStringLiteral("Darvo"));
    QCOMPARE(d().shown.last().icon, dialogs::Icon::Question);
    QCOMPARE(d().lastText(), QStringLiteral("Confirmar Inclusão ?"));
    QCOMPARE(findUnit(db(), monitoringKind(MonitoringKindId::Gps), "7"), std::nullopt);

    d().answer(dialogs::Answer::Yes);
    form.IncluirClick();
    // The register is asked for 7 while the list shows 000007, so findUnit accepts the short code
    // as the form does.
    const auto u = findUnit(db(), monitoringKind(MonitoringKindId::Gps), "7");
    QVERIFY(u);
    QCOMPARE(u->brand, QStringLiteral("TRACK"));
    QCOMPARE(u->id, QStringLiteral("A1"));
    // A finished inclusion empties the code and reloads the list, so the next unit can be typed
    // straight away.
    QCOMPARE(child<QLineEdit>(form, "cod")->text(), QString());
    QCOMPARE(grid(form, "consulta")->columnTexts(0), QStringList{"000007"});

    typeAndLeave(form, "cod", QStringLiteral("000007"));
    QCOMPARE(child<QPushButton>(form, "incluir")->text(), QStringLiteral("Alterar"));
    QVERIFY(enabled(form, "excluir"));
    QCOMPARE(child<QLineEdit>(form, "idi")->text(), QStringLiteral("A1"));
    child<QLineEdit>(form, "mar")->setText(QStringLiteral("NOVA"));
    // Forgetting the earlier texts is what lets the empty list below prove that the alteration
    // raised no dialog.
    d().clear();
    form.IncluirClick(); // alteration asks nothing
    QCOMPARE(d().texts(), QStringList());
    QCOMPARE(findUnit(db(), monitoringKind(MonitoringKindId::Gps), "7")->brand,
             QStringLiteral("NOVA"));

    // The deletion works on the unit loaded by the code's exit, so the unit is looked up again
    // after the alteration. Answering No keeps it loaded, and the second ExcluirClick needs no new
    // look-up.
    typeAndLeave(form, "cod", QStringLiteral("7"));
    form.ExcluirClick(); // No
    QVERIFY(findUnit(db(), monitoringKind(MonitoringKindId::Gps), "7"));
    d().answer(dialogs::Answer::Yes);
    form.ExcluirClick();
    QCOMPARE(d().lastText(), QStringLiteral("Confirmar Exclusão ?"));
    QCOMPARE(findUnit(db(), monitoringKind(MonitoringKindId::Gps), "7"), std::nullopt);
    QCOMPARE(grid(form, "consulta")->rowCount(), 0);

    // A code another workstation included meanwhile is reported by the key guard.
    typeAndLeave(form, "cod", QStringLiteral("8"));
    // The row is written after the look-up found 8 free, so the form still takes it for an
    // inclusion. The insertion then meets the primary key, and the message names the module and
    // the table.
    unit(MonitoringKindId::Gps, QStringLiteral("8"));
    d().answer(dialogs::Answer::Yes);
    form.IncluirClick();
    QCOMPARE(d().lastText(),
             QStringLiteral("Tentativa de violação de Chave Primária !\r\nMódulo GPS. Tabela "
                            "MANCADGPS"));
}

// Title clicks reorder the list (the condition shows as a word); a double click loads the unit.
// "Alterar" and "&Excluir" act on the unit the code's exit loaded: a code typed over without
// leaving the field, or emptied, writes nothing and says why; the form keeps what it shows.
void TestMonitoringForm::actsOnTheUnitLoaded_data() {
    // "Alterar" is the include button's caption for a unit found.
    fixture::loadedKeyRows({{"excluir", true}, {"incluir", false}},
                           QStringLiteral("o registro consultado"), QStringLiteral("000007"),
                           QStringLiteral("8"));
}

// Each row gives the button to press, the text left in the code field and the expected message.
// Unit 7 is loaded and its brand edited on screen, and then the code is changed behind the
// look-up's back.
void TestMonitoringForm::actsOnTheUnitLoaded() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    unit(MonitoringKindId::Gps, QStringLiteral("000007"), QStringLiteral("SETE"));
    // Unit 8 really exists, so a form that trusted the typed code would alter or delete it. That
    // is why both brands are compared at the end.
    unit(MonitoringKindId::Gps, QStringLiteral("000008"), QStringLiteral("OITO"));
    MonitoringRegisterForm form(MonitoringKindId::Gps, db());
    form.show();
    typeAndLeave(form, "cod", QStringLiteral("7"));
    child<QLineEdit>(form, "mar")->setText(QStringLiteral("NOVA"));
    // Setting the text does not leave the field, so no look-up runs: the form shows the new text
    // while 000007 is still the unit loaded.
    child<QLineEdit>(form, "cod")->setText(shown);
    // With Yes scripted, a confirmation would let the write through, so only the form's own check
    // of the record shown can stop it.
    d().answer(dialogs::Answer::Yes);
    // Pressed as the clerk presses it: the form checks the record shown first.
    child<QAbstractButton>(form, button)->click();
    // The message must be the only text, which also proves that no confirmation question was put
    // before the refusal.
    QCOMPARE(d().texts(), QStringList{message});
    QCOMPARE(child<QLineEdit>(form, "mar")->text(), QStringLiteral("NOVA"));
    const MonitoringKind& gps = monitoringKind(MonitoringKindId::Gps);
    QCOMPARE(findUnit(db(), gps, "7")->brand, QStringLiteral("SETE"));
    QCOMPARE(findUnit(db(), gps, "8")->brand, QStringLiteral("OITO"));
}

void TestMonitoringForm::listOrdersAndDoubleClick() {
    // The brands run against the codes, ZETA for 1 and ALFA for 2, so ordering by brand visibly
    // reverses the list.
    unit(MonitoringKindId::Dvr, QStringLiteral("1"), QStringLiteral("ZETA"));
    unit(MonitoringKindId::Dvr, QStringLiteral("2"), QStringLiteral("ALFA"));
    // Installing unit 2 on vehicle 10 gives the list one unit in each condition, and a date in
    // column 5 for the installed one only.
    QCOMPARE(allocate(db(), monitoringKind(MonitoringKindId::Dvr),
                      {QDate(2025, 6, 2), "10", {}, "2", {}, 0}, false)
                 .refusal,
             std::nullopt);
    MonitoringRegisterForm form(MonitoringKindId::Dvr, db());
    form.show();
    ui::RowsGrid* list = grid(form, "consulta");
    QCOMPARE(list->columnTexts(0), (QStringList{"000001", "000002"}));
    QCOMPARE(list->columnTexts(3), (QStringList{"Estoque", "Instalado"}));
    QCOMPARE(list->columnTexts(5), (QStringList{"", "02/06/2025"}));
    // Column 1 is the brand: ALFA comes before ZETA, so 000002 moves to the first row.
    form.consultaTitleClick(1);
    QCOMPARE(list->columnTexts(0), (QStringList{"000002", "000001"}));
    QCOMPARE(list->orderedColumn(), 1);
    // After the reordering row 1 holds 000001, while before it held 000002. The double click must
    // therefore take the unit from the row as now displayed.
    list->setCurrentRow(1);
    form.consultaDblClick();
    QCOMPARE(child<QLineEdit>(form, "cod")->text(), QStringLiteral("000001"));
    QCOMPARE(child<QLineEdit>(form, "mar")->text(), QStringLiteral("ZETA"));
    QCOMPARE(child<QPushButton>(form, "incluir")->text(), QStringLiteral("Alterar"));
}

// The panel opens on today with the stock list, disables the register, shows the vehicle's
// unit, checks the new one, confirms, allocates, and stays open for the next allocation.
void TestMonitoringForm::allocationPanelSingleUnit() {
    const MonitoringKind& g = monitoringKind(MonitoringKindId::Gps);
    // Unit 1 goes onto the vehicle and units 2 and 3 stay in stock, which gives the panel one unit
    // to take off and two to choose from.
    for (const char* c : {"1", "2", "3"})
        unit(MonitoringKindId::Gps, QString::fromLatin1(c));
    QCOMPARE(allocate(db(), g, {QDate(2025, 6, 2), "10", {}, "1", {}, 0}, false).refusal,
             std::nullopt);
    MonitoringRegisterForm form(MonitoringKindId::Gps, db());
    form.show();
    form.procurarClick();
    QVERIFY(child<QGroupBox>(form, "alocacao")->isVisible());
    QVERIFY(!child<QGroupBox>(form, "cadastro")->isEnabled());
    QVERIFY(!grid(form, "consulta")->isEnabled());
    QCOMPARE(child<QLineEdit>(form, "dat")->text(), QStringLiteral("01/07/2025"));
    QCOMPARE(grid(form, "DBGrid1")->columnTexts(0), (QStringList{"000002", "000003"}));

    d().clear();
    // Without a vehicle the allocation is refused before any confirmation, so the refusal is the
    // only text.
    form.BitBtn1Click();
    QCOMPARE(d().texts(), QStringList{AllocationVehicleMissing});

    // An unknown vehicle is reported on exit and the field emptied. With vehicle 10 the exit also
    // fills mod2 with the unit it carries now.
    typeAndLeave(form, "car2", QStringLiteral("99"));
    QCOMPARE(d().lastText(), AllocationVehicleNotFound);
    QCOMPARE(child<QLineEdit>(form, "car2")->text(), QString());
    typeAndLeave(form, "car2", QStringLiteral("10"));
    QCOMPARE(child<QLineEdit>(form, "mod2")->text(), QStringLiteral("000001"));

    // Unit 1 is still installed, so it cannot be the new unit. The message ends with the number of
    // the vehicle that has it, here 10, and the field is emptied.
    typeAndLeave(form, "mod3", QStringLiteral("1"));
    QCOMPARE(d().lastText(), g.installedMessage + QStringLiteral("10"));
    QCOMPARE(child<QLineEdit>(form, "mod3")->text(), QString());
    // The stock list holds 000002 and 000003, so row 1 is 000003; the double click copies that
    // code into mod3.
    grid(form, "DBGrid1")->setCurrentRow(1);
    form.DBGrid1DblClick();
    QCOMPARE(child<QLineEdit>(form, "mod3")->text(), QStringLiteral("000003"));
    // The second choice in des3 decides what becomes of the unit taken off: unit 1 ends up as
    // Scrapped rather than back in stock.
    child<QComboBox>(form, "des3")->setCurrentIndex(1);
    child<QLineEdit>(form, "mot3")->setText(QStringLiteral("DEFEITO"));

    form.BitBtn1Click(); // No
    QCOMPARE(d().lastText(), QStringLiteral("Confirmar a Alocação ?"));
    QCOMPARE(unitsOnVehicle(db(), g, "10"), QStringList{"000001"});
    d().answer(dialogs::Answer::Yes);
    // One allocation does both halves of the exchange: 000001 leaves the vehicle and 000003 takes
    // its place, so only 000002 remains in the stock list.
    form.BitBtn1Click();
    QCOMPARE(unitsOnVehicle(db(), g, "10"), QStringList{"000003"});
    QCOMPARE(findUnit(db(), g, "1")->condition, int(Scrapped));
    // Ready for the next one.
    QVERIFY(child<QGroupBox>(form, "alocacao")->isVisible());
    QCOMPARE(child<QLineEdit>(form, "car2")->text(), QString());
    QCOMPARE(child<QLineEdit>(form, "mot3")->text(), QString());
    QCOMPARE(child<QComboBox>(form, "des3")->currentIndex(), 0);
    QCOMPARE(grid(form, "DBGrid1")->columnTexts(0), QStringList{"000002"});

    child<QPushButton>(form, "sair_alocacao")->click();
    QVERIFY(!child<QGroupBox>(form, "alocacao")->isVisible());
    QVERIFY(child<QGroupBox>(form, "cadastro")->isEnabled());
    // Closing the panel shows the new conditions in the register list, in code order: 1 scrapped,
    // 2 in stock, 3 installed. The condition is column 4 for GPS but column 3 in the DVR list.
    QCOMPARE(grid(form, "consulta")->columnTexts(4),
             (QStringList{"Sucata", "Estoque", "Instalado"}));
}

// Cameras: the units of the vehicle in a list that starts with a blank item; leaving it blank
// only installs.
void TestMonitoringForm::allocationPanelCameras() {
    const MonitoringKind& c = monitoringKind(MonitoringKindId::Camera);
    for (const char* u : {"1", "2", "3"})
        unit(MonitoringKindId::Camera, QString::fromLatin1(u));
    // A vehicle may carry several cameras, so the second allocation adds unit 2 beside unit 1
    // instead of replacing it.
    for (const char* u : {"1", "2"})
        QCOMPARE(allocate(db(), c, {QDate(2025, 6, 2), "10", {}, u, {}, 0}, false).refusal,
                 std::nullopt);
    MonitoringRegisterForm form(MonitoringKindId::Camera, db());
    form.show();
    form.procurarClick();
    typeAndLeave(form, "car2", QStringLiteral("10"));
    // For cameras mod2 is a combo box, whereas for GPS the control of the same name is a line
    // edit. Its three items are the blank one and the vehicle's two units.
    auto* mod2 = child<QComboBox>(form, "mod2");
    QCOMPARE(mod2->count(), 3);
    QCOMPARE(mod2->itemText(0), QStringLiteral("      "));
    QCOMPARE(mod2->currentIndex(), 0);
    typeAndLeave(form, "mod3", QStringLiteral("3"));
    d().answer(dialogs::Answer::Yes);
    form.BitBtn1Click();
    QCOMPARE(unitsOnVehicle(db(), c, "10"), (QStringList{"000001", "000002", "000003"}));

    // The vehicle is entered again because the panel is cleared after an allocation; its exit
    // refills the list, now with three units.
    typeAndLeave(form, "car2", QStringLiteral("10"));
    // With a unit chosen here and mod3 left empty the allocation only takes off: 1, 2 and 3 become
    // 1 and 3.
    mod2->setCurrentIndex(mod2->findText(QStringLiteral("000002")));
    d().answer(dialogs::Answer::Yes);
    form.BitBtn1Click();
    QCOMPARE(unitsOnVehicle(db(), c, "10"), (QStringList{"000001", "000003"}));
}

// The allocation panel by the keyboard: from the vehicle, Enter and Tab go on to the units to
// take off (the cameras' list) and to the new unit, not into the stock list; the stock list
// comes after the reason, and Enter there moves on to "Alo&Car" without taking its unit (a
// double click takes it).
void TestMonitoringForm::allocationByTheKeyboard_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("after"); // where the keyboard goes from the vehicle
    QTest::newRow("GPS") << int(MonitoringKindId::Gps) << "mod3";
    QTest::newRow("DVR") << int(MonitoringKindId::Dvr) << "mod3";
    // Only the camera row stops at mod2, because there the user has to pick which unit to take
    // off; the other kinds go straight to the new unit.
    QTest::newRow("camera") << int(MonitoringKindId::Camera) << "mod2";
}

void TestMonitoringForm::allocationByTheKeyboard() {
    QFETCH(int, kind);
    QFETCH(QString, after);
    const auto id = MonitoringKindId(kind);
    unit(id, QStringLiteral("1"));
    MonitoringRegisterForm form(id, db());
    // The keys go to whichever control has the focus, so the test stops here if the form did not
    // open.
    QVERIFY(opened(form));
    child<QPushButton>(form, "procurar")->click();
    QCOMPARE(focusName(), QStringLiteral("car2"));
    // The vehicle is typed again for each key, so Tab starts from the same field as Enter did and
    // both must reach the same control.
    for (const char* key : {"\r", "\t"}) {
        typeInto(form, QStringLiteral("car2"), QStringLiteral("10"));
        keys(QString::fromLatin1(key));
        QCOMPARE(focusName(), after);
    }
    // The cameras have one more stop: another Enter leads from their list to the new unit.
    if (after != u"mod3") {
        keys(QStringLiteral("\r"));
        QCOMPARE(focusName(), QStringLiteral("mod3"));
    }
    child<QWidget>(form, "mot3")->setFocus();
    keys(QStringLiteral("\t"));
    QCOMPARE(focusName(), QStringLiteral("DBGrid1"));
    // Row 0 is already current on arrival, so Enter has a unit it could take. The empty mod3
    // further down proves that it only moved on.
    QCOMPARE(grid(form, "DBGrid1")->currentRow(), 0);
    keys(QStringLiteral("\r"));
    QCOMPARE(focusName(), QStringLiteral("BitBtn1"));
    QCOMPARE(child<QLineEdit>(form, "mod3")->text(), QString());
    QVERIFY(d().shown.isEmpty());
}

// The extinguisher form reads P_COMP_EXT when it opens; its expiry field fills today's date when
// passed through empty; both print orders open with nothing chosen.
void TestMonitoringForm::extinguisherParameterAndExpiry() {
    // The parameter row has to exist before the form is constructed, since the form reads it on
    // opening.
    db::execute(db(), QStringLiteral("INSERT INTO MANPARAM (P_EMP, P_COMP_EXT) VALUES ('001', "
                                     "'S')"));
    MonitoringRegisterForm form(MonitoringKindId::Extinguisher, db());
    form.show();
    QCOMPARE(child<QComboBox>(form, "ord10")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(form, "ord20")->currentIndex(), -1);
    typeAndLeave(form, "cod", QStringLiteral("5"));
    // Leaving the expiry empty fills in the fixed date, and the inclusion then stores 1 July 2025
    // as a real date.
    typeAndLeave(form, "ven", QString());
    QCOMPARE(child<QLineEdit>(form, "ven")->text(), QStringLiteral("01/07/2025"));
    d().answer(dialogs::Answer::Yes);
    form.IncluirClick();
    const MonitoringKind& e = monitoringKind(MonitoringKindId::Extinguisher);
    QCOMPARE(findUnit(db(), e, "5")->expiry, QDate(2025, 7, 1));

    // The allocation also reaches the vehicle's own row: C_NEX receives the code 000005 and C_DEX
    // the expiry that the stock list shows in column 2.
    form.procurarClick();
    typeAndLeave(form, "car2", QStringLiteral("10"));
    grid(form, "DBGrid1")->setCurrentRow(0);
    QCOMPARE(grid(form, "DBGrid1")->text(0, 2), QStringLiteral("01/07/2025"));
    form.DBGrid1DblClick();
    d().answer(dialogs::Answer::Yes);
    form.BitBtn1Click();
    db::Query q(db());
    q.exec(QStringLiteral("SELECT C_NEX, C_DEX FROM MANCARRO WHERE C_COD = '10'"));
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QStringLiteral("000005"));
    QCOMPARE(q.date(1), QDate(2025, 7, 1));
}

// The print panel shows the filter of the chosen print; the movement print needs both dates;
// each print opens its preview with the text export.
void TestMonitoringForm::printPanel() {
    unit(MonitoringKindId::Brelum, QStringLiteral("1"));
    MonitoringRegisterForm form(MonitoringKindId::Brelum, db());
    form.show();
    form.Imprimir2Click();
    QVERIFY(child<QGroupBox>(form, "impressao")->isVisible());
    QVERIFY(!child<QGroupBox>(form, "cadastro")->isEnabled());
    QVERIFY(child<QGroupBox>(form, "filtro1")->isVisible());
    QVERIFY(!child<QGroupBox>(form, "filtro2")->isVisible());
    QCOMPARE(child<QComboBox>(form, "con10")->currentText(), QStringLiteral("<todos>"));
    QCOMPARE(child<QComboBox>(form, "ord10")->currentText(), QStringLiteral("Por Código"));
    typeAndLeave(form, "mod10", QStringLiteral("1"));
    // The fill width belongs to the kind: the same 1 that gives 000001 for a DVR becomes a much
    // longer code for Brelum.
    QCOMPARE(child<QLineEdit>(form, "mod10")->text(), QStringLiteral("000000000000001"));
    child<QPushButton>(form, "visualizar")->click();
    QCOMPARE(previews_, QStringList{"Cadastro de Módulos Brelum"});

    // Choosing the second print swaps the filter boxes, so the dates asked for next are in
    // filtro2.
    child<QRadioButton>(form, "imp2")->click();
    QVERIFY(!child<QGroupBox>(form, "filtro1")->isVisible());
    QVERIFY(child<QGroupBox>(form, "filtro2")->isVisible());
    QCOMPARE(child<QComboBox>(form, "ord20")->itemText(1), QStringLiteral("Por Módulo"));
    d().clear();
    child<QPushButton>(form, "visualizar")->click();
    QCOMPARE(d().texts(), QStringList{MovementPeriodMissing});
    // Passing through the first date empty must fill it, since the print needs both dates and now
    // opens. The second is typed as day, month and two-digit year: 010725 is 1 July 2025.
    typeAndLeave(form, "dat20", QString());
    typeAndLeave(form, "dat21", QStringLiteral("010725"));
    child<QPushButton>(form, "visualizar")->click();
    QCOMPARE(previews_.last(), QStringLiteral("Movimento de Alocação de Módulos Brelum"));

    child<QPushButton>(form, "sair_impressao")->click();
    QVERIFY(!child<QGroupBox>(form, "impressao")->isVisible());
    QVERIFY(child<QGroupBox>(form, "cadastro")->isEnabled());
}

// The type of print stays disabled while consolidar is unticked. This test adds no unit and sets
// no filter, and the preview must open all the same.
void TestMonitoringForm::vehiclePrintForm() {
    Tdvo_gpsdvrcam form(db());
    form.show();
    QVERIFY(!child<QCheckBox>(form, "consolidar")->isChecked());
    QVERIFY(!child<QComboBox>(form, "tipo_imp")->isEnabled());
    child<QPushButton>(form, "visualizar")->click();
    QCOMPARE(previews_,
             QStringList{"Equipamentos de Monitoramento e Controle Alocados por Veículo"});
}

DARVO_TEST(TestMonitoringForm)

} // namespace test_monitoring_form

#include "test_monitoring_form.moc"
