#pragma once

#include "fuel_fixture.h"

namespace fixture {

// Fuellings of March 2025: vehicle 100 twice on the 2nd and once on the 1st in company 001, once
// on the 2nd in company 002; vehicle 0000200 on the 3rd.
inline void fuellingLinesGarage(db::Database& db) {
    auto a = [&](const QString& emp, int day, const QString& car, int seq, double km,
                 double diesel) {
        fixture::Abast x;
        x.emp = emp, x.dat = QDate(2025, 3, day), x.car = car, x.seq = seq, x.km = km;
        x.diesel = diesel, x.agua = 1;
        fixture::abast(db, x);
    };
    a("001", 2, "100", 1, 200, 80);
    a("001", 2, "100", 2, 50, 20);
    a("002", 2, "100", 1, 300, 100);
    a("001", 3, "0000200", 1, 120, 0);
    a("001", 1, "100", 1, 10, 5);
}

} // namespace fixture
