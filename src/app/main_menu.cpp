/*
 * Turns the menu table into the window's menus and actions, then keeps their enabled state in step
 * with the log-in. The constructor walks the table once and files every action by name; refresh()
 * walks it again and looks those actions up, so both rely on the same names. A click ends in
 * open(), which runs a form, opens the help or emits a signal for the window to act on.
 */
#include "app/main_menu.h"

#include "app/form_registry.h"
#include "app/help.h"
#include "app/menu_table.h"
#include "core/generic.h"
#include "db/error_policy.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace app {

namespace {

// An entry can be used when what it opens exists: its form is registered, or it needs none.
bool built(const MenuEntry& e) {
    return e.form.isEmpty() || FormRegistry::instance().contains(e.form);
}

} // namespace

MainMenu::MainMenu(QMenuBar* bar, QWidget* mainWindow)
    : QObject(bar)
    , window_(mainWindow) {
    setObjectName(QStringLiteral("MainMenu"));
    for (const MenuEntry& e : menuTable()) {
        // A menu must stand before its own entries in the table, since the parent is looked up
        // among the menus already made.
        QMenu* parent = e.parent.isEmpty() ? nullptr : menus_.value(e.parent);
        Q_ASSERT(e.parent.isEmpty() || parent);
        QAction* action = nullptr;
        if (e.isMenu) {
            QMenu* m = parent ? parent->addMenu(e.caption) : bar->addMenu(e.caption);
            m->setObjectName(e.name);
            if (e.helpContext)
                m->setProperty(help::Property, e.helpContext);
            menus_.insert(e.name, m);
            action = m->menuAction();
        } else {
            action = parent->addAction(e.caption);
            if (!e.shortcut.isEmpty())
                action->setShortcut(QKeySequence(e.shortcut, QKeySequence::PortableText));
            // The lambda holds a reference to the entry, not a copy, so the table's entries have
            // to outlive this object.
            connect(action, &QAction::triggered, this, [this, &e] { open(e); });
        }
        action->setObjectName(e.name);
        actions_.insert(e.name, action);
    }
    disableAll();
}

void MainMenu::disableAll() {
    refresh(false, {});
}

void MainMenu::applyRights(const QString& rights) {
    refresh(true, rights);
}

void MainMenu::refresh(bool loggedIn, const QString& rights) {
    for (const MenuEntry& e : menuTable()) {
        // The first matching case decides: a top-level menu ignores built(), an item with a
        // position needs its form, a log-in and the right, and a loginOnly item needs its form and
        // a log-in. Anything else, a plain submenu for instance, depends on built() alone.
        bool enabled = built(e);
        if (e.parent.isEmpty())
            enabled = loggedIn || e.name == QLatin1String("menuAjuda");
        else if (e.position)
            enabled = enabled && loggedIn && rightsAllow(rights, e.position);
        else if (e.loginOnly)
            enabled = enabled && loggedIn;
        actions_.value(e.name)->setEnabled(enabled);
    }
}

QAction* MainMenu::action(const QString& name) const {
    return actions_.value(name);
}

QMenu* MainMenu::menu(const QString& name) const {
    return menus_.value(name);
}

void MainMenu::open(const MenuEntry& e) {
    switch (e.mode) {
    case OpenMode::None:
        break;
    case OpenMode::Show:
        db::runHandled([&] { FormRegistry::instance().show(e.form, window_); }, window_);
        break;
    case OpenMode::Modal:
        db::runHandled(
            [&] {
                // Set before the form runs, so that the form can find it there; an entry without
                // one leaves the earlier value standing.
                if (!e.origem.isEmpty())
                    generic::origem_consulta = e.origem;
                FormRegistry::instance().runModal(e.form, window_);
            },
            window_);
        break;
    case OpenMode::LogOff:
        emit logoffRequested();
        break;
    case OpenMode::Quit:
        emit quitRequested();
        break;
    case OpenMode::HelpContents:
    case OpenMode::HelpOnHelp:
        // Our help is one set of pages; both items open its contents.
        openHelp(help::Contents);
        break;
    }
}

} // namespace app
