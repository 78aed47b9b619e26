#include "workstations.h"

#include "db/database.h"
#include "db/error_policy.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "test_db.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSqlDriver>
#include <QThread>
#include <atomic>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

void openStation(db::Database& station, TestDb& t) {
    station.configure(t.settings());
    QString error;
    if (!station.open(&error))
        throw std::runtime_error(error.toStdString());
}

// How long the first waits to see the second wait for its lock, on a machine others load too.
constexpr int SeenWithinMs = 30000;

// SQLite's busy timeout waits without a word: on the second's connection this waits in its place
// (as long as the program's timeout), saying that it did.
int waitSaid(void* waited, int tries) {
    constexpr int PauseMs = 5, TimeoutMs = 10000;
    static_cast<std::atomic<bool>*>(waited)->store(true);
    if (tries * PauseMs >= TimeoutMs)
        return 0;
    sqlite3_sleep(PauseMs);
    return 1;
}

void sayWhenWaiting(db::Database& station, std::atomic<bool>* waited) {
    const QVariant handle = station.handle().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    if (sqlite3* c = *static_cast<sqlite3* const*>(handle.constData()))
        sqlite3_busy_handler(c, waitSaid, waited);
}

int backendOf(db::Database& conn) {
    return db::scalar(conn, QStringLiteral("SELECT pg_backend_pid()")).toInt();
}

// whileHeld with the connection that holds `held`.
QString collide(TestDb& t, db::Database& holder, db::Transaction& held,
                const std::function<void(db::Database&)>& second) {
    // No notice window from the second's thread: what it meets comes back as its failure.
    db::ErrorPolicy::Quiet quiet;
    const bool postgres = TestDb::postgres();
    const int holderBackend = postgres ? backendOf(holder) : 0;
    std::atomic<int> secondBackend = 0;
    std::atomic<bool> waited = false, finished = false;
    QString failure;
    std::thread other([&] {
        db::Database conn(QStringLiteral("racing_workstation"));
        try {
            openStation(conn, t);
            if (postgres)
                secondBackend = backendOf(conn);
            else
                sayWhenWaiting(conn, &waited);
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
            return waited.load();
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
        if (elapsed.elapsed() > SeenWithinMs) {
            faults << QStringLiteral("the second workstation was not seen waiting for the "
                                     "first's lock within %1 s")
                          .arg(SeenWithinMs / 1000);
            break;
        }
        QThread::msleep(postgres ? 20 : 2);
    }
    if (!collided && faults.isEmpty())
        faults << testsupport::NeverWaited;
    try {
        held.commit();
    } catch (...) {
        other.join();
        throw;
    }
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
        db::Transaction tx(first);
        held(first);
        if (const QString failure = collide(t, first, tx, other); !failure.isEmpty())
            failures << failure;
    } catch (const std::exception& e) {
        failures << QString::fromLocal8Bit(e.what());
    }
    return failures;
}
