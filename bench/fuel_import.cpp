#include "fuel_import.h"

#include "bench_servers.h"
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
#include <stdexcept>

namespace {

using Vehicle = bench::ActiveVehicle;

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

ImportFigures benchFuelImport(db::Database& db, qint64 lines) {
    ImportFigures f;
    f.lines = lines;
    const QList<Vehicle> vehicles = bench::activeVehicles(db);
    // Every record of a vehicle lands on the one competence date, whose sequences stop at 98.
    if (lines > 98 * qint64(vehicles.size()))
        throw std::runtime_error("fuel import: too few active vehicles for the lines asked");
    const QDate comp = bench::dayAfterLastFuelling(db);
    // The file's own days run back from the competence date; each vehicle fuels once a day.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GTFROTA.TXT"));
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("fuel import: cannot write the file");
        out.write("SEQUENCIAL\tPLACA\r\n");
        QList<qint64> odometers;
        for (const Vehicle& v : vehicles)
            odometers << v.odometer.raw() / Fixed::Scale;
        for (qint64 i = 0; i < lines; ++i) {
            const int v = int(i % vehicles.size());
            const qint64 km = 150 + i % 300;
            odometers[v] += km;
            const QDate day = comp.addDays(-1 - i / vehicles.size());
            out.write(line(vehicles.at(v), odometers[v], km, 60 + i % 80, day, i).toLatin1() +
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
    fuel::CardImport import(db, o);
    RowsWritten before = rowsWritten(db);
    const quint64 statements = db.statementCount();
    QElapsedTimer t;
    t.start();
    fuel::importCardFile(path, import);
    f.programMsecs = t.elapsed();
    f.statementsEach = double(db.statementCount() - statements) / double(lines);
    f.programRows = rowsWrittenPer(before, rowsWritten(db), lines);
    if (import.acceptedCount() != lines)
        throw std::runtime_error("fuel import: " + std::to_string(import.refusedCount()) +
                                 " lines refused");

    // The bare writes of the same postings: key, row, km plan under the service rule, tank and
    // pump rows of the competence day (which the import made), vehicle, components; the tank's
    // lock once a batch.
    bench::BareStatement lock(db, QStringLiteral("lock/batch"), bench::bareTankLock(db.dialect()));
    bench::BareStatement key(db, QStringLiteral("key"),
                             QStringLiteral("INSERT INTO MAN_INTEG_CHAVE (IC_CAR, IC_DAT, IC_HOR, "
                                            "IC_HOD, IC_EMP, IC_CMP) VALUES (?, ?, ?, ?, ?, ?)"));
    bench::BareStatement row(db, QStringLiteral("row"),
                             bench::bareFuellingRow(QStringLiteral("I")));
    bench::BareStatement plan(db, QStringLiteral("plan"), bench::barePlanRule(false));
    bench::BareStatement tank(
        db, QStringLiteral("tank"),
        QStringLiteral("UPDATE MANMOVTA SET M_CAR = M_CAR + ?, M_SFI = M_SFI - ? WHERE M_EMP = "
                       "'001' AND M_TAN = '001' AND M_DAT = ?"));
    bench::BareStatement pump(db, QStringLiteral("pump"),
                              QStringLiteral("UPDATE MANMOVBO SET M_CAR = M_CAR + ? WHERE M_EMP = "
                                             "? AND M_BOM = '001' AND M_DAT = ?"));
    bench::BareStatement vehicle(
        db, QStringLiteral("vehicle"),
        QStringLiteral("UPDATE MANCARRO SET C_KM = ?, C_MCA = C_MCA + ? WHERE C_COD = ?"));
    bench::BareStatement parts(
        db, QStringLiteral("components"),
        QStringLiteral("UPDATE MANMOTOR SET M_KM = M_KM + ?, M_KR = M_KR + ?, M_KT = M_KT + ? "
                       "WHERE M_EMP = ? AND M_CON = 1 AND M_CAR = ?"));
    settleFuelTables(db);
    before = rowsWritten(db);
    t.restart();
    QElapsedTimer batch;
    int inBatch = 0;
    for (qint64 i = 0; i < lines; ++i) {
        if (inBatch == 0) {
            db.handle().transaction();
            batch.start();
            lock.run({});
        }
        const Vehicle& v = vehicles.at(int(i % vehicles.size()));
        const QDate bareDay = comp.addDays(1 + i / vehicles.size());
        const QVariant car = fuel::storedVehicleCode(v.code), emp = v.company;
        const QVariant km = double(150 + i % 300), litres = double(60 + i % 80) + 0.5;
        const QVariant odometer = double(2000000 + i);
        key.run({car, bareDay, QStringLiteral("18:30"), odometer, emp, bareDay});
        row.run({emp, bareDay, car, 1, litres, odometer, odometer, km});
        plan.run({odometer, km, car});
        tank.run({litres, litres, comp});
        pump.run({litres, emp, comp});
        vehicle.run({odometer, litres, car});
        parts.run({km, km, km, emp, car});
        // The import's batches: 500 lines or a quarter of a second, whichever comes first.
        if (++inBatch >= 500 || batch.elapsed() >= 250 || i + 1 == lines) {
            db.handle().commit();
            inBatch = 0;
        }
    }
    f.bareMsecs = t.elapsed();
    f.bareRows =
        bench::rowsTouched({&lock, &key, &row, &plan, &tank, &pump, &vehicle, &parts}, lines);
    f.bareMicroseconds =
        bench::timePerUnit({&lock, &key, &row, &plan, &tank, &pump, &vehicle, &parts}, lines);
    f.bareRowsWritten = rowsWrittenPer(before, rowsWritten(db), lines);
    return f;
}
