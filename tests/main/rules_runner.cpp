#include "test_registry.h"

#include <QGuiApplication>
#include <QTemporaryFile>

// The program of the rules' tests, without widgets; a GUI application all the same, as the
// reports' rules lay pages out with fonts. Usage as for the programs with forms.
int main(int argc, char** argv) {
    QTemporaryFile screen;
    testsupport::useProgramScreen(screen);
    QGuiApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    return testsupport::runTests(argc, argv);
}
