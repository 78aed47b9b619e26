#include "fuel_import.h"

#include "bench_servers.h"
#include "db/database.h"
#include "db/query.h"
#include "fuel/fuel_card_import.h"
#include "fuel/fuelling.h"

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
    fuel::OpcoesCartao o;
    o.layout = fuel::LayoutCartao::GtFrota;
    o.empresa = vehicles.first().company;
    o.competencia = comp;
    o.tanque = QStringLiteral("001");
    o.inicio = QStringLiteral("0");
    o.fim = QStringLiteral("99999999");
    fuel::ImportacaoCartao import(db, o);
    const quint64 statements = db.statementCount();
    QElapsedTimer t;
    t.start();
    fuel::importaArquivoCartao(path, import);
    f.programMsecs = t.elapsed();
    f.statementsEach = double(db.statementCount() - statements) / double(lines);
    if (import.aceitos() != lines)
        throw std::runtime_error("fuel import: " + std::to_string(import.recusados()) +
                                 " lines refused");

    // The bare writes of the same postings: key, row, km plan, tank, pump, vehicle, components.
    QSqlQuery key(db.handle()), row(db.handle()), plan(db.handle()), tank(db.handle()),
        pump(db.handle()), vehicle(db.handle()), parts(db.handle());
    key.prepare(QStringLiteral("INSERT INTO MAN_INTEG_CHAVE (IC_CAR, IC_DAT, IC_HOR, IC_HOD, "
                               "IC_EMP, IC_CMP) VALUES (?, ?, ?, ?, ?, ?)"));
    row.prepare(QStringLiteral(
        "INSERT INTO MANABAST (A_EMP, A_DAT, A_TAB, A_DTA, A_DBO, A_RTA, A_RBO, A_CAR, A_SEQ, "
        "A_ODI, A_REP, A_CAM, A_HID, A_FRE, A_DIF, A_GRA, A_HIN, A_HFI, A_HKM, A_ORI, A_HOR, "
        "A_MOT, A_ARL) VALUES (?, ?, 'I', '001', '001', '', '', ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, "
        "?, 'I', '18:30', '', 0)"));
    plan.prepare(QStringLiteral("UPDATE MANKMSER SET K_KM = K_KM + ? WHERE K_CAR = ?"));
    tank.prepare(QStringLiteral("UPDATE MANMOVTA SET M_CAR = M_CAR + ?, M_SFI = M_SFI - ? WHERE "
                                "M_EMP = '001' AND M_TAN = '001' AND M_DAT = ?"));
    pump.prepare(QStringLiteral("UPDATE MANMOVBO SET M_CAR = M_CAR + ? WHERE M_EMP = ? AND M_BOM = "
                                "'001' AND M_DAT = ?"));
    vehicle.prepare(
        QStringLiteral("UPDATE MANCARRO SET C_KM = ?, C_MCA = C_MCA + ? WHERE C_COD = ?"));
    parts.prepare(QStringLiteral("UPDATE MANMOTOR SET M_KM = M_KM + ?, M_KR = M_KR + ?, M_KT = "
                                 "M_KT + ? WHERE M_EMP = ? AND M_CON = 1 AND M_CAR = ?"));
    t.restart();
    db.handle().transaction();
    for (qint64 i = 0; i < lines; ++i) {
        const Vehicle& v = vehicles.at(int(i % vehicles.size()));
        const QDate bareDay = comp.addDays(1 + i / vehicles.size());
        const QVariant car = fuel::codigoVeiculo(v.code);
        const QVariant km = double(150 + i % 300), litres = double(60 + i % 80) + 0.5;
        const QVariant odometer = double(2000000 + i);
        for (const QVariant& x : {car, QVariant(bareDay), QVariant(QStringLiteral("18:30")),
                                  odometer, QVariant(v.company), QVariant(bareDay)})
            key.addBindValue(x);
        bench::execOrThrow(key);
        for (const QVariant& x : {QVariant(v.company), QVariant(bareDay), car, QVariant(1), litres,
                                  odometer, odometer, km})
            row.addBindValue(x);
        bench::execOrThrow(row);
        for (const QVariant& x : {km, car})
            plan.addBindValue(x);
        bench::execOrThrow(plan);
        for (const QVariant& x : {litres, litres, QVariant(bareDay)})
            tank.addBindValue(x);
        bench::execOrThrow(tank);
        for (const QVariant& x : {litres, QVariant(v.company), QVariant(bareDay)})
            pump.addBindValue(x);
        bench::execOrThrow(pump);
        for (const QVariant& x : {odometer, litres, car})
            vehicle.addBindValue(x);
        bench::execOrThrow(vehicle);
        for (const QVariant& x : {km, km, km, QVariant(v.company), car})
            parts.addBindValue(x);
        bench::execOrThrow(parts);
    }
    db.handle().commit();
    f.bareMsecs = t.elapsed();
    return f;
}
