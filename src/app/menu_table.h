#pragma once

#include <QList>
#include <QString>

// The main window's menu as data: every menu, submenu and item, what it opens and how, and the
// rights position that enables it.
namespace app {

enum class OpenMode {
    None,         // a menu or submenu, or an item that does nothing
    Show,         // long-lived form: shown non-modal and brought to the front
    Modal,        // created, run modally and freed (origem_consulta set first when given)
    LogOff,       // ends the session
    Quit,         // closes the main window
    HelpContents, // the help's contents page
    HelpOnHelp,   // the page on how to use the help
};

struct MenuEntry {
    QString name;     // objectName of the action (and of the QMenu for menus and submenus)
    QString caption;  // with "&" for the mnemonic
    QString parent;   // enclosing menu; empty for the menus of the bar
    int position = 0; // rights position counted from 1; 0 when the item has none
    OpenMode mode = OpenMode::None;
    QString form;           // form opened by Show/Modal
    QString origem;         // origem_consulta set before a modal run ("Z", "A", "B"), or empty
    QString shortcut;       // portable key text ("F10"), or empty
    int helpContext = 0;    // 0 when none
    bool isMenu = false;    // has items of its own
    bool loginOnly = false; // no rights position, but usable only while a user is logged in
};

// Every entry, each menu before its items, in menu order.
const QList<MenuEntry>& menuTable();
const MenuEntry* findMenuEntry(const QString& name);

// The rights position of an item named menu<m><nn>[letter]: menu 1 -> nn, 2 -> 20 + nn,
// 3 -> 40 + nn, 4 -> 60 + nn, 5 -> 100 + nn, 6 -> 140 + nn; 0 for any other name.
int rightsPosition(const QString& itemName);

// True when the rights string holds a character above "0" at `position` (from 1); a position
// beyond the end of the string counts as "0".
bool rightsAllow(const QString& rights, int position);

} // namespace app
