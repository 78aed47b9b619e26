#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace db {
class Database;
}

// What importing a fuel-card file took, beside the bare statements its posting implies.
struct ImportFigures {
    qint64 lines = 0;
    qint64 programMsecs = 0; // the import: checks, look-ups and one transaction per record
    qint64 bareMsecs = 0;    // the writes it implies, prepared once, committed as the import does
    // The same two by this thread's processor time: all of SQLite's work runs in it.
    qint64 programCpuMsecs = 0, bareCpuMsecs = 0;
    double statementsEach = 0;
    qint64 programTransactions = 0; // the import's commits
    qint64 bareTransactions = 0;    // the bare side's commits
    // Lines done at each commit of the side that ran first, which the other side followed.
    std::vector<qint64> commitsAt;
    QString bareRows;         // rows each bare statement touched per line
    QString bareMicroseconds; // time of each bare statement per line
    QString programRows;      // rows written per line by the import, by table where told
    QString bareRowsWritten;  // the same count for the bare side
    static constexpr int BareStatements = 7; // a line's, besides the batch's lock and tank day
};

// How the import's comparison runs.
struct ImportRun {
    bool bareFirst = false;
    // The import's clock held still, so that its batches end at 500 lines whatever a line takes;
    // else they also end after a quarter of a second, as a clerk's import does.
    bool heldClock = false;
    // The km plan moved once by every line before either side, as a garage in use has it; else
    // each side meets the plan as the garage was made (as after a conversion).
    bool warmUp = true;
    // Which sides run here (the other one running on a copy of the same garage).
    enum class Sides { Both, Program, Bare } sides = Sides::Both;
    // Lines done at each commit, for both sides; empty: the side run first commits by the
    // import's own rule (500 lines, or a quarter of a second of its clock) and the other side
    // commits where it did.
    std::vector<qint64> commitsAt;

    // The pair's name in the tables: "importação, relógio real", "..., relógio parado", with
    // ", sem preparo" without the warm-up.
    QString pair() const;
};

// Writes a GTFrota tab-separated file of `lines` fuellings of the garage's active vehicles (tank
// and pump "001") and imports it on the day after the garage's last fuelling; the bare statements
// of the same postings run on a day of their own after it (or before the import with
// `bareFirst`), both committing after the same lines. Each side starts from a settled database.
ImportFigures benchFuelImport(db::Database& db, qint64 lines, const ImportRun& run);
