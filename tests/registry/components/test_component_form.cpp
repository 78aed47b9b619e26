/*
 * Exercises the component form and its picker as a user would, comparing the widgets, the dialogs
 * and the MANMOTOR rows after each step. Before each test the session is rebuilt and given a stock
 * item and a vehicle for the look-ups to find. store() puts components straight into the registry,
 * while fillValid() types a new one into the form up to the point where it can be included.
 * Answers and picker callbacks must be set before the click that uses them, and the caller code or
 * company before the form or picker is built.
 */
#include "shared/form_fixture.h"
#include "shared/loaded_key_rows.h"
#include "test_registry.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/generic.h"
#include "core/session.h"
#include "lookups/caller_table.h"
#include "lookups/stock_item_edit.h"
#include "registry/components/cad_componente.h"
#include "registry/components/components.h"
#include "registry/components/con_moto.h"
#include "registry/shared/supplier_code.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace test_component_form {

using namespace registry;

using namespace fixture::drive;

// The component registry and its picker, driven through their controls.
class TestComponentForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void includeLookUpAlterDelete();
    void actsOnTheComponentLoaded_data();
    void actsOnTheComponentLoaded();
    void measuresFollowTheType_data();
    void measuresFollowTheType();
    void validationAfterConfirmation_data();
    void validationAfterConfirmation();
    void cancelledInclusionLeavesTheForm();
    void negativeKmRefused_data();
    void negativeKmRefused();
    void lookUpRefusals_data();
    void lookUpRefusals();
    void stockItemLinkedElsewhere_data();
    void stockItemLinkedElsewhere();
    void datesUnderEachDisplayFormat_data();
    void datesUnderEachDisplayFormat();

    void pickerReturnsIntoTheRegistry();
    void pickerConditionByCaller_data();
    void pickerConditionByCaller();
    void pickerSelectsConditionAndRange();

private:
    // Holds the database and the dialogs for a single test run. The forms are locals of the tests,
    // so they are destroyed before it.
    std::unique_ptr<fixture::FormSession> session_;
    // Points into session_ and is renewed with it by init(); it is not owned here.
    ScriptedDialogs* dialogs_ = nullptr;
    db::Database& db() { return session_->t->db(); }
    const QString company = QStringLiteral("001");
    // The default item is the blank stock code: the dashes of "01-02-0003" with spaces in place of
    // the digits, ten characters in all. The default brand is the one the registry accepts.
    void store(const QString& owner, const QString& code, int condition,
               const QString& item = QStringLiteral("  -  -    "),
               const QString& brand = QStringLiteral("001"));
    // A form with brand, engine type and supplier filled: ready for "&Incluir".
    void fillValid(TT_cad_componente& form, const QString& code);
    // Picks the item by its code and not by its position. Setting the index from code does not
    // emit the combo box's activated signal, so the change handler is called by hand. A code that
    // is not listed leaves the choice as it was.
    static void chooseType(TT_cad_componente& form, const char* code) {
        auto* tipo = child<QComboBox>(form, "tipo");
        for (int i = 0; i < tipo->count(); ++i)
            if (typeOfItem(tipo->itemText(i)) == QLatin1String(code)) {
                tipo->setCurrentIndex(i);
                form.tipoChange(i);
            }
    }
    // Counts components of all companies, so tests that store under "002" must include those rows
    // in the expected number.
    qint64 rows() { return fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANMOTOR")); }
};

void TestComponentForm::init() {
    session_ = std::make_unique<fixture::FormSession>();
    dialogs_ = session_->dialogs.get();
    // The rows from here on belong together: the item refers to '001', inserted here, and to the
    // material '01-02-0003', whose description the form shows beside the code.
    db::execute(db(),
                QStringLiteral("INSERT INTO ESTALMOX (A_CO, A_NO) VALUES ('001', 'CENTRAL')"));
    db::execute(db(), QStringLiteral("INSERT INTO ESTMATER (M_CO, M_DE) VALUES "
                                     "('01-02-0003', 'MOTOR OM366')"));
    db::execute(db(),
                QStringLiteral("INSERT INTO ESTITEM (IE_AL, IE_CO) VALUES ('001', '01-02-0003')"));
    // Vehicle "100" is the one the tests type as existing; "999" is left out on purpose for the
    // refusal.
    QCOMPARE(includeVehicle(db(), fixture::validVehicle(QStringLiteral("100")), company),
             std::nullopt);
}

void TestComponentForm::cleanup() {
    session_.reset();
}

// Goes through the registry, which must accept the component, so a test cannot start from a row
// the registry would refuse. A different brand is written afterwards by SQL with a filter on the
// code alone, so the same code in another company would change too.
void TestComponentForm::store(const QString& owner, const QString& code, int condition,
                              const QString& item, const QString& brand) {
    Component c;
    c.M_COD = code;
    c.M_CON = condition;
    c.M_MAR = QStringLiteral("001");
    c.M_TIP = QStringLiteral("01");
    c.M_FOR = QStringLiteral("A-0012");
    c.M_ALM = QStringLiteral("001");
    c.M_MAT = item;
    // Has a thousands group and a decimal part, so the picker test can check how the column is
    // formatted: 1234.5 is shown as "1,234.5".
    c.M_KM = Fixed::fromDouble(1234.5);
    QCOMPARE(includeComponent(db(), owner, c), std::nullopt);
    // A brand missing from its catalogue can only come from outside the registry.
    if (brand != u"001")
        db::execute(db(), QStringLiteral("UPDATE MANMOTOR SET M_MAR = ? WHERE M_COD = ?"),
                    {brand, code});
}

// The code goes first because leaving it runs the look-up, and a code already stored would fill
// the form from its row. Brand "1" is filled to "001" on leaving. The supplier is set without
// leaving its field, so its exit handler is called here to bring the code into shape and show the
// name.
void TestComponentForm::fillValid(TT_cad_componente& form, const QString& code) {
    typeAndLeave(form, "codi", code);
    typeAndLeave(form, "marc", QStringLiteral("1"));
    chooseType(form, "01");
    auto* forn = child<QLineEdit>(form, "forn");
    forn->setText(QStringLiteral("A12"));
    form.fornExit();
}

// The whole cycle: a new code in lower case is stored upper case; found, the form shows it with
// its descriptions and measures; alteration asks nothing; exclusion asks and clears.
void TestComponentForm::includeLookUpAlterDelete() {
    TT_cad_componente form(db());
    form.show();
    // The space and the lower case are deliberate: the field must drop one and raise the other
    // before the code is looked up.
    fillValid(form, QStringLiteral(" ab1"));
    QCOMPARE(child<QLineEdit>(form, "codi")->text(), QStringLiteral("AB1"));
    QVERIFY(enabled(form, "incluir") && !enabled(form, "alterar") && !enabled(form, "excluir"));
    QCOMPARE(child<QLineEdit>(form, "marc")->text(), QStringLiteral("001"));
    QCOMPARE(child<QLabel>(form, "des_mar")->text(), QStringLiteral("CUMMINS"));
    QCOMPARE(child<QLabel>(form, "des_for")->text(), QStringLiteral("ACME"));
    child<QRadioButton>(form, "condicao1")->setChecked(true);
    typeAndLeave(form, "car", QStringLiteral("100"));
    child<TIntEdit>(form, "ano")->setValue(2019);
    child<QLineEdit>(form, "bci")->setText(QStringLiteral("STD"));
    child<TCurrencyEdit>(form, "km")->setValue(Fixed::fromDouble(100.5));
    dialogs_->answer(dialogs::Answer::Ok);
    form.IncluirClick();
    // A single dialog, the question: nothing in the filled form gave rise to a warning.
    QCOMPARE(dialogs_->shown.size(), 1);
    auto c = findComponent(db(), company, QStringLiteral("AB1"));
    QVERIFY(c);
    // The trim lets the comparison ignore any spaces that fill the stored code.
    QCOMPARE(c->M_COD.trimmed(), QStringLiteral("AB1"));
    QCOMPARE(c->M_CON, 1);
    QCOMPARE(c->M_TIP, QStringLiteral("01"));
    QCOMPARE(c->M_CAR.trimmed(), QStringLiteral("100"));
    QCOMPARE(c->M_BCI, QStringLiteral("STD"));
    // The test typed no such value, so the form supplied "001" by itself.
    QCOMPARE(c->M_ALM, QStringLiteral("001"));
    QCOMPARE(c->M_FOR, QStringLiteral("A-0012"));
    QCOMPARE(child<QLineEdit>(form, "codi")->text(), QString());
    // An index of -1 means no type is selected, which differs from the first item at index 0.
    QCOMPARE(child<QComboBox>(form, "tipo")->currentIndex(), -1);
    QVERIFY(child<QRadioButton>(form, "condicao0")->isChecked());

    // Lower case again, to show that the look-up of a stored code goes through the same conversion
    // as the inclusion.
    typeAndLeave(form, "codi", QStringLiteral("ab1"));
    QVERIFY(!enabled(form, "incluir") && enabled(form, "alterar") && enabled(form, "excluir"));
    QCOMPARE(child<QLabel>(form, "des_mar")->text(), QStringLiteral("CUMMINS"));
    QCOMPARE(child<QLabel>(form, "des_for")->text(), QStringLiteral("ACME"));
    QCOMPARE(typeOfItem(child<QComboBox>(form, "tipo")->currentText()), QStringLiteral("01"));
    QCOMPARE(child<QLineEdit>(form, "bci")->text(), QStringLiteral("STD"));
    QCOMPARE(child<TIntEdit>(form, "ano")->value(), 2019);
    QVERIFY(child<QRadioButton>(form, "condicao1")->isChecked());

    child<QRadioButton>(form, "condicao2")->setChecked(true);
    child<TIntEdit>(form, "ano")->setValue(2021);
    form.AlterarClick();
    // The list was not cleared since the inclusion, so a count still at 1 means the alteration
    // showed no dialog.
    QCOMPARE(dialogs_->shown.size(), 1);
    c = findComponent(db(), company, QStringLiteral("AB1"));
    QCOMPARE(c->M_CON, 2);
    QCOMPARE(c->M_ANO, 2021);
    // The alteration changed the condition and the year alone; a measure loaded with the record
    // must be written back unchanged.
    QCOMPARE(c->M_BCI, QStringLiteral("STD"));

    typeAndLeave(form, "codi", QStringLiteral("AB1"));
    form.ExcluirClick(); // cancelled: kept, cleared
    QCOMPARE(rows(), 1);
    QCOMPARE(child<QLineEdit>(form, "codi")->text(), QString());
    // The cancelled exclusion emptied the form, so the component has to be loaded again before the
    // confirmed one.
    typeAndLeave(form, "codi", QStringLiteral("AB1"));
    dialogs_->answer(dialogs::Answer::Ok);
    form.ExcluirClick();
    QCOMPARE(rows(), 0);
}

// "&Excluir" and "&Alterar" act on the component the form loaded, by the keys it shows: a code
// typed over without leaving the field, a code emptied, or the company switched elsewhere since
// the load, writes nothing and says why; the form keeps what it shows.
void TestComponentForm::actsOnTheComponentLoaded_data() {
    fixture::loadedKeyRows({{"excluir", true}, {"alterar", false}},
                           QStringLiteral("o registro consultado"), QStringLiteral("AB1"),
                           QStringLiteral("AB2"), QStringLiteral("001"));
}

// Three rows cover the keys a button could pick by mistake: the loaded AB1, the AB2 typed over it,
// and the AB1 of the company switched to. Since all of them exist, acting on the wrong one would
// leave a trace.
void TestComponentForm::actsOnTheComponentLoaded() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    store(company, QStringLiteral("AB1"), 0);
    store(company, QStringLiteral("AB2"), 0);
    store(QStringLiteral("002"), QStringLiteral("AB1"), 0);
    TT_cad_componente form(db());
    form.show();
    typeAndLeave(form, "codi", QStringLiteral("AB1"));
    // No stored row has this year, so it marks the unsaved edit: it has to remain in the form and
    // be absent from the table.
    child<TIntEdit>(form, "ano")->setValue(2030);
    // "002" in this column asks for a switch of company; the other values are put into the code
    // field without leaving it, so the loaded record stays the same.
    if (shown == u"002")
        QVERIFY(Session::instance().switchCompany(shown));
    else
        child<QLineEdit>(form, "codi")->setText(shown);
    dialogs_->answer(dialogs::Answer::Ok);
    // Pressed as the clerk presses it: the form checks the record shown first.
    child<QAbstractButton>(form, button)->click();
    QCOMPARE(dialogs_->texts(), QStringList{message});
    QCOMPARE(child<TIntEdit>(form, "ano")->value(), 2030);
    // Together the two counts cover both buttons: three rows left means nothing was deleted, and
    // no row with 2030 means nothing was altered.
    QCOMPARE(rows(), 3);
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANMOTOR WHERE M_ANO = "
                                                 "2030")),
             0);
}

// An engine type opens the measures and names their tab; other types, and no type, hide them.
void TestComponentForm::measuresFollowTheType_data() {
    QTest::addColumn<QString>("typeCode");
    QTest::addColumn<bool>("engine");
    QTest::newRow("engine") << "01" << true;
    QTest::newRow("gearbox") << "02" << false;
}

// Checks the list of types first, since chooseType() depends on its texts, then the title of the
// measures tab and the groups on that page.
void TestComponentForm::measuresFollowTheType() {
    QFETCH(QString, typeCode);
    QFETCH(bool, engine);
    TT_cad_componente form(db());
    form.show();
    auto* tipo = child<QComboBox>(form, "tipo");
    QCOMPARE(tipo->count(), 2);
    // The text starts with the code, which typeOfItem() reads back, and an engine type ends in
    // "(motor)". The gearbox below has no such ending.
    QCOMPARE(tipo->itemText(0), QStringLiteral("01  MOTOR DIESEL   (motor)"));
    QCOMPARE(tipo->itemText(1), QStringLiteral("02  CAIXA"));
    chooseType(form, qPrintable(typeCode));
    auto* tabs = child<QTabWidget>(form, "paginas");
    // The tab is kept and only loses its title, so the page numbers stay valid whatever the type.
    QCOMPARE(tabs->tabText(TT_cad_componente::Medidas),
             engine ? QStringLiteral("Medidas") : QString());
    // isHidden() looks at the group's own state. isVisible() would also be false while another tab
    // is in front, and so would not tell the two cases apart.
    for (QGroupBox* g : tabs->widget(TT_cad_componente::Medidas)->findChildren<QGroupBox*>())
        QCOMPARE(!g->isHidden(), engine);
    // Clearing the form removes the type too, so the title must go even after an engine was
    // chosen.
    form.LimparClick();
    QCOMPARE(tabs->tabText(TT_cad_componente::Medidas), QString());
}

// "&Incluir" asks first, then checks brand, type and supplier in that order.
void TestComponentForm::validationAfterConfirmation_data() {
    QTest::addColumn<bool>("brand");
    QTest::addColumn<bool>("typeChosen");
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("nothing") << false << false << false << "Informe a Marca do Componente"
                             << "marc";
    QTest::newRow("no type") << true << false << false << "Informe o Tipo do Componente"
                             << "tipo";
    QTest::newRow("no supplier") << true << true << false << "Informe o Fornecedor do Componente"
                                 << "forn";
}

void TestComponentForm::validationAfterConfirmation() {
    QFETCH(bool, brand);
    QFETCH(bool, typeChosen);
    QFETCH(bool, supplier);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TT_cad_componente form(db());
    form.show();
    typeAndLeave(form, "codi", QStringLiteral("X1"));
    if (brand)
        typeAndLeave(form, "marc", QStringLiteral("1"));
    if (typeChosen)
        chooseType(form, "01");
    if (supplier)
        child<QLineEdit>(form, "forn")->setText(QStringLiteral("A-0012"));
    // Starts from the other tab on purpose: a field on a page that is not in front cannot take the
    // focus, so the form must return to the identification page before it points at the missing
    // field.
    child<QTabWidget>(form, "paginas")->setCurrentIndex(TT_cad_componente::Medidas);
    dialogs_->answer(dialogs::Answer::Ok);
    form.IncluirClick();
    // The question and then the refusal. The battery form works the other way round and refuses
    // before it asks.
    QCOMPARE(dialogs_->shown.size(), 2);
    QCOMPARE(dialogs_->lastText(), message);
    QCOMPARE(form.focusWidget()->objectName(), focus);
    QCOMPARE(child<QTabWidget>(form, "paginas")->currentIndex(),
             int(TT_cad_componente::Identificacao));
    QCOMPARE(rows(), 0);
    // The code stays after a refusal, so the user can complete the component without starting
    // over.
    QCOMPARE(child<QLineEdit>(form, "codi")->text(), QStringLiteral("X1"));
}

// With no answer queued the question counts as cancelled. The form must then keep both the typed
// values and the descriptions looked up for them.
void TestComponentForm::cancelledInclusionLeavesTheForm() {
    TT_cad_componente form(db());
    form.show();
    fillValid(form, QStringLiteral("X1"));
    form.IncluirClick();
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(rows(), 0);
    QCOMPARE(child<QLineEdit>(form, "codi")->text(), QStringLiteral("X1"));
    QCOMPARE(child<QLabel>(form, "des_mar")->text(), QStringLiteral("CUMMINS"));
    QVERIFY(enabled(form, "incluir"));
}

// A km counter typed negative is refused when left; one that reached the form another way is
// refused by the save, on its field, with nothing stored.
void TestComponentForm::negativeKmRefused_data() {
    QTest::addColumn<QString>("field");
    for (const char* f : {"km", "kr", "kt"})
        QTest::newRow(f) << f;
}

// Covers two ways in: the check on leaving the field, then the one made by the save. The form is
// otherwise valid, so the negative value is the only reason left for a refusal.
void TestComponentForm::negativeKmRefused() {
    QFETCH(QString, field);
    TT_cad_componente form(db());
    form.show();
    fillValid(form, QStringLiteral("X1"));
    typeAndLeave(form, field, QStringLiteral("-50"));
    QCOMPARE(dialogs_->texts(), QStringList{NegativeQuantity});
    // The refused -50 is replaced by zero and does not stay in the field.
    QCOMPARE(child<TCurrencyEdit>(form, field)->value(), Fixed());
    // Setting the value from code skips the check on leaving, so the negative number is still
    // there when the save begins.
    child<TCurrencyEdit>(form, field)->setValue(Fixed::fromInt(-50));
    dialogs_->clear();
    dialogs_->answer(dialogs::Answer::Ok);
    form.IncluirClick();
    QCOMPARE(rows(), 0);
    // Only the last dialog is compared, because the confirmation comes before it.
    QCOMPARE(dialogs_->lastText(), NegativeQuantity);
    QCOMPARE(form.focusWidget()->objectName(), field);
}

// A brand, vehicle or stock item that is not there is refused and emptied.
void TestComponentForm::lookUpRefusals_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("emptied");
    QTest::newRow("brand") << "marc"
                           << "9"
                           << "Marca de Componente não encontrada"
                           << "";
    QTest::newRow("vehicle") << "car"
                             << "999"
                             << "Veículo não encontrado"
                             << "";
    // The last part is filled to four digits on leaving, so "01-02-9" means 01-02-0009, which
    // init() did not insert. An emptied item keeps its dashes, unlike the other two fields.
    QTest::newRow("item") << "mat"
                          << "01-02-9" << StockItemNotFound << "  -  -    ";
}

// The same steps serve the three fields. A refusal has three effects to keep together: one
// message, the field emptied and the focus back on it.
void TestComponentForm::lookUpRefusals() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, emptied);
    TT_cad_componente form(db());
    form.show();
    typeAndLeave(form, qPrintable(field), typed);
    QCOMPARE(dialogs_->texts(), QStringList{message});
    QCOMPARE(child<QLineEdit>(form, qPrintable(field))->text(), emptied);
    QCOMPARE(form.focusWidget()->objectName(), field);
}

// A stock item belongs to one component of the company: another component of the same company
// is refused by name; the component itself and other companies are not.
void TestComponentForm::stockItemLinkedElsewhere_data() {
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("another component") << "001"
                                       << "Y1"
                                       << "Item de Estoque já associado ao Componente X1";
    QTest::newRow("the component itself") << "001"
                                          << "X1" << QString();
    QTest::newRow("another company") << "002"
                                     << "Y1" << QString();
}

void TestComponentForm::stockItemLinkedElsewhere() {
    QFETCH(QString, owner);
    QFETCH(QString, code);
    QFETCH(QString, message);
    store(company, QStringLiteral("X1"), 0, QStringLiteral("01-02-0003"));
    // Set after X1 is stored and before the form is built, so for the "002" row the link lies in
    // one company and the form works in the other.
    generic::cod_empresa = owner;
    TT_cad_componente form(db());
    form.show();
    // X1 in its own company is already stored, so typing its code loads it; the other rows
    // describe a component that does not exist yet and need the whole form filled.
    if (owner != company || code != u"X1") {
        fillValid(form, code);
    } else {
        typeAndLeave(form, "codi", code);
        // Removes whatever the loading may have shown, so the check below concerns the item field
        // alone.
        dialogs_->clear();
    }
    // "01-02-3" is filled to "01-02-0003", the item X1 already holds, so the comparison has to be
    // made on the completed code.
    typeAndLeave(form, "mat", QStringLiteral("01-02-3"));
    if (message.isEmpty()) {
        QVERIFY(dialogs_->texts().isEmpty());
        QCOMPARE(child<QLineEdit>(form, "mat")->text(), QStringLiteral("01-02-0003"));
        QCOMPARE(child<QLabel>(form, "des_mat")->text(), QStringLiteral("MOTOR OM366"));
        return;
    }
    QCOMPARE(dialogs_->texts(), QStringList{message});
    QCOMPARE(child<QLineEdit>(form, "mat")->text(), lookups::StockItemEdit::Blank);
    QCOMPARE(child<QLabel>(form, "des_mat")->text(), QString());
    QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("mat"));
    // Written past the field, the registry refuses it too.
    child<EditControl>(form, "mat")->setText(QStringLiteral("01-02-0003"));
    // Confirmed on purpose: the save has to get past the question to reach the registry's own
    // check of the item.
    dialogs_->answer(dialogs::Answer::Ok);
    form.IncluirClick();
    QCOMPARE(dialogs_->lastText(), message);
    // The one row is X1 from the start of the test; the second component was not stored.
    QCOMPARE(rows(), 1);
}

// The search button opens the picker with "A" on "Estoque"; the choice is looked up and the focus
// goes to the brand.
// The dates shown and typed follow the display format: a stored date comes back as it was and a
// typed one is stored as meant (day and month never swapped, a two-digit year never lost).
void TestComponentForm::datesUnderEachDisplayFormat_data() {
    fixture::dateTypedUnderEachFormat();
}

void TestComponentForm::datesUnderEachDisplayFormat() {
    QFETCH(QString, format);
    QFETCH(QString, typed);
    // Declared ahead of the form, so it outlives it and the same format serves for showing and for
    // reading the dates.
    const fixture::DisplayFormat shown(format);
    store(company, QStringLiteral("AB1"), 0);
    // One date is stored here and never typed, the other is typed below. The first tests the way
    // out to the screen and back, the second the way in.
    db::execute(db(), QStringLiteral("UPDATE MANMOTOR SET M_COL = ? WHERE M_COD = 'AB1'"),
                {QDate(2023, 2, 1)});
    TT_cad_componente form(db());
    form.show();
    typeAndLeave(form, "codi", QStringLiteral("AB1"));
    // 1 February and 2 January are both valid dates, so a swap of day and month would raise no
    // error and must be caught by comparing.
    QCOMPARE(child<TDataEdit>(form, "col")->date(), QDate(2023, 2, 1));
    typeAndLeave(form, "comp", typed);
    form.AlterarClick();
    const auto c = findComponent(db(), company, QStringLiteral("AB1"));
    QCOMPARE(c->M_COM, QDate(2024, 3, 4));
    // Saving writes back the date that was shown, so even an untouched field could be damaged by a
    // wrong reading of its text.
    QCOMPARE(c->M_COL, QDate(2023, 2, 1));
}

void TestComponentForm::pickerReturnsIntoTheRegistry() {
    store(company, QStringLiteral("A1"), 0);
    store(company, QStringLiteral("B1"), 0);
    // In another condition than the other two, so it must be missing from the list the picker
    // opens with.
    store(company, QStringLiteral("C1"), 1);
    TT_cad_componente form(db());
    form.show();
    QStringList listed;
    bool groupEnabled = false;
    // The callback fills locals by reference, which is sound because the picker is opened and
    // closed within click(). The comparisons wait until afterwards: QCOMPARE leaves by a plain
    // return, which a function returning int does not allow.
    dialogs_->onModal = [&](QDialog* d) {
        auto* p = static_cast<TT_con_moto*>(d);
        d->show();
        listed = keys(*p);
        groupEnabled = child<QGroupBox>(*p, "condicao")->isEnabled();
        // Row 1 is the second entry, B1, so a picker that returned its first row would not pass.
        p->grid()->setCurrentIndex(p->model()->index(1, 0));
        p->OkClick();
        return int(QDialog::Accepted);
    };
    child<QPushButton>(form, "bt_codi")->click();
    QCOMPARE(listed, (QStringList{"A1", "B1"}));
    QVERIFY(groupEnabled);
    QCOMPARE(child<QLineEdit>(form, "codi")->text(), QStringLiteral("B1"));
    QVERIFY(enabled(form, "alterar"));
    QCOMPARE(child<QLabel>(form, "des_mar")->text(), QStringLiteral("CUMMINS"));
    QCOMPARE(form.focusWidget()->objectName(), QStringLiteral("marc"));
}

// The caller code fixes the condition; only the registry and the menu may change it. A component
// whose brand is missing is never listed.
void TestComponentForm::pickerConditionByCaller_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("condition");
    QTest::addColumn<bool>("groupEnabled");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("menu") << "Z" << 0 << true << QStringList{"A1"};
    QTest::newRow("registry") << "A" << 0 << true << QStringList{"A1"};
    QTest::newRow("rebuild") << "B" << 2 << false << QStringList{"R1"};
    QTest::newRow("exchange, removed") << "C" << 1 << false << QStringList{"V1"};
    QTest::newRow("exchange, fitted") << "D" << 0 << false << QStringList{"A1"};
}

void TestComponentForm::pickerConditionByCaller() {
    QFETCH(QString, code);
    QFETCH(int, condition);
    QFETCH(bool, groupEnabled);
    QFETCH(QStringList, listed);
    store(company, QStringLiteral("A1"), 0);
    // Shares condition 0 with A1 and differs in its brand, "999", so its absence from the lists
    // can come from the brand alone.
    store(company, QStringLiteral("NB"), 0, QStringLiteral("  -  -    "), QStringLiteral("999"));
    store(company, QStringLiteral("V1"), 1);
    store(company, QStringLiteral("R1"), 2);
    // Also in condition 0, but owned by another company, so it must not appear beside A1.
    store(QStringLiteral("002"), QStringLiteral("O1"), 0);
    // Must precede the constructor, since the picker's opening condition depends on the caller.
    generic::origem_consulta = code;
    TT_con_moto p(db());
    p.show();
    QCOMPARE(p.condition(), condition);
    QCOMPARE(child<QGroupBox>(p, "condicao")->isEnabled(), groupEnabled);
    QCOMPARE(keys(p), listed);
    // The value store() gave to the component, with a comma for the thousands and a point for the
    // decimals.
    QCOMPARE(p.model()->text(0, 4), QStringLiteral("1,234.5"));
    // Titles do not reorder.
    p.TitleClick(1);
    // Here -1 stands for no ordered column, so a click on a title leaves both the marker and the
    // list alone.
    QCOMPARE(p.orderedColumn(), -1);
    QCOMPARE(keys(p), listed);
}

void TestComponentForm::pickerSelectsConditionAndRange() {
    // Four components share condition 3, so the range has something to cut at both ends; the fifth
    // is in condition 0 and shows what the picker lists on opening.
    for (const char* c : {"000001", "000002", "000003", "000004"})
        store(company, QString::fromLatin1(c), 3);
    store(company, QStringLiteral("000005"), 0);
    generic::origem_consulta = lookups::Browse;
    TT_con_moto p(db());
    p.show();
    QCOMPARE(keys(p), QStringList{"000005"});
    child<QRadioButton>(p, "condicao3")->setChecked(true);
    // The bounds are filled with zeros to six digits. Codes are text, and as text a bare "2" would
    // sort after "000003" and the range would miss its rows.
    typeAndLeave(p, "inicial", QStringLiteral("2"));
    typeAndLeave(p, "final", QStringLiteral("3"));
    QCOMPARE(child<QLineEdit>(p, "inicial")->text(), QStringLiteral("000002"));
    p.SelecionaClick();
    // Both bounds belong to the range: 2 and 3 are listed, 1 and 4 are not.
    QCOMPARE(keys(p), (QStringList{"000002", "000003"}));
    QVERIFY(p.okButton()->isEnabled());
    // No component is in condition 4, so the list becomes empty and the OK button must go off, as
    // there is nothing to return.
    child<QRadioButton>(p, "condicao4")->setChecked(true);
    p.SelecionaClick();
    QCOMPARE(p.model()->rowCount(), 0);
    QVERIFY(!p.okButton()->isEnabled());
}

DARVO_TEST(TestComponentForm)

} // namespace test_component_form

#include "test_component_form.moc"
