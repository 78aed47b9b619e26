#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace dialogs {
class Provider;
}

namespace ui {

// The real message boxes and file dialogs.
dialogs::Provider& widgetsProvider();
// The file dialog the program opens: Qt's own, its file types and dates in Portuguese whatever
// the computer's language. `save`: for a file to write. The caller owns it.
QFileDialog* fileDialog(QWidget* parent, const QString& caption, const QString& dir,
                        const QString& filter, bool save);

// Puts the widget side of core and db in place: the real boxes, giving the keyboard back after
// them, the reconnecting notice, and what a form did (Session::tellDone) shown in the window in
// use (ui/outcome.h). The program and the test programs call it at start-up.
void install();

} // namespace ui
