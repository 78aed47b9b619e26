/*
 * Drives the vehicle picker TT_con_veic and the registry form TT_cad_veic through their widgets
 * and handlers, then checks field texts, button states, messages and the rows left in the
 * database. Each test starts from a fresh database and scripted dialogs made by init(), puts
 * vehicles in with store(), opens a form on db() and acts as a clerk would. Program-wide values in
 * generic (company, user, masks, formats, picker origin) are shared by the forms and the tests, so
 * they are set before the form that depends on them is built. Answers to dialogs are likewise
 * scripted before the click that raises them.
 */
#include "enter_path.h"
#include "form_driver.h"
#include "form_ground.h"
#include "scripted_dialogs.h"
#include "shared/loaded_key_rows.h"
#include "shared/registry_fixture.h"
#include "test_db.h"
#include "test_registry.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "db/writes.h"
#include "lookups/caller_table.h"
#include "lookups/stock_item_edit.h"
#include "registry/shared/supplier_code.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "registry/vehicle_record/cad_veic.h"
#include "registry/vehicle_record/documents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace test_vehicle_forms {

using namespace registry;
using namespace fixture::drive;

// Qt Test runs init() and cleanup() around each test function, and around each row of a
// data-driven one, so no row sees vehicles stored by another. The _data functions run before
// init(), which is why they only list values and must not call db().
class TestVehicleForms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // The picker.
    void pickerReturnsIntoEachCaller_data();
    void pickerReturnsIntoEachCaller();
    void pickerFiltersAndOrders();
    void pickerSituationOnlyForRegistryAndMenu();
    void pickerEmptyListDoubleClickEmptiesTheField();

    // The registry form.
    void lookUpFillsTheForm();
    void lookUpOfAnotherCompany_data();
    void lookUpOfAnotherCompany();
    void inclusionCreatesVehicleAndKmPlan();
    void inclusionValidationAndCancel();
    void alterationKeepsHiddenCharacteristic();
    void deletion();
    void actsOnTheVehicleLoaded_data();
    void actsOnTheVehicleLoaded();
    void trailerMessages();
    void supplierCodeFilledByMask_data();
    void supplierCodeFilledByMask();
    void stockItemCompleted();
    void missingChassisModel();
    void kmCorrection();
    void alterationKeepsCountersMovedMeanwhile();
    void datesUnderEachDisplayFormat_data();
    void datesUnderEachDisplayFormat();
    void plateSearch();
    void documents();
    void enterSkipsButtonsAndReadOnlyFields();
    void negativeNumbersRefused_data();
    void negativeNumbersRefused();

private:
    // Set by init() and released by cleanup(); db() dereferences it, so it may be called only
    // between the two.
    std::unique_ptr<TestDb> t_;
    // Stands in for the user at message boxes, file choices and modal forms, and records what was
    // shown. A question with no answer scripted counts as Cancel, which the inclusion and deletion
    // tests rely on.
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<fixture::TwoCompanies> companies_;
    // Belongs to the test object and is not renewed by init(), so files written by one test are
    // still there for the next. Keep file names distinct, and never create missing.pdf, which
    // documents() needs to be absent.
    QTemporaryDir dir_;
    db::Database& db() { return t_->db(); }
    // Stores a valid vehicle directly, without the form. Type 1 makes it a trailer, and the
    // trailer argument is the fleet number of the trailer this vehicle pulls.
    void store(const QString& company, const QString& code, int type = 0,
               const QString& trailer = {}, const QString& condition = QStringLiteral("A"));
};

void TestVehicleForms::init() {
    dialogs_ = std::make_unique<ScriptedDialogs>();
    t_ = std::make_unique<TestDb>();
    fixture::seedCatalogues(db());
    // A second chassis model beside the seeded one, so that the picker's chassis filter has
    // something to tell apart: typing 2 there must find 002, SCANIA.
    db::execute(db(), QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO, C_NP) VALUES "
                                     "('001', '002', 'SCANIA', 'K310', 6)"));
    // Captions for the form's "outros" choices. The spaces around ESCOLAR check that the caption
    // is trimmed, and the empty second one makes the form hide outros2, which the lookup and
    // alteration tests depend on.
    db::execute(db(), QStringLiteral("INSERT INTO MANPARAM (P_EMP, P_OUTROS1, P_OUTROS2, "
                                     "P_OUTROS3, P_OUTROS4, P_ASSOC_ABA_EST, P_COMP_EXT) VALUES "
                                     "('001', ' ESCOLAR ', '', 'TURISMO', 'FRETE', 'S', 'S')"));
    // Gives the tests their company list: 001 is current at the start, 002 may be entered and 003
    // is refused, as lookUpOfAnotherCompany() checks.
    companies_ = std::make_unique<fixture::TwoCompanies>(fixture::threeListed());
    // These globals outlive a test. The mask and the user are simply set again here for the next
    // test, while tests that change the date format or the configuration path must put those back
    // themselves.
    generic::usa_comboio = QStringLiteral("S");
    generic::mascara_fornecedor = LetterSupplierMask;
    generic::cod_usuario = QStringLiteral("ANA");
}

void TestVehicleForms::cleanup() {
    // The forms are locals of the test functions, so they are already destroyed when the database
    // they were built on goes away here.
    t_.reset();
    dialogs_.reset();
    companies_.reset();
    generic::usa_comboio = QString();
}

// Includes the vehicle through includeVehicle, then sets the condition with a separate UPDATE. A
// failed QCOMPARE here leaves only this helper: the test is marked failed, but its body goes on
// running.
void TestVehicleForms::store(const QString& company, const QString& code, int type,
                             const QString& trailer, const QString& condition) {
    Vehicle v = fixture::validVehicle(code);
    v.C_TIPO = type;
    v.C_CARRETA = trailer;
    QCOMPARE(includeVehicle(db(), v, company), std::nullopt);
    // Matches on the fleet number alone, with no company, so a test must not use the same number
    // in two companies.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CON = ? WHERE C_COD = ?"),
                {condition, code});
}

// Each registered caller gets the fleet number in its field, runs its exit and takes the focus
// where its row says (not on a control that is disabled); "O"/"P" run nothing.
void TestVehicleForms::pickerReturnsIntoEachCaller_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("hasExit");
    QTest::addColumn<bool>("nextDisabled");
    QTest::newRow("registry A") << "A" << true << false;
    QTest::newRow("fuelling C") << "C" << true << false;
    QTest::newRow("service request D, next disabled") << "D" << true << true;
    QTest::newRow("battery I") << "I" << true << false;
    QTest::newRow("component M") << "M" << true << false;
    QTest::newRow("report O") << "O" << false << false;
    QTest::newRow("report P") << "P" << false << false;
}

// Opens the picker through openPicker with a field, an exit function and a next control, lets the
// scripted dialog choose the second vehicle, and checks what comes back to the caller.
void TestVehicleForms::pickerReturnsIntoEachCaller() {
    QFETCH(QString, code);
    QFETCH(bool, hasExit);
    QFETCH(bool, nextDisabled);
    store(QStringLiteral("001"), QStringLiteral("100"));
    store(QStringLiteral("001"), QStringLiteral("200"));
    QWidget caller;
    auto* field = new TTextEdit(&caller);
    auto* next = new TTextEdit(&caller);
    next->setEnabled(!nextDisabled);
    caller.show();
    int exits = 0;
    // Stays an empty function for reports O and P; together with the null next control it
    // describes a caller that wants only the field filled.
    std::function<void()> exit;
    if (hasExit)
        exit = [&] { ++exits; };
    // Runs in place of the modal loop. Row 1 is vehicle 200, because the list is ordered by fleet
    // number and 100 comes first; the row must be current before OkClick(), which takes its value
    // from it. The cast holds because the picker is the only modal form opened here, as the
    // modalForms check confirms.
    dialogs_->onModal = [](QDialog* d) {
        auto* p = static_cast<TT_con_veic*>(d);
        d->show();
        p->grid()->setCurrentIndex(p->model()->index(1, 0));
        p->OkClick();
        return int(QDialog::Accepted);
    };
    lookups::openPicker<TT_con_veic>(&caller, code, {field, exit, hasExit ? next : nullptr}, db());
    QCOMPARE(field->text(), QStringLiteral("200"));
    QCOMPARE(exits, hasExit ? 1 : 0);
    QCOMPARE(dialogs_->modalForms, QStringList{TT_con_veic::FormName});
    // focusWidget() gives the child that last asked for focus in this window, so the check does
    // not depend on the window being active. With next disabled the focus must not have gone
    // there.
    if (hasExit)
        QCOMPARE(caller.focusWidget() == next, !nextDisabled);
}

// Walks one picker through its order, filters and company list in sequence. Each step starts from
// the filters the previous one left, so the steps cannot be reordered freely.
void TestVehicleForms::pickerFiltersAndOrders() {
    // Stored out of order on purpose, so that 100, 300, 500 can only come from the picker's own
    // sorting. 200 is left out by its condition V and 400 by its company.
    store(QStringLiteral("001"), QStringLiteral("300"));
    store(QStringLiteral("001"), QStringLiteral("100"));
    store(QStringLiteral("001"), QStringLiteral("200"), 0, {}, QStringLiteral("V"));
    store(QStringLiteral("002"), QStringLiteral("400"));
    store(QStringLiteral("001"), QStringLiteral("500"));
    store(QStringLiteral("001"), QStringLiteral("600"));
    // Makes 300 differ in both chassis model and plate. AAA0001 sorts before the ABC1234 of the
    // other vehicles, so ordering by plate must bring 300 to the top.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CMA = '002', C_PLA = 'AAA0001' WHERE "
                                     "C_COD = '300'"));
    // A vehicle whose body model is missing is never listed.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_AMA = '099' WHERE C_COD = '600'"));
    generic::origem_consulta = lookups::Browse;
    TT_con_veic p(db());
    p.show();
    QCOMPARE(keys(p), QStringList({"100", "300", "500"}));
    QCOMPARE(p.orderedColumn(), 0);
    QCOMPARE(p.model()->text(0, 9), QStringLiteral("VOLVO"));
    p.TitleClick(2); // by plate
    QCOMPARE(keys(p).first(), QStringLiteral("300"));
    QCOMPARE(p.orderedColumn(), 2);

    // Filtering by chassis 2 leaves only 300, and also takes the order back from the plate column
    // to the fleet number, column 0.
    typeAndLeave(p, "cha", QStringLiteral("2"));
    QCOMPARE(child<QLabel>(p, "cha_des")->text(), QStringLiteral("SCANIA"));
    QCOMPARE(keys(p), QStringList{"300"});
    QCOMPARE(p.orderedColumn(), 0);
    // An unknown chassis code is not an error in the picker: the description empties, nothing is
    // listed and OK is disabled, all without a message.
    typeAndLeave(p, "cha", QStringLiteral("9"));
    QCOMPARE(child<QLabel>(p, "cha_des")->text(), QString());
    QCOMPARE(keys(p), QStringList());
    QVERIFY(!p.okButton()->isEnabled());
    QVERIFY(dialogs_->shown.isEmpty());
    // Emptying the field lifts the chassis filter; otherwise the condition checks below would
    // still find an empty list.
    typeAndLeave(p, "cha", QString());

    child<QRadioButton>(p, "outras")->click();
    QCOMPARE(keys(p), QStringList{"200"});
    child<QRadioButton>(p, "ativo")->click();
    // All three active vehicles share body model 1, so this filter must narrow nothing while still
    // showing the model's name.
    typeAndLeave(p, "car", QStringLiteral("1"));
    QCOMPARE(child<QLabel>(p, "car_des")->text(), QStringLiteral("MARCOPOLO"));
    QCOMPARE(keys(p), QStringList({"100", "300", "500"}));

    // The picker's company list switches the program's company and re-lists.
    auto* empresas = child<QComboBox>(p, "todas_as_empresas");
    // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by the
    // user, so the signal is emitted by hand to run the company change.
    empresas->setCurrentIndex(1);
    emit empresas->activated(1);
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
    QCOMPARE(keys(p), QStringList{"400"});
}

// The condition box can be used when the picker is opened from A or Z, but not from C. In all
// three cases vehicle 200, with condition S, is absent from the first listing.
void TestVehicleForms::pickerSituationOnlyForRegistryAndMenu() {
    store(QStringLiteral("001"), QStringLiteral("100"));
    store(QStringLiteral("001"), QStringLiteral("200"), 0, {}, QStringLiteral("S"));
    for (const QString& code : {QStringLiteral("A"), QStringLiteral("Z"), QStringLiteral("C")}) {
        // Set before the picker is built, because the state of the condition box follows from this
        // origin.
        generic::origem_consulta = code;
        TT_con_veic p(db());
        p.show();
        QCOMPARE(child<QGroupBox>(p, "situacao")->isEnabled(), code != u"C");
        QCOMPARE(keys(p), QStringList{"100"});
    }
}

// With no vehicle stored, a double click still counts as a choice: it returns an empty number, so
// ANTES is wiped and the caller's exit runs once.
void TestVehicleForms::pickerEmptyListDoubleClickEmptiesTheField() {
    QWidget caller;
    auto* field = new TTextEdit(&caller);
    field->setText(QStringLiteral("ANTES"));
    int exits = 0;
    generic::origem_consulta = QStringLiteral("I");
    lookups::registerCaller(TT_con_veic::FormName, QStringLiteral("I"),
                            {field, [&] { ++exits; }, {}});
    TT_con_veic p(db(), &caller);
    p.show();
    QVERIFY(!p.okButton()->isEnabled());
    // Sent to the viewport, since that is the widget of a scrolling view that receives mouse
    // events.
    QTest::mouseDClick(p.grid()->viewport(), Qt::LeftButton);
    QCOMPARE(field->text(), QString());
    QCOMPARE(exits, 1);
}

// Loads a stored vehicle by typing its number and leaving the field, checks that every kind of
// control is filled, then types an unknown number to see the form turn to inclusion.
void TestVehicleForms::lookUpFillsTheForm() {
    // E_CAR ties this row to vehicle 100, so it must show up in grade_ext once that number is
    // looked up and disappear when another number is typed.
    db::execute(db(),
                QStringLiteral("INSERT INTO MANCADEXT (E_COD, E_SER, E_VEN, E_CON, E_CAR) "
                               "VALUES ('EX1', 'S-1', ?, 1, '100')"),
                {QDate(2025, 1, 31)});
    store(QStringLiteral("001"), QStringLiteral("100"));
    TT_cad_veic f(db());
    f.show();
    QVERIFY(!child<QWidget>(f, "outros2")->isVisibleTo(&f));
    QCOMPARE(child<QRadioButton>(f, "outros1")->text(), QStringLiteral("ESCOLAR"));
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    // The form pads the number to eight characters, which is why other tests trim Ecodi before
    // comparing it.
    QCOMPARE(child<QLineEdit>(f, "Ecodi")->text(), QStringLiteral("100     "));
    QCOMPARE(child<QLineEdit>(f, "placa")->text(), QStringLiteral("ABC1234"));
    QCOMPARE(child<QLabel>(f, "des_cond")->text(), QStringLiteral("ATIVO"));
    QCOMPARE(child<QLabel>(f, "cha_mar_des")->text(), QStringLiteral("VOLVO"));
    QCOMPARE(child<QLabel>(f, "cha_mar_des2")->text(), QStringLiteral("B10M"));
    QCOMPARE(child<QLabel>(f, "mot_tip_des")->text(), QStringLiteral("MOTOR DIESEL"));
    QCOMPARE(child<QLabel>(f, "cha_for_nome")->text(), QStringLiteral("ACME"));
    QVERIFY(child<QCheckBox>(f, "c_rel")->isChecked()); // inverted: 0 ticks it
    // The km is locked on a stored vehicle and open on a new number, as checked further down.
    // kmCorrection() covers the one way to unlock it.
    QVERIFY(!child<QWidget>(f, "cha_km")->isEnabled());
    QCOMPARE(child<TCurrencyEdit>(f, "cha_km")->value(), Fixed::fromDouble(1234.5));
    // The stored choice 2 is checked even though its button is hidden for want of a caption; that
    // is how an alteration can keep it.
    QVERIFY(child<QRadioButton>(f, "outros2")->isChecked());
    QCOMPARE(child<ui::RowsGrid>(f, "grade_ext")->rowCount(), 1);
    QCOMPARE(child<ui::RowsGrid>(f, "grade_ext")->text(0, 2), QStringLiteral("31/01/2025"));
    QVERIFY(child<QPushButton>(f, "alterar")->isEnabled());
    QVERIFY(child<QPushButton>(f, "excluir")->isEnabled());
    QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
    QVERIFY(child<QPushButton>(f, "docs_buscar")->isEnabled());
    QVERIFY(dialogs_->shown.isEmpty());

    // A new number keeps what is shown and enables only "&Incluir".
    typeAndLeave(f, "Ecodi", QStringLiteral("999"));
    QVERIFY(child<QPushButton>(f, "incluir")->isEnabled());
    QVERIFY(!child<QPushButton>(f, "alterar")->isEnabled());
    QVERIFY(child<QWidget>(f, "cha_km")->isEnabled());
    QCOMPARE(child<QLineEdit>(f, "placa")->text(), QStringLiteral("ABC1234"));
    QCOMPARE(child<ui::RowsGrid>(f, "grade_ext")->rowCount(), 0);
}

void TestVehicleForms::lookUpOfAnotherCompany_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("allowed company") << "002" << true;
    QTest::newRow("company the user may not enter") << "003" << false;
}

// The number is found whatever company owns it. If that company may be entered, the program
// switches to it and loads the vehicle; if not, the company stays 001, the form stays empty and
// the refusal is shown.
void TestVehicleForms::lookUpOfAnotherCompany() {
    QFETCH(QString, company);
    QFETCH(bool, loaded);
    store(company, QStringLiteral("700"));
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("700"));
    QCOMPARE(generic::cod_empresa.str(), loaded ? company : QStringLiteral("001"));
    QCOMPARE(child<QLineEdit>(f, "placa")->text(), loaded ? QStringLiteral("ABC1234") : QString());
    QCOMPARE(child<QPushButton>(f, "alterar")->isEnabled(), loaded);
    // Inclusion stays closed in both rows: even where the vehicle may not be seen, its number is
    // already taken.
    QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
    if (loaded)
        QCOMPARE(child<QComboBox>(f, "todas_as_empresas")->currentText().left(3), company);
    else
        QCOMPARE(dialogs_->lastText(), Session::refusedMessage());
}

// Fills a new vehicle through the form, confirms the question and reads the record back, checking
// how each kind of control is translated into its stored value.
void TestVehicleForms::inclusionCreatesVehicleAndKmPlan() {
    // Three services, so that the new vehicle must get three rows in MANKMSER, each starting at 0
    // km and not pending.
    for (const char* s : {"001", "002", "003"})
        fixture::addService(db(), QString::fromLatin1(s));
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("55"));
    typeAndLeave(f, "cha_mar", QStringLiteral("1"));
    typeAndLeave(f, "car_mar", QStringLiteral("1"));
    typeAndLeave(f, "mec_fre", QStringLiteral("1"));
    typeAndLeave(f, "mec_tra", QStringLiteral("1"));
    typeAndLeave(f, "mot_mar", QStringLiteral("1"));
    typeAndLeave(f, "mot_tip", QStringLiteral("1"));
    for (const char* name : {"cha_for", "car_for"}) {
        auto* e = child<QLineEdit>(f, name);
        // setText() moves no focus, so the field's exit is called by hand; it completes A12 to the
        // stored form A-0012.
        e->setText(QStringLiteral("A12"));
        name == QLatin1String("cha_for") ? f.cha_forExit() : f.car_forExit();
    }
    child<QLineEdit>(f, "placa")->setText(QStringLiteral("XYZ9876"));
    child<QLineEdit>(f, "c_seg")->setText(QStringLiteral("SEGURADORA"));
    // The buttons are numbered from 1 but stored from 0, so choosing c_tfo2 or c_pos2 stores 1.
    child<QRadioButton>(f, "c_tfo2")->setChecked(true);
    child<QRadioButton>(f, "c_pos2")->setChecked(true);
    // Stored inverted, as c_rel is on lookup: ticking the box gives C_ROL = 0.
    child<QCheckBox>(f, "c_rol")->setChecked(true);
    child<TCurrencyEdit>(f, "cha_km")->setValue(Fixed::fromDouble(10.5));
    // Checks that none of the codes typed so far raised a message, so the one checked after the
    // click can only come from the inclusion.
    QVERIFY(dialogs_->shown.isEmpty());
    dialogs_->answer(dialogs::Answer::Ok);
    QTest::mouseClick(child<QPushButton>(f, "incluir"), Qt::LeftButton);
    QCOMPARE(dialogs_->lastText(), generic::pergunta_operacao(generic::Inclusao));

    const auto v = findVehicle(db(), QStringLiteral("55"));
    // Must come before the comparisons below, which dereference the result.
    QVERIFY(v);
    QCOMPARE(v->company(), QStringLiteral("001"));
    QCOMPARE(v->C_CON, QStringLiteral("A"));
    QCOMPARE(v->C_PLA, QStringLiteral("XYZ9876"));
    QCOMPARE(v->C_CFO, QStringLiteral("A-0012"));
    QCOMPARE(v->C_TFO, 1);
    QCOMPARE(v->C_POS, 1);
    QCOMPARE(v->C_ROL, 0);
    QCOMPARE(v->C_RAD, 1);
    QCOMPARE(v->C_PISO, 1);
    QCOMPARE(v->C_KM, Fixed::fromDouble(10.5));
    // A date left blank is stored as no date rather than as some default day.
    QVERIFY(!v->C_DCE.isValid());
    QCOMPARE(fixture::count(db(),
                            QStringLiteral("SELECT COUNT(*) FROM MANKMSER WHERE K_CAR = ? "
                                           "AND K_EMP = '001' AND K_KM = 0 AND K_PEN = 'N'"),
                            {QStringLiteral("55")}),
             3);
    // The form is cleared.
    QCOMPARE(child<QLineEdit>(f, "Ecodi")->text(), QString());
    QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
}

// Shows the order in which missing data is reported: the body make first, then, once all makes are
// given, the chassis supplier. A refusal keeps what was typed, while answering Cancel to the final
// question clears the form.
void TestVehicleForms::inclusionValidationAndCancel() {
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("56"));
    typeAndLeave(f, "cha_mar", QStringLiteral("1"));
    f.IncluirClick();
    QCOMPARE(dialogs_->lastText(), QStringLiteral("Obrigatório informar a marca da Carroceria"));
    // The form turns to the page holding the missing field, so the clerk sees what the message is
    // about.
    QCOMPARE(child<QTabWidget>(f, "paginas")->currentIndex(), int(TT_cad_veic::Carroceria));
    QCOMPARE(child<QLineEdit>(f, "Ecodi")->text().trimmed(), QStringLiteral("56"));
    for (const char* n : {"car_mar", "mec_fre", "mec_tra", "mot_mar", "mot_tip"})
        typeAndLeave(f, n, QStringLiteral("1"));
    f.IncluirClick();
    QCOMPARE(dialogs_->lastText(), QStringLiteral("Obrigatório informar o Fornecedor do Chassi"));
    child<QLineEdit>(f, "cha_for")->setText(QStringLiteral("A12"));
    f.cha_forExit();
    child<QLineEdit>(f, "car_for")->setText(QStringLiteral("A12"));
    f.car_forExit();
    // Drops the earlier refusals, so that the list compared below holds only the confirmation
    // question.
    dialogs_->clear();
    f.IncluirClick(); // Cancel: nothing stored, the form cleared
    QCOMPARE(dialogs_->texts(), QStringList{generic::pergunta_operacao(generic::Inclusao)});
    QVERIFY(!vehicleExists(db(), QStringLiteral("56")));
    QCOMPARE(child<QLineEdit>(f, "Ecodi")->text(), QString());
}

// Saves twice. The first time only c_nce changes and the hidden choice 2 must survive; the second
// time a visible choice is made and must replace it.
void TestVehicleForms::alterationKeepsHiddenCharacteristic() {
    store(QStringLiteral("001"), QStringLiteral("100")); // C_OUTROS 2, whose caption is empty
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    child<QLineEdit>(f, "c_nce")->setText(QStringLiteral("VISTORIA"));
    f.AlterarClick();
    auto v = findVehicle(db(), QStringLiteral("100"));
    QCOMPARE(v->C_OUTROS, 2);
    QCOMPARE(v->C_NCE, QStringLiteral("VISTORIA"));
    QCOMPARE(child<QLineEdit>(f, "Ecodi")->text(), QString());

    // A successful alteration clears the form, so the vehicle has to be looked up again before it
    // can be changed.
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    child<QRadioButton>(f, "outros3")->setChecked(true);
    f.AlterarClick();
    QCOMPARE(findVehicle(db(), QStringLiteral("100"))->C_OUTROS, 3);
}

// Takes one vehicle through the three outcomes of a deletion: refused because of fuellings,
// cancelled, and carried out together with its km plan.
void TestVehicleForms::deletion() {
    // Added before the vehicle, so that a km plan row can exist for the last count to miss.
    fixture::addService(db(), QStringLiteral("001"));
    store(QStringLiteral("001"), QStringLiteral("100"));
    db::execute(db(),
                QStringLiteral("INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ) VALUES "
                               "('001', ?, '100', 1)"),
                {QDate(2024, 5, 1)});
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    f.ExcluirClick();
    QCOMPARE(dialogs_->texts(), QStringList{VehicleHasFuellings});
    QVERIFY(vehicleExists(db(), QStringLiteral("100")));

    // Moves the fuelling to another company, after which it no longer blocks the deletion: the
    // check goes by company as well as by fleet number.
    db::execute(db(), QStringLiteral("UPDATE MANABAST SET A_EMP = '002'"));
    dialogs_->clear();
    f.ExcluirClick(); // Cancel keeps everything, the form too
    QCOMPARE(dialogs_->texts(), QStringList{generic::pergunta_operacao(generic::Exclusao)});
    QVERIFY(vehicleExists(db(), QStringLiteral("100")));
    QVERIFY(child<QPushButton>(f, "excluir")->isEnabled());
    dialogs_->answer(dialogs::Answer::Ok);
    f.ExcluirClick();
    QVERIFY(!vehicleExists(db(), QStringLiteral("100")));
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANKMSER WHERE K_CAR = "
                                                 "'100'")),
             0);
    QCOMPARE(child<QLineEdit>(f, "Ecodi")->text(), QString());
}

// "&Excluir", "&Alterar" and the deletion of a document act on the vehicle the form loaded, by
// the fleet number it shows: a number typed over without leaving the field, a number emptied,
// or the company switched elsewhere since the load, writes nothing and says why.
void TestVehicleForms::actsOnTheVehicleLoaded_data() {
    // Supplies each button with what the form shows at the time and the message expected. Vehicle
    // 100 is the one loaded, 200 the other one that exists, and 001 the company it was loaded
    // under.
    fixture::loadedKeyRows({{"excluir", true}, {"alterar", false}, {"docs_excluir", true}},
                           QStringLiteral("o registro consultado"), QStringLiteral("100"),
                           QStringLiteral("200"), QStringLiteral("001"));
}

// Loads 100, makes the form disagree with it, presses the button and checks that exactly one
// message appears and no row in either table has changed.
void TestVehicleForms::actsOnTheVehicleLoaded() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    store(QStringLiteral("001"), QStringLiteral("100"));
    store(QStringLiteral("001"), QStringLiteral("200"));
    db::execute(db(), QStringLiteral("INSERT INTO MANDOCTIPO (DT_COD, DT_DES) VALUES (1, 'CRLV')"));
    // Each vehicle gets a document with the same sequence 1, so a deletion aimed at the wrong
    // vehicle would also find a row and bring the final count below 2.
    for (const char* car : {"100", "200"})
        db::execute(db(),
                    QStringLiteral("INSERT INTO MANIMAGE_DOC (ID_EMP, ID_COD, ID_SEQ, ID_TIP) "
                                   "VALUES ('001', ?, 1, 1)"),
                    {QString::fromLatin1(car)});
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    // An unsaved edit that serves twice: it must remain on the form after the refusal, and must
    // not have reached any vehicle in the table.
    child<QLineEdit>(f, "cor")->setText(QStringLiteral("ROXO"));
    // The value 002 stands for a company switch; any other value is text put in the number field.
    // setText() does not run the field's exit, so the form still has 100 loaded behind the new
    // text.
    if (shown == u"002")
        QVERIFY(Session::instance().switchCompany(shown));
    else
        child<QLineEdit>(f, "Ecodi")->setText(shown);
    // Ok is ready in advance, so that if the form did ask its question, the write would go through
    // and the checks below would fail.
    dialogs_->answer(dialogs::Answer::Ok);
    // Pressed as the clerk presses it: the form checks the vehicle shown first.
    if (button != u"excluir" && button != u"alterar") {
        // click() does nothing on a disabled button, and the document's delete button is enabled
        // only after a row is chosen.
        child<ui::RowsGrid>(f, "DBGrid5")->setCurrentRow(0);
        f.DBGrid5CellClick();
    }
    child<QAbstractButton>(f, button)->click();
    QCOMPARE(dialogs_->texts(), QStringList{message});
    QCOMPARE(child<QLineEdit>(f, "cor")->text(), QStringLiteral("ROXO"));
    QVERIFY(vehicleExists(db(), QStringLiteral("100")));
    QVERIFY(vehicleExists(db(), QStringLiteral("200")));
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO WHERE C_COR = "
                                                 "'ROXO'")),
             0);
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANIMAGE_DOC")), 2);
}

// Covers hitching from both sides: the refusals when a vehicle names an unsuitable trailer, a good
// hitch, and then the same link seen from the trailer and undone by changing its type.
void TestVehicleForms::trailerMessages() {
    store(QStringLiteral("001"), QStringLiteral("T1"), 1);
    store(QStringLiteral("001"), QStringLiteral("T2"), 1);
    store(QStringLiteral("001"), QStringLiteral("BUS"));
    store(QStringLiteral("001"), QStringLiteral("OTHER"), 0, QStringLiteral("T2"));
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("BUS"));
    auto* atrelado = child<TTextEdit>(f, "atrelado");
    QVERIFY(atrelado->isEnabled());
    // One case for each refusal: NONE does not exist, OTHER has type 0 and so is no trailer, and
    // T2 is a trailer already pulled by OTHER. Each refusal also empties the field.
    const struct {
        const char* typed;
        QString message;
    } cases[] = {{"NONE", QStringLiteral("Carreta não encontrada.")},
                 {"OTHER", QStringLiteral("Veículo não é uma Carreta.")},
                 {"T2", QStringLiteral("Carreta encontra-se atrelada ao Veículo Nº OTHER")}};
    for (const auto& c : cases) {
        dialogs_->clear();
        // Enter and exit are called in pairs around the change, as moving the focus would do.
        f.atreladoEnter();
        atrelado->setText(QString::fromLatin1(c.typed));
        f.atreladoExit();
        QCOMPARE(dialogs_->lastText(), c.message);
        QCOMPARE(atrelado->text(), QString());
    }
    dialogs_->clear();
    f.atreladoEnter();
    atrelado->setText(QStringLiteral("T1"));
    f.atreladoExit();
    QVERIFY(dialogs_->shown.isEmpty());
    // Stores the link on the vehicle: BUS now holds T1 in C_CARRETA, and that is what the lookup
    // of T1 below turns round.
    f.AlterarClick();
    QCOMPARE(findVehicle(db(), QStringLiteral("BUS"))->C_CARRETA, QStringLiteral("T1"));

    // A trailer shows the vehicle it is hitched to, locked.
    typeAndLeave(f, "Ecodi", QStringLiteral("T1"));
    QCOMPARE(atrelado->text().trimmed(), QStringLiteral("BUS"));
    QVERIFY(!atrelado->isEnabled());
    // Made a vehicle again, it is hitched to nothing.
    auto* tipo = child<QComboBox>(f, "tipo");
    // Setting the index from code is not a user's choice, so the handler is called explicitly. It
    // must empty atrelado: had BUS remained there, saving would make BUS the trailer of T1.
    tipo->setCurrentIndex(0);
    f.tipoClick(0);
    QVERIFY(atrelado->isEnabled());
    QCOMPARE(atrelado->text(), QString());
    f.AlterarClick();
    const auto t1 = findVehicle(db(), QStringLiteral("T1"));
    QCOMPARE(t1->C_TIPO, 0);
    QCOMPARE(t1->C_CARRETA, QString());
}

// With the letter mask a12 becomes A-0012, upper case and padded to four digits; with the digit
// mask 12 becomes 000012. The last row has no supplier, so both code and name end up empty.
void TestVehicleForms::supplierCodeFilledByMask_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("letter mask") << LetterSupplierMask << "a12"
                                 << "A-0012"
                                 << "ACME";
    QTest::newRow("digit mask") << DigitSupplierMask << "12"
                                << "000012"
                                << "BETA";
    QTest::newRow("unknown") << DigitSupplierMask << "99"
                             << ""
                             << "";
}

// Uses real keystrokes and focus changes instead of setText(), because the input mask acts on what
// is typed and the exit runs when the focus leaves.
void TestVehicleForms::supplierCodeFilledByMask() {
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, name);
    // Set before the form is built, so that its supplier fields start with this row's mask and not
    // the one from init().
    generic::mascara_fornecedor = mask;
    TT_cad_veic f(db());
    f.show();
    // Focus events need an active window, and a field on a hidden page cannot take the focus, so
    // the window is activated and the chassis page chosen first.
    QApplication::setActiveWindow(&f);
    child<QTabWidget>(f, "paginas")->setCurrentIndex(TT_cad_veic::Chassi);
    auto* forn = child<QLineEdit>(f, "cha_for");
    forn->setFocus();
    QTest::keyClicks(forn, typed);
    child<QLineEdit>(f, "c_cnf")->setFocus(); // leaving runs the exit
    // An emptied field under the letter mask still displays its hyphen, so a lone hyphen is read
    // as empty.
    QCOMPARE(forn->displayText().trimmed() == u"-" ? QString() : forn->displayText().trimmed(),
             code);
    QCOMPARE(child<QLabel>(f, "cha_for_nome")->text(), name);
    QCOMPARE(dialogs_->texts(), name.isEmpty() ? QStringList{SupplierNotFound} : QStringList());
}

// A short last group is padded on leaving the field: 01-02-3 becomes 01-02-0003 and its name
// appears. 01-02-9 matches no item, so the form says so and puts the blank mask back.
void TestVehicleForms::stockItemCompleted() {
    db::execute(db(), QStringLiteral("INSERT INTO ESTMATER (M_CO, M_DE) VALUES ('01-02-0003', "
                                     "'OLEO')"));
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "mat3", QStringLiteral("01-02-3"));
    QCOMPARE(child<QLineEdit>(f, "mat3")->text(), QStringLiteral("01-02-0003"));
    QCOMPARE(child<QLabel>(f, "des_mat3")->text(), QStringLiteral("OLEO"));
    typeAndLeave(f, "mat4", QStringLiteral("01-02-9"));
    QCOMPARE(dialogs_->lastText(), QStringLiteral("Atenção !  Item de Estoque não encontrado"));
    QCOMPARE(child<QLineEdit>(f, "mat4")->text(), lookups::StockItemEdit::Blank);
}

// Points the vehicle at a chassis make that is not in the catalogue. The lookup warns and leaves
// cha_mar empty, so a later alteration is refused for lack of a make and the stored 077 stays
// untouched.
void TestVehicleForms::missingChassisModel() {
    store(QStringLiteral("001"), QStringLiteral("100"));
    // Needs no WHERE, since only one vehicle is stored in this test.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CMA = '077'"));
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    QCOMPARE(dialogs_->texts(), QStringList{QStringLiteral("Marca de Chassi não encontrado")});
    QCOMPARE(child<QLineEdit>(f, "cha_mar")->text(), QString());
    QCOMPARE(child<QTabWidget>(f, "paginas")->currentIndex(), int(TT_cad_veic::Documentacao));
    f.AlterarClick();
    QCOMPARE(dialogs_->lastText(), QStringLiteral("Obrigatório informar a marca do Chassi"));
    QCOMPARE(findVehicle(db(), QStringLiteral("100"))->C_CMA, QStringLiteral("077"));
}

// Goes through the km correction: who may unlock the field, what happens when the km moves in the
// meantime, and that the right is checked again on saving.
void TestVehicleForms::kmCorrection() {
    const QString ini = dir_.filePath(QStringLiteral("darvo.ini"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The user set by init(), ANA, is not on this list, while CHEFE is. The space after the comma
    // checks that names are trimmed.
    file.write("[Veiculos]\r\nUsuarios_Correcao_Km=ADM, CHEFE\r\n");
    file.close();
    // Kept so that it can be put back at the end, since cleanup() does not restore this path.
    const QString before = generic::arquivo_configuracao;
    generic::arquivo_configuracao = ini;
    store(QStringLiteral("001"), QStringLiteral("100"));
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    auto* label = child<QLabel>(f, "Label39");
    // For ANA the double click neither opens the field nor shows a message; the same gesture by
    // CHEFE opens it.
    QTest::mouseDClick(label, Qt::LeftButton);
    QVERIFY(!child<QWidget>(f, "cha_km")->isEnabled());
    generic::cod_usuario = QStringLiteral("CHEFE");
    QTest::mouseDClick(label, Qt::LeftButton);
    QVERIFY(child<QWidget>(f, "cha_km")->isEnabled());
    QVERIFY(dialogs_->shown.isEmpty());
    child<TCurrencyEdit>(f, "cha_km")->setValue(Fixed::fromDouble(99.5));
    f.AlterarClick();
    QCOMPARE(findVehicle(db(), QStringLiteral("100"))->C_KM, Fixed::fromDouble(99.5));

    // A fuelling posted meanwhile moves the km: the correction is refused, saying so with the
    // value now stored, and the form keeps what was typed.
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    QTest::mouseDClick(label, Qt::LeftButton);
    child<TCurrencyEdit>(f, "cha_km")->setValue(Fixed::fromDouble(500));
    // The km saved above was 99.5, so this makes it 349.5 behind the form's back. The refusal must
    // quote that value, and the 500 typed must not overwrite it.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_KM = C_KM + 250 WHERE C_COD = '100'"));
    dialogs_->clear();
    f.AlterarClick();
    QCOMPARE(dialogs_->lastText(), db::changedMeanwhileMessage(QStringLiteral("Km Atual Chassi"),
                                                               QStringLiteral("349.5")));
    QCOMPARE(findVehicle(db(), QStringLiteral("100"))->C_KM, Fixed::fromDouble(349.5));
    QCOMPARE(child<QLineEdit>(f, "Ecodi")->text().trimmed(), QStringLiteral("100"));

    // The right is the logic's: a user without it is refused even with the field open.
    child<QPushButton>(f, "limpar")->click();
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    generic::cod_usuario = QStringLiteral("OUTRO");
    // Opens the field by force, past the double click, to show that a locked control is not the
    // only thing standing between this user and the stored km.
    child<QWidget>(f, "cha_km")->setEnabled(true);
    child<TCurrencyEdit>(f, "cha_km")->setValue(Fixed::fromDouble(1));
    f.AlterarClick();
    QCOMPARE(dialogs_->lastText(), KmCorrectionRefused);
    QCOMPARE(findVehicle(db(), QStringLiteral("100"))->C_KM, Fixed::fromDouble(349.5));
    generic::arquivo_configuracao = before;
}

// Another workstation adds km and fuel while the form shows the vehicle; changing the colour
// writes the colour alone.
void TestVehicleForms::alterationKeepsCountersMovedMeanwhile() {
    store(QStringLiteral("001"), QStringLiteral("100"));
    TT_cad_veic f(db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    // Starting from the stored 1234.5 km, this gives 1484.5, with 80 and 2 in the other two
    // counters. An alteration that wrote back every field as loaded would return them to their old
    // values.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_KM = C_KM + 250, C_MCA = C_MCA + 80, "
                                     "C_MME = C_MME + 2 WHERE C_COD = '100'"));
    child<QLineEdit>(f, "cor")->setText(QStringLiteral("AZUL"));
    f.AlterarClick();
    // Also shows that an alteration asks for no confirmation. If a dialog does appear, its text is
    // printed with the failure.
    QVERIFY2(dialogs_->shown.isEmpty(), qPrintable(dialogs_->lastText()));
    const auto v = findVehicle(db(), QStringLiteral("100"));
    QCOMPARE(v->C_COR, QStringLiteral("AZUL"));
    QCOMPARE(v->C_KM, Fixed::fromDouble(1484.5));
    QCOMPARE(v->C_MCA, 80);
    QCOMPARE(v->C_MME, Fixed::fromInt(2));
}

// The same day, 25 December 2024, typed as bare digits in the order of each format. The two-digit
// year must be read as 2024, not 1924.
void TestVehicleForms::datesUnderEachDisplayFormat_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                << "25122024";
    QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy"
                                << "12252024";
    QTest::newRow("dd/MM/yy") << "dd/MM/yy"
                              << "251224";
}

void TestVehicleForms::datesUnderEachDisplayFormat() {
    QFETCH(QString, format);
    QFETCH(QString, typed);
    // Restored at the end, since neither init() nor cleanup() sets the date format.
    const QString kept = generic::formato_data;
    generic::formato_data = format;
    store(QStringLiteral("001"), QStringLiteral("100"));
    {
        // The inner block destroys the form before the format is put back, so the form lives under
        // a single format from start to finish.
        TT_cad_veic f(db());
        f.show();
        typeAndLeave(f, "Ecodi", QStringLiteral("100"));
        // The stored date comes back as it was (shown in the format) and a typed one is stored.
        const QDate before = findVehicle(db(), QStringLiteral("100"))->C_DCE;
        QCOMPARE(child<TDataEdit>(f, "c_dce")->date(), before);
        typeAndLeave(f, "c_dat_vist", typed);
        f.AlterarClick();
        QCOMPARE(findVehicle(db(), QStringLiteral("100"))->C_DAT_VIST, QDate(2024, 12, 25));
        // Saving must not disturb the date that was only displayed, even where the format shows
        // just two digits of the year.
        QCOMPARE(findVehicle(db(), QStringLiteral("100"))->C_DCE, before);
    }
    generic::formato_data = kept;
}

// Searches first for a plate nobody has, then for the plate store() gives its vehicles, which must
// load 100 as if its number had been typed.
void TestVehicleForms::plateSearch() {
    store(QStringLiteral("001"), QStringLiteral("100"));
    TT_cad_veic f(db());
    f.show();
    QVERIFY(!child<QWidget>(f, "bt_placa")->isVisibleTo(&f));
    child<QLineEdit>(f, "placa")->setText(QStringLiteral("ZZZ0000"));
    // The button is hidden on the fresh form, so its handler is called directly; the last check
    // sees the button visible once a vehicle is loaded.
    f.bt_placaClick();
    QCOMPARE(dialogs_->lastText(), VehicleNotFound);
    child<QLineEdit>(f, "placa")->setText(QStringLiteral("ABC1234"));
    f.bt_placaClick();
    QCOMPARE(child<QLineEdit>(f, "Ecodi")->text().trimmed(), QStringLiteral("100"));
    QVERIFY(child<QPushButton>(f, "alterar")->isEnabled());
    QVERIFY(child<QWidget>(f, "bt_placa")->isVisibleTo(&f));
}

// Follows a vehicle's documents through choosing a file, storing, numbering, deletion, two refused
// files and a cancelled search, on one form throughout.
void TestVehicleForms::documents() {
    db::execute(db(), QStringLiteral("INSERT INTO MANDOCTIPO (DT_COD, DT_DES) VALUES (1, 'CRLV')"));
    db::execute(db(),
                QStringLiteral("INSERT INTO MANDOCTIPO (DT_COD, DT_DES) VALUES (2, 'SEGURO')"));
    store(QStringLiteral("001"), QStringLiteral("100"));
    const QString pdf = dir_.filePath(QStringLiteral("doc.pdf"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 test");
    file.close();

    TT_cad_veic f(db());
    f.show();
    auto* tip = child<QComboBox>(f, "doc_tip");
    auto* salvar = child<QPushButton>(f, "docs_salvar");
    auto* excluir = child<QPushButton>(f, "docs_excluir");
    auto* grid = child<ui::RowsGrid>(f, "DBGrid5");
    QCOMPARE(tip->count(), 2);
    // An entry shows the type's code, two spaces and its description; entry 1 is therefore SEGURO,
    // the type chosen below.
    QCOMPARE(tip->itemText(0), QStringLiteral("1  CRLV"));
    typeAndLeave(f, "Ecodi", QStringLiteral("100"));
    QVERIFY(!salvar->isEnabled());
    dialogs_->answerFile(pdf);
    f.docs_buscarClick();
    QCOMPARE(child<QLineEdit>(f, "docs_arq")->text(), pdf);
    QVERIFY(!salvar->isEnabled()); // no type chosen yet
    tip->setCurrentIndex(1);
    QVERIFY(salvar->isEnabled());
    // Stores the same file three times to get sequences 1, 2 and 3. The type handler is called
    // after each store, as if the clerk had picked the type again for the next document.
    for (int i = 0; i < 3; ++i) {
        f.docs_salvarClick();
        f.doc_tipChange();
    }
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->text(2, 0), QStringLiteral("3"));
    QCOMPARE(grid->text(0, 1), QStringLiteral("SEGURO"));

    // Chooses the document with sequence 3; only after that does the delete button open, and it
    // closes again once the document is gone.
    grid->setCurrentRow(2);
    f.DBGrid5CellClick();
    QVERIFY(excluir->isEnabled());
    dialogs_->answer(dialogs::Answer::Ok);
    f.docs_excluirClick();
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(!excluir->isEnabled());
    // With 1 and 2 left, the next sequence is 3 again: the number of a deleted last document is
    // reused.
    QCOMPARE(nextDocumentSequence(db(), QStringLiteral("001"), QStringLiteral("100")), 3);

    // A file that cannot be read stores nothing.
    dialogs_->answerFile(dir_.filePath(QStringLiteral("missing.pdf")));
    f.docs_buscarClick();
    dialogs_->clear();
    f.docs_salvarClick();
    QCOMPARE(dialogs_->lastText(), DocumentNotStored);
    QCOMPARE(grid->rowCount(), 2);
    // Nor one that is no PDF, which the refusal says.
    const QString other = dir_.filePath(QStringLiteral("nota.pdf"));
    QFile otherFile(other);
    QVERIFY(otherFile.open(QIODevice::WriteOnly));
    otherFile.write("#!/bin/sh\n");
    otherFile.close();
    dialogs_->answerFile(other);
    f.docs_buscarClick();
    dialogs_->clear();
    f.docs_salvarClick();
    QCOMPARE(dialogs_->lastText(), DocumentNotPdf);
    QCOMPARE(grid->rowCount(), 2);

    // Cancel on the search empties the path and disables storing.
    f.docs_buscarClick();
    QCOMPARE(child<QLineEdit>(f, "docs_arq")->text(), QString());
    QVERIFY(!salvar->isEnabled());
    f.LimparClick();
    QCOMPARE(grid->rowCount(), 0);
    QVERIFY(!child<QPushButton>(f, "docs_buscar")->isEnabled());
}

// Enter from the plate goes on to the next field that takes input: past the plate search
// button, the condition panel and the read-only former fleet number.
void TestVehicleForms::enterSkipsButtonsAndReadOnlyFields() {
    TT_cad_veic f(db());
    // Asks for two steps from placa and expects both to land on fields that accept typing.
    QCOMPARE(enterPath(f, child<QWidget>(f, "placa"), 2), QStringList({"bil", "gps"}));
}

void TestVehicleForms::negativeNumbersRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("seats") << "lotacao";
    QTest::newRow("tank") << "c_tan";
    QTest::newRow("consumption") << "c_com";
}

// Counts, sizes and averages of a vehicle refuse a negative value and keep theirs.
void TestVehicleForms::negativeNumbersRefused() {
    QFETCH(QString, field);
    TT_cad_veic f(db());
    f.show();
    // Held in a local because constData() points into it; the pointer is used down to the last
    // line.
    const QByteArray name = field.toLatin1();
    const QString before = child<QLineEdit>(f, name.constData())->text();
    typeAndLeave(f, name.constData(), QStringLiteral("-5"));
    QCOMPARE(dialogs_->texts(), QStringList{EditControl::NegativeRefused});
    QCOMPARE(child<QLineEdit>(f, name.constData())->text(), before);
}

DARVO_TEST(TestVehicleForms)

} // namespace test_vehicle_forms

#include "test_vehicle_forms.moc"
