#include "fuel_posting.h"

#include "bench_servers.h"
#include "db/database.h"
#include "db/query.h"
#include "db/transaction.h"
#include "fuel/fuelling_entry.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <stdexcept>

namespace {

using Vehicle = bench::ActiveVehicle;

// The fuelling `i` of a run: vehicles in turn, one fuelling of each a day, from `first` on.
fuel::Abastecimento fuelling(const QList<Vehicle>& vehicles, QList<Fixed>& odometers, qint64 i,
                             const QDate& first, int seq) {
    const int v = int(i % vehicles.size());
    fuel::Abastecimento a;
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

} // namespace

PostingFigures benchFuelPosting(db::Database& db, qint64 count) {
    PostingFigures f;
    f.fuellings = count;
    const QList<Vehicle> vehicles = bench::activeVehicles(db);
    const QDate first = bench::dayAfterLastFuelling(db);
    QList<Fixed> odometers;
    for (const Vehicle& v : vehicles)
        odometers << v.odometer;

    // The program: each fuelling saved as the fuelling entry saves it, in a transaction of its
    // own; then the same in transactions of 1,000 (as a batch import would run them).
    const auto run = [&](int seq, int perTransaction) {
        const quint64 statements = db.statementCount();
        QElapsedTimer t;
        t.start();
        std::optional<db::Transaction> batch;
        for (qint64 i = 0; i < count; ++i) {
            if (perTransaction > 1 && i % perTransaction == 0) {
                if (batch)
                    batch->commit();
                batch.emplace(db);
            }
            fuel::Abastecimento a = fuelling(vehicles, odometers, i, first, seq);
            if (const auto refused = fuel::incluiAbastecimento(db, a, QString()))
                throw std::runtime_error(refused->toStdString());
        }
        if (batch)
            batch->commit();
        f.statementsEach = double(db.statementCount() - statements) / double(count);
        return t.elapsed();
    };
    f.programMsecs = run(1, 1);
    f.batchedMsecs = run(2, 1000);

    // The bare statements the same work implies: the row, the km plan, the tank's day, the pump's
    // day, the vehicle and its components, each prepared once, in one transaction.
    QSqlQuery row(db.handle()), plan(db.handle()), tank(db.handle()), pump(db.handle()),
        vehicle(db.handle()), parts(db.handle());
    row.prepare(QStringLiteral(
        "INSERT INTO MANABAST (A_EMP, A_DAT, A_TAB, A_DTA, A_DBO, A_RTA, A_RBO, A_CAR, A_SEQ, "
        "A_ODI, A_REP, A_CAM, A_HID, A_FRE, A_DIF, A_GRA, A_HIN, A_HFI, A_HKM, A_ORI, A_HOR, "
        "A_MOT, "
        "A_ARL) VALUES (?, ?, 'I', '001', '001', '', '', ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, ?, 'A', "
        "'18:30', '', 0)"));
    plan.prepare(
        QStringLiteral("UPDATE MANKMSER SET K_KM = K_KM + ? WHERE K_EMP = ? AND K_CAR = ?"));
    tank.prepare(QStringLiteral("UPDATE MANMOVTA SET M_CAR = M_CAR + ?, M_SFI = M_SFI - ? WHERE "
                                "M_EMP = '001' AND M_TAN = '001' AND M_DAT = ?"));
    pump.prepare(QStringLiteral("UPDATE MANMOVBO SET M_CAR = M_CAR + ? WHERE M_EMP = ? AND M_BOM = "
                                "'001' AND M_DAT = ?"));
    vehicle.prepare(QStringLiteral("UPDATE MANCARRO SET C_KM = ?, C_MCA = C_MCA + ?, C_MME = "
                                   "C_MME + 0 WHERE C_COD = ?"));
    parts.prepare(QStringLiteral("UPDATE MANMOTOR SET M_KM = M_KM + ?, M_KR = M_KR + ?, M_KT = "
                                 "M_KT + ? WHERE M_EMP = ? AND M_CON = 1 AND M_CAR = ?"));
    QElapsedTimer t;
    t.start();
    db.handle().transaction();
    for (qint64 i = 0; i < count; ++i) {
        const fuel::Abastecimento a = fuelling(vehicles, odometers, i, first, 3);
        const QVariant km = a.A_HKM.toVariant(), diesel = a.A_ODI.toVariant();
        const QVariant car = fuel::codigoVeiculo(a.A_CAR);
        for (const QVariant& v : {QVariant(a.A_EMP), QVariant(a.A_DAT), car, QVariant(a.A_SEQ),
                                  diesel, a.A_HIN.toVariant(), a.A_HFI.toVariant(), km})
            row.addBindValue(v);
        bench::execOrThrow(row);
        for (const QVariant& v : {km, QVariant(a.A_EMP), car})
            plan.addBindValue(v);
        bench::execOrThrow(plan);
        for (const QVariant& v : {diesel, diesel, QVariant(a.A_DAT)})
            tank.addBindValue(v);
        bench::execOrThrow(tank);
        for (const QVariant& v : {diesel, QVariant(a.A_EMP), QVariant(a.A_DAT)})
            pump.addBindValue(v);
        bench::execOrThrow(pump);
        for (const QVariant& v : {a.A_HFI.toVariant(), diesel, car})
            vehicle.addBindValue(v);
        bench::execOrThrow(vehicle);
        for (const QVariant& v : {km, km, km, QVariant(a.A_EMP), car})
            parts.addBindValue(v);
        bench::execOrThrow(parts);
    }
    db.handle().commit();
    f.bareMsecs = t.elapsed();
    return f;
}
