#pragma once

#include <QtGlobal>

namespace db {
class Database;
}

// What importing a fuel-card file took, beside the bare statements its posting implies.
struct ImportFigures {
    qint64 lines = 0;
    qint64 programMsecs = 0; // the import: checks, look-ups and one transaction per record
    qint64 bareMsecs = 0;    // the writes it implies, prepared once, in one transaction
    double statementsEach = 0;
    static constexpr int BareStatements = 7;
};

// Writes a GTFrota tab-separated file of `lines` fuellings of the garage's active vehicles (tank
// and pump "001") and imports it on the day after the garage's last fuelling; then runs the bare
// statements of the same postings.
ImportFigures benchFuelImport(db::Database& db, qint64 lines);
