#pragma once

#include <QDateTime>
#include <QString>

namespace db {

class Database;

// The server's date and time as its own clock shows them, for the screen and for the day a
// record is kept under: the server's clock on the shared servers, the workstation's on SQLite. A
// clock pinned by Clock::setFixed holds on every server. Never bound back into a statement to
// compare with times other workstations wrote: the driver moves it by the workstation's zone.
QDateTime serverNow(Database& db);

// The times that workstations compare (the sessions' "seen last") are written and compared by
// the server alone, never through a workstation's clock or time zone (its process's or its
// connection's): this is the server's present moment in UTC, as SQL, moved by the whole seconds
// bound to its one `?` (negative: earlier). On SQLite, which has no server, it is the
// workstation's clock in UTC.
QString serverClock(Database& db);

} // namespace db
