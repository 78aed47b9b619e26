#pragma once

#include <QString>

class QWidget;

// What the clerk just did, said where the clerk is looking. The forms, and the preview, say it
// through Session::tellDone(); install() puts it in the window in use: the main window shows it
// on its own status bar, a window with a status bar of its own (the print preview) there, any
// other window on a line over its bottom edge that stays until the next outcome, a while, or the
// window closing.
namespace ui {

// Shows `text` as the outcome in `window` (its status bar or its line); nothing for the main
// window, whose status bar listens to the session itself.
void showOutcome(QWidget* window, const QString& text);
// The outcome `window` shows now; empty when none.
QString outcomeShown(const QWidget* window);
// The window in use: the one with the keyboard; while none has it (a box just closed, and the
// window system has not given it back, or gave it to a window with nothing to type in), the one
// that had it last, passing over the boxes and menus shown over it; else the active one.
QWidget* windowInUse();
// Follows which window has the keyboard, for windowInUse(); install() calls it once.
void watchWindowInUse();

} // namespace ui
