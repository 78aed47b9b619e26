#pragma once

#include <QString>
#include <QStringList>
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
// commits `held` once the second waits for one of its locks (watched on PostgreSQL; after
// `pauseMs` on SQLite, whose writer waits on the busy timeout). Returns what the second threw
// ("duplicate key" for a duplicate key), empty when nothing; no error notice shows meanwhile.
QString whileHeld(TestDb& t, db::Transaction& held,
                  const std::function<void(db::Database&)>& second, int pauseMs = 500);

// whileHeld with the held work on a workstation of its own: `held` runs inside a transaction
// that stays open while `other` runs on a second one. What either threw comes back.
QStringList whileHeldOpen(TestDb& t, const std::function<void(db::Database&)>& held,
                          const std::function<void(db::Database&)>& other, int pauseMs = 300);

} // namespace testsupport
