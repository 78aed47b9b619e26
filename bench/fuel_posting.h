#pragma once

#include <QtGlobal>

namespace db {
class Database;
}

// What posting fuellings through the posting functions took, beside the bare statements the
// same work implies.
struct PostingFigures {
    qint64 fuellings = 0;
    qint64 programMsecs = 0;   // one transaction per fuelling, as the entry saves them
    qint64 batchedMsecs = 0;   // one transaction per 1,000, as a batch import would
    qint64 bareMsecs = 0;      // the bare statements, prepared once, one transaction
    double statementsEach = 0; // statements run per fuelling by the posting functions
    static constexpr int BareStatements = 6;
};

// Posts `count` fuellings to the active vehicles of a generated garage, on the days after its
// last fuelling (tank and pump "001", with an odometer), three times over: through the posting
// functions one transaction each, the same in transactions of 1,000, and as bare statements.
PostingFigures benchFuelPosting(db::Database& db, qint64 count);
