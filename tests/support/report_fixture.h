#pragma once

#include "reports/base/report_query.h"

#include <QByteArray>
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
