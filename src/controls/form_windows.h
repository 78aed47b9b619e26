#pragma once

class QWidget;

// Which windows the form rules (layout, keyboard, typed values) apply to, and which controls
// they leave alone.
namespace formrules {

// Whether the rules apply to a window: forms and pickers, not Qt's own boxes, menus or the
// main window.
bool appliesTo(const QWidget* window);

// A control whose value the program sets for itself (the company combo follows the company the
// program works in): never among the value fields, so no guard takes it for typing, and Enter
// never lands on it.
void setNotTyped(QWidget* control);
bool notTyped(const QWidget* control);

} // namespace formrules
