#include "controls/form_rules.h"
#include "scripted_dialogs.h"
#include "test_registry.h"
#include "ui/install.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryFile>

// The programs of tests with forms. Usage: <program> <test file name> [Qt Test options]; with no
// name every test runs in turn.
int main(int argc, char** argv) {
    QTemporaryFile screen;
    testsupport::useProgramScreen(screen);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Windows open as in the program: fitted, placed, with its keyboard rules.
    formrules::install();
    ui::install();
    ScriptedDialogs::nameModal = [](QDialog* dialog) { return dialog->objectName(); };
    return testsupport::runTests(argc, argv);
}
