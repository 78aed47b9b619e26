/*
 * Gives report tests a repeatable run and judges what they write. init() applies the fixed
 * settings and then calls the test's prepare(); the test writes its report, and sameAsGolden()
 * compares that file byte for byte with the stored one. The settings live in program-wide state,
 * of which cleanup() resets the clock alone.
 */
#include "report_fixture.h"

#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace fixture {

void reportSettings(const QString& spoolFolder) {
    Clock::setFixed(QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
    generic::cod_empresa = QStringLiteral("001");
    generic::nome_empresa = QStringLiteral("VIACAO TESTE");
    generic::cod_usuario = QStringLiteral("JOSE");
    generic::pasta_sistema = spoolFolder;
    generic::modo_impressao = QStringLiteral("1");
    generic::linhas_por_pagina = 56;
    generic::quebra_de_pagina = QString(QChar(12));
    generic::codigos_normal = QStringLiteral("'N'");
    generic::codigos_condensado = QStringLiteral("'C'");
    generic::formato_data = QStringLiteral("dd/MM/yyyy");
    Session::instance().setCompanyList(
        {QStringLiteral("001 VIACAO TESTE"), QStringLiteral("002 VIACAO IRMA")});
    Session::instance().setAllowedCompanies({QStringLiteral("001"), QStringLiteral("002")});
}

// A file that cannot be opened reads as empty, just like one without content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool sameAsGolden(const QString& path, const QString& name) {
    const QString dir = qEnvironmentVariable("DARVO_FIXTURES") + QStringLiteral("/reports");
    const QString golden = dir + u'/' + name;
    const QByteArray written = readFile(path);
    if (qEnvironmentVariableIsSet("DARVO_WRITE_GOLDEN")) {
        QDir().mkpath(dir);
        QFile f(golden);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(written);
        return true;
    }
    const QByteArray expected = readFile(golden);
    if (expected != written) {
        qWarning("%s differs from %s:\n%s", qPrintable(path), qPrintable(golden),
                 written.constData());
        return false;
    }
    // Two missing files would compare equal, both being empty, so an empty golden file counts as a
    // failure.
    return !expected.isEmpty();
}

void ReportTestCase::init() {
    reportSettings(dir_.path());
    // Called last, so a test's own values replace the common ones.
    prepare();
}

void ReportTestCase::cleanup() {
    Clock::setFixed({});
}

} // namespace fixture
