/*
 * Maps each test file's base name to a factory, filled while static objects initialize, and later
 * builds and runs the chosen tests one after another, adding up their failures. Lock faults are
 * made fatal before the first test.
 */
#include "test_registry.h"

#include "workstations.h"

#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <memory>

namespace {

QMap<QString, testsupport::Factory>& registry() {
    // Built on first use, because registrations run from other files' static initializers, whose
    // order is not fixed.
    static QMap<QString, testsupport::Factory> tests;
    return tests;
}

} // namespace

bool testsupport::registerTest(const char* file, Factory factory) {
    registry().insert(QFileInfo(QString::fromUtf8(file)).completeBaseName(), std::move(factory));
    return true;
}

void testsupport::useProgramScreen(QTemporaryFile& config) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !config.open())
        return;
    config.write(R"({"screens": [{"name": "tests", "x": 0, "y": 0, "width": 1366,
                     "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // The file stays open, so buffered text must reach the disk before it is read by name.
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

int testsupport::runTests(int argc, char** argv) {
    stopOnLockFaults();
    QStringList names;
    int first = 1;
    // With "prog test_fixed -v2", the name is test_fixed and Qt Test gets "prog -v2".
    if (argc > 1 && argv[1][0] != '-') {
        names << QString::fromLocal8Bit(argv[1]);
        first = 2;
    } else {
        // QMap returns its keys sorted, so the run order does not depend on link order.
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
