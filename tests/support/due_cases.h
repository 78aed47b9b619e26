#pragma once

#include <QList>
#include <QTest>

// One revision of one vehicle, in either ceiling mode, and whether its km plan row falls due under
// each multiplier rule: the revision list multiplies the ceiling by the executions for every kind
// but sequential services, the revision scheduling for sequential ones only. The vehicle's
// chassis is the one in the service's first chassis slot, its floor type 3. The tests of both
// read these rows, so a change to the one ceiling function shows in both at once.
struct DueCase {
    const char* name;
    bool floorMode;               // P_TETO "P"
    const char* kind;             // S_CAR
    double tet, floor3, chassis1; // S_TET, S_PI3, S_TE1
    double km;                    // K_KM
    int executions;               // K_EXE
    bool executed;                // K_UEX filled
    bool dueExceptSequential;     // the revision list's rule
    bool dueOnlySequential;       // the scheduling's rule
};

inline const QList<DueCase>& dueCases() {
    static const QList<DueCase> cases = {
        {"multiple, 3 executions, at the ceiling", false, "M", 10000, 0, 0, 10000, 3, false, false,
         true},
        {"multiple, 3 executions, at 3 x ceiling", false, "M", 10000, 0, 0, 30000, 3, false, true,
         true},
        {"sequential, 3 executions, at the ceiling", false, "S", 10000, 0, 0, 10000, 3, false, true,
         false},
        {"sequential, 3 executions, at 3 x ceiling", false, "S", 10000, 0, 0, 30000, 3, false, true,
         true},
        {"never executed: no multiplier", false, "S", 10000, 0, 0, 10000, 0, false, true, true},
        {"single execution, executed", false, "U", 10000, 0, 0, 99999, 1, true, false, false},
        {"single execution, not executed", false, "U", 10000, 0, 0, 10000, 0, false, true, true},
        {"ceiling 0", false, "M", 0, 0, 0, 99999, 0, false, false, false},
        {"chassis slot lowers the ceiling", false, "M", 10000, 0, 8000, 9000, 0, false, true, true},
        {"chassis slot ceiling multiplied", false, "M", 10000, 0, 8000, 15000, 2, false, false,
         true},
        {"floor mode ignores the chassis slot", true, "M", 10000, 0, 8000, 9000, 0, false, false,
         false},
        {"floor 3 ceiling raises it", true, "M", 10000, 12000, 0, 11000, 0, false, false, false},
        {"floor 3 ceiling 0 keeps the standard", true, "M", 10000, 0, 0, 11000, 0, false, true,
         true},
        {"floor 3 ceiling multiplied", true, "S", 10000, 6000, 0, 12000, 2, false, true, true},
    };
    return cases;
}

// The rows of a test's `_data`: one per case, named after it, its index in the column "caso".
inline void addDueCaseRows() {
    QTest::addColumn<int>("caso");
    for (int i = 0; i < dueCases().size(); ++i)
        QTest::newRow(dueCases().at(i).name) << i;
}
