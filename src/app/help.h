#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace app {

// Help contexts of the main window.
namespace help {
constexpr int Contents = 0;
constexpr int UserField = 500;
constexpr int PasswordField = 600;
constexpr int LoginButtons = 700;
constexpr int Cadastro = 800;
constexpr int Digitacao = 900;
constexpr int Mensal = 1000;
constexpr int Consultas = 1100;
constexpr int Relatorios = 1200;
constexpr int Auxiliares = 1300;

// The dynamic property that carries a widget's or menu's help context.
inline constexpr const char* Property = "helpContext";

// The help page of a context; an unknown context gives the contents page.
QString pageName(int context);
// Where the pages are copied to be opened by the desktop's browser.
QString folder();
// Copies the pages there again, so they match this build.
void extractPages();
// Tests replace the desktop's opener, which says whether a browser took the page; an empty
// function restores it.
void setOpener(std::function<bool(const QUrl&)> opener);
// The context of a widget: its own, or the nearest ancestor's; Contents when none has one.
int contextOf(const QWidget* widget);
// The context of a form: that of the menu it is opened from; Contents when no menu opens it.
int formContext(const QString& formName);

// The description of a form on its own help page; empty when it has none.
QString formDescription(const QString& formName);
// The page of a form of its own, "<form>.html"; empty when the form has no description.
QString formPageName(const QString& formName);
// Writes the page of `form` (a window) into folder(): its caption, its description, the menu
// items that open it and the way back to its menu's page. False when it has none.
bool writeFormPage(const QWidget* form);
// The form that holds `focus` and has a page of its own (a control with a context of its own in
// between, such as the log-in fields, keeps its context); null when none.
const QWidget* formWithPage(const QWidget* focus);
// The page F1 opens from `focus`: that of formWithPage(), else that of the context of the
// control or of its form (the menu it is opened from), else the contents.
QString pageFor(const QWidget* focus);
} // namespace help

// Opens the help page of a context in the desktop's browser; when no browser takes it, the page
// shows in a viewer of the program's own (the dialog "ajuda", run through the dialog seam).
void openHelp(int context);
// The same for a page by name (pageName(), or a form's page).
void openHelpPage(const QString& page);
// F1: the page of pageFor(focus), the form's page written first.
void openHelpFor(const QWidget* focus);

} // namespace app
