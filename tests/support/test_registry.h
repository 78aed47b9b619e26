#pragma once

#include <QObject>
#include <functional>

// Every test file of a folder is linked into one program (fewer links, one place to run them);
// each file registers its test class under its own file name, and the program runs the class
// named on its command line, so CTest still runs each file as a test of its own.
namespace testsupport {

using Factory = std::function<QObject*()>;
// `file` is the registering source's path; the key is its base name ("test_fixed").
bool registerTest(const char* file, Factory factory);

} // namespace testsupport

#define DARVO_TEST(Class)                                                                          \
    namespace {                                                                                    \
    const bool darvoTestRegistered =                                                               \
        testsupport::registerTest(__FILE__, [] { return static_cast<QObject*>(new Class); });      \
    }
