#pragma once

#include <functional>

class QAbstractButton;
class QObject;
class QWidget;

// The keys every form answers alike, put on the application once by formrules::install():
// - Enter on a focused push button presses it, and a focused push button is drawn as the
//   window's default button, so the clerk sees what Enter will press;
// - Enter moves the keyboard as the Tab key does, so the control it lands on shows its focus as
//   after Tab (a check box its focus frame);
// - one Enter acts once: an Enter that a control let pass (a password field that confirmed its
//   panel) presses no button the keyboard was put on meanwhile, only a default the form gave
//   itself;
// - an Alt chord that no control of the window claims types nothing into a field, nor does a
//   Ctrl chord other than the editing keys (copy, cut, paste, undo, redo, select all);
// - Esc in a panel shown over a form (a password, print settings) closes that panel only;
//   elsewhere it presses the window's "&Sair" (nothing while it is disabled); a window without
//   one keeps its own Esc;
// - F1 opens the help of the focused control or, failing that, of its form.
namespace keyboardrules {

// The help F1 opens for the focused control (the program's main window supplies it); none until
// set.
void setHelpKey(std::function<void(QWidget* focus)> openHelp);

// The window's "&Sair": a visible button whose caption, without its mnemonic, is "Sair". Null
// when it has none.
QAbstractButton* exitButtonOf(const QWidget* window);

// Makes `close` (the panel's "X" or "&Cancelar") what Esc presses while the keyboard is inside
// `panel`.
void setPanelClose(QWidget* panel, QAbstractButton* close);

// Marks a list that answers Enter (a picker's rows, the rows a form books from): Enter, moving
// from field to field, stops there. It passes over other lists, which are there to be read.
void setAnswersEnter(QWidget* list);
bool answersEnter(const QWidget* list);

// The filter itself; formrules::install() creates it on the application.
QObject* create(QObject* parent);

} // namespace keyboardrules
