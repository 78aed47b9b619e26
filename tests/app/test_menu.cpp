#include "app/form_registry.h"
#include "app/help.h"
#include "app/main_menu.h"
#include "app/menu_table.h"
#include "controls/typed_guard.h"
#include "core/generic.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <QTextBrowser>
#include <stdexcept>

namespace {

// The entries that `parent` holds, in menu order (the bar's menus for an empty parent).
QList<const app::MenuEntry*> childrenOf(const QString& parent) {
    QList<const app::MenuEntry*> out;
    for (const app::MenuEntry& e : app::menuTable())
        if (e.parent == parent)
            out << &e;
    return out;
}

// Every parent of the table: the bar (empty) and each menu or submenu.
QStringList everyMenu() {
    QStringList out{QString()};
    for (const app::MenuEntry& e : app::menuTable())
        if (e.isMenu)
            out << e.name;
    return out;
}

// The letter after "&", in lower case; none when the caption has no mnemonic.
QChar mnemonicOf(const QString& caption) {
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
}

QStringList namesWithPosition() {
    QStringList out;
    for (const app::MenuEntry& e : app::menuTable())
        if (e.position)
            out << e.name;
    return out;
}

// Every menu and item under `actions`, depth first, in menu order.
void walk(const QList<QAction*>& actions, QStringList& out) {
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        out << a->objectName();
        if (a->menu())
            walk(a->menu()->actions(), out);
    }
}

// A form of the menu that tests can open: a dialog named like the form.
QWidget* testDialog(QWidget* owner, const QString& name) {
    auto* d = new QDialog(owner);
    d->setObjectName(name);
    return d;
}

void registerEveryForm() {
    for (const app::MenuEntry& e : app::menuTable())
        if (!e.form.isEmpty())
            app::FormRegistry::instance().add(
                e.form, [name = e.form](QWidget* owner) { return testDialog(owner, name); });
}

// An item's menu path as a form's header line writes it: captions without "&", " > " between.
QString pathOf(const app::MenuEntry& e) {
    QStringList captions;
    for (const app::MenuEntry* at = &e; at; at = app::findMenuEntry(at->parent))
        captions.prepend(QString(at->caption).remove(u'&').trimmed());
    return captions.join(QStringLiteral(" > "));
}

// A form file's header line: "// Menu: <paths>. Rules: <files>" for forms the menu opens,
// "// Opened from: <paths>. Rules: <files>" for forms other forms open, or both parts for a file
// holding both kinds, over as many comment lines as it takes. Paths are separated by "; ", and the
// items of one menu may follow its path by ", " ("Cadastro > Chassi, Freio"); a path may end in a
// remark in brackets. "Rules: none" for a form with no rules of its own.
struct HeaderLine {
    bool found = false;
    QStringList menu;   // each path written, the shorthand spelled out
    QStringList opened; // the same for "Opened from:"
    QStringList rules;  // files from src/
};

QStringList pathsOf(const QString& text, const QSet<QString>& knownPaths) {
    static const QRegularExpression remark(QStringLiteral(R"( \([^)]*\)$)"));
    QStringList out;
    if (text.isEmpty())
        return out;
    for (const QString& group : text.split(QStringLiteral("; "))) {
        const qsizetype last = group.lastIndexOf(QStringLiteral(" > "));
        QStringList written{group};
        if (!knownPaths.contains(group) && last >= 0) {
            written.clear();
            for (const QString& item : group.mid(last + 3).split(QStringLiteral(", ")))
                written << group.left(last + 3) + item;
        }
        for (QString path : written) {
            if (!knownPaths.contains(path))
                path.remove(remark);
            out << path;
        }
    }
    return out;
}

HeaderLine headerLineOf(const QString& text, const QSet<QString>& knownPaths) {
    QString joined;
    for (const QString& line : text.split(u'\n')) {
        if (!line.startsWith(QLatin1String("// ")))
            break;
        joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + line.mid(3).trimmed();
    }
    static const QRegularExpression form(QStringLiteral(
        R"(^(?:Menu: (.+?)\. (?=Opened from: |Rules: ))?(?:Opened from: (.+?)\. )?Rules: (.+)$)"));
    const QRegularExpressionMatch m = form.match(joined);
    HeaderLine out;
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return out;
    out.found = true;
    out.menu = pathsOf(m.captured(1), knownPaths);
    out.opened = pathsOf(m.captured(2), knownPaths);
    const QString rules = m.captured(3);
    if (!rules.startsWith(QLatin1String("none")))
        for (const QString& file : rules.split(u','))
            out.rules << file.trimmed();
    return out;
}

// Every header of src/ with its text, by path from src/.
QHash<QString, QString> sourceHeaders() {
    const QString src =
        QDir::cleanPath(qEnvironmentVariable("DARVO_FIXTURES") + QStringLiteral("/../../src"));
    QHash<QString, QString> out;
    QDirIterator it(src, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            out.insert(QDir(src).relativeFilePath(file.fileName()),
                       QString::fromUtf8(file.readAll()));
    }
    return out;
}

// The side of every file of src/ as the configure sorted it ("rules" or "forms"), by path from
// src/: the list it writes ("<path from the checkout> <side>"), named by DARVO_SIDES.
QHash<QString, QString> sourceSides() {
    QFile file(qEnvironmentVariable("DARVO_SIDES"));
    QHash<QString, QString> out;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    const QString src = QStringLiteral("src/");
    while (!file.atEnd()) {
        const QStringList parts = QString::fromUtf8(file.readLine()).trimmed().split(u' ');
        if (parts.size() == 2 && parts.at(0).startsWith(src))
            out.insert(parts.at(0).mid(src.size()), parts.at(1));
    }
    return out;
}

const QString allRights = QString(160, QLatin1Char('9'));

// A window with the menu; starts logged off.
struct MenuFixture {
    QMainWindow window;
    app::MainMenu menu{window.menuBar(), &window};
    QAction* operator[](const char* name) const {
        QAction* a = menu.action(QString::fromLatin1(name));
        Q_ASSERT(a);
        return a;
    }
};

// Every form built and a user with every right; dialogs answered by the test.
struct LoggedInFixture : MenuFixture {
    ScriptedDialogs dialogs;
    LoggedInFixture() {
        registerEveryForm();
        menu.applyRights(allRights);
    }
};

} // namespace

class TestMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The error handler reaches the program's connection, whose destructor at exit needs
        // Qt's connection list; create that list first so it is destroyed last.
        QSqlDatabase::contains(QString());
    }

    void cleanup() {
        for (const app::MenuEntry& e : app::menuTable())
            if (!e.form.isEmpty())
                app::FormRegistry::instance().remove(e.form);
        generic::origem_consulta = QString();
    }

    // The bar holds exactly the table's entries, in its order, each under its parent with its
    // caption; a menu entry is the action of its own menu.
    void menuIsBuiltFromItsTable() {
        MenuFixture f;
        QStringList built;
        walk(f.window.menuBar()->actions(), built);
        QStringList table;
        for (const app::MenuEntry& e : app::menuTable())
            table << e.name;
        QCOMPARE(built, table);
        for (const app::MenuEntry& e : app::menuTable()) {
            QAction* a = f.menu.action(e.name);
            QVERIFY2(a, qPrintable(e.name));
            // Logged off, a menu of the bar is disabled and claims no Alt letter.
            const bool letterless = e.parent.isEmpty() && !a->isEnabled();
            QCOMPARE(a->text(), letterless ? QString(e.caption).remove(u'&') : e.caption);
            const QList<QAction*> siblings = e.parent.isEmpty() ? f.window.menuBar()->actions()
                                                                : f.menu.menu(e.parent)->actions();
            QVERIFY2(siblings.contains(a), qPrintable(e.name));
            if (e.isMenu) {
                QVERIFY2(f.menu.menu(e.name), qPrintable(e.name));
                QCOMPARE(f.menu.menu(e.name)->menuAction(), a);
            }
        }
    }

    // Names are unique; every parent is a menu listed before its items; the bar holds menus
    // only; a menu opens nothing and holds something; a form item names its form, any other
    // item none; a look-up origin is one of the three letters.
    void tableIsWellFormed() {
        QSet<QString> seen;
        QSet<QString> menus;
        for (const app::MenuEntry& e : app::menuTable()) {
            const char* name = qPrintable(e.name);
            QVERIFY2(!seen.contains(e.name), name);
            seen.insert(e.name);
            QVERIFY2(e.parent.isEmpty() ? e.isMenu : menus.contains(e.parent), name);
            const bool opensForm = e.mode == app::OpenMode::Show || e.mode == app::OpenMode::Modal;
            if (e.isMenu) {
                menus.insert(e.name);
                QVERIFY2(e.mode == app::OpenMode::None && e.form.isEmpty(), name);
                QVERIFY2(!childrenOf(e.name).isEmpty(), name);
            } else {
                QVERIFY2(opensForm == !e.form.isEmpty(), name);
            }
            QVERIFY2(e.origem.isEmpty() || (e.mode == app::OpenMode::Modal &&
                                            QStringList({"Z", "A", "B"}).contains(e.origem)),
                     name);
            QVERIFY2(!e.caption.trimmed().isEmpty(), name);
        }
    }

    // The rights position of every entry is the one its name gives; an entry without one is
    // a submenu of its own or opens what every user may open.
    void positionsFollowTheNames() {
        for (const app::MenuEntry& e : app::menuTable())
            QVERIFY2(e.position == app::rightsPosition(e.name), qPrintable(e.name));
    }

    // Within one menu (and on the bar) no two entries share a caption or an Alt letter.
    void captionsAndAltLettersUniquePerMenu() {
        for (const QString& menu : everyMenu()) {
            QSet<QString> captions;
            QSet<QChar> letters;
            for (const app::MenuEntry* e : childrenOf(menu)) {
                const QString caption = QString(e->caption).remove(u'&').trimmed();
                QVERIFY2(!captions.contains(caption), qPrintable(menu + u'/' + e->name));
                captions.insert(caption);
                const QChar letter = mnemonicOf(e->caption);
                if (letter.isNull())
                    continue;
                QVERIFY2(!letters.contains(letter), qPrintable(menu + u'/' + e->name));
                letters.insert(letter);
            }
        }
    }

    // With every form built and every right, each form item opens its own form, as a window
    // kept for the run or as a modal run.
    void everyFormItemOpensItsForm() {
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        d.onModal = [](QDialog*) { return int(QDialog::Rejected); };
        for (const app::MenuEntry& e : app::menuTable()) {
            if (e.form.isEmpty())
                continue;
            const char* name = qPrintable(e.name);
            QAction* a = f.menu.action(e.name);
            QVERIFY2(a->isEnabled(), name);
            d.modalForms.clear();
            a->trigger();
            if (e.mode == app::OpenMode::Modal) {
                QVERIFY2(d.modalForms == QStringList{e.form}, name);
            } else {
                QVERIFY2(d.modalForms.isEmpty(), name);
                QWidget* shown = app::FormRegistry::instance().longLived(e.form, &f.window);
                QVERIFY2(shown && shown->isVisible(), name);
                shown->hide();
            }
        }
    }

    // With the program's own forms: an item whose form is not registered stays disabled, and
    // every registered form is opened by some item of the menu, or is one of the look-ups that
    // forms open (work orders, defect groups, sectors).
    void registeredFormsAndTheMenuAgree() {
        app::registerForms();
        MenuFixture f;
        f.menu.applyRights(allRights);
        QSet<QString> opened{QStringLiteral("TT_con_OS"), QStringLiteral("TT_con_grupo"),
                             QStringLiteral("TT_con_setor")};
        for (const app::MenuEntry& e : app::menuTable()) {
            if (e.form.isEmpty())
                continue;
            opened.insert(e.form);
            if (!app::FormRegistry::instance().contains(e.form))
                QVERIFY2(!f.menu.action(e.name)->isEnabled(), qPrintable(e.name));
        }
        for (const QString& form : app::FormRegistry::instance().names())
            QVERIFY2(opened.contains(form), qPrintable(form));
    }

    // Every registered form's file (the header that names the form) starts with its header
    // line: "Menu:" with every menu path that opens it, as the menu table has it, or "Opened
    // from:" for a form no item opens; every path it writes is one of the menu's, and every rules
    // file it names exists and is on the rules side. A menu item moved or renamed, or a rules file
    // moved or grown into a form, fails here.
    void formFileHeadsWithItsMenuPath_data() {
        QTest::addColumn<QString>("form");
        app::registerForms();
        for (const QString& form : app::FormRegistry::instance().names())
            QTest::newRow(qPrintable(form)) << form;
    }

    void formFileHeadsWithItsMenuPath() {
        QFETCH(QString, form);
        static const QHash<QString, QString> headers = sourceHeaders();
        QVERIFY(!headers.isEmpty());
        QSet<QString> knownPaths;
        QStringList opening;
        for (const app::MenuEntry& e : app::menuTable()) {
            if (e.form.isEmpty())
                continue;
            knownPaths.insert(pathOf(e));
            if (e.form == form)
                opening << pathOf(e);
        }
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(form));
        QStringList named;
        QStringList owners;
        for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
            if (!word.match(it.value()).hasMatch())
                continue;
            named << it.key();
            if (headerLineOf(it.value(), knownPaths).found)
                owners << it.key();
        }
        QVERIFY2(owners.size() == 1,
                 qPrintable(QStringLiteral("headers naming it: %1; with a header line: %2")
                                .arg(named.join(u' '), owners.join(u' '))));
        const HeaderLine line = headerLineOf(headers.value(owners.first()), knownPaths);
        const QString at = owners.first() + QStringLiteral(": ");
        for (const QString& path : opening)
            QVERIFY2(line.menu.contains(path),
                     qPrintable(at + QStringLiteral("not in its menu paths: ") + path));
        if (opening.isEmpty())
            QVERIFY2(!line.opened.isEmpty(),
                     qPrintable(at + QStringLiteral("no \"Opened from:\"")));
        for (const QString& path : line.menu + line.opened)
            QVERIFY2(knownPaths.contains(path),
                     qPrintable(at + QStringLiteral("no such menu item: ") + path));
        static const QHash<QString, QString> sides = sourceSides();
        QVERIFY2(!sides.isEmpty(), "no list of sides (DARVO_SIDES)");
        for (const QString& file : line.rules) {
            QVERIFY2(headers.contains(file),
                     qPrintable(at + QStringLiteral("no such rules file: ") + file));
            QVERIFY2(sides.value(file) == QLatin1String("rules"),
                     qPrintable(at + QStringLiteral("a rules file on the forms side: ") + file));
        }
    }

    void menusCarryTheirHelpContexts() {
        MenuFixture f;
        const std::pair<const char*, int> contexts[] = {
            {"menuCadastro", 800},   {"menuDigitacao", 900},   {"menuMensal", 1000},
            {"menuConsultas", 1100}, {"menuRelatorios", 1200}, {"menuAuxiliares", 1300}};
        for (const auto& [name, context] : contexts)
            QCOMPARE(app::help::contextOf(f.menu.menu(QString::fromLatin1(name))), context);
        QCOMPARE(f["quit"]->shortcut(), QKeySequence(Qt::Key_F10));
    }

    void rightsPositionRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::newRow("cadastro") << "menu119" << 19;
        QTest::newRow("digitacao") << "menu201" << 21;
        QTest::newRow("mensal") << "menu306" << 46;
        QTest::newRow("consultas") << "menu426" << 86;
        QTest::newRow("grade like its item") << "menu422a" << 82;
        QTest::newRow("relatorios") << "menu534" << 134;
        QTest::newRow("auxiliares") << "menu603" << 143;
        QTest::newRow("no menu seven") << "menu701" << 0;
        QTest::newRow("item zero") << "menu100" << 0;
        QTest::newRow("not digits") << "menu+12" << 0;
        QTest::newRow("capital suffix") << "menu422A" << 0;
        QTest::newRow("named otherwise") << "menuCadastro" << 0;
    }

    void rightsPositionRule() {
        QFETCH(QString, name);
        QFETCH(int, position);
        QCOMPARE(app::rightsPosition(name), position);
    }

    void rights_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QStringList>("enabled");
        const QString zeros = QStringLiteral("0");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("19 characters: the cadastro only")
            << QString(19, QLatin1Char('1'))
            << QStringList{"menu101", "menu102", "menu103", "menu104", "menu105",
                           "menu106", "menu107", "menu108", "menu109", "menu110",
                           "menu111", "menu112", "menu113", "menu114", "menu115",
                           "menu116", "menu117", "menu118", "menu119"};
        QTest::newRow("position 21") << zeros.repeated(20) + "1" << QStringList{"menu201"};
        QTest::newRow("blank, slash and zero off; 1, A, S, 9 on")
            << QStringLiteral(" /01AS9") << QStringList{"menu104", "menu105", "menu106", "menu107"};
        QTest::newRow("grade follows position 82")
            << zeros.repeated(81) + "1" << QStringList{"menu422", "menu422a"};
        QTest::newRow("first and last report")
            << zeros.repeated(100) + "S" + zeros.repeated(32) + "A"
            << QStringList{"menu501", "menu534"};
        QTest::newRow("last position, string ends there")
            << zeros.repeated(142) + "1" << QStringList{"menu603"};
        QTest::newRow("position 20 and 40 hold no item")
            << zeros.repeated(19) + "1" + zeros.repeated(19) + "1" << QStringList();
        QTest::newRow("every position") << allRights << namesWithPosition();
    }

    void rights() {
        QFETCH(QString, rights);
        QFETCH(QStringList, enabled);
        registerEveryForm();
        MenuFixture f;
        f.menu.applyRights(rights);
        for (const app::MenuEntry& e : app::menuTable()) {
            const bool expected = e.position ? enabled.contains(e.name) : true;
            QVERIFY2(f.menu.action(e.name)->isEnabled() == expected, qPrintable(e.name));
        }
    }

    void logoffDisablesTheSixMenusAndRightsItems() {
        registerEveryForm();
        MenuFixture f;
        for (int round = 0; round < 2; ++round) { // at start, then after a session
            for (const app::MenuEntry& e : app::menuTable()) {
                const QString& name = e.name;
                const bool topMenu = e.parent.isEmpty();
                bool expected = !e.position;
                if (topMenu || name == QLatin1String("openTcheck_tables"))
                    expected = name == QLatin1String("menuAjuda");
                QVERIFY2(f.menu.action(name)->isEnabled() == expected, qPrintable(name));
            }
            f.menu.applyRights(allRights);
            QVERIFY(f["menu101"]->isEnabled());
            QVERIFY(f["openTcheck_tables"]->isEnabled());
            f.menu.disableAll();
        }
    }

    void unbuiltFormsStayDisabled() {
        app::FormRegistry::instance().add(QStringLiteral("TT_cad_cha"),
                                          [](QWidget* o) { return new QWidget(o); });
        app::FormRegistry::instance().add(QStringLiteral("TT_dvo_agendamento"),
                                          [](QWidget* o) { return testDialog(o, "x"); });
        MenuFixture f;
        f.menu.applyRights(allRights);
        QVERIFY(f["menu103"]->isEnabled());
        QVERIFY(!f["menu101"]->isEnabled());
        QVERIFY(!f["menu201"]->isEnabled()); // its form is not built yet
        QVERIFY(f["openTT_dvo_agendamento"]->isEnabled());
        QVERIFY(!f["openTT_dig_acompanhamento"]->isEnabled());
        QVERIFY(!f["openTcheck_tables"]->isEnabled());
        // Items that open no form: usable by rights, or always.
        QVERIFY(f["menu601"]->isEnabled());
        QVERIFY(f["menu114"]->isEnabled());
        QVERIFY(f["logOff"]->isEnabled());
        QVERIFY(f["versionUpdate"]->isEnabled());
        // A disabled item opens nothing.
        ScriptedDialogs d;
        f["menu111"]->trigger();
        QVERIFY(d.modalForms.isEmpty());
    }

    // "Veiculos" twice: two fresh forms, owned by the main window, each freed after its run.
    void modalFormIsFreshEachTimeAndFreed() {
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        QList<QPointer<QDialog>> runs;
        d.onModal = [&](QDialog* dialog) {
            for (const auto& earlier : runs)
                if (earlier)
                    return -100; // an earlier form still alive
            if (dialog->parentWidget() != &f.window)
                return -200;
            runs << dialog;
            return int(QDialog::Accepted);
        };
        f["menu111"]->trigger();
        f["menu111"]->trigger();
        QCOMPARE(d.modalForms, QStringList({"TT_cad_veic", "TT_cad_veic"}));
        QCOMPARE(runs.size(), 2);
        QVERIFY(!runs[0] && !runs[1]);
    }

    void modalSetsTheLookUpOrigin_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("origem");
        QTest::newRow("look-up browses") << "menu401"
                                         << "TT_con_chas"
                                         << "Z";
        QTest::newRow("grade is a plain modal") << "openTdvo_grade_os"
                                                << "Tdvo_grade_os"
                                                << "Q";
        QTest::newRow("report") << "menu534"
                                << "Tdvo_eficacia"
                                << "Q";
        QTest::newRow("inform events") << "menu602"
                                       << "TT_eventos_de_frota"
                                       << "A";
        QTest::newRow("consult events") << "menu603"
                                        << "TT_eventos_de_frota"
                                        << "B";
        QTest::newRow("about") << "openTT_about"
                               << "TT_about"
                               << "Z";
    }

    void modalSetsTheLookUpOrigin() {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, origem);
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        generic::origem_consulta = QStringLiteral("Q"); // left by an earlier look-up
        QString seen;
        d.onModal = [&](QDialog*) {
            seen = generic::origem_consulta;
            return int(QDialog::Rejected);
        };
        f.menu.action(item)->trigger();
        QCOMPARE(d.modalForms, QStringList{form});
        QCOMPARE(seen, origem);
    }

    // "Componentes" of the look-ups runs a fresh instance, never the long-lived one.
    void lookUpRunsBesideTheLongLivedInstance() {
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        QWidget* kept =
            app::FormRegistry::instance().longLived(QStringLiteral("TT_con_moto"), &f.window);
        QDialog* ran = nullptr;
        d.onModal = [&](QDialog* dialog) {
            ran = dialog;
            return int(QDialog::Rejected);
        };
        f["menu415"]->trigger();
        QVERIFY(ran && ran != kept);
        QVERIFY(!kept->isVisible());
        QCOMPARE(app::FormRegistry::instance().longLived(QStringLiteral("TT_con_moto"), &f.window),
                 kept);
    }

    // "Chassi" twice: the same window, which keeps what it held after being closed.
    void longLivedFormIsShownAndKept() {
        int created = 0;
        app::FormRegistry::instance().add(QStringLiteral("TT_cad_cha"), [&](QWidget* owner) {
            ++created;
            auto* w = new QWidget(owner);
            w->setObjectName(QStringLiteral("TT_cad_cha"));
            // What it holds is kept, whatever a guard would ask.
            formrules::holdsNoValues(w);
            (new QLineEdit(w))->setObjectName(QStringLiteral("cod_cha"));
            return w;
        });
        MenuFixture f;
        f.menu.applyRights(allRights);
        ScriptedDialogs d;
        f["menu103"]->trigger();
        auto* form = f.window.findChild<QWidget*>(QStringLiteral("TT_cad_cha"));
        QVERIFY(form);
        QVERIFY(form->isWindow());
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        form->findChild<QLineEdit*>(QStringLiteral("cod_cha"))->setText(QStringLiteral("007"));
        QPointer<QWidget> alive(form);
        form->close();
        QVERIFY(alive && !form->isVisible());
        f["menu103"]->trigger();
        QCOMPARE(created, 1);
        QVERIFY(form->isVisible());
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("cod_cha"))->text(),
                 QStringLiteral("007"));
        QVERIFY(d.modalForms.isEmpty());
    }

    // The form is freed and the error reaches the program's handler, not the event loop.
    void exceptionInModalRunFreesTheForm() {
        LoggedInFixture f;
        ScriptedDialogs& d = f.dialogs;
        QPointer<QDialog> form;
        d.onModal = [&](QDialog* dialog) -> int {
            form = dialog;
            throw std::runtime_error("falha no formulário");
        };
        f["menu111"]->trigger();
        QVERIFY(d.modalForms.size() == 1);
        QVERIFY(!form);
        QCOMPARE(d.lastText(), QStringLiteral("falha no formulário"));
    }

    void logoffAndQuitAreSignalled() {
        MenuFixture f;
        f.menu.applyRights(QString());
        QSignalSpy logoff(&f.menu, &app::MainMenu::logoffRequested);
        QSignalSpy quit(&f.menu, &app::MainMenu::quitRequested);
        f["logOff"]->trigger();
        QCOMPARE(logoff.count(), 1);
        QCOMPARE(quit.count(), 0);
        f["quit"]->trigger();
        QCOMPARE(quit.count(), 1);
        QCOMPARE(logoff.count(), 1);
    }

    void helpItemsOpenTheContents() {
        Q_INIT_RESOURCE(app);
        QList<QUrl> opened;
        app::help::setOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        MenuFixture f; // "Ajuda" works logged off
        f["helpContents"]->trigger();
        f["helpOnHelp"]->trigger();
        app::help::setOpener({});
        QCOMPARE(opened.size(), 2);
        for (const QUrl& url : opened)
            QCOMPARE(url.fileName(), app::help::pageName(app::help::Contents));
    }

    // A machine without a browser: the pages show in the program's own viewer.
    void helpWithoutABrowserShowsThePage() {
        Q_INIT_RESOURCE(app);
        ScriptedDialogs d;
        app::help::setOpener([](const QUrl&) { return false; });
        MenuFixture f;
        QString page;
        d.onModal = [&](QDialog* dialog) {
            if (auto* browser = dialog->findChild<QTextBrowser*>(QStringLiteral("pagina")))
                page = browser->source().fileName();
            return int(QDialog::Rejected);
        };
        f["helpContents"]->trigger();
        app::help::setOpener({});
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(d.modalForms, QStringList{QStringLiteral("ajuda")});
        QCOMPARE(page, app::help::pageName(app::help::Contents));
    }

    void aboutBox() {
        app::registerForms();
        MenuFixture f;
        QVERIFY(f["openTT_about"]->isEnabled()); // logged off too
        QVERIFY(!f["openTcheck_tables"]->isEnabled());
        f.menu.applyRights(QString());
        QVERIFY(f["openTcheck_tables"]->isEnabled());
        ScriptedDialogs d;
        QStringList texts;
        QString caption;
        QSize size;
        d.onModal = [&](QDialog* dialog) {
            caption = dialog->windowTitle();
            size = dialog->size();
            for (const char* label : {"titulo", "versao"})
                texts << dialog->findChild<QLabel*>(QLatin1String(label))->text();
            return int(QDialog::Rejected);
        };
        f["openTT_about"]->trigger();
        QCOMPARE(d.modalForms, QStringList{"TT_about"});
        QCOMPARE(caption, QStringLiteral("Sobre o Sistema"));
        QCOMPARE(size, QSize(557, 357));
        QCOMPARE(texts, QStringList({"Abastecimento e Manutenção", "Versão 1.09.000"}));
    }
};

DARVO_TEST(TestMenu)
#include "test_menu.moc"
