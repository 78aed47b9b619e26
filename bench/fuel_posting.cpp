#include "fuel_posting.h"

#include "bench_servers.h"
#include "core/clock.h"
#include "db/database.h"
#include "db/locks.h"
#include "db/query.h"
#include "db/transaction.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/ledger.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

using Vehicle = bench::ActiveVehicle;

using bench::threadMsecs;

using bench::Timed;

using bench::serverName;

// The pair's name in the tables, by the size of its transactions.
QString pair(int perTransaction) {
    return perTransaction == 1 ? QStringLiteral("lançamento, 1 transação cada")
                               : QStringLiteral("lançamento, lotes de 1000");
}

// The fuelling `i` of a run: vehicles in turn, one fuelling of each a day, from `first` on.
fuel::Fuelling fuelling(const QList<Vehicle>& vehicles, QList<Fixed>& odometers, qint64 i,
                        const QDate& first, int seq) {
    const int v = int(i % vehicles.size());
    fuel::Fuelling a;
    a.A_EMP = vehicles.at(v).company;
    a.A_DAT = first.addDays(i / vehicles.size());
    a.A_CAR = vehicles.at(v).code;
    a.A_SEQ = seq;
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    a.A_ODI = Fixed::fromInt(80 + i % 60);
    a.A_HKM = Fixed::fromRaw((200 + i % 150) * Fixed::Scale + (i % 10) * 1000);
    a.A_HIN = odometers[v];
    a.A_HFI = a.A_HIN + a.A_HKM;
    odometers[v] = a.A_HFI;
    a.A_HOR = QStringLiteral("18:30");
    return a;
}

// A batch of the fuellings `from` to `to` takes the locks of them all first, as an import does:
// the day's and tank's locks of each fuelling, taken after the rows of those before it, would
// come out of the one order.
void lockBatch(db::Database& db, const QList<Vehicle>& vehicles, const QDate& first, qint64 from,
               qint64 to) {
    QList<db::LockRequest> locks{{fuel::tankLock(QStringLiteral("001"))}};
    for (qint64 d = from / vehicles.size(); d <= (to - 1) / vehicles.size(); ++d) {
        const QDate day = first.addDays(d);
        locks << fuel::daySequencesLock(day);
        for (const Vehicle& v : vehicles)
            locks << db::LockRequest{fuel::closingLockOfDay(v.company, day), db::LockMode::Shared};
    }
    db::takeLocks(db, locks);
}

} // namespace

void settleFuelTables(db::Database& db) {
    db::Query q(db);
    if (db.dialect() != db::Dialect::Postgres) {
        // The write-ahead log emptied into the database, so no side pays for the checkpoints of
        // the pages the side before it wrote.
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        while (q.next()) {
        }
        return;
    }
    q.exec(QStringLiteral("VACUUM (ANALYZE) MANKMSER, MANCARRO, MANMOTOR, MANABAST, MANMOVTA, "
                          "MANMOVBO, MAN_INTEG_CHAVE, MANTANQU"));
    // The pages the side before wrote (and the plan's rewrite, before the first side) flushed
    // now, not by a checkpoint in the middle of the next side.
    q.exec(QStringLiteral("CHECKPOINT"));
}

RowsWritten rowsWritten(db::Database& db) {
    RowsWritten rows;
    db::Query q(db);
    if (db.dialect() != db::Dialect::Postgres) {
        q.exec(QStringLiteral("SELECT total_changes()"));
        if (q.next())
            rows.insert(QStringLiteral("all"), q.integer(0));
        return rows;
    }
    // The backend's counts reach the statistics when it goes idle after this.
    q.exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    while (q.next()) {
    }
    db::Query read(db);
    read.exec(QStringLiteral(
        "SELECT relname, n_tup_ins + n_tup_upd FROM pg_stat_user_tables WHERE relname IN "
        "('mankmser', 'mancarro', 'manmotor', 'manabast', 'manmovta', 'manmovbo', "
        "'man_integ_chave', 'mantanqu') ORDER BY relname"));
    while (read.next())
        rows.insert(read.text(0), read.integer(1));
    return rows;
}

QString rowsWrittenPer(const RowsWritten& before, const RowsWritten& after, qint64 units) {
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const qint64 n = it.value() - before.value(it.key());
        if (n != 0 || it.key() == u"all")
            out << it.key() + u' ' +
                       QString::number(units > 0 ? double(n) / double(units) : 0.0, 'f', 2);
    }
    return out.join(QStringLiteral(", "));
}

QString bareTankClosing() {
    return QStringLiteral(
        "COALESCE((SELECT M_SFI FROM MANMOVTA WHERE M_EMP = '001' AND M_TAN = '001' AND M_DAT < ? "
        "ORDER BY M_DAT DESC LIMIT 1), 0)");
}

QString bareTankDayStart() {
    return QStringLiteral("INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_DOC, M_ENT, M_CAR, "
                          "M_OUT, M_PER, M_SFI, M_ORI, M_DOC2, M_ENT2) VALUES ('001', '001', ?, ") +
           bareTankClosing();
}

QString bareEmptyTankDay(const QString& origin) {
    return bareTankDayStart() + QStringLiteral(", '', 0, 0, 0, 0, ") + bareTankClosing() +
           QStringLiteral(", '%1', '', 0) ON CONFLICT DO NOTHING").arg(origin);
}

QString bareTankIssue() {
    const QString litres = QStringLiteral("CAST(? AS NUMERIC(15,4))");
    return QStringLiteral("UPDATE MANMOVTA SET M_CAR = M_CAR + CASE WHEN M_DAT = ? THEN ") +
           litres +
           QStringLiteral(" ELSE 0 END, M_SIN = M_SIN - CASE WHEN M_DAT = ? THEN 0 ELSE ") +
           litres + QStringLiteral(" END, M_SFI = M_SFI - ") + litres +
           QStringLiteral(" WHERE M_EMP = '001' AND M_TAN = '001' AND M_DAT >= ?");
}

QString barePumpDay(const QString& origin, const QString& litres) {
    const QString reading = QStringLiteral(
        "COALESCE((SELECT M_ENC FROM MANMOVBO WHERE M_EMP = ? AND M_BOM = '001' AND M_DAT < ? "
        "ORDER BY M_DAT DESC LIMIT 1), 0)");
    return QStringLiteral("INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, M_OUT, "
                          "M_TAN, M_ORI) VALUES (?, '001', ?, ") +
           reading + QStringLiteral(", ") + reading +
           QStringLiteral(", %1, 0, '', '%2')").arg(litres, origin);
}

QString bareVehicleKm() {
    return QStringLiteral(
        "UPDATE MANCARRO SET C_KM = ?, C_MCA = C_MCA + ?, C_MME = C_MME + 0 WHERE C_COD = ?");
}

QString bareComponentKm() {
    return QStringLiteral("UPDATE MANMOTOR SET M_KM = M_KM + ?, M_KR = M_KR + ?, M_KT = M_KT + ? "
                          "WHERE M_EMP = ? AND M_CON = 1 AND M_CAR = ?");
}

PostingFigures benchFuelPosting(db::Database& db, qint64 count, bool bareFirst) {
    PostingFigures f;
    f.fuellings = count;
    const QList<Vehicle> vehicles = bench::activeVehicles(db);
    QList<Fixed> odometers;
    for (const Vehicle& v : vehicles)
        odometers << v.odometer;
    // The plan moved by every fuelling of the run before either side (a copy of the odometers, so
    // the sides post the same fuellings).
    {
        QList<Fixed> moved = odometers;
        const QDate day = bench::dayAfterLastFuelling(db);
        bench::warmUpPlan(db, count, [&](qint64 i) {
            const fuel::Fuelling a = fuelling(vehicles, moved, i, day, 1);
            return bench::PlanMove{a.A_HFI.toVariant(), a.A_HKM.toVariant(),
                                   fuel::storedVehicleCode(a.A_CAR)};
        });
    }

    // The program: each fuelling saved as the fuelling entry saves it (the vehicle day's next
    // sequence taken, the plan's work list read for the form's memo), in a transaction of its own;
    // then the same in transactions of 1,000 (as a batch import would run them). Nothing is
    // prepared here beforehand: the save keeps its statements as it does for the entry form.
    const auto run = [&](qint64 n, int perTransaction) {
        // Every side posts on days of its own after the last one posted, so none of them moves
        // the tank days of the side before it.
        const QDate first = bench::dayAfterLastFuelling(db);
        // The entry refuses a day after today: "today" is this side's last day of postings.
        Clock::setFixed(QDateTime(first.addDays(n / vehicles.size() + 1), QTime(12, 0)));
        settleFuelTables(db);
        const RowsWritten before = rowsWritten(db);
        const quint64 statements = db.statementCount();
        const quint64 prepared = db.preparedCount();
        bench::CountedSide counted("program " +
                                   (serverName(db) + u' ' + pair(perTransaction)).toUtf8());
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadMsecs();
        std::optional<db::Transaction> batch;
        fuel::WorkList workList;
        for (qint64 i = 0; i < n; ++i) {
            if (perTransaction > 1 && i % perTransaction == 0) {
                if (batch)
                    batch->commit();
                batch.emplace(db);
                lockBatch(db, vehicles, first, i, std::min(n, i + perTransaction));
            }
            fuel::Fuelling a = fuelling(vehicles, odometers, i, first, 1);
            if (const auto refused = fuel::saveFuelling(db, a, {}, true, &workList))
                throw std::runtime_error(refused->message.toStdString());
        }
        if (batch)
            batch->commit();
        const Timed taken{t.elapsed(), threadMsecs() - cpu};
        counted.end();
        Clock::setFixed({});
        // Told for one transaction each, as the entry saves.
        if (perTransaction == 1) {
            f.statementsEach = double(db.statementCount() - statements) / double(n);
            f.preparedEach = double(db.preparedCount() - prepared) / double(n);
            f.programRows = rowsWrittenPer(before, rowsWritten(db), n);
        }
        return taken;
    };

    // The bare statements the same work implies, each prepared once: the tank's lock, the vehicle
    // day's lock (PostgreSQL; SQLite's write lock is held already) and its last sequence, its
    // day row (made when missing, opening at the latest earlier closing) moved with every later
    // day as the program moves them (two statements on SQLite, one on PostgreSQL, as the program
    // runs them), the pump's day row, the row, the plan's rows with their services (the form's
    // work list), the km plan under the service rule (a single-execution service never executed
    // takes the odometer), the vehicle and its components.
    const bool pg = db.dialect() == db::Dialect::Postgres;
    bench::BareStatement lock(db, QStringLiteral("lock"), bench::bareTankLock(db.dialect()));
    std::optional<bench::BareStatement> dayLock;
    if (pg)
        dayLock.emplace(db, QStringLiteral("day lock"),
                        QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"));
    bench::BareStatement sequence(db, QStringLiteral("sequence"),
                                  QStringLiteral("SELECT MAX(A_SEQ) FROM MANABAST WHERE (A_EMP = ? "
                                                 "AND A_DAT = ? AND A_CAR = ?)"));
    bench::BareStatement workList(
        db, QStringLiteral("work list"),
        QStringLiteral("SELECT K.K_SER, S.S_CAR, K.K_UEX FROM MANKMSER K JOIN MANSERVI S ON "
                       "S.S_COD = K.K_SER WHERE K.K_EMP = ? AND K.K_CAR = ? ORDER BY K.K_SER"));
    const QString closing = bareTankClosing();
    const QString litres = QStringLiteral("CAST(? AS NUMERIC(15,4))");
    std::optional<bench::BareStatement> tankDay;
    if (!pg)
        tankDay.emplace(db, QStringLiteral("tank day"), bareEmptyTankDay(QStringLiteral("A")));
    bench::BareStatement tank(
        db, QStringLiteral("tank"),
        pg ? QStringLiteral("WITH later AS (UPDATE MANMOVTA SET M_SIN = M_SIN - ") + litres +
                 QStringLiteral(", M_SFI = M_SFI - ") + litres +
                 QStringLiteral(" WHERE M_EMP = '001' AND M_TAN = '001' AND M_DAT > ?) ") +
                 bareTankDayStart() + QStringLiteral(", '', 0, ") + litres +
                 QStringLiteral(", 0, 0, ") + closing + QStringLiteral(" - ") + litres +
                 QStringLiteral(", 'A', '', 0) ON CONFLICT (M_EMP, M_TAN, M_DAT) DO UPDATE SET "
                                "M_CAR = MANMOVTA.M_CAR + EXCLUDED.M_CAR, M_SFI = MANMOVTA.M_SFI "
                                "- EXCLUDED.M_CAR")
           : bareTankIssue());
    bench::BareStatement pump(
        db, QStringLiteral("pump"),
        barePumpDay(QStringLiteral("A"), QStringLiteral("?")) +
            QStringLiteral(" ON CONFLICT (M_EMP, M_BOM, M_DAT) DO UPDATE SET M_CAR = "
                           "MANMOVBO.M_CAR + EXCLUDED.M_CAR"));
    bench::BareStatement row(db, QStringLiteral("row"),
                             bench::bareFuellingRow(QStringLiteral("A")));
    bench::BareStatement plan(db, QStringLiteral("plan"), bench::barePlanRule(true));
    bench::BareStatement vehicle(db, QStringLiteral("vehicle"), bareVehicleKm());
    bench::BareStatement parts(db, QStringLiteral("components"), bareComponentKm());
    std::vector<bench::BareStatement*> statements{&lock};
    if (dayLock)
        statements.push_back(&*dayLock);
    statements.push_back(&sequence);
    if (tankDay)
        statements.push_back(&*tankDay);
    for (bench::BareStatement* s : {&tank, &pump, &row, &workList, &plan, &vehicle, &parts})
        statements.push_back(s);
    f.bareStatements = int(statements.size());
    const auto bare = [&](qint64 n, int perTransaction) {
        const QDate first = bench::dayAfterLastFuelling(db);
        settleFuelTables(db);
        const RowsWritten before = rowsWritten(db);
        for (bench::BareStatement* s : statements)
            s->reset();
        bench::CountedSide counted("bare " +
                                   (serverName(db) + u' ' + pair(perTransaction)).toUtf8());
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadMsecs();
        for (qint64 i = 0; i < n; ++i) {
            if (i % perTransaction == 0)
                db.handle().transaction();
            const fuel::Fuelling a = fuelling(vehicles, odometers, i, first, 1);
            const QVariant km = a.A_HKM.toVariant(), diesel = a.A_ODI.toVariant();
            const QVariant car = fuel::storedVehicleCode(a.A_CAR), day = a.A_DAT, emp = a.A_EMP;
            lock.run({});
            if (dayLock)
                dayLock->run({QStringLiteral("MANABAST.A_SEQ|") + car.toString() + u'|' +
                              a.A_DAT.toString(Qt::ISODate)});
            sequence.run({emp, day, car});
            if (tankDay) {
                tankDay->run({day, day, day});
                tank.run({day, diesel, day, diesel, diesel, day});
            } else {
                tank.run({diesel, diesel, day, day, day, diesel, day, diesel});
            }
            pump.run({emp, day, emp, day, emp, day, diesel});
            row.run({emp, day, car, a.A_SEQ, diesel, a.A_HIN.toVariant(), a.A_HFI.toVariant(), km});
            workList.run({emp, car});
            plan.run({a.A_HFI.toVariant(), km, emp, car});
            vehicle.run({a.A_HFI.toVariant(), diesel, car});
            parts.run({km, km, km, emp, car});
            if ((i + 1) % perTransaction == 0 || i + 1 == n)
                db.handle().commit();
        }
        const Timed taken{t.elapsed(), threadMsecs() - cpu};
        counted.end();
        if (perTransaction == 1) {
            const std::vector<const bench::BareStatement*> shown(statements.begin(),
                                                                 statements.end());
            f.bareRows = bench::rowsTouched(shown, n);
            f.bareMicroseconds = bench::timePerUnit(shown, n);
            f.bareRowsWritten = rowsWrittenPer(before, rowsWritten(db), n);
        }
        return taken;
    };
    // Each pair in turn: its fuellings posted in rounds of a part each, the side that starts a
    // round changing from round to round (the bare side first in the first round with
    // `bareFirst`), every side from a settled database on days of its own; a side's time is the
    // median of its rounds per fuelling, times the fuellings, so that a burst of load moves both
    // sides alike.
    const auto inTurn = [&](qint64 asked, int perTransaction, Timed& programSide, Timed& bareSide) {
        const int rounds = int(std::clamp<qint64>(asked, 1, count));
        std::vector<double> p, pCpu, b, bCpu;
        for (int r = 0; r < rounds; ++r) {
            const qint64 n = count / rounds + (r < count % rounds ? 1 : 0);
            const bool bareNow = (r % 2 == 0) == bareFirst;
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == bareNow) {
                    const Timed t = bare(n, perTransaction);
                    b.push_back(double(t.msecs) / double(n));
                    bCpu.push_back(double(t.cpuMsecs) / double(n));
                } else {
                    const Timed t = run(n, perTransaction);
                    p.push_back(double(t.msecs) / double(n));
                    pCpu.push_back(double(t.cpuMsecs) / double(n));
                }
            }
        }
        const auto whole = [&](std::vector<double>& perFuelling) {
            std::sort(perFuelling.begin(), perFuelling.end());
            const size_t m = perFuelling.size() / 2;
            const double median = perFuelling.size() % 2 == 1
                                      ? perFuelling[m]
                                      : (perFuelling[m - 1] + perFuelling[m]) / 2;
            return qint64(median * double(count) + 0.5);
        };
        programSide = {whole(p), whole(pCpu)};
        bareSide = {whole(b), whole(bCpu)};
    };
    Timed program, single, bareBatched, batched;
    // One transaction a fuelling in five rounds; transactions of 1,000 in rounds of 1,000.
    inTurn(5, 1, program, single);
    inTurn(std::clamp<qint64>(count / 1000, 2, 5), 1000, batched, bareBatched);
    f.programMsecs = program.msecs;
    f.programCpuMsecs = program.cpuMsecs;
    f.bareMsecs = single.msecs;
    f.bareCpuMsecs = single.cpuMsecs;
    f.batchedMsecs = batched.msecs;
    f.batchedCpuMsecs = batched.cpuMsecs;
    f.bareBatchedMsecs = bareBatched.msecs;
    f.bareBatchedCpuMsecs = bareBatched.cpuMsecs;
    return f;
}
