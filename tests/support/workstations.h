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

// Runs `held` on one workstation inside a transaction that stays open while `other` runs on a
// second one, in a thread of its own so that it may wait for the first; then, after `holdMs`,
// commits the first and waits for the second. The second thus either waits for the first to
// commit or runs past what the first has not committed yet. What either threw comes back.
QStringList whileHeldOpen(TestDb& t, const std::function<void(db::Database&)>& held,
                          const std::function<void(db::Database&)>& other, int holdMs = 300);

} // namespace testsupport
