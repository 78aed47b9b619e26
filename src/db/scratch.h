#pragma once

#include <QString>

namespace db {

class Database;

// The key this running program writes into the session column of the scratch tables (MANTEMPO,
// MANTEMPO2 and the like): unique per program run, so two workstations, or two copies of the
// program under one user, never read or clear each other's rows.
QString sessionKey();

// True for a scratch table: one that keeps only rows per session.
bool isScratchTable(const QString& table);
// True when the scratch table exists with other columns or another key than the baseline's, as an
// earlier upgrade script created some; the program cannot write it so.
bool scratchTableOutdated(Database& db, const QString& table);

// Deletes the rows of one session from a scratch table. `table` and `column` are names written
// in the code. The session is marked as seen: a program that slept past the limit below keeps the
// rows it writes now.
void clearScratch(Database& db, const QString& table, const QString& column, const QString& key);

// Live sessions are rows of DVOSESSAO, each with the moment its program was last seen, written
// and compared by the server's clock alone (serverClock, in UTC), so workstations in other time
// zones agree on it. A program marks its own every few minutes; one not seen for an hour is gone
// (ended without saying so: a crash, a power cut, a lost network).
constexpr int SessionHeartbeatSeconds = 5 * 60;
constexpr int SessionGoneAfterSeconds = 60 * 60;

// At start: puts every scratch table in the baseline's form (created when missing; when outdated,
// dropped and created again, losing only the rows of running sessions), registers the session
// `key` as seen now, then deletes the scratch rows of every session that is gone, and the gone
// sessions themselves.
void beginScratchSession(Database& db, const QString& key);
// What the program does on its connection at start: creates the baseline when the database has
// none, then begins the session `key`.
void prepareSession(Database& db, const QString& key);
// Marks the session `key` as seen now.
void keepScratchSession(Database& db, const QString& key);
// At the end: deletes the session's rows from every scratch table, and the session itself.
void endScratchSession(Database& db, const QString& key);

} // namespace db
