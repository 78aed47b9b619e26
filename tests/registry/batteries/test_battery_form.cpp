/*
 * Drives the battery form and its picker through their widgets and checks what ends up on screen,
 * in the MANBATER table and in the list of dialogs shown. A session is built before each test
 * function or data row; rows needed beforehand go in through the registry's include functions or
 * plain SQL, and then the form is created on the same database. Leaving a field runs its look-up,
 * and the click handlers save or delete. Dialogs are scripted, so an answer or a picker callback
 * has to be in place before the click that needs it. Most assertions pair the widgets with the
 * stored row, because a form can look right and still have written the wrong thing.
 */
#include "shared/form_fixture.h"
#include "shared/loaded_key_rows.h"
#include "test_registry.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "registry/batteries/batteries.h"
#include "registry/batteries/cad_bateria.h"
#include "registry/batteries/con_bateria.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/supplier_code.h"
#include "registry/vehicle_lookup/con_veic.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace test_battery_form {

using namespace registry;

using namespace fixture::drive;

// The battery registry and its picker, driven through their controls.
class TestBatteryForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void numberZeroFilledIncludedAndFound();
    void conditionChecks_data();
    void conditionChecks();
    void vehicleField_data();
    void vehicleField();
    void alterationKeepsHiddenSeries();
    void dateUnderEachDisplayFormat_data();
    void dateUnderEachDisplayFormat();
    void cancelledConfirmations();
    void deletion();
    void actsOnTheBatteryLoaded_data();
    void actsOnTheBatteryLoaded();
    void supplierShownOnLookUp();

    void pickerReturnsIntoTheRegistry();
    void pickerConditionsAndOrders();
    void vehiclePickerReturnsIntoCarro();

private:
    // Owns the database and the scripted dialogs of one test run; init() replaces it and cleanup()
    // releases it.
    std::unique_ptr<fixture::FormSession> session_;
    // Borrowed from session_, so it must not be deleted here and is valid only between init() and
    // cleanup().
    ScriptedDialogs* dialogs_ = nullptr;
    db::Database& db() { return session_->t->db(); }
    // The company the form is expected to work under. Rows stored under "002" serve as neighbours
    // that must stay out of reach.
    const QString company = QStringLiteral("001");
    // Builds the key as the field shows it, with zeros on the left up to BatteryNumberWidth. A
    // text already longer than that comes back uncut, because rightJustified() does not truncate
    // by default.
    static QString number(const char* digits) {
        return QString::fromLatin1(digits).rightJustified(BatteryNumberWidth, u'0');
    }
    void vehicle(const QString& company, const QString& code, const QString& condition);
    void battery(const QString& company, const QString& no, const QString& condition,
                 const QString& brand, const QString& vehicle = {});
    // Finds the button by object name, so position 2 checks condicao2. setChecked() emits toggled
    // but not clicked; the picker test calls click() where the click itself matters.
    static void condition(QWidget& form, int position) {
        child<QRadioButton>(form, qPrintable(QStringLiteral("condicao%1").arg(position)))
            ->setChecked(true);
    }
    // Counts across all companies, so a result of 0 also rules out a row stored under the wrong
    // one.
    qint64 rows() { return fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANBATER")); }
};

// Qt Test calls this before each test function and again before each of its data rows, so a data
// row does not start from the session of the previous one.
void TestBatteryForm::init() {
    session_ = std::make_unique<fixture::FormSession>();
    dialogs_ = session_->dialogs.get();
}

// Runs after each test function or data row, even a failed one. The forms are locals of the test
// functions, so they are already destroyed when the session that owns their database goes.
void TestBatteryForm::cleanup() {
    session_.reset();
}

// Includes a valid vehicle first and then sets its condition by SQL. The update filters by code
// alone, so one code used under two companies would change in both; the tests here use different
// codes. A failed QCOMPARE leaves this helper but not the test that called it.
void TestBatteryForm::vehicle(const QString& owner, const QString& code, const QString& condition) {
    QCOMPARE(includeVehicle(db(), fixture::validVehicle(code), owner), std::nullopt);
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CON = ? WHERE C_COD = ?"),
                {condition, code});
}

// Stores a battery through the registry, which must accept it. The series is built from the number
// as passed, without zeros: number "5" gives "SERIE-5", the text alterationKeepsHiddenSeries()
// expects back.
void TestBatteryForm::battery(const QString& owner, const QString& no, const QString& condition,
                              const QString& brand, const QString& car) {
    Battery b;
    b.B_NO = no;
    b.B_CO = condition;
    b.B_MA = brand;
    b.B_CA = car;
    b.B_PO = car.isEmpty() ? QString() : QStringLiteral("E");
    b.B_SE = QStringLiteral("SERIE-") + no;
    QCOMPARE(includeBattery(db(), owner, b), std::nullopt);
}

// Typing 12 looks up and stores the 20-digit number; found again it fills the form and swaps the
// buttons.
void TestBatteryForm::numberZeroFilledIncludedAndFound() {
    TT_cad_bateria form(db());
    form.show();
    // Leaving the field is what runs the look-up. No battery has this number yet, so inclusion
    // becomes available while exclusion and alteration stay off.
    typeAndLeave(form, "seq", QStringLiteral("12"));
    QCOMPARE(child<QLineEdit>(form, "seq")->text(), number("12"));
    QVERIFY(enabled(form, "incluir"));
    QVERIFY(!enabled(form, "excluir") && !enabled(form, "alterar"));

    child<QLineEdit>(form, "marca")->setText(QStringLiteral("MOURA"));
    child<QLineEdit>(form, "num_nf")->setText(QStringLiteral("F1"));
    // A half is exact in binary, so 1500.5 converts without rounding and can be compared for
    // equality once it has been read back.
    child<TCurrencyEdit>(form, "km")->setValue(Fixed::fromDouble(1500.5));
    condition(form, 2);
    // The question is asked inside IncluirClick(), so the answer has to be queued before the call.
    dialogs_->answer(dialogs::Answer::Ok);
    form.IncluirClick();
    // Plain SQL checks the stored form of the keys, which a look-up through the registry could
    // hide: company '001', the zero-filled number and the condition as the character '2'.
    QCOMPARE(fixture::count(db(),
                            QStringLiteral("SELECT COUNT(*) FROM MANBATER WHERE B_EM = '001' AND "
                                           "B_NO = ? AND B_MA = 'MOURA' AND B_CO = '2'"),
                            {number("12")}),
             1);
    // Cleared after the inclusion.
    QCOMPARE(child<QLineEdit>(form, "seq")->text(), QString());
    QCOMPARE(child<QLineEdit>(form, "marca")->text(), QString());
    // Clearing also returns the condition from 2 to the first button, so the next battery does not
    // inherit it.
    QVERIFY(child<QRadioButton>(form, "condicao0")->isChecked());
    QVERIFY(!enabled(form, "incluir"));

    // "0012" and "12" fill to the same key, so leading zeros typed by the user make no difference
    // to which battery is found.
    typeAndLeave(form, "seq", QStringLiteral("0012"));
    QCOMPARE(child<QLineEdit>(form, "marca")->text(), QStringLiteral("MOURA"));
    QCOMPARE(child<QLineEdit>(form, "num_nf")->text(), QStringLiteral("F1"));
    QCOMPARE(child<TCurrencyEdit>(form, "km")->value(), Fixed::fromDouble(1500.5));
    QVERIFY(child<QRadioButton>(form, "condicao2")->isChecked());
    QVERIFY(!enabled(form, "incluir"));
    QVERIFY(enabled(form, "excluir") && enabled(form, "alterar"));
}

// Condition "Carro" needs a vehicle before a side; the other conditions take either or none.
void TestBatteryForm::conditionChecks_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("car");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("carro without vehicle, side given")
        << 1 << QString() << "E"
        << "Atenção! Condição da Bateria exige alocação num Carro"
        << "carro";
    // With both missing, the message is the one about the vehicle, which shows that the vehicle is
    // checked before the side.
    QTest::newRow("carro without vehicle nor side")
        << 1 << QString() << QString() << "Atenção! Condição da Bateria exige alocação num Carro"
        << "carro";
    QTest::newRow("carro without side")
        << 1 << "100" << QString() << "Atenção! Condição da Bateria exige posição num Carro"
        << "pos";
    // The side is typed in lower case here and in the next row, and the test expects it stored in
    // upper case.
    QTest::newRow("carro complete") << 1 << "100"
                                    << "d" << QString() << QString();
    QTest::newRow("reformador keeps vehicle and side") << 2 << "100"
                                                       << "e" << QString() << QString();
    QTest::newRow("estoque empty") << 0 << QString() << QString() << QString() << QString();
}

void TestBatteryForm::conditionChecks() {
    QFETCH(int, position);
    QFETCH(QString, car);
    QFETCH(QString, side);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Stored for all rows, so that a typed "100" passes the check on leaving the vehicle field and
    // the condition rule is what decides the outcome.
    vehicle(company, QStringLiteral("100"), QStringLiteral("A"));
    TT_cad_bateria form(db());
    form.show();
    typeAndLeave(form, "seq", QStringLiteral("7"));
    condition(form, position);
    typeAndLeave(form, "carro", car);
    // Sent key by key to pass through the field's own input handling; an empty side sends no key
    // at all.
    QTest::keyClicks(child<QLineEdit>(form, "pos"), side);
    // Queued for the refused rows too: if one of them got as far as the question, Ok would let it
    // through and the row count would show it.
    dialogs_->answer(dialogs::Answer::Ok);
    form.IncluirClick();
    if (!message.isEmpty()) {
        // Refused before the question: the only dialog is the warning.
        QCOMPARE(dialogs_->texts(), QStringList{message});
        QCOMPARE(form.focusWidget()->objectName(), focus);
        QCOMPARE(rows(), 0);
        // A refusal must not clear the form, so the user can add what is missing and try again
        // without typing the number anew.
        QCOMPARE(child<QLineEdit>(form, "seq")->text(), number("7"));
        return;
    }
    QCOMPARE(dialogs_->shown.size(), 1); // the confirmation
    const auto b = findBattery(db(), company, QStringLiteral("7"));
    QVERIFY(b);
    QCOMPARE(b->B_CO, QString::number(position));
    // Vehicle codes come padded with spaces, as vehicleField_data() shows, so the padding is
    // trimmed before the comparison. An empty code passes the same way.
    QCOMPARE(b->B_CA.trimmed(), car);
    QCOMPARE(b->B_PO, side.toUpper());
}

// The vehicle field: trimmed and padded, refused unless some company has it active.
void TestBatteryForm::vehicleField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("kept");
    // The leading space is dropped before the filling: " 100" becomes "100" and then gains five
    // spaces on the right.
    QTest::newRow("active here") << " 100" << QString() << "100     ";
    QTest::newRow("active in another company") << "200" << QString() << "200     ";
    QTest::newRow("sold") << "300"
                          << "Veículo não encontra-se Ativo" << QString();
    QTest::newRow("scrapped") << "400"
                              << "Veículo não encontra-se Ativo" << QString();
    QTest::newRow("missing") << "999"
                             << "Veículo não encontrado" << QString();
}

void TestBatteryForm::vehicleField() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, kept);
    vehicle(company, QStringLiteral("100"), QStringLiteral("A"));
    // Belongs to another company although the form works under "001"; the field must accept it all
    // the same.
    vehicle(QStringLiteral("002"), QStringLiteral("200"), QStringLiteral("A"));
    vehicle(company, QStringLiteral("300"), QStringLiteral("V"));
    vehicle(company, QStringLiteral("400"), QStringLiteral("S"));
    TT_cad_bateria form(db());
    form.show();
    typeAndLeave(form, "carro", typed);
    // An accepted code must raise no dialog at all, so the expected list is empty rather than a
    // list holding one empty text.
    QCOMPARE(dialogs_->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(child<QLineEdit>(form, "carro")->text(), kept);
    if (!message.isEmpty())
        QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("carro"));
}

// "&Alterar" asks nothing, writes what is shown and keeps the series the hidden field read.
void TestBatteryForm::alterationKeepsHiddenSeries() {
    battery(company, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("MOURA"));
    TT_cad_bateria form(db());
    form.show();
    // isHidden() reports that the field itself was hidden, whatever the state of its parents. The
    // series is therefore out of the user's reach but still has to survive the save.
    QVERIFY(child<QLineEdit>(form, "serie")->isHidden());
    typeAndLeave(form, "seq", QStringLiteral("5"));
    child<QLineEdit>(form, "marca")->setText(QStringLiteral("HELIAR"));
    condition(form, 3);
    form.AlterarClick();
    // No answer was scripted and no dialog appeared, so the save did not depend on a confirmation.
    QVERIFY(dialogs_->shown.isEmpty());
    const auto b = findBattery(db(), company, QStringLiteral("5"));
    QCOMPARE(b->B_MA, QStringLiteral("HELIAR"));
    QCOMPARE(b->B_CO, QStringLiteral("3"));
    QCOMPARE(b->B_SE, QStringLiteral("SERIE-5"));
    QCOMPARE(child<QLineEdit>(form, "seq")->text(), QString());

    // Altering into "Carro" without a vehicle is refused the same way.
    typeAndLeave(form, "seq", QStringLiteral("5"));
    condition(form, 1);
    form.AlterarClick();
    QCOMPARE(dialogs_->lastText(),
             QStringLiteral("Atenção! Condição da Bateria exige alocação num Carro"));
    // Still the 3 written by the first alteration: the refused one left the row as it was.
    QCOMPARE(findBattery(db(), company, QStringLiteral("5"))->B_CO, QStringLiteral("3"));
}

// The purchase date shown and typed follows the display format: the stored date comes back as it
// was and a typed one is stored as meant.
void TestBatteryForm::dateUnderEachDisplayFormat_data() {
    fixture::dateTypedUnderEachFormat();
}

void TestBatteryForm::dateUnderEachDisplayFormat() {
    QFETCH(QString, format);
    QFETCH(QString, typed);
    // A named local declared before the form, so it is destroyed after it and the chosen format
    // holds for the whole life of the form.
    const fixture::DisplayFormat shown(format);
    battery(company, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("MOURA"));
    // There is no filter because the battery just stored is the only row of the table.
    db::execute(db(), QStringLiteral("UPDATE MANBATER SET B_DA = ?"), {QDate(2023, 2, 1)});
    TT_cad_bateria form(db());
    form.show();
    typeAndLeave(form, "seq", QStringLiteral("5"));
    // Day and month are both below 13, so a swap would still be a valid date, 2 January 2023, and
    // shows up only in this comparison.
    QCOMPARE(child<TDataEdit>(form, "dtcomp")->date(), QDate(2023, 2, 1));
    typeAndLeave(form, "dtcomp", typed);
    form.AlterarClick();
    // Each typed text has to mean 4 March 2024. Read with day and month swapped it would be stored
    // as 3 April.
    QCOMPARE(findBattery(db(), company, QStringLiteral("5"))->B_DA, QDate(2024, 3, 4));
}

// A cancelled inclusion leaves the form as typed; a cancelled exclusion still clears it.
void TestBatteryForm::cancelledConfirmations() {
    TT_cad_bateria form(db());
    form.show();
    typeAndLeave(form, "seq", QStringLiteral("9"));
    child<QLineEdit>(form, "marca")->setText(QStringLiteral("MOURA"));
    form.IncluirClick(); // no answer scripted: Cancel
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(rows(), 0);
    QCOMPARE(child<QLineEdit>(form, "seq")->text(), number("9"));
    QCOMPARE(child<QLineEdit>(form, "marca")->text(), QStringLiteral("MOURA"));
    QVERIFY(enabled(form, "incluir"));

    // Stored while the form still shows 9 as a new number. Typing the number again repeats the
    // look-up, which now finds the row and makes exclusion possible.
    battery(company, QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("MOURA"));
    typeAndLeave(form, "seq", QStringLiteral("9"));
    // No answer is queued here either, so the question counts as cancelled: the row stays although
    // the form is emptied.
    form.ExcluirClick();
    QCOMPARE(rows(), 1);
    QCOMPARE(child<QLineEdit>(form, "seq")->text(), QString());
    QCOMPARE(child<QLineEdit>(form, "marca")->text(), QString());
    QVERIFY(!enabled(form, "excluir"));
}

// Two companies hold number 9, so a deletion that ignored the company would also remove the row of
// "002".
void TestBatteryForm::deletion() {
    battery(company, QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("MOURA"));
    battery(QStringLiteral("002"), QStringLiteral("9"), QStringLiteral("0"),
            QStringLiteral("MOURA"));
    TT_cad_bateria form(db());
    form.show();
    typeAndLeave(form, "seq", QStringLiteral("9"));
    dialogs_->answer(dialogs::Answer::Ok);
    form.ExcluirClick();
    QVERIFY(!findBattery(db(), company, QStringLiteral("9")));
    QVERIFY(findBattery(db(), QStringLiteral("002"), QStringLiteral("9")));
    QCOMPARE(child<QLineEdit>(form, "seq")->text(), QString());

    // Shown here, deleted from another workstation: the deletion says so.
    battery(company, QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("MOURA"));
    typeAndLeave(form, "seq", QStringLiteral("9"));
    db::execute(db(), QStringLiteral("DELETE FROM MANBATER WHERE B_EM = ?"), {company});
    // Drops the dialogs of the first deletion, so the comparison below sees those of the second
    // one alone.
    dialogs_->clear();
    dialogs_->answer(dialogs::Answer::Ok);
    form.ExcluirClick();
    // Order matters: the question comes first, and the missing row is noticed when the deletion is
    // carried out.
    QCOMPARE(dialogs_->texts(), (QStringList{QStringLiteral("Você Confirma a Exclusão ?"),
                                             changedElsewhere(KeyAction::Deletion).message}));
}

// "&Excluir" and "&Alterar" act on the battery the form loaded, by the keys it shows: a number
// typed over without leaving the field (as when the button is pressed by its Alt letter), a
// number emptied, or the company switched elsewhere since the load, writes nothing and says why;
// the form keeps what it shows.
void TestBatteryForm::actsOnTheBatteryLoaded_data() {
    // The loaded number is given zero-filled, as the field shows it after the look-up.
    fixture::loadedKeyRows({{"excluir", true}, {"alterar", false}},
                           QStringLiteral("o registro consultado"), number("9"),
                           QStringLiteral("7"), QStringLiteral("001"));
}

void TestBatteryForm::actsOnTheBatteryLoaded() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    battery(company, QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("MOURA"));
    // A real battery under the number typed over. If a button used the text in the field instead
    // of the loaded key, this row would be changed or deleted rather than simply not found.
    battery(company, QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("HELIAR"));
    battery(QStringLiteral("002"), QStringLiteral("9"), QStringLiteral("0"),
            QStringLiteral("MOURA"));
    TT_cad_bateria form(db());
    form.show();
    typeAndLeave(form, "seq", QStringLiteral("9"));
    // A brand that no stored row has. It must stay on screen after the refusal and must not reach
    // any of the three batteries.
    child<QLineEdit>(form, "marca")->setText(QStringLiteral("ZETA"));
    // In this column "002" means a switch of company and not a text for the number field. In the
    // other branch setText() changes the field without leaving it, so no new look-up runs.
    if (shown == u"002")
        QVERIFY(Session::instance().switchCompany(shown));
    else
        child<QLineEdit>(form, "seq")->setText(shown);
    dialogs_->answer(dialogs::Answer::Ok);
    // Pressed as the clerk presses it: the form checks the record shown first.
    child<QAbstractButton>(form, button)->click();
    QCOMPARE(dialogs_->texts(), QStringList{message});
    QCOMPARE(child<QLineEdit>(form, "marca")->text(), QStringLiteral("ZETA"));
    QCOMPARE(findBattery(db(), company, QStringLiteral("9"))->B_MA, QStringLiteral("MOURA"));
    QCOMPARE(findBattery(db(), company, QStringLiteral("7"))->B_MA, QStringLiteral("HELIAR"));
    QCOMPARE(findBattery(db(), QStringLiteral("002"), QStringLiteral("9"))->B_MA,
             QStringLiteral("MOURA"));
}

// The look-up runs the supplier exit: the name is shown; a missing supplier is refused.
void TestBatteryForm::supplierShownOnLookUp() {
    TT_cad_bateria form(db());
    form.show();
    auto* forn = child<QLineEdit>(form, "forn");
    // setText() does not leave the field, so the exit handler is called by hand. It turns "A12"
    // into "A-0012", filling the digits to four.
    forn->setText(QStringLiteral("A12"));
    form.fornExit();
    QCOMPARE(forn->displayText(), QStringLiteral("A-0012"));
    QCOMPARE(child<QLabel>(form, "des_for")->text(), QStringLiteral("ACME"));
    // Number 3 is new, and its look-up must keep the supplier entered before it: the inclusion
    // below stores "A-0012".
    typeAndLeave(form, "seq", QStringLiteral("3"));
    dialogs_->answer(dialogs::Answer::Ok);
    form.IncluirClick();
    QCOMPARE(findBattery(db(), company, QStringLiteral("3"))->B_FO, QStringLiteral("A-0012"));
    QCOMPARE(child<QLabel>(form, "des_for")->text(), QString());
    // This time the test does not call fornExit(); the name appears as part of loading the
    // battery.
    typeAndLeave(form, "seq", QStringLiteral("3"));
    QCOMPARE(child<QLabel>(form, "des_for")->text(), QStringLiteral("ACME"));

    forn->setText(QStringLiteral("B77"));
    form.fornExit();
    QCOMPARE(dialogs_->lastText(), SupplierNotFound);
    // The name of the earlier supplier must go as well, or ACME would stand beside a code that was
    // refused.
    QCOMPARE(child<QLabel>(form, "des_for")->text(), QString());
    QCOMPARE(form.focusWidget(), forn);
}

// The search button opens the picker with "A": the chosen number comes back, is looked up and
// the focus goes to the brand.
void TestBatteryForm::pickerReturnsIntoTheRegistry() {
    battery(company, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("MOURA"));
    battery(company, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("HELIAR"));
    TT_cad_bateria form(db());
    form.show();
    // Stands in for the user while the picker is open. The cast relies on this button opening the
    // battery picker; the form name is compared after the click.
    dialogs_->onModal = [](QDialog* d) {
        auto* p = static_cast<TT_con_bateria*>(d);
        d->show();
        // Rows count from 0 and the list is ordered by number, so row 1 is battery 2. Choosing the
        // second row tells a real choice from a default on the first.
        p->grid()->setCurrentIndex(p->model()->index(1, 0));
        p->OkClick();
        return int(QDialog::Accepted);
    };
    child<QPushButton>(form, "bt_seq")->click();
    QCOMPARE(dialogs_->modalForms, QStringList{TT_con_bateria::FormName});
    QCOMPARE(child<QLineEdit>(form, "seq")->text(), number("2"));
    // The picker hands back a number, so the brand on screen shows that the form looked the
    // battery up afterwards.
    QCOMPARE(child<QLineEdit>(form, "marca")->text(), QStringLiteral("HELIAR"));
    QVERIFY(enabled(form, "alterar"));
    QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("marca"));
}

// Opens on "Todos" ordered by number; a condition lists only its batteries; titles reorder and
// "KM" re-reads with no order; other companies never show.
void TestBatteryForm::pickerConditionsAndOrders() {
    // Stored in the order 3, 1, 2, so the sorted list below cannot come from the order of
    // insertion.
    battery(company, QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("AAA"));
    battery(company, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("CCC"));
    battery(company, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("BBB"));
    battery(QStringLiteral("002"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("DDD"));
    // Set before the picker is built, so that it opens for this caller.
    generic::origem_consulta = lookups::Browse;
    TT_con_bateria p(db());
    p.show();
    QVERIFY(child<QRadioButton>(p, "condicao5")->isChecked());
    QCOMPARE(column(p, 0), (QStringList{number("1"), number("2"), number("3")}));
    QVERIFY(p.okButton()->isEnabled());

    // click() is enough to refresh this list; the component picker has a separate step for
    // applying the condition.
    child<QRadioButton>(p, "condicao3")->click();
    QCOMPARE(column(p, 0), (QStringList{number("2"), number("3")}));
    QCOMPARE(p.orderedColumn(), 0);
    // Brand order is the reverse of number order here: AAA belongs to battery 3 and BBB to battery
    // 2. The list can match only if it was really sorted again.
    p.TitleClick(2);
    QCOMPARE(column(p, 2), (QStringList{"AAA", "BBB"}));
    QCOMPARE(p.orderedColumn(), 2);
    // Only the number of rows is compared, because without an order their sequence is not settled.
    p.TitleClick(5);
    QCOMPARE(p.model()->rowCount(), 2);

    // No battery is in condition 4. With nothing to choose, the OK button has to go off.
    child<QRadioButton>(p, "condicao4")->click();
    QCOMPARE(p.model()->rowCount(), 0);
    QVERIFY(!p.okButton()->isEnabled());
}

// The vehicle search button opens the vehicle picker with "I": the code comes back through the
// vehicle exit and the focus goes to the km.
void TestBatteryForm::vehiclePickerReturnsIntoCarro() {
    vehicle(company, QStringLiteral("100"), QStringLiteral("A"));
    vehicle(company, QStringLiteral("200"), QStringLiteral("A"));
    TT_cad_bateria form(db());
    form.show();
    // Both vehicles are active, and row 1 is the second of them, "200".
    dialogs_->onModal = [](QDialog* d) {
        auto* p = static_cast<TT_con_veic*>(d);
        d->show();
        p->grid()->setCurrentIndex(p->model()->index(1, 0));
        p->OkClick();
        return int(QDialog::Accepted);
    };
    child<QPushButton>(form, "bt_carro")->click();
    QCOMPARE(generic::origem_consulta, QStringLiteral("I"));
    // The padding to eight characters is the work of the vehicle field's exit, so the code did not
    // just land in the field as text.
    QCOMPARE(child<QLineEdit>(form, "carro")->text(), QStringLiteral("200     "));
    QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("km"));
    QVERIFY(dialogs_->texts().isEmpty());
}

DARVO_TEST(TestBatteryForm)

} // namespace test_battery_form

#include "test_battery_form.moc"
