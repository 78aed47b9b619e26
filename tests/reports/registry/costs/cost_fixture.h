#pragma once

#include "../fuel/fuel_fixture.h"

// A small garage for the cost reports: prices from 05/03/2025 and 16/03/2025, one division of
// every type, stock issues and fuellings of vehicle 100 in March 2025 (the same code also in
// company 002), a support vehicle with issues, a vehicle with fuel but no price or issue.
namespace fixture::cost {

inline void issue(db::Database& db, const QString& emp, const QString& car, const QDate& d,
                  const QString& mat, double qtd, double val, const QString& tip = "6") {
    db::execute(db,
                "INSERT INTO ESTMOVIM (M_EMP, M_DAT, M_TIP, M_MAT, M_MTM, M_QTD, M_VAL, M_CAR) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {emp, d, tip, mat, mat.left(2) + mat.mid(3, 2), qtd, val, car});
}

inline void garage(db::Database& db) {
    db::execute(db, "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO, C_NP) VALUES ('001', '001', "
                    "'MARCA', 'MODELO', 6)");
    for (const auto& [emp, cod, tfo, tfo2] :
         {std::tuple{"001", "100", 1, 0}, std::tuple{"001", "200", 2, 0},
          std::tuple{"001", "300", 0, 2}, std::tuple{"002", "100", 0, 1}}) {
        Carro c;
        c.emp = emp;
        c.cod = cod;
        c.cma = "001";
        c.cfa = 2015;
        c.tfo = tfo;
        c.tfo2 = tfo2;
        carro(db, c);
    }
    db::execute(db,
                "INSERT INTO MANPRECOS (P_EMP, P_DAT1, P_ODI, P_MOT) VALUES ('001', ?, "
                "5.123, 20), ('001', ?, 6, 22.5), ('002', ?, 100, 100)",
                {QDate(2025, 3, 5), QDate(2025, 3, 16), QDate(2025, 3, 1)});
    for (const auto& [co, ti, custo] :
         {std::tuple{"0101", "1", "S"}, std::tuple{"0102", "2", "N"}, std::tuple{"0103", "3", "S"},
          std::tuple{"0104", "4", "S"}, std::tuple{"0109", "9", ""}, std::tuple{"0199", "5", "S"}})
        db::execute(db,
                    "INSERT INTO ESTMTM (MTM_CO, MTM_DE, MTM_TI, MTM_CUSTO) VALUES (?, ?, ?, ?)",
                    {co, QStringLiteral("DIVISAO ") + co, ti, custo});
    for (const char* m :
         {"01-01-0001", "01-02-0001", "01-03-0001", "01-04-0001", "01-09-0001", "01-99-0001"})
        db::execute(db, "INSERT INTO ESTMATER (M_CO, M_DE) VALUES (?, 'ITEM')", {m});
    const QDate d10(2025, 3, 10), d20(2025, 3, 20);
    issue(db, "001", "100", d10, "01-01-0001", 2, 10.5);      // parts 21
    issue(db, "001", "100", d10, "01-02-0001", 1, 100);       // outside services 100
    issue(db, "001", "100", d10, "01-03-0001", 40, 5);        // lubricant division 200
    issue(db, "001", "100", d20, "01-04-0001", 1, 800);       // tyres 800
    issue(db, "001", "100", d20, "01-04-0002", 1, 999);       // tyre not in the item register
    issue(db, "001", "100", d20, "01-09-0001", 1, 7);         // others 7
    issue(db, "001", "100", d20, "01-99-0001", 1, 55);        // a type of no column
    issue(db, "001", "100", d20, "01-01-0001", 1, 1000, "1"); // not an issue
    issue(db, "002", "100", d10, "01-01-0001", 1, 3000);      // the other company's vehicle 100
    issue(db, "001", "200", d10, "01-01-0001", 1, 50);        // support vehicle
    issue(db, "001", "100", QDate(2025, 4, 1), "01-01-0001", 1, 4000); // after the period
    for (const auto& [emp, car, dat, odi, rep, km] :
         {std::tuple{"001", "100", d10, 100.0, 2.0, 500.0},
          std::tuple{"001", "100", d20, 50.0, 1.0, 250.0},
          std::tuple{"001", "300", QDate(2025, 3, 2), 80.0, 0.0, 400.0},
          std::tuple{"002", "100", d10, 1000.0, 10.0, 9000.0}}) {
        Abast a;
        a.emp = emp;
        a.car = car;
        a.dat = dat;
        a.diesel = odi;
        a.rep = rep;
        a.km = km;
        abast(db, a);
    }
}

} // namespace fixture::cost
