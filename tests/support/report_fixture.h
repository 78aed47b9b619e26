#pragma once

#include "reports/base/report_query.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

// What the report tests share: the settings of a report run, the golden files the text reports
// are compared with, and a test case that makes the settings before each test function.
namespace fixture {

// The common settings of a report run: a fixed day, company 001 of user JOSE, condensed codes.
void reportSettings(const QString& spoolFolder);

// The session reportSettings() logs in, as a form hands it to the report's rules.
inline reports::ReportSession reportSession() {
    return {QStringLiteral("001"), QStringLiteral("VIACAO TESTE"), QStringLiteral("JOSE")};
}

// A report's parameters for March 2025, with the dates as typed where the report prints them.
template <class Params> Params march() {
    Params p;
    p.session = reportSession();
    p.dat1 = QDate(2025, 3, 1);
    p.dat2 = QDate(2025, 3, 31);
    if constexpr (requires { p.dat1Text; }) {
        p.dat1Text = QStringLiteral("01/03/2025");
        p.dat2Text = QStringLiteral("31/03/2025");
    }
    return p;
}

QByteArray readFile(const QString& path);

// Compares a written file with tests/fixtures/reports/<name>. With DARVO_WRITE_GOLDEN set the
// file is written there instead (to make a new golden file, which is then read and checked).
bool sameAsGolden(const QString& path, const QString& name);

// A report test: before each test function the report settings with a spool folder of the case's
// own (`dir_`), then prepare(); after it, the real clock again.
class ReportTestCase : public QObject {
    Q_OBJECT

protected:
    // What a test case sets up besides the report settings.
    virtual void prepare() {}

    QTemporaryDir dir_;

private slots:
    void init();
    void cleanup();
};

} // namespace fixture
