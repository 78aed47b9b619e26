#pragma once

#include <QString>

class QLineEdit;
class QObject;
class QWidget;

// How every window of the program is laid out, put on the application once by
// formrules::install(): each window gets it when it is shown, so a form does nothing to have it:
// - an edit field is as wide as its longest allowed text (its mask, or MaxLength characters) in
//   its own font, and a tab bar shows all its tabs;
// - a window opens at a size that holds its layout and its full title, centred on the window
//   that owns it (else on the screen), and never larger than the screen;
// - a read-only field looks read-only (the window's colour, not a box to type in).
namespace layoutrules {

// The widest text a field can hold, as it shows it: its mask with every position filled (digits
// as "0", letters as "W"), or as many characters as its limit (the control's length, else the
// line's), each the widest character it may take: digits for number and numeric code fields,
// capitals (accented ones too) and digits for free text (a free text longer than 80 characters
// shows 80 and scrolls); a password shows its dots. Empty when the field has no limit.
QString longestText(const QLineEdit* field);
// The width that shows longestText() whole: the text in the field's font plus its frame and
// margins. 0 when the field has no limit.
int neededWidth(const QLineEdit* field);
// The width a field has for its text (its width less frame and margins).
int textRoom(const QLineEdit* field);

// Fields as wide as they need, tab bars that show every tab, grid headings whole and grids as
// wide as the columns a form sized (a grid that fits its own columns asks for its room itself).
void fitFields(QWidget* window);
// Marks a grid whose columns follow its texts: fitFields leaves its room to it.
void setFitsItsColumns(QWidget* grid);
// Size and place as a window opens.
void place(QWidget* window);

// The filter itself; formrules::install() creates it on the application.
QObject* create(QObject* parent);

} // namespace layoutrules
