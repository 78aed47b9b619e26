/*
 * Drives the program's main window as a user would, with real focus, key presses and clicks, and
 * checks layout, quitting, help, message boxes and the file dialog. Tests that need the window
 * build a TestDb first and then a Desk or a TMenuPrinc on its connection, so the window goes away
 * before the database it uses. Help requests are caught by a replaced opener, and questions by
 * ScriptedDialogs, which records their texts and gives prepared answers. Modal boxes block their
 * caller, so those tests queue a timer beforehand that inspects and closes the box from inside its
 * own event loop.
 */
#include "app/help.h"
#include "app/main_menu.h"
#include "app/menu_princ.h"
#include "app_fixture.h"
#include "controls/typed_guard.h"
#include "core/session.h"
#include "db/database.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "db/scratch.h"
#include "followup/retained_vehicles/dig_retidos.h"
#include "form_driver.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"
#include "ui/install.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

using fixture::Desk;

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Sends QStandardPaths to test locations, so files written through it stay apart from the
    // user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::resetState(); }
    // Qt Test runs this after a test that failed half way too. The opener set by keepHelpIn()
    // refers to a list local to the test, so it must be gone before the next one starts.
    void cleanup() { app::help::setOpener({}); }

    void comesUpWithTheLoginPanelCentred();
    void recentresOnResize_data();
    void recentresOnResize();
    void enterMovesToTheNextField();
    void firstActivationRunsOnce();
    void closePaths_data();
    void closePaths();
    void quittingClosesFormsThenTheConnection();
    void quittingOverTypedValuesAsks_data();
    void quittingOverTypedValuesAsks();
    void helpFollowsTheFocus_data();
    void helpFollowsTheFocus();
    void helpInsideAMenu();
    void helpPagesStayWhileCopiedAgain();
    void formsLeaveTheStatusBarInSight();
    void messageBoxesShowTheirTitleWhole();
    void messagesAreShownAsPlainText();
    void fileDialogsSpeakPortuguese();
};

namespace {

// Where a centred panel's top-left must be: half of what is left after the panel and a margin of
// 20. Halves round away from zero: an 800x599 window with a 300x200 box gives x = 480 / 2 = 240
// and y = 379 / 2 = 189.5, so 190. Integer division would give 189 and miss by a pixel.
QPoint formula(QSize window, QSize box) {
    return {int(std::lround((window.width() - box.width() - 20) / 2.0)),
            int(std::lround((window.height() - box.height() - 20) / 2.0))};
}

// The help pages asked for are listed in `asked` instead of opened (cleanup() restores the
// opener).
void keepHelpIn(QList<QUrl>& asked) {
    // The list is held by reference, so it must live as long as the opener is used. Returning true
    // reports the page as opened; on false the program falls back to its own viewer.
    app::help::setOpener([&asked](const QUrl& u) {
        asked << u;
        return true;
    });
}

// F1 while a menu is open.
void pressF1In(QMenu* m) {
    // popup() returns at once, where exec() would block, so the key can be sent while the menu is
    // showing.
    m->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(m));
    QTest::keyClick(m, Qt::Key_F1);
    m->hide();
}

// The panel's top-left in window coordinates.
QPoint placeOf(const QWidget* w, const QWidget* window) {
    return w->mapTo(window, QPoint(0, 0));
}

} // namespace

void TestMainWindow::comesUpWithTheLoginPanelCentred() {
    TestDb t;
    // Building the window (status bar included) prints no warning but the offscreen platform's.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    // Built after failOnWarning(), which judges only messages printed from then on. The pattern's
    // negative look-ahead makes a message fail the test unless it begins with "This plugin does
    // not support".
    Desk d(t.db());
    QVERIFY(d.active);
    QCOMPARE(d.window.windowTitle(), QStringLiteral("Sistema de Abastecimento e Manutenção"));
    QCOMPARE(d.window.size(), QSize(800, 599));

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("menu_princ.png"));
    QVERIFY(d.window.grab().save(png));
    const QImage shot(png);
    QCOMPARE(shot.size() / shot.devicePixelRatio(), d.window.size());

    auto* login = d.find(QStringLiteral("login"));
    QVERIFY(login->isVisible());
    QCOMPARE(placeOf(login, &d.window), formula(d.window.size(), login->size()));
    QCOMPARE(QApplication::focusWidget(), d.find(QStringLiteral("cod_emp")));

    auto* bar = d.window.statusBar();
    QCOMPARE(bar->objectName(), QStringLiteral("barra_de_status"));
    QCOMPARE(d.window.statusPanel(0), QStringLiteral("Darvo Software"));
    QCOMPARE(d.window.statusPanel(1), QString());
    QCOMPARE(d.window.statusPanel(2), QString());
    QCOMPARE(d.window.statusPanel(3), QStringLiteral("2.17"));
    // What a form did without a message goes to the free panel.
    Session::instance().tellDone(QStringLiteral("Dia 10/03/2024 fechado."));
    QCOMPARE(d.window.statusPanel(1), QStringLiteral("Dia 10/03/2024 fechado."));
    // Of another company it no longer holds.
    emit Session::instance().companyChanged();
    QCOMPARE(d.window.statusPanel(1), QString());
    QCOMPARE(d.find(QStringLiteral("painel0"))->width(), 130);
    QCOMPARE(d.find(QStringLiteral("painel1"))->width(), 400);
    QCOMPARE(d.find(QStringLiteral("painel2"))->width(), 100);
    QCOMPARE(d.find(QStringLiteral("painel3"))->width(), 50);

    // Logged off: the six menus disabled, help enabled; the company list hidden.
    for (const char* m : {"menuCadastro", "menuDigitacao", "menuMensal", "menuConsultas",
                          "menuRelatorios", "menuAuxiliares"}) {
        QAction* a = d.window.mainMenu()->action(QString::fromLatin1(m));
        // The action is tested for null before it is asked anything, and the menu's name goes with
        // the failure to tell which of the six it was.
        QVERIFY2(a && !a->isEnabled(), m);
    }
    QVERIFY(d.window.mainMenu()->action(QStringLiteral("menuAjuda"))->isEnabled());
    QVERIFY(!d.find(QStringLiteral("todas_as_empresas"))->isVisible());
}

// clang-format off
void TestMainWindow::recentresOnResize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger") << QSize(1021, 768);
    // An odd window edge less an even panel edge leaves a half in formula(), which is where a
    // different rounding would show.
    QTest::newRow("odd sizes") << QSize(901, 651);
    QTest::newRow("smaller") << QSize(640, 480);
}
// clang-format on

void TestMainWindow::recentresOnResize() {
    QFETCH(QSize, size);
    TestDb t;
    Desk d(t.db());
    d.window.resize(size);
    // The window must really have taken the size: one held back by a minimum size would make the
    // positions below, worked out from `size`, meaningless.
    QCOMPARE(d.window.size(), size);
    auto* login = d.find(QStringLiteral("login"));
    QCOMPARE(placeOf(login, &d.window), formula(size, login->size()));
    auto* logo = d.find(QStringLiteral("logo"));
    auto* nome = d.find(QStringLiteral("nome"));
    // The logo is centred by the same formula as the panel, then raised by 40. The name shares its
    // left edge and starts 10 below its bottom: under a logo 100 high, 110 below the logo's top.
    QCOMPARE(placeOf(logo, &d.window), formula(size, logo->size()) - QPoint(0, 40));
    QCOMPARE(placeOf(nome, &d.window), placeOf(logo, &d.window) + QPoint(0, logo->height() + 10));
    // The free panel takes up the change in width and the rest of the bar keeps 400: 1021 wide
    // gives 621, 640 wide gives 240.
    QCOMPARE(d.find(QStringLiteral("painel1"))->width(), size.width() - 400);
}

void TestMainWindow::enterMovesToTheNextField() {
    TestDb t;
    Desk d(t.db());
    auto* user = d.find(QStringLiteral("cod_usu"));
    user->setFocus(Qt::OtherFocusReason);
    // Return and the keypad's Enter are different keys to Qt, so one step is made with each.
    QTest::keyClick(user, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d.find(QStringLiteral("senha2")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), d.find(QStringLiteral("Seguir")));
}

void TestMainWindow::firstActivationRunsOnce() {
    TestDb t;
    int runs = 0;
    app::TMenuPrinc w(t.db());
    // Set before the window is opened, because opening it is what activates it for the first time.
    w.firstActivation = [&] { ++runs; };
    QVERIFY(fixture::opened(w));
    // A second window takes the activation away, so that activating `w` again is a true second
    // activation. The count must stay at 1 and the focus must still be on the company field.
    QWidget other;
    QVERIFY(fixture::opened(other));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(runs, 1);
    QCOMPARE(QApplication::focusWidget(), w.findChild<QWidget*>(QStringLiteral("cod_emp")));
}

// clang-format off
void TestMainWindow::closePaths_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("Fim button") << "Fim";
    QTest::newRow("menu Fim") << "quit";
    QTest::newRow("close box") << "window";
}
// clang-format on

void TestMainWindow::closePaths() {
    // For the first two rows the path is also the object name of the button or action to use;
    // "window" only selects the last branch.
    QFETCH(QString, path);
    TestDb t;
    Desk d(t.db());
    QVERIFY(t.db().isOpen());
    if (path == u"Fim")
        d.click(path);
    else if (path == u"quit")
        d.window.mainMenu()->action(path)->trigger();
    else
        d.window.close();
    QVERIFY(!d.window.isVisible());
    QVERIFY(!t.db().isOpen());
}

// F10 closes the forms first, while the connection still serves what closing them does; then the
// session's work rows go and the connection closes. Nothing is asked of a closed connection, so
// no reconnection notice shows and nothing is logged.
void TestMainWindow::quittingClosesFormsThenTheConnection() {
    TestDb t;
    fixture::garage(t.db());
    const QString session = db::sessionKey();
    db::beginScratchSession(t.db(), session);
    // Counts this session's work rows. It runs once before quitting and once after the connection
    // is reopened, so it takes the connection afresh on each call.
    const auto sessionRows = [&] {
        return db::scalar(t.db(),
                          QStringLiteral("SELECT COUNT(*) FROM DVOSESSAO WHERE SE_SESSAO = ?"),
                          {session})
            .toInt();
    };
    // The row must exist beforehand, or finding none at the end would prove nothing.
    QCOMPARE(sessionRows(), 1);
    ScriptedDialogs dialogs;
    int notices = 0;
    db::ErrorPolicy::setNotice([&](db::Database&, const QString&) { ++notices; });
    // The notice handler refers to the local counter, so it is removed on leaving the test, also
    // when a check returns early.
    const auto restore = qScopeGuard([] { db::ErrorPolicy::setNotice({}); });
    QTest::failOnWarning(QRegularExpression(QStringLiteral("database not open")));
    Desk d(t.db());
    d.logIn(QStringLiteral("1"), QStringLiteral("ab"), QStringLiteral("123"));
    QVERIFY(d.window.mainMenu()->action(QStringLiteral("quit"))->isEnabled());
    // A form beside the main window that reads the database as it closes.
    QWidget form(&d.window, Qt::Window);
    bool closedWhileConnected = false;
    // Calls `run` when the watched widget gets its close event. Returning false lets the event go
    // on to the widget, so watching does not stop it from closing.
    struct OnClose : QObject {
        std::function<void()> run;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close)
                run();
            return false;
        }
    } onClose;
    // Filled in before the form can close, since calling an empty std::function throws.
    onClose.run = [&] {
        closedWhileConnected = db::runHandled(
            [&] { db::scalar(t.db(), QStringLiteral("SELECT COUNT(*) FROM CTBEMPR2")); });
    };
    form.installEventFilter(&onClose);
    form.show();
    // Showing the form may take the activation, and F10 has to reach the main window as the active
    // one.
    d.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.window));

    QTest::keyClick(&d.window, Qt::Key_F10);
    QVERIFY(!d.window.isVisible());
    QVERIFY(!form.isVisible());
    QVERIFY(closedWhileConnected);
    QVERIFY(!t.db().isOpen());
    QCOMPARE(notices, 0);
    QCOMPARE(dialogs.texts(), QStringList());
    // Reopened only so that the rows can be counted: quitting must have deleted them before it
    // closed the connection.
    QVERIFY(t.db().open());
    QCOMPARE(sessionRows(), 0);
}

// clang-format off
void TestMainWindow::quittingOverTypedValuesAsks_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("F10") << "F10";
    QTest::newRow("menu Fim") << "quit";
    QTest::newRow("close box") << "window";
}
// clang-format on

// Quitting with typed values in an open form asks first: "No" keeps the form with what was
// typed, and the program open on its connection; "Yes" lets them go and quits.
void TestMainWindow::quittingOverTypedValuesAsks() {
    QFETCH(QString, path);
    TestDb t;
    fixture::garage(t.db());
    ScriptedDialogs dialogs;
    Desk d(t.db());
    d.logIn(QStringLiteral("1"), QStringLiteral("ab"), QStringLiteral("123"));
    // Declared after the Desk, so it is destroyed first and leaves its parent's list of children.
    // The other way round, the window would delete an object living on the stack.
    followup::TT_dig_retidos form(t.db(), &d.window);
    form.show();
    auto* des = form.findChild<QLineEdit*>(QStringLiteral("des"));
    des->setFocus(Qt::OtherFocusReason);
    // Sent as key presses because setText() does not emit textEdited, the signal that tells a
    // user's typing from a value set by the program.
    QTest::keyClicks(des, QStringLiteral("FREIO"));
    // Shared by both attempts, so that "No" and "Yes" are tried through the same path.
    const auto quit = [&] {
        d.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d.window));
        if (path == u"F10")
            QTest::keyClick(&d.window, Qt::Key_F10);
        else if (path == u"quit")
            d.window.mainMenu()->action(path)->trigger();
        else
            d.window.close();
    };
    // Drops the texts recorded while logging in and opening the form, so the comparison below sees
    // the quit question alone.
    dialogs.clear();
    // No answer is prepared here, and the question must then leave things as "No" would.
    quit();
    QCOMPARE(dialogs.texts(), QStringList{formrules::DiscardTyped});
    QVERIFY(d.window.isVisible());
    QVERIFY(form.isVisible());
    QCOMPARE(des->text(), QStringLiteral("FREIO"));
    QVERIFY(t.db().isOpen());

    dialogs.clear();
    dialogs.answer(dialogs::Answer::Yes);
    quit();
    // One question for the whole quit, though both the form and the main window close.
    QCOMPARE(dialogs.texts(), QStringList{formrules::DiscardTyped});
    QVERIFY(!d.window.isVisible());
    QVERIFY(!form.isVisible());
    QVERIFY(!t.db().isOpen());
}

// clang-format off
void TestMainWindow::helpFollowsTheFocus_data() {
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("page");
    QTest::newRow("user field") << "cod_usu" << "500.html";
    QTest::newRow("password field") << "senha2" << "600.html";
    QTest::newRow("Seguir") << "Seguir" << "700.html";
    QTest::newRow("Limpar") << "Limpar" << "700.html";
    QTest::newRow("Fim") << "Fim" << "700.html";
    // This field gets the contents page, unlike the other fields and buttons in the table.
    QTest::newRow("company field: contents") << "cod_emp" << "index.html";
}
// clang-format on

void TestMainWindow::helpFollowsTheFocus() {
    QFETCH(QString, widget);
    QFETCH(QString, page);
    TestDb t;
    Desk d(t.db());
    QList<QUrl> opened;
    keepHelpIn(opened);
    auto* w = d.find(widget);
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].isLocalFile());
    QCOMPARE(QFileInfo(opened[0].toLocalFile()).fileName(), page);
    QFile f(opened[0].toLocalFile());
    // The page must also be on disk and readable, not merely named in the address.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("Ajuda do Darvo"));
}

void TestMainWindow::helpInsideAMenu() {
    TestDb t;
    Desk d(t.db());
    QList<QUrl> opened;
    keepHelpIn(opened);
    // A page not found would open the viewer of the program's own instead of the browser.
    ScriptedDialogs dialogs;
    const QList<QPair<QString, int>> menus = {{"menuCadastro", 800},    {"menuDigitacao", 900},
                                              {"menuMensal", 1000},     {"menuConsultas", 1100},
                                              {"menuRelatorios", 1200}, {"menuAuxiliares", 1300}};
    for (const auto& [name, context] : menus) {
        QMenu* m = d.window.mainMenu()->menu(name);
        QVERIFY2(m, qPrintable(name));
        pressF1In(m);
        // The list keeps growing from menu to menu, so the last entry is the page just asked for.
        // The page is named after the context: 800 gives "800.html".
        QCOMPARE(QFileInfo(opened.last().toLocalFile()).fileName(),
                 QStringLiteral("%1.html").arg(context));
    }
    // A submenu follows its menu.
    QMenu* sub = d.window.mainMenu()->menu(QStringLiteral("menu114"));
    QVERIFY(sub);
    pressF1In(sub);
    QCOMPARE(QFileInfo(opened.last().toLocalFile()).fileName(), QStringLiteral("800.html"));
    QCOMPARE(dialogs.modalForms, QStringList());
}

// Another copy of the program copying the pages again meanwhile: a page asked for is always there
// (a missing one sent the request to the viewer of the program's own).
void TestMainWindow::helpPagesStayWhileCopiedAgain() {
    // A first copy is made before the thread starts, so the page exists from the outset and a
    // later absence can only come from the copying.
    app::help::extractPages();
    const QString page = app::help::folder() + u'/' + app::help::pageName(app::help::Cadastro);
    QVERIFY(QFile::exists(page));
    std::atomic<bool> done{false};
    std::thread other([&done] {
        for (int i = 0; i < 40; ++i)
            app::help::extractPages();
        done = true;
    });
    // Misses are counted instead of checked inside the loop: a failing check would return while
    // the thread is still joinable, and destroying it then ends the program. For the same reason
    // join() comes before the comparison.
    int missing = 0;
    while (!done)
        if (!QFile::exists(page))
            ++missing;
    other.join();
    QCOMPARE(missing, 0);
}

// A form as tall as the screen opens above the main window's status bar, which stays in sight.
void TestMainWindow::formsLeaveTheStatusBarInSight() {
    TestDb t;
    Desk d(t.db());
    // The window fills the usable screen, which puts its status bar at the bottom, where a form
    // 2000 high would reach.
    d.window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QDialog form(&d.window);
    form.resize(600, 2000);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QStatusBar* bar = d.window.statusBar();
    // Mapped to screen coordinates, because frameGeometry() of a top-level window is given in them
    // and includes the title bar and borders.
    const QRect status(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QVERIFY(bar->isVisible());
    QVERIFY2(!form.frameGeometry().intersects(status),
             qPrintable(QStringLiteral("form %1,%2 %3x%4 over the status bar at %5")
                            .arg(form.frameGeometry().x())
                            .arg(form.frameGeometry().y())
                            .arg(form.frameGeometry().width())
                            .arg(form.frameGeometry().height())
                            .arg(status.y())));
}

// A short message under the program's long name: the box is wide enough for the whole title.
void TestMainWindow::messageBoxesShowTheirTitleWhole() {
    QApplication::setApplicationName(QStringLiteral("Darvo e Abastecimento"));
    int width = 0;
    int need = 0;
    // message() does not return until the box is closed, so this is queued first and runs in the
    // box's event loop. accept() ends that loop; without it the test would hang.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // The title is measured in bold, which is usually wider than the box's own font, so the
        // width is compared with the more demanding case.
        QFont bold = box->font();
        bold.setBold(true);
        need = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        width = box->width();
        box->accept();
    });
    ui::widgetsProvider().message(
        nullptr, {dialogs::Icon::Information, {}, QStringLiteral("Ok."), dialogs::Buttons::Ok});
    // Fails when the callback measured nothing or the title was empty; otherwise a width above
    // zero would pass.
    QVERIFY(need > 0);
    QVERIFY2(width > need, qPrintable(QStringLiteral("%1 of %2").arg(width).arg(need)));
}

// A message shows its words as written: text from a server or a file that looks like markup is
// not drawn as such.
void TestMainWindow::messagesAreShownAsPlainText() {
    const QString text = QStringLiteral("<b>Falha</b><br><img src=\"x\"> <a href=\"y\">aqui</a>");
    // Starts at a value other than the expected one, so a callback that never reached the box
    // fails the check.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        format = box->textFormat();
        shown = box->text();
        box->accept();
    });
    ui::widgetsProvider().message(nullptr,
                                  {dialogs::Icon::Warning, {}, text, dialogs::Buttons::Ok});
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

// The file dialog names a folder "Pasta" and writes dates day first, whatever the computer's
// language.
void TestMainWindow::fileDialogsSpeakPortuguese() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("notas")));
    // Made without a parent, so the test owns the dialog and must free it.
    const std::unique_ptr<QFileDialog> dialog(
        ui::fileDialog(nullptr, QStringLiteral("Abrir"), dir.path(), {}, false));
    auto* proxy = dialog->proxyModel();
    QVERIFY(proxy);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    QVERIFY(files);
    const QString folder = dir.filePath(QStringLiteral("notas"));
    // Read through the proxy, since that is what the dialog displays. In QFileSystemModel column 2
    // is the type and column 3 the time of the last change.
    QCOMPARE(proxy->mapFromSource(files->index(folder, 2)).data().toString(),
             QStringLiteral("Pasta"));
    const QString when = proxy->mapFromSource(files->index(folder, 3)).data().toString();
    QCOMPARE(when, QFileInfo(folder).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

// The .moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file.
DARVO_TEST(TestMainWindow)
#include "test_main_window.moc"
