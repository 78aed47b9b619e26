#include "workstations.h"

#include "db/database.h"
#include "db/error_policy.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "test_db.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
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
                               const std::function<void(db::Database&)>& second, int pauseMs) {
    // No notice window from the second's thread: what it meets comes back as its failure.
    db::ErrorPolicy::Quiet quiet;
    const db::ConnectionSettings settings = t.settings();
    QString failure;
    std::thread other([&] {
        db::Database conn(QStringLiteral("racing_workstation"));
        conn.configure(settings);
        if (!conn.open(&failure))
            return;
        try {
            second(conn);
        } catch (const db::DuplicateKey&) {
            failure = QStringLiteral("duplicate key");
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
    });
    if (TestDb::postgres()) {
        db::Database watcher(QStringLiteral("race_watcher"));
        watcher.configure(settings);
        if (watcher.open()) {
            QElapsedTimer waited;
            waited.start();
            while (db::scalar(watcher, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                                      "wait_event_type = 'Lock' AND datname = "
                                                      "current_database()"))
                           .toInt() == 0 &&
                   waited.elapsed() < 30000)
                QThread::msleep(20);
        }
    } else {
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
    held.commit();
    other.join();
    return failure;
}

QStringList testsupport::whileHeldOpen(TestDb& t, const std::function<void(db::Database&)>& held,
                                       const std::function<void(db::Database&)>& other,
                                       int pauseMs) {
    db::ErrorPolicy::Quiet quiet;
    QStringList failures;
    db::Database first(QStringLiteral("held"));
    try {
        openStation(first, t);
        db::Transaction tx(first);
        held(first);
        if (const QString failure = whileHeld(t, tx, other, pauseMs); !failure.isEmpty())
            failures << failure;
    } catch (const std::exception& e) {
        failures << QString::fromLocal8Bit(e.what());
    }
    return failures;
}
