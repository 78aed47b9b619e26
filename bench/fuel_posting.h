#pragma once

#include <QMap>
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
    QString bareMicroseconds;    // time of each bare statement per fuelling
    QString programRows;         // rows written per fuelling by the program, by table where told
    QString bareRowsWritten;     // the same count for the bare side
    int bareStatements = 7;      // a fuelling's bare statements (8 on SQLite, as the program)
};

// Rows written (inserted or updated) by the connection so far: by table on PostgreSQL (the
// fuel tables), "all" on SQLite.
using RowsWritten = QMap<QString, qint64>;
RowsWritten rowsWritten(db::Database& db);
// "table rows, ..." written per unit between two counts.
QString rowsWrittenPer(const RowsWritten& before, const RowsWritten& after, qint64 units);

// Each timed side starts from the same state instead of paying for the side before it: on
// PostgreSQL the tables the posting and the import write vacuumed and analysed (dead rows, the
// autovacuum they start) and a checkpoint taken, on SQLite the write-ahead log checkpointed and
// emptied.
void settleFuelTables(db::Database& db);

// Posts `count` fuellings to the active vehicles of a generated garage, on the days after its
// last fuelling (tank and pump "001", with an odometer), four times over: through the posting
// functions and as bare statements one transaction each, then as bare statements and through the
// posting functions in transactions of 1,000; `bareFirst` turns both orders round.
PostingFigures benchFuelPosting(db::Database& db, qint64 count, bool bareFirst = false);
