/*
 * Fills a database with a small fleet whose revisions, failures and fuellings have known distances
 * between them. The services and vehicles go in first, then the orders, each with one executed
 * service, and last the fuellings that supply the kilometres. Tests call the fleet function once
 * on a new database and may then add orders of their own with the same helper, using order numbers
 * not yet taken. Expected averages depend on the whole fleet, so one more revised vehicle changes
 * them.
 */
#pragma once

#include "../fuel/fuel_fixture.h"

#include <QDate>
#include <tuple>
#include <utility>

namespace fixture::eficacia {

// The executed service is tied to its order by the number alone, and the order is always company
// 001's. An invalid closing date is stored as a null date, which marks an order still open.
inline void ordem(db::Database& db, qint64 ose, const char* car, const QDate& dab, const QDate& dfe,
                  const char* ser, double hkm = 0, const char* sit = "F") {
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_DAB, M_DFE) VALUES ('001', "
                "?, ?, ?, ?, ?)",
                {ose, sit, QString::fromLatin1(car).leftJustified(8), dab,
                 dfe.isValid() ? QVariant(dfe) : QVariant(QMetaType(QMetaType::QDate))});
    db::execute(db, "INSERT INTO MANSEXEC (E_OSE, E_SER, E_HKM, E_ZKM) VALUES (?, ?, ?, 'N')",
                {ose, ser, hkm});
}

// 100 revised twice (the later one counts) and failing ten days later; 200 revised on an order
// without closing date, with a failure order closed the same day and one outside the sectors;
// 300 never revised; 400 inactive.
inline void garage(db::Database& db) {
    // The sectors 01, 03 and 05 decide what counts as a failure: a range of 02 to 04 takes in only
    // 060, and 03 to 05 adds 070.
    for (const auto& [cod, set, de] :
         {std::tuple{"050", "01", "REVISAO GERAL"}, std::tuple{"060", "03", "FREIOS"},
          std::tuple{"070", "05", "ELETRICA"}})
        db::execute(db, "INSERT INTO MANSERVI (S_COD, S_SET, S_DE1) VALUES (?, ?, ?)",
                    {cod, set, de});
    for (const auto& [cod, con] : {std::pair{"100", "A"}, std::pair{"200", "A"},
                                   std::pair{"300", "A"}, std::pair{"400", "I"}})
        db::execute(db,
                    "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CFA, C_CMO) VALUES ('001', ?, "
                    "?, 2018, 2019)",
                    {QString::fromLatin1(cod).leftJustified(8), con});
    ordem(db, 1, "100", QDate(2025, 1, 30), QDate(2025, 2, 1), "050", 40000);
    ordem(db, 2, "100", QDate(2025, 2, 28), QDate(2025, 3, 1), "050", 50000.5);
    ordem(db, 3, "100", QDate(2025, 3, 9), QDate(2025, 3, 10), "060");
    ordem(db, 4, "100", QDate(2025, 3, 20), QDate(2025, 3, 25), "060");
    ordem(db, 5, "200", QDate(2025, 3, 2), {}, "050", 1000);
    ordem(db, 6, "200", QDate(2025, 3, 2), QDate(2025, 3, 2), "060");
    ordem(db, 7, "200", QDate(2025, 3, 3), QDate(2025, 3, 3), "070");
    ordem(db, 8, "400", QDate(2025, 3, 3), QDate(2025, 3, 3), "050");
    // For vehicle 100, revised on 1 March and failing on 10 March, both end days and company 002
    // count: 100 + 200 + 300 = 600. The fuellings of 28 February and 11 March fall outside.
    for (const auto& [emp, dat, car, km] : {std::tuple{"001", QDate(2025, 2, 28), "100", 5000.0},
                                            std::tuple{"001", QDate(2025, 3, 1), "100", 100.0},
                                            std::tuple{"002", QDate(2025, 3, 5), "100", 200.0},
                                            std::tuple{"001", QDate(2025, 3, 10), "100", 300.0},
                                            std::tuple{"001", QDate(2025, 3, 11), "100", 1000.0},
                                            std::tuple{"001", QDate(2025, 3, 5), "200", 999.0}})
        fixture::abast(db, {.emp = emp, .dat = dat, .car = car, .km = km});
}

} // namespace fixture::eficacia
