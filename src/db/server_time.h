#pragma once

#include <QDateTime>

namespace db {

class Database;

// "Now" as the workstations sharing the database agree on it: the server's clock on the shared
// servers, the workstation's on SQLite. A clock pinned by Clock::setFixed holds on every server.
QDateTime serverNow(Database& db);

} // namespace db
