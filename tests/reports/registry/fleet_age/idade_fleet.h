#pragma once

#include "../fuel/fuel_fixture.h"

// The fleet the summary tests count: vehicle codes numbered from 1 (`serial` restarts them).
namespace fixture::idade {

inline int serial = 0;

inline void vehicle(db::Database& db, int year, const QString& ama, int tfo = 1, int tfo2 = 0,
                    const QString& con = "A", const QString& emp = "001") {
    fixture::Carro c;
    c.emp = emp;
    c.cod = QString::number(++serial);
    c.cfa = year;
    c.ama = ama;
    c.cma = "C" + ama.right(2);
    c.tfo = tfo;
    c.tfo2 = tfo2;
    c.con = con;
    fixture::carro(db, c);
}

// Twelve years 2010 to 2021, one municipal vehicle each with its own body model (B01..B12), two
// intermunicipal vehicles of 2015, a support vehicle, a sold one and one of company 002.
inline void fleet(db::Database& db) {
    for (int i = 0; i < 12; ++i)
        vehicle(db, 2010 + i, QStringLiteral("B%1").arg(i + 1, 2, 10, QChar(u'0')), 1, i % 5);
    vehicle(db, 2015, "B01", 0, 1);
    vehicle(db, 2015, "B02", 0, 1);
    vehicle(db, 1990, "B01", 2);
    vehicle(db, 2000, "B01", 1, 0, "V");
    vehicle(db, 2001, "B01", 1, 0, "A", "002");
    db::execute(db, "INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO) VALUES ('001', 'B01', 'M', "
                    "'URBANO  ')");
}

} // namespace fixture::idade
