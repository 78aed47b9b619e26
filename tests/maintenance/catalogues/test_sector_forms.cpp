// The registry forms and pickers of sectors, defect groups and breakdown types.

#include "controls/textedit.h"
#include "db/query.h"
#include "form_driver.h"
#include "form_ground.h"
#include "lookups/caller_table.h"
#include "maintenance/catalogues/catalogues.h"
#include "maintenance/catalogues/classification_forms.h"
#include "test_registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

// Exercises the shared catalogue form and picker through the specs of sectors, defect groups and
// breakdown types. Data rows carry pointers to those specs, so the pointer types are declared to
// Qt's metatype system first. The form tests type a code, leave the field so that its exit looks
// the code up, press a button and read the table back; the picker tests open the list over rows
// they inserted or over an empty table. Each test starts from a new FormGround, so queries without
// a filter see just the rows of that test.
Q_DECLARE_METATYPE(const registry::CatalogueFormSpec*)
Q_DECLARE_METATYPE(const registry::CataloguePickerSpec*)

namespace test_sector_forms {

using namespace maintenance;

using registry::CatalogueForm;
using registry::CatalogueFormSpec;
using registry::CataloguePicker;
using registry::CataloguePickerSpec;
using namespace fixture::drive;

class TestSectorForms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void codeCompletedAndDescriptionKept_data();
    void codeCompletedAndDescriptionKept();
    void breakdownGrouping();
    void breakdownOfAnyCompany();
    void pickerFocusByCaller_data();
    void pickerFocusByCaller();
    void emptyTableCannotBeChosen_data();
    void emptyTableCannotBeChosen();
    void descriptionByExactCode_data();
    void descriptionByExactCode();

private:
    // Holds the database and the scripted dialogs; db() may be called only between init and
    // cleanup, while this is set.
    std::unique_ptr<fixture::FormGround> g_;
    db::Database& db() { return g_->db(); }
};

// Qt Test calls this before each test function and again before each data row, so no row inherits
// records or scripted answers.
void TestSectorForms::init() {
    g_ = std::make_unique<fixture::FormGround>();
}

// The forms and pickers are locals of the test functions, so they are gone before the database
// they refer to is released.
void TestSectorForms::cleanup() {
    g_.reset();
}

void TestSectorForms::codeCompletedAndDescriptionKept_data() {
    QTest::addColumn<const CatalogueFormSpec*>("setup");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("width");
    QTest::newRow("sector") << &sectorForm() << "5"
                            << "05" << 40;
    QTest::newRow("group") << &groupForm() << "7"
                           << "07" << 20;
    // Breakdown codes have three digits, so 100 is already complete and must come through the exit
    // unchanged.
    QTest::newRow("breakdown 100") << &breakdownForm() << "100"
                                   << "100" << 30;
}

// A short code is completed when the field is left and looked up completed; a description
// typed before a code not found is stored under it at its full width; a cancelled question
// clears the form.
void TestSectorForms::codeCompletedAndDescriptionKept() {
    QFETCH(const CatalogueFormSpec*, setup);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(int, width);
    // Fills the description exactly: for width 40, 39 times D and a final Z. The different last
    // letter shows a loss of even one character.
    const QString text = QString(width - 1, u'D') + u'Z';
    CatalogueForm f(*setup, db());
    f.show();
    auto* desc = child<QLineEdit>(f, "Edesc");
    // The X is one character too many, and the field itself must drop it.
    desc->setText(text + QStringLiteral("X"));
    QCOMPARE(desc->text(), text);
    typeAndLeave(f, "Ecodi", typed);
    QCOMPARE(f.codeField()->text(), code);
    // "100" is the button state after a code not found, when the record can be included; "011"
    // below is the state after a code found.
    QCOMPARE(buttons(f), QStringLiteral("100"));
    QCOMPARE(desc->text(), text);
    // This Ok goes to the inclusion. The deletion further down has no answer scripted, which
    // counts as Cancel.
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.IncluirClick();
    // Searches by the completed code: a record stored as 5 instead of 05 would not be found.
    const auto r = registry::findInCatalogue(db(), *setup->catalogue, code);
    QVERIFY(r);
    QCOMPARE(r->values.value(setup->catalogue->fields.first().column).toString(), text);

    typeAndLeave(f, "Ecodi", typed);
    QCOMPARE(buttons(f), QStringLiteral("011"));
    f.ExcluirClick(); // cancelled
    QCOMPARE(f.codeField()->text(), QString());
    QCOMPARE(desc->text(), QString());
    // The cancelled deletion emptied the form, but the record must still be in the table.
    QVERIFY(registry::findInCatalogue(db(), *setup->catalogue, code));
}

// "Agrupador:" shows the stored grouping value by item index and writes it back; clearing
// selects "0"; the inclusion writes company "001".
void TestSectorForms::breakdownGrouping() {
    CatalogueForm f(breakdownForm(), db());
    f.show();
    auto* agr = child<QComboBox>(f, "agr");
    QCOMPARE(agr->count(), 3);
    QCOMPARE(agr->currentText(), QStringLiteral("0"));
    typeAndLeave(f, "Ecodi", QStringLiteral("101"));
    child<QLineEdit>(f, "Edesc")->setText(QStringLiteral("PNEU FURADO"));
    agr->setCurrentIndex(2);
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.IncluirClick();
    QCOMPARE(
        db::scalar(db(), QStringLiteral("SELECT P_AG FROM MANPANE WHERE P_CO = '101'")).toInt(), 2);
    QCOMPARE(db::scalar(db(), QStringLiteral("SELECT P_EM FROM MANPANE")).toString(),
             QStringLiteral("001"));
    // The inclusion has cleared the form, so the index 2 expected after the next lookup can come
    // only from the stored record.
    QCOMPARE(agr->currentIndex(), 0);

    typeAndLeave(f, "Ecodi", QStringLiteral("101"));
    QCOMPARE(agr->currentIndex(), 2);
    // Going back to 0 checks that a zero grouping is written over the stored 2 and not skipped as
    // if nothing were chosen.
    agr->setCurrentIndex(0);
    f.AlterarClick();
    QCOMPARE(
        db::scalar(db(), QStringLiteral("SELECT P_AG FROM MANPANE WHERE P_CO = '101'")).toInt(), 0);
    // Moves off 0 first, since otherwise the reset by LimparClick could not be seen.
    agr->setCurrentIndex(1);
    f.LimparClick();
    QCOMPARE(agr->currentIndex(), 0);
}

// Breakdown types are looked up and listed whatever their company column holds, and the
// alteration leaves that column alone.
void TestSectorForms::breakdownOfAnyCompany() {
    // Company 007 differs from the 001 that an inclusion writes, so a lookup limited to 001 would
    // miss this row and an alteration that rewrote the company would show.
    db::execute(db(), QStringLiteral("INSERT INTO MANPANE (P_EM, P_CO, P_DE, P_AG) VALUES "
                                     "('007', '200', 'ELETRICA', 1)"));
    CatalogueForm f(breakdownForm(), db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("200"));
    QCOMPARE(buttons(f), QStringLiteral("011"));
    QCOMPARE(child<QComboBox>(f, "agr")->currentIndex(), 1);
    child<QLineEdit>(f, "Edesc")->setText(QStringLiteral("ELETRICA GERAL"));
    f.AlterarClick();
    QCOMPARE(db::scalar(db(), QStringLiteral("SELECT P_EM FROM MANPANE")).toString(),
             QStringLiteral("007"));
    QCOMPARE(db::scalar(db(), QStringLiteral("SELECT P_DE FROM MANPANE")).toString(),
             QStringLiteral("ELETRICA GERAL"));

    // The caller code is set before the picker is built, as it travels in this global and not as
    // an argument.
    generic::origem_consulta = lookups::Browse;
    CataloguePicker p(breakdownPicker(), db());
    p.show();
    QCOMPARE(p.model()->rowCount(), 1);
    QCOMPARE(p.currentKey(), QStringLiteral("200"));
}

void TestSectorForms::pickerFocusByCaller_data() {
    QTest::addColumn<const CataloguePickerSpec*>("setup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("sector from the service registry: on to the group") << &sectorPicker() << "B"
                                                                       << "grupo"
                                                                       << "01";
    // By description ELET (02) comes before MEC (01), so 02 is chosen; an order by code would give
    // 01.
    QTest::newRow("group from the service registry: stays on the group") << &groupPicker() << "B"
                                                                         << "grupo"
                                                                         << "02";
    // For this caller the target has no focus widget, yet the focus must still reach "grupo", the
    // field created right after the code field.
    QTest::newRow("sector of a report range: on to the field after") << &sectorPicker() << "H"
                                                                     << "grupo"
                                                                     << "01";
}

// The pickers return the row's code into the caller's field, run its exit and move the focus
// where the caller asked (for a target without a focus, to the field after the code).
void TestSectorForms::pickerFocusByCaller() {
    QFETCH(const CataloguePickerSpec*, setup);
    QFETCH(QString, code);
    QFETCH(QString, focus);
    QFETCH(QString, chosen);
    // Code 02 is inserted first, so the 01 expected for sectors, FREIO before MOTOR, cannot come
    // from the order of insertion.
    db::execute(db(), QStringLiteral("INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('02', 'MOTOR'), "
                                     "('01', 'FREIO')"));
    db::execute(db(), QStringLiteral("INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('02', 'ELET'), "
                                     "('01', 'MEC')"));
    QWidget caller;
    // The order of creation matters: it sets Qt's default tab order, which makes "grupo" the field
    // after the code.
    auto* field = new TTextEdit(&caller);
    field->setMaxLength(2);
    auto* grupo = new TTextEdit(&caller);
    grupo->setObjectName(QStringLiteral("grupo"));
    auto* other = new QLineEdit(&caller);
    other->setObjectName(QStringLiteral("other"));
    int exits = 0;
    connect(field, &EditControl::exited, &caller, [&] { ++exits; });
    caller.show();
    // The focus starts away from both the code field and "grupo", so finding it on "grupo" later
    // proves that the picker moved it.
    other->setFocus();
    // Stands in for the user while the picker is modal, so it must be set before the picker opens.
    // Sorting by the description title comes before Ok, because Ok returns the current row. The
    // cast relies on the picker being the only dialog opened here.
    g_->dialogs.onModal = [](QDialog* d) {
        auto* p = static_cast<lookups::Picker*>(d);
        d->show();
        p->TitleClick(1);
        p->OkClick();
        return d->result();
    };
    // The service registry names the group; a report range names nothing.
    lookups::Target target{field, {}, nullptr};
    if (code == QStringLiteral("B"))
        target = {field, lookups::leaving(field), grupo};
    registry::openCataloguePicker(*setup, &caller, code, target, db());
    // Ordered by description.
    QCOMPARE(field->text(), chosen);
    // The exit runs once when the target carries lookups::leaving; the report range gives no such
    // action, so its exit must not run.
    QCOMPARE(exits, code == QStringLiteral("B") ? 1 : 0);
    // Asks the caller window for its own focus widget, which Qt keeps even when the window is not
    // the active one.
    QCOMPARE(caller.focusWidget()->objectName(), focus);
}

void TestSectorForms::emptyTableCannotBeChosen_data() {
    QTest::addColumn<const CataloguePickerSpec*>("setup");
    QTest::newRow("sectors") << &sectorPicker();
    QTest::newRow("groups") << &groupPicker();
    QTest::newRow("breakdown types") << &breakdownPicker();
}

// With no rows there is no code to return, so Ok must be disabled from the moment the picker is
// shown.
void TestSectorForms::emptyTableCannotBeChosen() {
    QFETCH(const CataloguePickerSpec*, setup);
    generic::origem_consulta = QStringLiteral("A");
    CataloguePicker p(*setup, db());
    p.show();
    QCOMPARE(p.model()->rowCount(), 0);
    QVERIFY(!p.okButton()->isEnabled());
}

// The service catalogue shows the description of the sector or group typed; a code that is not
// registered exactly as typed has none.
void TestSectorForms::descriptionByExactCode_data() {
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description"); // empty: none
    QTest::newRow("sector") << false << "01"
                            << "MOTOR";
    QTest::newRow("group") << true << "02"
                           << "VAZAMENTO";
    // Code 02 exists only among the groups, so a description here would mean that the wrong table
    // was read.
    QTest::newRow("sector of a group's code") << false << "02"
                                              << "";
    // Unlike the registry form, which completes 5 to 05, this lookup must not complete 1 to 01.
    QTest::newRow("unpadded") << false << "1"
                              << "";
    QTest::newRow("unknown group") << true << "99"
                                   << "";
}

void TestSectorForms::descriptionByExactCode() {
    QFETCH(bool, group);
    QFETCH(QString, code);
    QFETCH(QString, description);
    db::execute(db(), "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MOTOR')");
    db::execute(db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('02', 'VAZAMENTO')");
    const std::optional<QString> found =
        catalogueDescription(db(), group ? groupCatalogue() : sectorCatalogue(), code);
    // Presence is checked apart from the text, because value_or would make a description found
    // empty look the same as none found.
    QCOMPARE(found.has_value(), !description.isEmpty());
    QCOMPARE(found.value_or(QString()), description);
}

DARVO_TEST(TestSectorForms)

} // namespace test_sector_forms

#include "test_sector_forms.moc"
