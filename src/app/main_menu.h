#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace app {

struct MenuEntry;

// The main window's menu, built from the menu table. Each item opens what its entry says; the
// items with a rights position follow the logged-in user's rights string.
class MainMenu : public QObject {
    Q_OBJECT
public:
    // Builds every menu and item; starts logged off.
    MainMenu(QMenuBar* bar, QWidget* mainWindow);

    // Log-off: the six menus and every item with a rights position disabled ("Ajuda" stays).
    void disableAll();
    // Log-in: the six menus enabled; each item with a position enabled when the rights string
    // allows it. An item whose form is not built stays disabled whatever the rights.
    void applyRights(const QString& rights);

    // By item name ("menu201"); for a menu or submenu, its menu action.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // Runs an entry exactly as a click on its item does.
    void open(const MenuEntry& entry);

signals:
    void logoffRequested(); // "Efetuar LogOff"
    void quitRequested();   // "Fim" (F10)

private:
    void refresh(bool loggedIn, const QString& rights);
    QWidget* window_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
};

} // namespace app
