/*
 * Inserts rows straight into the tables for the revision-scheduling tests, going round the
 * program's own checks. Due revisions need a service from revisao, a vehicle from carro and a plan
 * row from plano joined by their codes; bookings come from reserva. The helpers do not check that
 * those codes exist.
 */
#pragma once

// The revision-scheduling tests' rows: revision services with their ceilings, vehicles with
// chassis and floor types, km plan rows and bookings, written straight in.

#include "shared/followup_fixture.h"

namespace fixture {

// The tests fill this by position, from {"010"} up to all eight fields, so new fields belong at
// the end.
struct ScheduledRevision {
    QString cod;
    QString car = QStringLiteral("M"); // S_CAR
    int tet = 10000;
    QList<std::pair<int, int>> chassi; // (slot 1..15, ceiling) on chassis "MBB"
    QList<std::pair<int, int>> piso;   // (floor 1..5, ceiling)
    QString tip = QStringLiteral("R");
    QString set = QStringLiteral("01"), gru = QStringLiteral("02"), nivel = QStringLiteral("1");
};

inline void revisao(db::Database& db, const ScheduledRevision& r) {
    run(db,
        "INSERT INTO MANSERVI (S_COD, S_DE1, S_TIP, S_CAR, S_TET, S_SET, S_GRU, S_NIVEL) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?)",
        {r.cod, QStringLiteral("REVISAO ") + r.cod, r.tip, r.car, r.tet, r.set, r.gru, r.nivel});
    // A column name cannot be bound, so the slot number is put into the SQL text; it must be one
    // of the existing slots.
    for (const auto& [slot, teto] : r.chassi)
        run(db,
            QStringLiteral("UPDATE MANSERVI SET S_CH%1 = 'MBB', S_TE%1 = ? WHERE S_COD = ?")
                .arg(slot),
            {teto, r.cod});
    for (const auto& [n, teto] : r.piso)
        run(db, QStringLiteral("UPDATE MANSERVI SET S_PI%1 = ? WHERE S_COD = ?").arg(n),
            {teto, r.cod});
}

inline void carro(db::Database& db, const QString& cod, const QString& cma = QStringLiteral("MBB"),
                  int piso = 0, const QString& emp = QStringLiteral("001"),
                  const QString& con = QStringLiteral("A")) {
    run(db,
        "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO, C_AMA, C_PLA) VALUES "
        "(?, ?, ?, ?, ?, 'CA1', ?)",
        {emp, cod, con, cma, piso, QStringLiteral("PLA-") + cod.trimmed()});
}

// An invalid date is stored as a typed null, meaning never executed.
inline void plano(db::Database& db, const QString& car, const QString& ser, int km, int exe = 0,
                  const QDate& uex = {}, const QString& emp = QStringLiteral("001")) {
    run(db,
        "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, K_UEX) VALUES "
        "(?, ?, ?, ?, 'N', ?, ?)",
        {emp, car, ser, km, exe,
         uex.isValid() ? QVariant(uex) : QVariant(QMetaType(QMetaType::QDate))});
}

// Company 001, ceiling 10000, km 10100 and margin 100 are fixed; expected rows repeat them.
inline void reserva(db::Database& db, const QDate& dia, const QString& car, const QString& ser,
                    const QString& ose = QStringLiteral("N"), qint64 num = 0,
                    const QString& tip = QStringLiteral("0")) {
    run(db,
        "INSERT INTO MANAGENDAMENTO (A_EMP, A_DAT, A_CAR, A_SER, A_SIT, A_TET, A_ATU, A_MAR, "
        "A_TIP, A_OSE, A_NUM) VALUES ('001', ?, ?, ?, 'A', 10000, 10100, 100, ?, ?, ?)",
        {dia, car, ser, tip, ose, num});
}

} // namespace fixture
