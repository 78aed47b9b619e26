#include "workstations.h"

#include "db/database.h"
#include "db/error_policy.h"
#include "db/transaction.h"
#include "test_db.h"

#include <QMutex>
#include <chrono>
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

QStringList testsupport::whileHeldOpen(TestDb& t, const std::function<void(db::Database&)>& held,
                                       const std::function<void(db::Database&)>& other,
                                       int holdMs) {
    db::ErrorPolicy::Quiet quiet;
    QMutex mutex;
    QStringList failures;
    const auto failed = [&](const std::exception& e) {
        QMutexLocker lock(&mutex);
        failures << QString::fromLocal8Bit(e.what());
    };
    db::Database first(QStringLiteral("held"));
    std::thread second;
    try {
        openStation(first, t);
        db::Transaction tx(first);
        held(first);
        second = std::thread([&] {
            try {
                db::Database station(QStringLiteral("other"));
                openStation(station, t);
                other(station);
            } catch (const std::exception& e) {
                failed(e);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        tx.commit();
    } catch (const std::exception& e) {
        failed(e);
    }
    if (second.joinable())
        second.join();
    return failures;
}
