/*
 * Inserts vehicles, fuellings, chassis, shifts and bus lines with plain SQL, so a report test can
 * set up just the rows it reads. The structs carry a default for nearly every column; a test
 * changes the fields it cares about and passes the struct to the matching insert function. The
 * short helpers fill such a struct from their arguments and hand it on. Nothing is kept between
 * calls, so rows exist only in the database passed in.
 */
#pragma once

#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "report_fixture.h"
#include "test_db.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

// A small garage written straight into the tables for the fuel report tests.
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

// The code is padded with blanks to eight characters, "100" becoming "100" and five blanks, so
// hand-written SQL on these tables must pad it too. C_CMO has no field of its own: it is stored as
// cfa + 1, 2016 for the default 2015.
inline void carro(db::Database& db, const Carro& c) {
    db::execute(db,
                "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CFA, C_CMO, C_CMA, C_AMA, C_TIP, "
                "C_TFO, C_TFO2, C_OUTROS, C_REL, C_MCA, C_MME, C_MED, C_KM) VALUES (?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {c.emp, c.cod.leftJustified(8), c.con, c.cfa, c.cfa + 1, c.cma, c.ama, c.tip, c.tfo,
                 c.tfo2, c.outros, c.rel, c.mca, c.mme, c.med, c.km});
}

// The date and the vehicle have no default and must be set.
struct Abast {
    QString emp = QStringLiteral("001");
    QDate dat;
    QString car;
    // Tells apart several fuellings of one vehicle on the same day.
    int seq = 1;
    double km = 0, diesel = 0, rep = 0;
    // Not derived from km; a test that needs consistent readings sets hfi to hin plus km itself.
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

// Chassis 001 (MBB OF1721) and 002 (VOLVO B10M).
inline void twoChassis(db::Database& db) {
    db::execute(db, "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES ('001', '001', "
                    "'MBB', 'OF1721')");
    db::execute(db, "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES ('001', '002', "
                    "'VOLVO', 'B10M')");
}

// One fuelling on 10 May 2024, the day of the single-day report tests.
inline void fuelling(db::Database& db, const QString& emp, const QString& car, double km,
                     double diesel, double rep = 0) {
    Abast a;
    a.emp = emp;
    a.car = car;
    // The other overload takes the date as its fourth argument; this one fixes it, and seq stays
    // 1.
    a.dat = QDate(2024, 5, 10);
    a.km = km;
    a.diesel = diesel;
    a.rep = rep;
    abast(db, a);
}

// One fuelling on the day given.
inline void fuelling(db::Database& db, const QString& emp, const QString& car, const QDate& d,
                     double km, double diesel, double rep = 0, int seq = 1) {
    Abast a;
    a.emp = emp;
    a.car = car;
    a.dat = d;
    a.km = km;
    a.diesel = diesel;
    a.rep = rep;
    a.seq = seq;
    abast(db, a);
}

// A daily shift row of the revenue system.
struct RevenueShift {
    QString emp = QStringLiteral("001");
    QDate dat;
    QString car;
    QString mot = QStringLiteral("000001");
    QString lin;
    // The km comparison test expects both to count: 1000 with 150, plus 50 from a second row,
    // gives 1,200.
    double km = 0, kmi = 0;
};

inline void troca(db::Database& db, const RevenueShift& t) {
    // The hours are literals in the statement; a test that needs others writes its own insert.
    db::execute(db,
                "INSERT INTO RECTROCA (T_EMP, T_DAT, T_CAR, T_MOT, T_LIN, T_KM, T_KMI, T_HIN, "
                "T_HFI) VALUES (?, ?, ?, ?, ?, ?, ?, '06:00', '14:00')",
                {t.emp, t.dat, t.car.leftJustified(8), t.mot, t.lin, t.km, t.kmi});
}

// One shift of a vehicle on a line on the day given.
inline void shift(db::Database& db, const QString& emp, const QString& car, const QDate& d,
                  const QString& lin, double km, double kmi = 0) {
    RevenueShift t;
    t.emp = emp;
    t.car = car;
    t.dat = d;
    t.lin = lin;
    t.km = km;
    t.kmi = kmi;
    troca(db, t);
}

// A bus line of the revenue system.
inline void linha(db::Database& db, const QString& emp, const QString& cod, const QString& des,
                  int lis = 0, double kmr = 0) {
    // Unlike vehicle codes, the line code is stored without padding.
    db::execute(db,
                "INSERT INTO RECLINHA (L_EMP, L_COD, L_DES, L_LIS, L_KMR) VALUES (?, ?, ?, ?, ?)",
                {emp, cod, des, lis, kmr});
}

} // namespace fixture
