/*
 * Drives the login panel of the main window through typed fields and clicks, and checks the
 * messages, the field texts, the generic:: globals, the Session singleton and the menu actions
 * after admission, refusal and log off. The window tests work on a desk opened over a test
 * database, with scripted dialogs recording the messages. The globals and the session outlive a
 * test, so they are reset before each one. The code padding, password filling and secret
 * comparison are checked directly, without a window.
 */
#include "app/login.h"
#include "app/main_menu.h"
#include "app/menu_princ.h"
#include "app_fixture.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"

#include <QAction>
#include <QFrame>
#include <QSignalSpy>
#include <QTest>

using fixture::Desk;

namespace {

// Messages as a box on the screen shows them: the box takes the keyboard while it is open, and
// the window it was shown over becomes active again only once it has closed.
class BoxLikeDialogs : public ScriptedDialogs {
public:
    // Shows a real top-level widget so that the main window truly loses activation, then hides it
    // before handing the message to the base class for recording and answering. The wait stands
    // left of the && so that it runs for every message, even after an earlier one failed to become
    // active.
    dialogs::Answer message(QWidget* parent, const dialogs::Message& m) override {
        QWidget box;
        box.show();
        box.activateWindow();
        tookKeyboard = QTest::qWaitForWindowActive(&box) && tookKeyboard;
        box.hide();
        return ScriptedDialogs::message(parent, m);
    }
    // Stays false after a single failure. It is also true when no message came at all, so it means
    // something only together with a check of the recorded texts.
    bool tookKeyboard = true;
};

// The garage of the failed checks: a user whose stored password has trailing blanks, and one
// without companies.
void checksGarage(db::Database& db) {
    fixture::garage(db);
    // A typed "123" is filled to "0000000123" before the comparison, so this stored password
    // cannot match it.
    fixture::user(db, QStringLiteral("TRAIL"), QStringLiteral("T"), QStringLiteral("123"),
                  QStringLiteral("S"), QString(), {QStringLiteral("001")});
    // The stored password is the filled form of the "123" typed in its row, so the password check
    // passes and the empty company list is what causes the refusal.
    fixture::user(db, QStringLiteral("NOCOMP"), QStringLiteral("N"), QStringLiteral("0000000123"),
                  QStringLiteral("S"), QString(), {});
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and, for the data-driven ones, before each row.
    void init() { fixture::resetState(); }

    void codesAndPasswords_data();
    void codesAndPasswords();
    void secretsCompareWhole_data();
    void secretsCompareWhole();

    void checks_data();
    void checks();
    void blockedUserStoppedAtTheField();
    void blockedUserStoppedAtSeguir();
    void admissionSetsTheSession();
    void newerVersionEmptiesTheRights();
    void logOffClearsEverything();
};

// clang-format off
void TestLogin::codesAndPasswords_data() {
    QTest::addColumn<QString>("typedCode");
    QTest::addColumn<QString>("lookedUp");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<QString>("compared");
    // The code is upper-cased and padded with blanks on the right to ten characters; the password
    // is filled with zeros on the left to ten.
    QTest::newRow("lower case code, short password") << "ab" << "AB        " << "123" << "0000000123";
    // Outer blanks go before the padding: " xy7 " becomes "XY7" plus seven blanks, and " 9 "
    // becomes nine zeros and the 9.
    QTest::newRow("blanks around") << " xy7 " << "XY7       " << " 9 " << "0000000009";
    // An empty password is not a special case: it is compared as ten zeros.
    QTest::newRow("empty password") << "ABCDEFGHIJ" << "ABCDEFGHIJ" << "" << "0000000000";
    QTest::newRow("full password kept") << "a" << "A         " << "ABCDEFGHIJ" << "ABCDEFGHIJ";
}
// clang-format on

void TestLogin::codesAndPasswords() {
    QFETCH(QString, typedCode);
    QFETCH(QString, lookedUp);
    QFETCH(QString, typedPassword);
    QFETCH(QString, compared);
    QCOMPARE(app::paddedUserCode(typedCode), lookedUp);
    QCOMPARE(app::filledPassword(typedPassword), compared);
}

// clang-format off
void TestLogin::secretsCompareWhole_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("equal") << "0000000123" << "0000000123" << true;
    QTest::newRow("last differs") << "0000000123" << "0000000124" << false;
    QTest::newRow("first differs") << "1000000123" << "0000000123" << false;
    QTest::newRow("prefix") << "0000000123" << "000000012" << false;
    QTest::newRow("case") << "ABC" << "abc" << false;
    // The comparison itself neither trims nor fills; both sides must already be in their final
    // form.
    QTest::newRow("trailing blanks") << "123       " << "0000000123" << false;
    QTest::newRow("both empty") << "" << "" << true;
}
// clang-format on

void TestLogin::secretsCompareWhole() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(app::sameSecret(a, b), same);
    // The swapped order matters for the "prefix" row: a comparison that ran only over the length
    // of one argument would pass in one direction and fail in the other.
    QCOMPARE(app::sameSecret(b, a), same);
}

// Each failed check: the messages shown (user field exit included) and the field cleared, which
// has the keyboard once the window is active again after the message: the next keys go there,
// not into the company.
// clang-format off
void TestLogin::checks_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("clearedField");

    // This text has a line break after "Atenção !" where the other messages have two blanks; the
    // texts are compared exactly.
    const QString refused =
        QStringLiteral("Atenção !\nUsuário não autorizado a acessar esta empresa");
    QTest::newRow("company not found") << "9" << "ab" << "123" << QStringList{QStringLiteral("Atenção !  Empresa não Encontrada")} << "cod_emp";
    QTest::newRow("user not found") << "1" << "zz" << "123" << QStringList{QStringLiteral("Atenção !  Usuario não Encontrado")} << "cod_usu";
    QTest::newRow("wrong password") << "1" << "ab" << "124" << QStringList{QStringLiteral("Atenção !  Sua senha não Confere")} << "senha2";
    QTest::newRow("stored password with trailing blanks never matches") << "1" << "trail" << "123" << QStringList{QStringLiteral("Atenção !  Sua senha não Confere")} << "senha2";
    // Company 3 exists, otherwise the row would give the "não Encontrada" message; it is just not
    // one of this user's.
    QTest::newRow("company not among the user's") << "3" << "ab" << "123" << QStringList{refused} << "cod_emp";
    QTest::newRow("user with no company") << "1" << "nocomp" << "123" << QStringList{refused} << "cod_emp";
}
// clang-format on

void TestLogin::checks() {
    QFETCH(QString, company);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, messages);
    QFETCH(QString, clearedField);

    // The database is declared first and the desk last, so the desk is destroyed before the
    // dialogs and the database it works on.
    TestDb t;
    checksGarage(t.db());
    BoxLikeDialogs dialogs;
    Desk d(t.db());
    QVERIFY(d.active);
    d.logIn(company, user, password);

    // The whole list is compared, so an extra or repeated message fails as well as a wrong one.
    QCOMPARE(dialogs.texts(), messages);
    QVERIFY(dialogs.tookKeyboard);
    QVERIFY(d.find(QStringLiteral("login"))->isVisible());
    QCOMPARE(d.text(clearedField), QString());
    QCOMPARE(generic::cod_usuario.str(), QString());
    QCOMPARE(d.window.statusPanel(2), QString());
    QVERIFY(!d.window.mainMenu()->action(QStringLiteral("menuCadastro"))->isEnabled());
    QVERIFY(!Session::instance().loggedIn());
    // Only the refusal text contains "autorizado". first() needs a non-empty list, so every row
    // must expect at least one message.
    if (messages.first().contains(u"autorizado")) {
        // The refusal logs off: every field cleared, no company current.
        for (const char* f : {"cod_emp", "des_emp", "cod_usu", "des_usu", "senha2"})
            QCOMPARE(d.text(QString::fromLatin1(f)), QString());
        // No current company is three blanks in the code but an empty string in the name.
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("   "));
        QCOMPARE(generic::nome_empresa.str(), QString());
    } else if (clearedField != u"cod_emp") {
        // A wrong user or password leaves the company in place: the "1" typed in these rows has
        // already become "001". The row with an unknown company reaches neither branch.
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("001"));
    }
    // The box took the activation away, and QApplication::focusWidget() reports a widget only
    // while a window of the application is active.
    d.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.window));
    QCOMPARE(QApplication::focusWidget(), d.find(clearedField));
    // The key goes to whatever has the focus, not to the field by name, so the next line shows
    // where a user's typing would land.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QCOMPARE(d.text(clearedField), QStringLiteral("7"));
}

// A blocked user is stopped twice, with different texts: on leaving the user field and again at
// "Seguir". The first stop leaves the code in the field, unlike an unknown user, whose code is
// cleared.
void TestLogin::blockedUserStoppedAtTheField() {
    TestDb t;
    fixture::garage(t.db());
    fixture::user(t.db(), QStringLiteral("BLOQ"), QStringLiteral("BLOQUEADO"),
                  QStringLiteral("0000000123"), QStringLiteral("N"), QString(), {"001"});
    ScriptedDialogs dialogs;
    Desk d(t.db());
    d.type(QStringLiteral("cod_emp"), QStringLiteral("1"));
    d.type(QStringLiteral("cod_usu"), QStringLiteral("bloq"));
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral(
                                  "Atenção !  Usuário não encontra-se liberado para acesso")});
    QCOMPARE(d.text(QStringLiteral("cod_usu")), QStringLiteral("BLOQ      "));
    QCOMPARE(d.text(QStringLiteral("des_usu")), QString());

    // A name left from a released user does not let the blocked one through.
    d.type(QStringLiteral("cod_usu"), QStringLiteral("ab"));
    QCOMPARE(d.text(QStringLiteral("des_usu")), QStringLiteral("ANA BEATRIZ"));
    d.type(QStringLiteral("cod_usu"), QStringLiteral("bloq"));
    // Leaving the field with the blocked code does not overwrite the name, so a filled name is no
    // proof that the current code was accepted.
    QCOMPARE(d.text(QStringLiteral("des_usu")), QStringLiteral("ANA BEATRIZ"));
    // This is the right password for BLOQ, so the refusal below comes from the block and not from
    // the password check.
    d.type(QStringLiteral("senha2"), QStringLiteral("123"));
    // Both exits with the blocked code have recorded a message; without this the comparison below
    // would see those too.
    dialogs.clear();
    d.click(QStringLiteral("Seguir"));
    QCOMPARE(dialogs.texts(),
             QStringList{QStringLiteral(
                 "Atenção !  Por medida de segurança, sua senha\n encontra-se bloqueada")});
    QVERIFY(!Session::instance().loggedIn());
    QCOMPARE(generic::cod_usuario.str(), QString());
}

// The user is still released when the field is left, so that check passes. "Seguir" has to read
// the user again to notice the change.
void TestLogin::blockedUserStoppedAtSeguir() {
    TestDb t;
    fixture::garage(t.db());
    ScriptedDialogs dialogs;
    Desk d(t.db());
    d.type(QStringLiteral("cod_emp"), QStringLiteral("1"));
    d.type(QStringLiteral("cod_usu"), QStringLiteral("ab"));
    d.type(QStringLiteral("senha2"), QStringLiteral("123"));
    // Blocked between the user field and the click.
    db::execute(t.db(), QStringLiteral("UPDATE USUARIOS SET U_LIB = ? WHERE U_COD = ?"),
                {QStringLiteral("N"), QStringLiteral("AB")});
    d.click(QStringLiteral("Seguir"));
    // The single entry also shows that the three field exits before the click gave no message.
    QCOMPARE(dialogs.texts(),
             QStringList{QStringLiteral(
                 "Atenção !  Por medida de segurança, sua senha\n encontra-se bloqueada")});
    QVERIFY(d.find(QStringLiteral("login"))->isVisible());
    QVERIFY(!Session::instance().loggedIn());
}

void TestLogin::admissionSetsTheSession() {
    TestDb t;
    fixture::garage(t.db());
    ScriptedDialogs dialogs;
    Desk d(t.db());
    d.type(QStringLiteral("cod_emp"), QStringLiteral("2"));
    QCOMPARE(d.text(QStringLiteral("cod_emp")), QStringLiteral("002"));
    QCOMPARE(d.text(QStringLiteral("des_emp")), QStringLiteral("EXPRESSO SEGUNDA"));
    d.type(QStringLiteral("cod_usu"), QStringLiteral("ab"));
    QCOMPARE(d.text(QStringLiteral("cod_usu")), QStringLiteral("AB        "));
    QCOMPARE(d.text(QStringLiteral("des_usu")), QStringLiteral("ANA BEATRIZ"));
    // Not logged in until "&Seguir" admits the user.
    QCOMPARE(generic::cod_usuario.str(), QString());
    d.type(QStringLiteral("senha2"), QStringLiteral("123"));
    QCOMPARE(d.text(QStringLiteral("senha2")), QStringLiteral("0000000123"));
    d.click(QStringLiteral("Seguir"));

    QVERIFY(dialogs.texts().isEmpty());
    // The global holds the code without the padding that the field shows.
    QCOMPARE(generic::cod_usuario.str(), QStringLiteral("AB"));
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
    QCOMPARE(d.window.statusPanel(2), QStringLiteral("AB"));
    QVERIFY(!d.find(QStringLiteral("login"))->isVisible());
    QCOMPARE(d.text(QStringLiteral("senha2")), QString()); // not kept once checked
    // Full rights are a string of 160 characters, all '1'.
    QCOMPARE(d.window.rights(), QString(160, u'1'));
    QVERIFY(d.window.mainMenu()->action(QStringLiteral("menuCadastro"))->isEnabled());
    QVERIFY(Session::instance().loggedIn());
    // The session holds all the companies of the user, not just the 002 chosen for this login.
    QCOMPARE(Session::instance().allowedCompanies(),
             (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
}

// When the update check returns true the login still succeeds, but the rights string stays empty.
// The top menu is enabled by the login, while an entry such as menu101 remains disabled without
// rights.
void TestLogin::newerVersionEmptiesTheRights() {
    TestDb t;
    fixture::garage(t.db());
    ScriptedDialogs dialogs;
    Desk d(t.db());
    int checks = 0;
    // Has to be set before logIn, because the check runs once during the login.
    d.window.updateCheck = [&] {
        ++checks;
        return true;
    };
    d.logIn(QStringLiteral("1"), QStringLiteral("ab"), QStringLiteral("123"));
    QCOMPARE(checks, 1);
    QVERIFY(Session::instance().loggedIn());
    QCOMPARE(d.window.rights(), QString());
    QVERIFY(d.window.mainMenu()->action(QStringLiteral("menuCadastro"))->isEnabled());
    QVERIFY(!d.window.mainMenu()->action(QStringLiteral("menu101"))->isEnabled());
}

void TestLogin::logOffClearsEverything() {
    fixture::LoggedIn s;
    Desk& d = *s.desk;
    QVERIFY(Session::instance().loggedIn());

    // A long-lived form of the main window and one registered with the session, both open.
    auto* owned = new QWidget(&d.window, Qt::Window);
    owned->show();
    QWidget registered;
    // This widget has no parent, so the registration is its only link to the log off.
    Session::instance().hideOnLogOff(&registered);
    registered.show();
    // Created after the login, so it counts only the signals of the log off triggered below.
    QSignalSpy loggedOff(&Session::instance(), &Session::loggedOff);

    d.window.mainMenu()->action(QStringLiteral("logOff"))->trigger();

    QCOMPARE(loggedOff.count(), 1);
    QVERIFY(!owned->isVisible());
    QVERIFY(!registered.isVisible());
    QVERIFY(d.find(QStringLiteral("login"))->isVisible());
    for (const char* f : {"cod_emp", "des_emp", "cod_usu", "des_usu", "senha2"})
        QCOMPARE(d.text(QString::fromLatin1(f)), QString());
    QCOMPARE(generic::cod_empresa.str(), QStringLiteral("   "));
    QCOMPARE(generic::nome_empresa.str(), QString());
    QCOMPARE(generic::cod_usuario.str(), QString());
    QCOMPARE(d.window.rights(), QString());
    QCOMPARE(d.window.statusPanel(1), QString());
    QCOMPARE(d.window.statusPanel(2), QString());
    QVERIFY(!d.window.mainMenu()->action(QStringLiteral("menuCadastro"))->isEnabled());
    // The help menu does not depend on a login and stays usable.
    QVERIFY(d.window.mainMenu()->action(QStringLiteral("menuAjuda"))->isEnabled());
    QVERIFY(!Session::instance().loggedIn());
    QVERIFY(Session::instance().companyItems().isEmpty());
    // The focus is back on the company, the first field to fill, ready for the next login.
    QCOMPARE(QApplication::focusWidget(), d.find(QStringLiteral("cod_emp")));
}

DARVO_TEST(TestLogin)
#include "test_login.moc"
