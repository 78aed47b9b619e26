#pragma once

#include <QObject>
#include <functional>

class QTemporaryFile;

// Every test file of a folder is linked into one program (fewer links, one place to run them);
// each file registers its test class under its own file name, and the program runs the class
// named on its command line, so CTest still runs each file as a test of its own.
namespace testsupport {

using Factory = std::function<QObject*()>;
// `file` is the registering source's path; the key is its base name ("test_fixed").
bool registerTest(const char* file, Factory factory);

// Offscreen tests run on the screen the program is made for: 1366x768. Called before the
// application object is made; `config` holds the screen and must outlive it.
void useProgramScreen(QTemporaryFile& config);

// Runs the test file named first on the command line (Qt Test options after it), or with no name
// every registered file in turn; returns the number of failures.
int runTests(int argc, char** argv);

} // namespace testsupport

// Named after the class: several test files of a program are compiled as one.
#define DARVO_TEST(Class)                                                                          \
    namespace {                                                                                    \
    const bool darvoTestRegistered##Class =                                                        \
        testsupport::registerTest(__FILE__, [] { return static_cast<QObject*>(new Class); });      \
    }
