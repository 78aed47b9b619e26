#pragma once

#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "test_db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

// A small garage written straight into the tables for the fuel report tests, and the golden
// files the text reports are compared with.
namespace fixture {

struct Carro {
    QString emp = QStringLiteral("001");
    QString cod;
    QString con = QStringLiteral("A");
    int cfa = 2015;
    QString cma = QStringLiteral("001");
    QString ama = QStringLiteral("010");
    QString tip = QStringLiteral("01");
    int tfo = 1;
    int tfo2 = 0;
    int outros = 0;
    int rel = 0;
    int mca = 0;
    double mme = 0;
    double med = 0;
    double km = 0;
};

inline void carro(db::Database& db, const Carro& c) {
    db::execute(db,
                "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CFA, C_CMO, C_CMA, C_AMA, C_TIP, "
                "C_TFO, C_TFO2, C_OUTROS, C_REL, C_MCA, C_MME, C_MED, C_KM) VALUES (?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {c.emp, c.cod.leftJustified(8), c.con, c.cfa, c.cfa + 1, c.cma, c.ama, c.tip, c.tfo,
                 c.tfo2, c.outros, c.rel, c.mca, c.mme, c.med, c.km});
}

struct Abast {
    QString emp = QStringLiteral("001");
    QDate dat;
    QString car;
    int seq = 1;
    double km = 0, diesel = 0, rep = 0;
    double hin = 0, hfi = 0;
    double agua = 0, arla = 0;
    QString hor = QStringLiteral("08:00");
    QString tanque = QStringLiteral("001");
    double cam = 0, hid = 0, fre = 0, dif = 0;
};

inline void abast(db::Database& db, const Abast& a) {
    db::execute(db,
                "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HKM, A_ODI, A_REP, A_HIN, "
                "A_HFI, A_GRA, A_ARL, A_HOR, A_DTA, A_CAM, A_HID, A_FRE, A_DIF) VALUES (?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {a.emp, a.dat, a.car.leftJustified(8), a.seq, a.km, a.diesel, a.rep, a.hin, a.hfi,
                 a.agua, a.arla, a.hor, a.tanque, a.cam, a.hid, a.fre, a.dif});
}

// The common settings of a report run: a fixed day, company 001 of user JOSE, condensed codes.
inline void reportSettings(const QString& spoolFolder) {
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

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares a written file with tests/fixtures/reports/<name>. With DARVO_WRITE_GOLDEN set the
// file is written there instead (to make a new golden file, which is then read and checked).
inline bool sameAsGolden(const QString& path, const QString& name) {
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
    return !expected.isEmpty();
}

} // namespace fixture
