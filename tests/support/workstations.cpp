#include "workstations.h"

#include "db/database.h"
#include "db/error_policy.h"
#include "test_db.h"

#include <QMutex>
#include <stdexcept>
#include <thread>
#include <vector>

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
                station.configure(t.settings());
                QString error;
                if (!station.open(&error))
                    throw std::runtime_error(error.toStdString());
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
