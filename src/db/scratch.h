#pragma once

#include <QString>

namespace db {

class Database;

// The key this running program writes into the session column of the scratch tables (MANTEMPO,
// MANTEMPO2 and the like): unique per program run, so two workstations, or two copies of the
// program under one user, never read or clear each other's rows.
QString sessionKey();

// Deletes the rows of one session from a scratch table. `table` and `column` are names written
// in the code.
void clearScratch(Database& db, const QString& table, const QString& column, const QString& key);

} // namespace db
