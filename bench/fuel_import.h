#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Database;
}

// What importing a fuel-card file took, beside the bare statements its posting implies.
struct ImportFigures {
    qint64 lines = 0;
    qint64 programMsecs = 0; // the import: checks, look-ups and one transaction per record
    qint64 bareMsecs = 0;    // the writes it implies, prepared once, committed as the import does
    double statementsEach = 0;
    qint64 programTransactions = 0; // the import's batches
    qint64 bareTransactions = 0;
    QString bareRows;         // rows each bare statement touched per line
    QString bareMicroseconds; // time of each bare statement per line
    QString programRows;      // rows written per line by the import, by table where told
    QString bareRowsWritten;  // the same count for the bare side
    static constexpr int BareStatements = 7; // a line's, besides the batch's lock and tank day
};

// Writes a GTFrota tab-separated file of `lines` fuellings of the garage's active vehicles (tank
// and pump "001") and imports it on the day after the garage's last fuelling; the bare statements
// of the same postings run on a day of their own after it (or before the import with
// `bareFirst`). The km plan is moved once by every line first; each side starts from a settled
// database, and both commit every 500 lines.
ImportFigures benchFuelImport(db::Database& db, qint64 lines, bool bareFirst = false);
