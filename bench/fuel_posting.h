#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Database;
}

// What posting fuellings through the posting functions took, beside the bare statements the
// same work implies, each side committing at the same interval.
struct PostingFigures {
    qint64 fuellings = 0;
    qint64 programMsecs = 0;     // one transaction per fuelling, as the entry saves them
    qint64 batchedMsecs = 0;     // one transaction per 1,000, as a batch import would
    qint64 bareMsecs = 0;        // the bare statements, prepared once, one transaction each
    qint64 bareBatchedMsecs = 0; // the same in transactions of 1,000
    double statementsEach = 0;   // statements run per fuelling by the posting functions
    QString bareRows;            // rows each bare statement touched per fuelling
    static constexpr int BareStatements = 7;
};

// On PostgreSQL, vacuums and analyses the tables the posting and the import write, so that each
// timed side starts from the same state instead of paying for the dead rows of the side before
// it (or for the autovacuum that they start); nothing on SQLite.
void settleFuelTables(db::Database& db);

// Posts `count` fuellings to the active vehicles of a generated garage, on the days after its
// last fuelling (tank and pump "001", with an odometer), four times over: through the posting
// functions one transaction each and in transactions of 1,000, and as bare statements the same
// two ways.
PostingFigures benchFuelPosting(db::Database& db, qint64 count);
