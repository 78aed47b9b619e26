#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace db {
class Database;
class Transaction;
} // namespace db
class TestDb;

namespace testsupport {

// What whileHeld returns when the second workstation never waited for the first.
inline const QString NeverWaited =
    QStringLiteral("the second workstation never waited for the first's lock");

// Runs `work` at once on `count` workstations, each on a connection of its own to the test
// database, and waits for them all. `work` gets the workstation's connection and index, and may
// be called from any thread. What any of them threw comes back, one text a failure.
QStringList onWorkstations(TestDb& t, int count,
                           const std::function<void(db::Database&, int)>& work);

// Runs `second` on a workstation of its own while this test's connection holds `held` open, and
// commits `held` once the second is seen waiting for one of its locks: on PostgreSQL its backend
// blocked by the holder's, on SQLite its busy wait for the write lock. Returns what the second
// threw ("duplicate key" for a duplicate key), empty when nothing; NeverWaited, or a text saying
// it was not seen waiting, when the two did not collide. No error notice shows meanwhile.
QString whileHeld(TestDb& t, db::Transaction& held,
                  const std::function<void(db::Database&)>& second);

// whileHeld with the held work on a workstation of its own: `held` runs inside a transaction
// that stays open while `other` runs on a second one. What either threw comes back, and whether
// they did not collide.
QStringList whileHeldOpen(TestDb& t, const std::function<void(db::Database&)>& held,
                          const std::function<void(db::Database&)>& other);

// Runs `frozen` on a workstation of its own inside a transaction left open, as a workstation that
// froze in the middle of a write holds it, while `other` runs on a second workstation. What
// `other` threw comes back (its message; empty when it went through); when it has not ended
// `patience` after it began, a text saying so, and it is ended. The frozen transaction is rolled
// back afterwards, on its connection if that is still there.
QString whileFrozen(TestDb& t, const std::function<void(db::Database&)>& frozen,
                    const std::function<void(db::Database&)>& other,
                    std::chrono::milliseconds patience);

// Makes a lock taken out of the one order, or a change without the lock that covers it
// (db::setLockOrderFault), stop the tests where it happens. The test programs start so.
void stopOnLockFaults();

// While one lives, those faults are kept in `said`, in order, instead of stopping the tests.
class LockFaults {
public:
    LockFaults();
    ~LockFaults();
    LockFaults(const LockFaults&) = delete;
    LockFaults& operator=(const LockFaults&) = delete;
    QStringList said;
};

// While one lives, connections opened take these limits of lock waits and of transactions left
// open (db::Database::setWaitLimits), shorter than the program's so a test waits seconds.
class DatabaseWaits {
public:
    DatabaseWaits(std::chrono::milliseconds lockWait, std::chrono::milliseconds idleInTransaction);
    ~DatabaseWaits();
    DatabaseWaits(const DatabaseWaits&) = delete;
    DatabaseWaits& operator=(const DatabaseWaits&) = delete;

private:
    std::chrono::milliseconds lockWait_, idleInTransaction_;
};

// How long whileHeld and whileHeldOpen wait: to see the second workstation wait for the first's
// lock (30 s), and for it to end once the first committed (120 s; the first's own work waits as
// long for a lock). Past the second the second is ended and the helper fails, saying what it
// waited for. Far above what a run needs on a loaded machine; a test of the helpers themselves
// sets them shorter while one of these lives.
class WaitLimits {
public:
    WaitLimits(std::chrono::milliseconds seen, std::chrono::milliseconds ends);
    ~WaitLimits();
    WaitLimits(const WaitLimits&) = delete;
    WaitLimits& operator=(const WaitLimits&) = delete;

private:
    std::chrono::milliseconds seen_, ends_;
};

} // namespace testsupport
