#include "fuel_import.h"

#include "bench_servers.h"
#include "core/clock.h"
#include "db/database.h"
#include "db/query.h"
#include "fuel/card_import/fuel_card_import.h"
#include "fuel/shared/fuelling.h"
#include "fuel_posting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

namespace {

using Vehicle = bench::ActiveVehicle;

using bench::Timed;

QString line(const Vehicle& v, qint64 odometer, qint64 km, qint64 litres, const QDate& day,
             qint64 i) {
    QStringList f(31, QStringLiteral("x"));
    f[7] = QStringLiteral("1");
    f[12] = QString::number(odometer);
    f[17] = day.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
            QStringLiteral("%1:%2")
                .arg(i / 60 % 24, 2, 10, QChar(u'0'))
                .arg(i % 60, 2, 10, QChar(u'0'));
    f[21] = QString::number(km);
    f[22] = QString::number(litres) + QStringLiteral(",5");
    f[28] = v.code;
    return f.join(u'\t');
}

} // namespace

ImportFigures benchFuelImport(db::Database& db, qint64 lines, const ImportRun& run) {
    ImportFigures f;
    f.lines = lines;
    const QList<Vehicle> vehicles = bench::activeVehicles(db);
    // Every record of a vehicle lands on the one competence date, whose sequences stop at 98.
    if (lines > 98 * qint64(vehicles.size()))
        throw std::runtime_error("fuel import: too few active vehicles for the lines asked");
    // The line `i` of either side: vehicles in turn, their odometers running on from the garage's.
    struct ImportLine {
        int vehicle;
        qint64 odometer, km, litres;
    };
    const auto linesOf = [&] {
        QList<qint64> odometers;
        for (const Vehicle& v : vehicles)
            odometers << v.odometer.raw() / Fixed::Scale;
        std::vector<ImportLine> out;
        out.reserve(size_t(lines));
        for (qint64 i = 0; i < lines; ++i) {
            const int v = int(i % vehicles.size());
            const qint64 km = 150 + i % 300;
            odometers[v] += km;
            out.push_back({v, odometers[v], km, 60 + i % 80});
        }
        return out;
    };
    const std::vector<ImportLine> values = linesOf();
    // Without the plan's warm-up each side runs on a garage of its own.
    if (run.warmUp)
        bench::warmUpPlan(db, lines, [&](qint64 i) {
            const ImportLine& l = values[size_t(i)];
            return bench::PlanMove{double(l.odometer), double(l.km),
                                   fuel::storedVehicleCode(vehicles.at(l.vehicle).code)};
        });

    // The program: the file written for a competence date of its own (the day after the last
    // fuelling), its own days running back from it, each vehicle fuelling once a day; imported
    // with its checks, look-ups, key guard and posting.
    const auto program = [&](qint64 first, qint64 n) {
        const QDate comp = bench::dayAfterLastFuelling(db);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("GTFROTA.TXT"));
        {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly))
                throw std::runtime_error("fuel import: cannot write the file");
            out.write("SEQUENCIAL\tPLACA\r\n");
            for (qint64 i = 0; i < n; ++i) {
                const ImportLine& l = values[size_t(first + i)];
                const QDate day = comp.addDays(-1 - i / vehicles.size());
                out.write(
                    line(vehicles.at(l.vehicle), l.odometer, l.km, l.litres, day, i).toLatin1() +
                    "\r\n");
            }
        }
        fuel::CardImportOptions o;
        o.layout = fuel::CardLayout::GtFrota;
        o.company = vehicles.first().company;
        o.competence = comp;
        o.tank = QStringLiteral("001");
        o.periodStart = QStringLiteral("0");
        o.periodEnd = QStringLiteral("99999999");
        settleFuelTables(db);
        // Following the bare side's commits, the import's clock is held so that it ends a
        // batch at 500 lines only, and a batch is ended wherever the bare side committed.
        const bool follow = !f.commitsAt.empty();
        if (run.heldClock || follow)
            Clock::setFixed(QDateTime::currentDateTime());
        fuel::CardImport import(db, o);
        const RowsWritten before = rowsWritten(db);
        const quint64 statements = db.statementCount();
        const quint64 epoch = db.epoch();
        std::vector<qint64> commits;
        auto next = f.commitsAt.cbegin();
        int accepted = 0;
        bench::CountedSide counted("program " +
                                   (bench::serverName(db) + u' ' + run.pair()).toUtf8());
        QElapsedTimer t;
        t.start();
        const qint64 cpu = bench::threadMsecs();
        fuel::importCardFile(path, import, [&](const fuel::CardFuelling*) {
            const qint64 done = import.readCount();
            if (follow) {
                if (next != f.commitsAt.cend() && done == *next) {
                    import.endBatch();
                    ++next;
                }
            } else if (import.acceptedCount() != accepted) {
                commits.push_back(done);
            }
            accepted = import.acceptedCount();
        });
        const Timed taken{t.elapsed(), bench::threadMsecs() - cpu};
        counted.end();
        Clock::setFixed({});
        // Each transaction moves the epoch at its start and end; less the refusals' store.
        f.programTransactions += qint64(db.epoch() - epoch) / 2 - 1;
        if (!follow) {
            if (commits.empty() || commits.back() != n)
                commits.push_back(n);
            f.commitsAt = commits;
        }
        f.statementsEach = double(db.statementCount() - statements) / double(n);
        f.programRows = rowsWrittenPer(before, rowsWritten(db), n);
        if (import.acceptedCount() != n)
            throw std::runtime_error("fuel import: " + std::to_string(import.refusedCount()) +
                                     " lines refused");
        return taken;
    };

    // The bare statements of the same postings, each prepared once, on a competence date of their
    // own, committed after the same lines as the import: the tank's lock and its day row (made when
    // missing, opening at the latest earlier closing) once a batch, as the import takes and makes
    // them; a line's key, its row (the
    // vehicle day's next sequence), the km plan under the service rule, the tank's day and every
    // later day moved, the pump's day (made when missing, then moved, as the import does), the
    // vehicle and its components. The keys carry days after the competence date, so they never
    // meet the program's, which run back from its own.
    bench::BareStatement lock(db, QStringLiteral("lock/batch"), bench::bareTankLock(db.dialect()));
    bench::BareStatement tankDay(db, QStringLiteral("tank day/batch"),
                                 bareEmptyTankDay(QStringLiteral("I")));
    bench::BareStatement key(db, QStringLiteral("key"),
                             QStringLiteral("INSERT INTO MAN_INTEG_CHAVE (IC_CAR, IC_DAT, IC_HOR, "
                                            "IC_HOD, IC_EMP, IC_CMP) VALUES (?, ?, ?, ?, ?, ?)"));
    bench::BareStatement row(db, QStringLiteral("row"),
                             bench::bareFuellingRow(QStringLiteral("I")));
    bench::BareStatement plan(db, QStringLiteral("plan"), bench::barePlanRule(false));
    bench::BareStatement tank(db, QStringLiteral("tank"), bareTankIssue());
    bench::BareStatement pump(db, QStringLiteral("pump"),
                              QStringLiteral("UPDATE MANMOVBO SET M_CAR = M_CAR + ? WHERE M_EMP = "
                                             "? AND M_BOM = '001' AND M_DAT = ?"));
    bench::BareStatement pumpDay(db, QStringLiteral("pump day"),
                                 barePumpDay(QStringLiteral("I"), QStringLiteral("0")) +
                                     QStringLiteral(" ON CONFLICT DO NOTHING"));
    bench::BareStatement vehicle(db, QStringLiteral("vehicle"), bareVehicleKm());
    bench::BareStatement parts(db, QStringLiteral("components"), bareComponentKm());
    const std::vector<const bench::BareStatement*> shown{
        &lock, &tankDay, &key, &row, &plan, &tank, &pump, &pumpDay, &vehicle, &parts};
    const auto bare = [&](qint64 first, qint64 n) {
        // Run first, the side ends its batches by the import's rule on its own clock.
        const bool follow = !f.commitsAt.empty();
        std::vector<qint64> commits;
        auto next = f.commitsAt.cbegin();
        const QDate comp = bench::dayAfterLastFuelling(db);
        settleFuelTables(db);
        const RowsWritten before = rowsWritten(db);
        bench::CountedSide counted("bare " + (bench::serverName(db) + u' ' + run.pair()).toUtf8());
        QElapsedTimer t, batchAge;
        t.start();
        const qint64 cpu = bench::threadMsecs();
        int inBatch = 0;
        for (qint64 i = 0; i < n; ++i) {
            if (inBatch == 0) {
                db.handle().transaction();
                batchAge.start();
                lock.run({});
                tankDay.run({comp, comp, comp});
            }
            const ImportLine& l = values[size_t(first + i)];
            const Vehicle& v = vehicles.at(l.vehicle);
            const QVariant car = fuel::storedVehicleCode(v.code), emp = v.company;
            const QVariant km = double(l.km), litres = double(l.litres) + 0.5;
            const QVariant odometer = double(l.odometer), previous = double(l.odometer - l.km);
            const int seq = int(1 + i / vehicles.size());
            key.run({car, comp.addDays(1 + i / vehicles.size()), QStringLiteral("18:30"), odometer,
                     emp, comp});
            row.run({emp, comp, car, seq, litres, previous, odometer, km});
            plan.run({odometer, km, car});
            tank.run({comp, litres, comp, litres, litres, comp});
            // The import's pump posting: the day's row made when the update found none.
            const double pumped = pump.rowsPer(1);
            pump.run({litres, emp, comp});
            if (pump.rowsPer(1) == pumped) {
                pumpDay.run({emp, comp, emp, comp, emp, comp});
                pump.run({litres, emp, comp});
            }
            vehicle.run({odometer, litres, car});
            parts.run({km, km, km, emp, car});
            ++inBatch;
            const bool ends = follow ? next != f.commitsAt.cend() && i + 1 == *next
                                     : inBatch >= fuel::CardImport::RecordsPerBatch ||
                                           (!run.heldClock &&
                                            batchAge.elapsed() >= fuel::CardImport::MsecsPerBatch);
            if (ends || i + 1 == n) {
                db.handle().commit();
                inBatch = 0;
                ++f.bareTransactions;
                commits.push_back(i + 1);
                if (follow && next != f.commitsAt.cend())
                    ++next;
            }
        }
        if (!follow)
            f.commitsAt = commits;
        const Timed taken{t.elapsed(), bench::threadMsecs() - cpu};
        counted.end();
        f.bareRows = bench::rowsTouched(shown, n);
        f.bareMicroseconds = bench::timePerUnit(shown, n);
        f.bareRowsWritten = rowsWrittenPer(before, rowsWritten(db), n);
        return taken;
    };
    // Side by side from the same settled state, each on days of its own, the side that runs second
    // committing after the same lines as the first. With both sides here, in four rounds of a part
    // of the lines, the side that starts a round changing from round to round (the bare side first
    // in the first round with `bareFirst`); each time the median of its side's rounds per line,
    // times the lines, so that a burst of load moves both sides alike.
    const bool withProgram = run.sides != ImportRun::Sides::Bare;
    const bool withBare = run.sides != ImportRun::Sides::Program;
    const int rounds = withProgram && withBare ? int(std::clamp<qint64>(lines, 1, 4)) : 1;
    std::vector<double> programPerLine, barePerLine, programCpuPerLine, bareCpuPerLine;
    qint64 first = 0;
    for (int r = 0; r < rounds; ++r) {
        const qint64 n = lines / rounds + (r < lines % rounds ? 1 : 0);
        const bool bareNow = (r % 2 == 0) == run.bareFirst;
        f.commitsAt = run.commitsAt;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == bareNow) {
                if (withBare) {
                    const Timed t = bare(first, n);
                    barePerLine.push_back(double(t.msecs) / double(n));
                    bareCpuPerLine.push_back(double(t.cpuMsecs) / double(n));
                }
            } else if (withProgram) {
                const Timed t = program(first, n);
                programPerLine.push_back(double(t.msecs) / double(n));
                programCpuPerLine.push_back(double(t.cpuMsecs) / double(n));
            }
        }
        first += n;
    }
    const auto whole = [&](std::vector<double>& perLine) {
        if (perLine.empty())
            return qint64(0);
        std::sort(perLine.begin(), perLine.end());
        const size_t m = perLine.size() / 2;
        const double median =
            perLine.size() % 2 == 1 ? perLine[m] : (perLine[m - 1] + perLine[m]) / 2;
        return qint64(median * double(lines) + 0.5);
    };
    f.programMsecs = whole(programPerLine);
    f.bareMsecs = whole(barePerLine);
    f.programCpuMsecs = whole(programCpuPerLine);
    f.bareCpuMsecs = whole(bareCpuPerLine);
    return f;
}

QString ImportRun::pair() const {
    return QStringLiteral("importação, relógio %1%2")
        .arg(heldClock ? QStringLiteral("parado") : QStringLiteral("real"),
             warmUp ? QString() : QStringLiteral(", sem preparo"));
}
