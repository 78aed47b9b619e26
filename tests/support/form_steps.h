#pragma once

#include <QString>

class QWidget;

// What a user does on a form, one step at a time, by the control's objectName:
//   type:NAME=TEXT     types into a field and leaves it
//   set:NAME=TEXT      writes a field without leaving it
//   check:NAME=1|0     ticks or clears a check box
//   choose:NAME=TEXT   picks the combo item that begins with TEXT
//   click:NAME         clicks a button or radio button
//   key:NAME=TEXT      focuses a field, types over it by the keyboard and presses Tab
//   press:NAME         focuses a button and presses Enter
//   pick:GRID=TEXT     double-clicks the grid row whose first column is TEXT
// Returns why the step could not be done (no such control, disabled, no such row), or nothing.
QString performStep(QWidget& form, const QString& step);
