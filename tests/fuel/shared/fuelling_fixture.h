/*
 * Each seeding helper inserts one row through db::execute with bound values, and the readers run a
 * SELECT and fold the result into short text that a test can compare in one go. A test seeds its
 * rows, runs the code under test, then reads the tables back, so the database handle carries all
 * the state between the two halves. Only the company code and the clock are process-wide. Several
 * helpers write company '001' as a literal while others take it as an argument, so rows meant to
 * belong together must use the same company.
 */
#pragma once

// Rows the fuel tests start from, written straight into the tables, and readers of the counters
// the fuellings move.

#include "core/clock.h"
#include "core/fixed.h"
#include "core/generic.h"
#include "count_query.h"
#include "db/query.h"
#include "test_db.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace fixture {

// The morning the tank, pump and stock tests run on: company "001", 10:00 on 1 April 2024 (the
// clock is the test's to release).
inline void aprilFirstMorning() {
    // This global stays set after the test, as nothing here restores it.
    generic::cod_empresa = QStringLiteral("001");
    Clock::setFixed(QDateTime(QDate(2024, 4, 1), QTime(10, 0)));
}

// Lets a test write an expected amount as a plain number and compare it as Fixed, the type
// number() returns.
inline Fixed fx(double v) {
    return Fixed::fromDouble(v);
}

// The default code matches the default VehicleRow::cma, so a chassis and a vehicle both made with
// defaults refer to each other.
inline void chassis(db::Database& db, const QString& code = QStringLiteral("001"),
                    const QString& model = QStringLiteral("B10M")) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES "
                               "('001', ?, 'VOLVO', ?)"),
                {code, model});
}

struct VehicleRow {
    QString emp = QStringLiteral("001");
    // Has no default, so the test must set it: the plate is built from it and vehicleCounters()
    // finds the vehicle by it.
    QString cod;
    double km = 0;
    double med = 2.5; // standard km per litre
    double tan = 300; // tank capacity
    double mta = 30;  // sump capacity
    QString carreta;
    QString con = QStringLiteral("A");
    QString cma = QStringLiteral("001");
    // Starting values of C_MCA and C_MME, which vehicleCounters() prints after C_KM.
    double mca = 0;
    double mme = 0;
};

// The plate comes from the last four characters of the trimmed code, padded on the left with
// zeros: "12" gives "ABC-0012" and "12345" gives "ABC-2345". Codes that share their last four
// characters therefore get the same plate.
inline void vehicle(db::Database& db, const VehicleRow& v) {
    db::execute(
        db,
        QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_PLA, C_CMA, C_MED, "
                       "C_TAN, C_MTA, C_KM, C_CARRETA, C_MCA, C_MME, P_MAT1, P_MAT2) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '  -  -    ', '  -  -    ')"),
        {v.emp, v.cod, v.con,
         QStringLiteral("ABC-") + v.cod.trimmed().rightJustified(4, u'0').right(4), v.cma, v.med,
         v.tan, v.mta, v.km, v.carreta, v.mca, v.mme});
}

// A service with its execution character ("M", "S", "U" or empty).
inline void service(db::Database& db, const QString& cod, const QString& car) {
    db::execute(db, QStringLiteral("INSERT INTO MANSERVI (S_COD, S_DE1, S_CAR) VALUES (?, ?, ?)"),
                {cod, QStringLiteral("SERVICO ") + cod, car});
}

// Without a valid date, K_UEX is bound as a null QVariant that still carries the QDate type, so
// the column gets NULL and not an invalid date.
inline void planRow(db::Database& db, const QString& emp, const QString& car, const QString& ser,
                    double km, const QDate& uex = {}) {
    db::execute(
        db,
        QStringLiteral("INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, "
                       "K_UEX) VALUES (?, ?, ?, ?, 'N', 0, ?)"),
        {emp, car, ser, km, uex.isValid() ? QVariant(uex) : QVariant(QMetaType(QMetaType::QDate))});
}

// The one km value fills M_KM, M_KR and M_KT alike, so a component starts with its three counters
// equal and a later difference in components() comes from what the test ran.
inline void component(db::Database& db, const QString& emp, const QString& cod, int con,
                      const QString& car, double km) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANMOTOR (M_EMP, M_COD, M_CON, M_CAR, M_KM, M_KR, "
                               "M_KT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {emp, cod, con, car, km, km, km});
}

// The row always belongs to company '001', as do those of tankDay() for the same tank code.
inline void tank(db::Database& db, const QString& cod, const QString& tip,
                 const QString& alm = QStringLiteral("001")) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES "
                               "('001', ?, ?, ?, ?)"),
                {cod, QStringLiteral("TANQUE ") + cod, tip, alm});
}

inline void pump(db::Database& db, const QString& cod, const QString& tip) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) "
                               "VALUES ('001', ?, ?, '1', 'PATIO', ?)"),
                {cod, QStringLiteral("BOMBA ") + cod, tip});
}

// A tank ledger row: opening, entries and issues; the closing follows the ledger's rule.
inline void tankDay(db::Database& db, const QString& tan, const QDate& dat, double sin, double ent,
                    double car) {
    // M_OUT, M_PER and M_ENT2 are written as 0, which is why the closing needs only three terms
    // and still satisfies ledgerBreaks(): opening 1000, entries 500 and issues 200 close at 1300.
    // To keep the chain between days, the caller must open each day with the previous closing, and
    // a tank's first day with 0.
    db::execute(db,
                QStringLiteral("INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_DOC, M_ENT, "
                               "M_CAR, M_OUT, M_PER, M_SFI, M_ORI, M_DOC2, M_ENT2) VALUES ('001', "
                               "?, ?, ?, '', ?, ?, 0, 0, ?, 'A', '', 0)"),
                {tan, dat, sin, ent, car, sin + ent - car});
}

// Unlike tankDay(), nothing is derived: the two readings and the issued amount are stored as
// given, so the caller keeps them consistent.
inline void pumpDay(db::Database& db, const QString& emp, const QString& bom, const QDate& dat,
                    double ini, double enc, double car) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, "
                               "M_OUT, M_TAN, M_ORI) VALUES (?, ?, ?, ?, ?, ?, 0, '', 'A')"),
                {emp, bom, dat, ini, enc, car});
}

// The parameter row "001" with the switches the fuelling entry reads.
struct Parameters {
    int aba = 0; // 0 internal, 1 external
    int tdi = 0; // entry mode
    QString tan = QStringLiteral("S");
    QString hor = QStringLiteral("S");
    QString mot = QStringLiteral("S");
    QString hodIni = QStringLiteral("S");
    QString arl = QStringLiteral("N");
    QString assoc = QStringLiteral("N");
    QString comboio = QStringLiteral("N");
    double critica1 = 0, critica2 = 0, critica3 = 0;
};

// The bound values must stay in the order of the placeholders, which skip the five columns from
// P_ICA to P_IGR because those are fixed at 'N' in the SQL text. A new switch needs a column, a
// placeholder and a value at the same position.
inline void parameters(db::Database& db, const Parameters& p) {
    db::execute(
        db,
        QStringLiteral("INSERT INTO MANPARAM (P_EMP, P_ABA, P_TDI, P_TAN, P_HOR, P_MOT, P_HOD_INI, "
                       "P_ICA, P_IHI, P_IFR, P_IDI, P_IGR, P_ARL, P_ASSOC_ABA_EST, P_COMBOIO, "
                       "P_CRITICA1, P_CRITICA2, P_CRITICA3) VALUES ('001', ?, ?, ?, ?, ?, ?, 'N', "
                       "'N', 'N', 'N', 'N', ?, ?, ?, ?, ?, ?)"),
        {p.aba, p.tdi, p.tan, p.hor, p.mot, p.hodIni, p.arl, p.assoc, p.comboio, p.critica1,
         p.critica2, p.critica3});
}

inline void company(db::Database& db, const QString& code, const QString& name) {
    db::execute(db, QStringLiteral("INSERT INTO CTBEMPR2 (E_CO, E_NO) VALUES (?, ?)"),
                {code, name});
}

// F_APE takes the first ten characters of the name. F_FUN is fixed at '001', the code that
// functionRow() inserts.
inline void driver(db::Database& db, const QString& emp, const QString& cod, const QString& nom,
                   int group) {
    db::execute(db,
                QStringLiteral("INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_APE, F_GR, F_CON, "
                               "F_FUN) VALUES (?, ?, ?, ?, ?, '01', '001')"),
                {emp, cod, nom, nom.left(10), group});
}

inline void functionRow(db::Database& db) {
    db::execute(db, QStringLiteral("INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES "
                                   "('001', 'MOTORISTA', 2)"));
}

// Values in v are bound to the placeholders of sql in order. The query should yield a single
// value, since only a scalar is read.
inline Fixed number(db::Database& db, const QString& sql, std::initializer_list<QVariant> v = {}) {
    return Fixed::fromVariant(db::scalar(db, sql, v));
}

// "C_KM/C_MCA/C_MME" of a vehicle, one decimal each.
inline QString vehicleCounters(db::Database& db, const QString& car) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_KM, C_MCA, C_MME FROM MANCARRO WHERE C_COD = ?"), {car});
    if (!q.next())
        return QStringLiteral("?");
    return q.fixed(0).toString(1) + u'/' + q.fixed(1).toString(1) + u'/' + q.fixed(2).toString(1);
}

// "SER=KM ..." of a vehicle's km plan rows in service order.
inline QString plan(db::Database& db, const QString& emp, const QString& car) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K_SER, K_KM FROM MANKMSER WHERE K_EMP = ? AND K_CAR = ? ORDER "
                          "BY K_SER"),
           {emp, car});
    while (q.next())
        out << q.text(0) + u'=' + q.fixed(1).toString(1);
    return out.join(u' ');
}

// "COD=KM/KR/KT ..." of every component in company and code order.
inline QString components(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_EMP, M_COD, M_KM, M_KR, M_KT FROM MANMOTOR ORDER BY M_EMP, "
                          "M_COD"));
    while (q.next())
        out << q.text(0) + u':' + q.text(1) + u'=' + q.fixed(2).toString(1) + u'/' +
                   q.fixed(3).toString(1) + u'/' + q.fixed(4).toString(1);
    return out.join(u' ');
}

// "dd/MM sin car sfi" of a tank's ledger rows in date order, one decimal each.
inline QStringList tankLedger(db::Database& db, const QString& tan) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_DAT, M_SIN, M_CAR, M_SFI FROM MANMOVTA WHERE M_EMP = '001' "
                          "AND M_TAN = ? ORDER BY M_DAT"),
           {tan});
    while (q.next())
        out << q.date(0).toString(QStringLiteral("dd/MM")) + u' ' + q.fixed(1).toString(1) + u' ' +
                   q.fixed(2).toString(1) + u' ' + q.fixed(3).toString(1);
    return out;
}

// "dd/MM ini enc car" of a pump's readings in date order.
inline QStringList pumpReadings(db::Database& db, const QString& emp, const QString& bom) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_DAT, M_INI, M_ENC, M_CAR FROM MANMOVBO WHERE M_EMP = ? AND "
                          "M_BOM = ? ORDER BY M_DAT"),
           {emp, bom});
    while (q.next())
        out << q.date(0).toString(QStringLiteral("dd/MM")) + u' ' + q.fixed(1).toString(1) + u' ' +
                   q.fixed(2).toString(1) + u' ' + q.fixed(3).toString(1);
    return out;
}

// The ledger's invariants over every tank: closing = opening + entries - issues, and each opening
// equals the closing of the tank's previous row (0 for the first). Empty when they hold.
inline QString ledgerBreaks(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_TAN, M_DAT, M_SIN, M_ENT, M_ENT2, M_CAR, M_OUT, M_PER, M_SFI "
                          "FROM MANMOVTA ORDER BY M_TAN, M_DAT"));
    QString tank;
    Fixed previous;
    while (q.next()) {
        // A new tank code resets the carried closing, so one tank's last balance is not compared
        // with the next tank's first opening.
        if (q.text(0) != tank) {
            tank = q.text(0);
            previous = Fixed();
        }
        const Fixed sin = q.fixed(2);
        const Fixed sfi = q.fixed(8);
        const QString at = tank + u' ' + q.date(1).toString(Qt::ISODate);
        // The comparison uses the full Fixed values while the message shows one decimal, so a
        // reported figure can look right and differ further down.
        if (sin != previous)
            out << at + QStringLiteral(" opening ") + sin.toString(1);
        if (sin + q.fixed(3) + q.fixed(4) - q.fixed(5) - q.fixed(6) - q.fixed(7) != sfi)
            out << at + QStringLiteral(" closing ") + sfi.toString(1);
        // Carries the stored closing and not the recomputed one, so a wrong closing is reported
        // once. If 0 + 500 - 100 was stored as 390 and the next day opens at 390, only the first
        // day's closing is listed.
        previous = sfi;
    }
    return out.join(QStringLiteral("; "));
}

} // namespace fixture
