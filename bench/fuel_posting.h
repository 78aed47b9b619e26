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
    qint64 programMsecs = 0;     // one transaction per fuelling, as the entry form saves them
    qint64 batchedMsecs = 0;     // one transaction per 1,000, as a batch import would
    qint64 bareMsecs = 0;        // the bare statements, prepared once, one transaction each
    qint64 bareBatchedMsecs = 0; // the same in transactions of 1,000
    // The same four by this thread's processor time: all of SQLite's work runs in it, and under
    // load it moves less than the clock.
    qint64 programCpuMsecs = 0, batchedCpuMsecs = 0, bareCpuMsecs = 0, bareBatchedCpuMsecs = 0;
    double statementsEach = 0; // statements run per fuelling by the posting functions
    double preparedEach = 0;   // of those, statements prepared per fuelling
    QString bareRows;          // rows each bare statement touched per fuelling
    QString bareMicroseconds;  // time of each bare statement per fuelling
    QString programRows;       // rows written per fuelling by the program, by table where told
    QString bareRowsWritten;   // the same count for the bare side
    int bareStatements = 10;   // a fuelling's bare statements (as many on SQLite, as the program)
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

// The bare tank, pump, vehicle and component statements both fuel benchmarks run (tank and
// pump "001"): the closing of the tank's latest day before a day (bound: the day); the start of a
// new tank day row, up to its opening at that closing (bound: the day twice); a tank day row made
// when missing, opening and closing there (bound: the day three times); the tank's day moved by
// the litres issued and every later day with it, as the program's SQLite statement moves them
// (bound: day, litres, day, litres, litres, day); a pump day row of a company opening and closing
// at its latest earlier end reading, `litres` its issue (bound: company, day, company, day,
// company, day, then what `litres` binds), without its conflict clause; the vehicle's km and
// litres (bound: odometer, litres, vehicle); its components' km (bound: km three times, company,
// vehicle).
QString bareTankClosing();
QString bareTankDayStart();
QString bareEmptyTankDay(const QString& origin);
QString bareTankIssue();
QString barePumpDay(const QString& origin, const QString& litres);
QString bareVehicleKm();
QString bareComponentKm();

// Posts `count` fuellings to the active vehicles of a generated garage, on the days after its
// last fuelling (tank and pump "001", with an odometer), four times over: saved as the fuelling
// entry form saves them and as bare statements one transaction each, then saved and as bare
// statements in transactions of 1,000; each pair in turn, in rounds of a part of the fuellings,
// the side that starts a round changing from round to round (the bare side first with
// `bareFirst`). Each time is the median of its side's rounds per fuelling, times `count`.
PostingFigures benchFuelPosting(db::Database& db, qint64 count, bool bareFirst = false);
