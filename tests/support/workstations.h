#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}
class TestDb;

namespace testsupport {

// Runs `work` at once on `count` workstations, each on a connection of its own to the test
// database, and waits for them all. `work` gets the workstation's connection and index, and may
// be called from any thread. What any of them threw comes back, one text a failure.
QStringList onWorkstations(TestDb& t, int count,
                           const std::function<void(db::Database&, int)>& work);

} // namespace testsupport
