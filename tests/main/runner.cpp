#include "controls/form_rules.h"
#include "test_registry.h"
#include "ui/install.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <memory>

namespace {

QMap<QString, testsupport::Factory>& registry() {
    static QMap<QString, testsupport::Factory> tests;
    return tests;
}

} // namespace

bool testsupport::registerTest(const char* file, Factory factory) {
    registry().insert(QFileInfo(QString::fromUtf8(file)).completeBaseName(), std::move(factory));
    return true;
}

// Usage: <program> <test file name> [Qt Test options]; with no name every test runs in turn.
int main(int argc, char** argv) {
    // Offscreen GUI tests run on the screen the program is made for: 1366x768.
    QTemporaryFile screen;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screen.open()) {
        screen.write(R"({"screens": [{"name": "tests", "x": 0, "y": 0, "width": 1366,
                         "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Windows open as in the program: fitted, placed, with its keyboard rules.
    formrules::install();
    ui::install();
    QStringList names;
    int first = 1;
    if (argc > 1 && argv[1][0] != '-') {
        names << QString::fromLocal8Bit(argv[1]);
        first = 2;
    } else {
        names = registry().keys();
    }
    QStringList args{QString::fromLocal8Bit(argv[0])};
    for (int i = first; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int failures = 0;
    for (const QString& name : names) {
        auto it = registry().constFind(name);
        if (it == registry().constEnd()) {
            std::fprintf(stderr, "no test named %s\n", qPrintable(name));
            return 2;
        }
        std::unique_ptr<QObject> test((*it)());
        failures += QTest::qExec(test.get(), args);
    }
    return failures;
}
