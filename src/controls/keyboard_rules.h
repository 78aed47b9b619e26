#pragma once

#include <QList>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

// The keys every form answers alike, put on the application once by formrules::install():
// - Enter on a focused push button presses it, and a focused push button is drawn as the
//   window's default button, so the clerk sees what Enter will press;
// - Enter in a field, a combo, a check box or a radio button moves the keyboard on where Tab
//   goes (moveOn()), to the next field or on to the form's action, passing over the stops that
//   are not the clerk's to type in or act on: lists kept to read, rows of tabs, charts, the "..."
//   of a picker and the company chooser; the control it lands on shows its focus as after Tab
//   (a check box its focus frame). A form may send Enter elsewhere (setEnterGoesOn());
// - an action, pressed by its Alt letter, a shortcut or the mouse, takes the field in hand first
//   as if it were left: its value read and its exit run; when the exit says something (a
//   refusal, a warning, a question) the action waits for the clerk to press it again. The Alt
//   letter of a button still disabled because the field in hand was not left does the same,
//   pressing the button if the exit enabled it;
// - no read-only control (field, text box, spin box) is a stop of Tab;
// - a menu of a menu bar claims its Alt letter only while enabled;
// - one Enter acts once: an Enter that a control let pass (a password field that confirmed its
//   panel) presses no button the keyboard was put on meanwhile, only a default the form gave
//   itself;
// - an Alt chord that no control of the window claims types nothing into a field, nor does a
//   Ctrl chord other than the editing keys (copy, cut, paste, undo, redo, select all);
// - Esc in a panel shown over a form (a password, print settings) closes that panel only;
//   elsewhere it presses the window's "&Sair" (nothing while it is disabled); a window without
//   one keeps its own Esc;
// - F1 opens the help of the focused control or, failing that, of its form;
// - F4 or Alt+Down in a field opens the picker of the "..." button beside it;
// - Ctrl+Tab and Ctrl+Shift+Tab turn the page of the window's tabs from any field;
// - Tab and Shift+Tab take the keyboard out of a grid or list, to the controls around it; there
//   Ctrl+Tab and Ctrl+Shift+Tab move between its cells;
// - a click in an empty masked field (dates, times, supplier codes) puts the cursor on the first
//   position of the mask.
namespace keyboardrules {

// The help F1 opens for the focused control (the program's main window supplies it); none until
// set.
void setHelpKey(std::function<void(QWidget* focus)> openHelp);

// The window's exit, which Esc presses: the one given by setExit() when shown, else a visible
// button whose caption, without its mnemonic, is "Sair". Null when it has none.
QAbstractButton* exitButtonOf(const QWidget* window);
void setExit(QWidget* window, QAbstractButton* exit);

// Makes `close` (the panel's "X" or "&Cancelar") what Esc presses while the keyboard is inside
// `panel`.
void setPanelClose(QWidget* panel, QAbstractButton* close);

// The "..." button that opens the picker of a field: the one named on the field by
// setSearchButton(), else the "..." button right of the field on its row. Null when none.
QPushButton* searchButtonOf(const QLineEdit* field);
void setSearchButton(QLineEdit* field, QPushButton* button);

// Marks a control that answers Enter itself: a list (a picker's rows, the rows a form books
// from), where Enter, moving from field to field, stops, or a field whose Enter confirms its
// panel. Enter passes over other lists, which are there to be read.
void setAnswersEnter(QWidget* list);
bool answersEnter(const QWidget* list);

// Where Enter, going on as Tab goes, may land: a control to type or choose in (a field, a combo,
// a spin box, a check box, a radio button, a text box, a list that answers Enter) or a button (the
// form's action), never the company chooser, which the program sets for itself, a list kept to
// read, a row of tabs, a chart or the "..." of a picker.
bool enterLandsOn(const QWidget* control);
// A control to type into (a field, a text box, a spin box) that is read-only now: no stop of Tab.
bool isReadOnly(const QWidget* control);
// A control the user types or chooses in: enabled, shown and reached by Tab; buttons (but check
// and radio buttons), read-only fields and lists that do not answer Enter are not.
bool takesInput(const QWidget* control);
// The control after `control` in the tab order of its window that takes input (that `accept`
// accepts); null when none.
QWidget* nextInput(QWidget* control, bool (*accept)(const QWidget*) = takesInput);
// Enter in `field` goes on to the first of `actions` that is enabled and shown (the action the
// field completes, once it may run), else to `otherwise` when it takes input, else where Tab
// goes.
void setEnterGoesOn(QWidget* field, const QList<QPushButton*>& actions,
                    QWidget* otherwise = nullptr);
// The form sends Enter in `field` elsewhere than where Tab goes (setEnterGoesOn()).
bool sendsEnterElsewhere(const QWidget* field);
// Moves the keyboard on from `control` as Enter does there: where the form sends it, else where
// Tab goes, past the stops Enter passes over; with no other control to go to, the field is taken
// as if left (takeFieldInHand()).
void moveOn(QWidget* control);
// Takes the field that has the keyboard in `window` (any window when null) as if it were left:
// its exit runs and the keyboard stays in it. False when the exit said something.
bool takeFieldInHand(const QWidget* window = nullptr);

// The filter itself; formrules::install() creates it on the application.
QObject* create(QObject* parent);

} // namespace keyboardrules
