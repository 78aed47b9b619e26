#include "workstations.h"

#include "db/database.h"
#include "db/error_policy.h"
#include "db/errors.h"
#include "db/locks.h"
#include "db/query.h"
#include "db/transaction.h"
#include "test_db.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSqlDriver>
#include <QThread>
#include <atomic>
#include <chrono>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

void openStation(db::Database& station, TestDb& t) {
    station.configure(t.settings());
    QString error;
    if (!station.open(&error))
        throw std::runtime_error(error.toStdString());
}

// How long the helpers wait, on a machine others load too (WaitLimits).
std::chrono::milliseconds seenWithin{30000};
std::chrono::milliseconds endsWithin{120000};

// The second's wait for SQLite's write lock: whether it waited, and the word to give up.
struct BusyWait {
    std::atomic<bool> waited = false;
    std::atomic<bool> stop = false;
};

// SQLite's busy timeout waits without a word: on the second's connection this waits in its place
// (as long as the program's timeout), saying that it did.
int waitSaid(void* wait, int tries) {
    constexpr int PauseMs = 5, TimeoutMs = 10000;
    auto* w = static_cast<BusyWait*>(wait);
    w->waited = true;
    if (w->stop || tries * PauseMs >= TimeoutMs)
        return 0;
    sqlite3_sleep(PauseMs);
    return 1;
}

void sayWhenWaiting(db::Database& station, BusyWait* wait) {
    const QVariant handle = station.handle().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3* c = *static_cast<sqlite3* const*>(handle.constData()))
        sqlite3_busy_handler(c, waitSaid, wait);
}

int backendOf(db::Database& conn) {
    return db::scalar(conn, QStringLiteral("SELECT pg_backend_pid()")).toInt();
}

// Waits up to `limit` for `done`; whether it came.
bool waitFor(const std::atomic<bool>& done, std::chrono::milliseconds limit) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done) {
        if (elapsed.elapsed() > limit.count())
            return false;
        QThread::msleep(TestDb::postgres() ? 20 : 2);
    }
    return true;
}

// What the second's session waits for, as the server sees it (PostgreSQL).
QString waitOf(db::Database& watcher, int second, int holder) {
    db::Query q(watcher);
    q.exec(QStringLiteral("SELECT COALESCE(state, ''), COALESCE(wait_event_type, ''), "
                          "COALESCE(wait_event, ''), array_to_string(pg_blocking_pids(pid), ', ') "
                          "FROM pg_stat_activity WHERE pid = ?"),
           {second});
    if (!q.next())
        return QStringLiteral("its session is gone");
    const QString kind = q.text(1) + QStringLiteral(": ") + q.text(2);
    if (!q.text(3).isEmpty())
        return QStringLiteral("it waited for a lock (%1) held by backend %2; the first "
                              "workstation is backend %3")
            .arg(kind, q.text(3))
            .arg(holder);
    return QStringLiteral("it was %1, waiting for %2")
        .arg(q.text(0), q.text(1).isEmpty() ? QStringLiteral("nothing") : kind);
}

// whileHeld with the connection that holds `held`.
QString collide(TestDb& t, db::Database& holder, db::Transaction& held,
                const std::function<void(db::Database&)>& second) {
    // No notice window from the second's thread: what it meets comes back as its failure.
    db::ErrorPolicy::Quiet quiet;
    const bool postgres = TestDb::postgres();
    const int holderBackend = postgres ? backendOf(holder) : 0;
    std::atomic<int> secondBackend = 0;
    std::atomic<bool> finished = false;
    BusyWait busy;
    QString failure;
    std::thread other([&] {
        db::Database conn(QStringLiteral("racing_workstation"));
        try {
            openStation(conn, t);
            // It waits for a lock without the program's limit: however long the first takes to
            // see it waiting on a loaded machine, and until it is ended below when it waits for
            // something else.
            if (postgres) {
                secondBackend = backendOf(conn);
                db::execute(conn, QStringLiteral("SET lock_timeout = 0"));
            } else {
                sayWhenWaiting(conn, &busy);
            }
            second(conn);
        } catch (const db::DuplicateKey&) {
            failure = QStringLiteral("duplicate key");
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        finished = true;
    });
    QStringList faults;
    db::Database watcher(QStringLiteral("race_watcher"));
    if (postgres) {
        try {
            openStation(watcher, t);
        } catch (const std::exception& e) {
            faults << QString::fromLocal8Bit(e.what());
        }
    }
    // The second waits on a lock of the holder's (PostgreSQL), or for the one write lock that the
    // holder's transaction took as it began (SQLite).
    const auto seenWaiting = [&] {
        if (!postgres || !watcher.isOpen() || secondBackend == 0)
            return busy.waited.load();
        return db::scalar(watcher,
                          QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                         "wait_event_type = 'Lock' AND ? = "
                                         "ANY(pg_blocking_pids(pid))"),
                          {secondBackend.load(), holderBackend})
                   .toInt() > 0;
    };
    QElapsedTimer elapsed;
    elapsed.start();
    bool collided = false;
    for (;;) {
        // Read before looking: a second that ended before it was seen waiting never waited.
        const bool ended = finished;
        if ((collided = seenWaiting()) || ended)
            break;
        if (elapsed.elapsed() > seenWithin.count()) {
            faults << QStringLiteral("the second workstation was not seen waiting for the "
                                     "first's lock within %1 ms")
                          .arg(seenWithin.count());
            break;
        }
        QThread::msleep(postgres ? 20 : 2);
    }
    if (!collided && faults.isEmpty())
        faults << testsupport::NeverWaited;
    // The second, free of the first's lock, ends soon; one that does not waits for something else
    // (a lock of a third connection): it is said what, and the second is ended rather than waited
    // for without end.
    const auto awaitSecond = [&] {
        if (waitFor(finished, endsWithin))
            return;
        QString what = QStringLiteral("it waited for the database's write lock");
        if (postgres && watcher.isOpen() && secondBackend != 0) {
            what = waitOf(watcher, secondBackend, holderBackend);
            db::scalar(watcher, QStringLiteral("SELECT pg_terminate_backend(?)"),
                       {secondBackend.load()});
        }
        busy.stop = true;
        const QString said = QStringLiteral("the second workstation did not end within %1 ms "
                                            "after the first committed: %2")
                                 .arg(endsWithin.count())
                                 .arg(what);
        faults << said;
        // Ended, it comes back at once; if it does not, nothing can be waited for.
        if (!waitFor(finished, endsWithin))
            qFatal("%s, and it did not end when told to", qPrintable(said));
    };
    try {
        held.commit();
    } catch (...) {
        awaitSecond();
        other.join();
        throw;
    }
    awaitSecond();
    other.join();
    if (!failure.isEmpty())
        faults << failure;
    return faults.join(u'\n');
}

} // namespace

QStringList testsupport::onWorkstations(TestDb& t, int count,
                                        const std::function<void(db::Database&, int)>& work) {
    db::ErrorPolicy::Quiet quiet;
    QMutex mutex;
    QStringList failures;
    std::vector<std::thread> threads;
    for (int w = 0; w < count; ++w)
        threads.emplace_back([&, w] {
            try {
                db::Database station(QStringLiteral("station%1").arg(w));
                openStation(station, t);
                work(station, w);
            } catch (const std::exception& e) {
                QMutexLocker lock(&mutex);
                failures << QString::fromLocal8Bit(e.what());
            }
        });
    for (std::thread& th : threads)
        th.join();
    return failures;
}

QString testsupport::whileHeld(TestDb& t, db::Transaction& held,
                               const std::function<void(db::Database&)>& second) {
    return collide(t, t.db(), held, second);
}

QStringList testsupport::whileHeldOpen(TestDb& t, const std::function<void(db::Database&)>& held,
                                       const std::function<void(db::Database&)>& other) {
    db::ErrorPolicy::Quiet quiet;
    QStringList failures;
    db::Database first(QStringLiteral("held"));
    try {
        openStation(first, t);
        // The first's own work, which waits in this thread, waits for a lock no longer than the
        // second is waited for (SQLite's busy timeout is shorter).
        if (TestDb::postgres())
            db::execute(first, QStringLiteral("SET lock_timeout = %1").arg(endsWithin.count()));
        db::Transaction tx(first);
        try {
            held(first);
        } catch (const db::Busy&) {
            failures << QStringLiteral("the first workstation did not get its lock within %1 ms: "
                                       "another connection holds it")
                            .arg(endsWithin.count());
            return failures;
        }
        if (const QString failure = collide(t, first, tx, other); !failure.isEmpty())
            failures << failure;
    } catch (const std::exception& e) {
        failures << QString::fromLocal8Bit(e.what());
    }
    return failures;
}

QString testsupport::whileFrozen(TestDb& t, const std::function<void(db::Database&)>& frozen,
                                 const std::function<void(db::Database&)>& other,
                                 std::chrono::milliseconds patience) {
    db::ErrorPolicy::Quiet quiet;
    const bool postgres = TestDb::postgres();
    db::Database first(QStringLiteral("frozen"));
    openStation(first, t);
    std::optional<db::Transaction> held(std::in_place, first);
    frozen(first);
    std::atomic<int> secondBackend = 0;
    std::atomic<bool> finished = false;
    QString said;
    std::thread second([&] {
        db::Database conn(QStringLiteral("waiting_workstation"));
        try {
            openStation(conn, t);
            if (postgres)
                secondBackend = backendOf(conn);
            other(conn);
        } catch (const db::DbError& e) {
            said = e.message();
        } catch (const std::exception& e) {
            said = QString::fromLocal8Bit(e.what());
        }
        finished = true;
    });
    QString result;
    if (!waitFor(finished, patience)) {
        result = QStringLiteral("the second workstation still waited %1 ms after it began")
                     .arg(patience.count());
        if (postgres) {
            db::Database watcher(QStringLiteral("frozen_watcher"));
            openStation(watcher, t);
            db::scalar(watcher, QStringLiteral("SELECT pg_terminate_backend(?)"),
                       {secondBackend.load()});
        }
        if (!waitFor(finished, endsWithin))
            qFatal("%s, and it did not end when told to", qPrintable(result));
    }
    second.join();
    held.reset();
    return result.isEmpty() ? said : result;
}

void testsupport::stopOnLockFaults() {
    db::setLockOrderFault([](const QString& what) { qFatal("lock order: %s", qPrintable(what)); });
}

testsupport::LockFaults::LockFaults() {
    db::setLockOrderFault([this](const QString& what) { said << what; });
}

testsupport::LockFaults::~LockFaults() {
    stopOnLockFaults();
}

testsupport::DatabaseWaits::DatabaseWaits(std::chrono::milliseconds lockWait,
                                          std::chrono::milliseconds idleInTransaction) {
    const db::Database::WaitLimits before = db::Database::waitLimits();
    lockWait_ = before.lockWait;
    idleInTransaction_ = before.idleInTransaction;
    db::Database::setWaitLimits({lockWait, idleInTransaction});
}

testsupport::DatabaseWaits::~DatabaseWaits() {
    db::Database::setWaitLimits({lockWait_, idleInTransaction_});
}

testsupport::WaitLimits::WaitLimits(std::chrono::milliseconds seen, std::chrono::milliseconds ends)
    : seen_(std::exchange(seenWithin, seen))
    , ends_(std::exchange(endsWithin, ends)) {}

testsupport::WaitLimits::~WaitLimits() {
    seenWithin = seen_;
    endsWithin = ends_;
}
