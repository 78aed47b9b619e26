/*
 * Checks that changing the current company replaces the whole shared company state on success and
 * leaves it untouched on failure. The first tests call app::selectCompany directly on a fresh
 * TestDb; the later ones go through a logged-in session, by a form's combo,
 * Session::switchForRecord or Session::switchCompany. Results are read back from the generic
 * globals, the main window's fields, the scripted dialogs and the emitted signals. The globals
 * outlive a test, so init() resets them before each one.
 */
#include "app/company_selection.h"
#include "app/main_menu.h"
#include "app/menu_princ.h"
#include "app_fixture.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/company_combo.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {

// The shared state that describes the current company.
struct Current {
    // now() fills these by position, so their order must match the list in its return statement;
    // all four are strings and a swap would still compile.
    QString code, name, comboio, mask;
    static Current now() {
        return {generic::cod_empresa, generic::nome_empresa, generic::usa_comboio,
                generic::mascara_fornecedor};
    }
    // Compares field by field, so a field added above and filled in now() joins the "nothing
    // changed" checks without further work.
    bool operator==(const Current&) const = default;
};

// A form with its company combo, on screen.
struct CompanyComboWindow {
    CompanyComboWindow()
        : combo(new CompanyCombo(&window)) {
        window.show();
    }
    // Must stay declared before combo: members are built in declaration order, and the combo's
    // constructor is given this window's address.
    QWidget window;
    CompanyCombo* combo;
};

QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

class TestCompanySwitch : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init() { fixture::resetState(); }

    void selectionMakesTheCompanyCurrent();
    void supplierMask_data();
    void supplierMask();
    void failedSelectionChangesNothing_data();
    void failedSelectionChangesNothing();

    void switchFromTheFormCombo();
    void failedSwitchPutsTheComboBack();
    void switchFromARecord();
    void refusedSwitchFromARecord();
};

void TestCompanySwitch::selectionMakesTheCompanyCurrent() {
    TestDb t;
    fixture::garage(t.db());
    // There is no WHERE, so the flag is set whichever company owns the parameter row; the S must
    // come out in usa_comboio below.
    db::execute(t.db(), QStringLiteral("UPDATE MANPARAM SET P_COMBOIO = ?"), {QStringLiteral("S")});
    const app::CompanySelection r = app::selectCompany(t.db(), QStringLiteral("002"));
    QVERIFY(r.found);
    QCOMPARE(r.name, QStringLiteral("EXPRESSO SEGUNDA"));
    QCOMPARE(r.items, (QStringList{QStringLiteral("001 VIACAO PRIMEIRA"),
                                   QStringLiteral("002 EXPRESSO SEGUNDA"),
                                   QStringLiteral("003 TURISMO TERCEIRA")}));
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
    // The global holds the name padded with blanks to 40 characters, while the name in the
    // returned selection comes without the padding.
    QCOMPARE(generic::nome_empresa.str(), QStringLiteral("EXPRESSO SEGUNDA").leftJustified(40));
    QCOMPARE(generic::usa_comboio.str(), QStringLiteral("S"));
    QCOMPARE(generic::mascara_fornecedor.str(), QStringLiteral(">c-9999;1; "));
}

// clang-format off
void TestCompanySwitch::supplierMask_data() {
    // When false, no format is stored for company 001 and the format column is not used.
    QTest::addColumn<bool>("row");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("mask");
    QTest::newRow("no accounting parameters") << false << "" << ">c-9999;1; ";
    QTest::newRow("empty format") << true << "" << ">c-9999;1; ";
    // A-9999 ends in the same mask as no format at all, 999999 is kept and gains the suffix ";1;
    // ", and 99.999 passes through without a suffix.
    QTest::newRow("letter and digits") << true << "A-9999" << ">c-9999;1; ";
    QTest::newRow("six digits") << true << "999999" << "999999;1; ";
    QTest::newRow("other format taken as it is") << true << "99.999" << "99.999";
}
// clang-format on

void TestCompanySwitch::supplierMask() {
    QFETCH(bool, row);
    QFETCH(QString, format);
    QFETCH(QString, mask);
    TestDb t;
    fixture::garage(t.db());
    if (row)
        fixture::supplierFormat(t.db(), QStringLiteral("001"), format);
    // Company 002 gets a format of its own, so a lookup that ignored the company could pick up
    // 999999 and fail the rows that expect another mask.
    fixture::supplierFormat(t.db(), QStringLiteral("002"), QStringLiteral("999999"));
    QVERIFY(app::selectCompany(t.db(), QStringLiteral("001")).found);
    QCOMPARE(generic::mascara_fornecedor.str(), mask);
}

// clang-format off
void TestCompanySwitch::failedSelectionChangesNothing_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("withParameters");
    QTest::newRow("blank code") << "   " << true;
    QTest::newRow("unknown company") << "009" << true;
    QTest::newRow("company without the parameter row") << "002" << false;
}
// clang-format on

void TestCompanySwitch::failedSelectionChangesNothing() {
    QFETCH(QString, code);
    QFETCH(bool, withParameters);
    TestDb t;
    fixture::garage(t.db());
    // The starting state differs from the default mask, so a failed selection that fell back to
    // defaults would be noticed, not only one that took the new company's values.
    fixture::supplierFormat(t.db(), QStringLiteral("001"), QStringLiteral("999999"));
    db::execute(t.db(), QStringLiteral("UPDATE MANPARAM SET P_COMBOIO = ?"), {QStringLiteral("S")});
    QVERIFY(app::selectCompany(t.db(), QStringLiteral("001")).found);
    const Current before = Current::now();
    QCOMPARE(before.mask, QStringLiteral("999999;1; "));
    // Deleted only now, because the successful selection of 001 above needs the parameter row as
    // well.
    if (!withParameters)
        db::execute(t.db(), QStringLiteral("DELETE FROM MANPARAM"));

    const app::CompanySelection r = app::selectCompany(t.db(), code);
    QVERIFY(!r.found);
    QVERIFY(r.name.isEmpty());
    QVERIFY(Current::now() == before);
}

void TestCompanySwitch::switchFromTheFormCombo() {
    fixture::LoggedIn s;
    QVERIFY(Session::instance().loggedIn());
    CompanyComboWindow form;
    auto* combo = form.combo;
    QSignalSpy switched(combo, &CompanyCombo::switched);
    // Only the user's companies, the current one selected.
    QCOMPARE(items(combo), (QStringList{QStringLiteral("001 VIACAO PRIMEIRA"),
                                        QStringLiteral("002 EXPRESSO SEGUNDA")}));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->objectName(), QStringLiteral("todas_as_empresas"));

    // Emitting activated does not move the combo's index, so the index of 1 checked below must
    // come from the switch itself.
    emit combo->activated(1);
    QVERIFY(s.dialogs.texts().isEmpty());
    QCOMPARE(switched.count(), 1);
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
    QCOMPARE(generic::nome_empresa.trimmed(), QStringLiteral("EXPRESSO SEGUNDA"));
    QCOMPARE(s.desk->text(QStringLiteral("cod_emp")), QStringLiteral("002"));
    QCOMPARE(s.desk->text(QStringLiteral("des_emp")), QStringLiteral("EXPRESSO SEGUNDA"));
    QCOMPARE(combo->currentIndex(), 1);
    // The main window's own list keeps every company.
    QCOMPARE(s.desk->find<QComboBox>(QStringLiteral("todas_as_empresas"))->count(), 3);
}

void TestCompanySwitch::failedSwitchPutsTheComboBack() {
    fixture::LoggedIn s;
    CompanyComboWindow form;
    auto* combo = form.combo;
    QSignalSpy switched(combo, &CompanyCombo::switched);
    const Current before = Current::now();

    // The company went away after the list was filled.
    db::execute(s.t.db(), QStringLiteral("DELETE FROM CTBEMPR2 WHERE E_CO = ?"),
                {QStringLiteral("002")});
    // A user's choice moves the index before activated is emitted. Setting it here also gives the
    // later check for index 0 something to prove: the combo was put back.
    combo->setCurrentIndex(1);
    emit combo->activated(1);

    QCOMPARE(switched.count(), 0);
    QVERIFY(Current::now() == before);
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->count(), 2); // the list is not emptied
    QCOMPARE(s.desk->text(QStringLiteral("cod_emp")), QStringLiteral("001"));
    QCOMPARE(s.desk->text(QStringLiteral("des_emp")), QStringLiteral("VIACAO PRIMEIRA"));
}

void TestCompanySwitch::switchFromARecord() {
    fixture::LoggedIn s;
    CompanyComboWindow form;
    auto* combo = form.combo;
    QSignalSpy changed(&Session::instance(), &Session::companyChanged);

    // Cancel: nothing switches.
    QVERIFY(!Session::instance().switchForRecord(QStringLiteral("002"),
                                                 Session::vehicleQuestion(QStringLiteral("002"))));
    QCOMPARE(s.dialogs.lastText(), QStringLiteral("Veículo pertence a empresa 002 Confirme !"));
    QCOMPARE(s.dialogs.shown.last().buttons, dialogs::Buttons::OkCancel);
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("001"));
    QCOMPARE(changed.count(), 0);

    s.dialogs.answer(dialogs::Answer::Ok);
    QVERIFY(Session::instance().switchForRecord(QStringLiteral("002"),
                                                Session::vehicleQuestion(QStringLiteral("002"))));
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
    QCOMPARE(changed.count(), 1);
    // The test never touches the combo; it must follow a switch that was made through the session.
    QCOMPARE(combo->currentText(), QStringLiteral("002 EXPRESSO SEGUNDA"));
}

void TestCompanySwitch::refusedSwitchFromARecord() {
    fixture::LoggedIn s;
    const Current before = Current::now();

    // Company 003 exists in the garage but is not among this user's companies, which are 001 and
    // 002.
    QVERIFY(!Session::instance().switchCompany(QStringLiteral("003")));
    QCOMPARE(s.dialogs.texts(), QStringList{QStringLiteral(
                                    "Atenção !\nUsuário não autorizado a acessar esta empresa")});
    QVERIFY(Current::now() == before);
    QCOMPARE(s.desk->text(QStringLiteral("cod_emp")), QStringLiteral("001"));

    // After log-off no company can be switched to.
    s.desk->window.mainMenu()->action(QStringLiteral("logOff"))->trigger();
    // Drops the earlier refusal, so the single message counted below belongs to the attempt made
    // after log-off.
    s.dialogs.clear();
    QVERIFY(!Session::instance().switchCompany(QStringLiteral("001")));
    QCOMPARE(s.dialogs.texts().size(), 1);
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("   "));
}

DARVO_TEST(TestCompanySwitch)
#include "test_company_switch.moc"
