// Eight workstations (eight connections, one thread each) saving fuellings of the same vehicles
// to the same tanks and pumps at once, on PostgreSQL: nothing posted is lost or counted twice.
// Eight workstations mixing every write of one day with its closing: none is ended as a deadlock
// victim, and every ledger agrees with what was stored.

#include "db/error_policy.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/daily_closing/daily_closing.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/pump_and_tank_days.h"
#include "shared/stock_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace test_concurrent_postings {

using namespace fuel;
using fixture::fx;

namespace {

constexpr int Workstations = 8;
constexpr int FuellingsEach = 30;

const QStringList Adding = {QStringLiteral("A1"), QStringLiteral("A2")}; // no odometer: C_KM adds
const QString Setting = QStringLiteral("C1"); // with an odometer: C_KM and the U service are set
const QList<QDate> Days = {QDate(2024, 5, 3), QDate(2024, 5, 1), QDate(2024, 5, 2)};

} // namespace

class TestConcurrentPostings : public QObject {
    Q_OBJECT

private slots:
    void eightWorkstations();
    void eightWorkstationsMixingADay();
    void frozenWorkstationEndsTheOthersWait_data();
    void frozenWorkstationEndsTheOthersWait();
    void namesOfTwoLocksShareNoKey();
};

void TestConcurrentPostings::eightWorkstations() {
    if (!TestDb::postgres())
        QSKIP("several writers at once are a PostgreSQL matter");
    TestDb t;
    db::Database& db = t.db();
    fixture::service(db, "010", "M");
    fixture::service(db, "030", "U");
    for (const QString& car : Adding + QStringList{Setting}) {
        fixture::vehicle(db, {.cod = car, .km = 1000});
        fixture::planRow(db, "001", car, "010", 100);
        fixture::planRow(db, "001", car, "030", 100);
        fixture::component(db, "001", QStringLiteral("E") + car, 1, car, 50);
    }
    fixture::tank(db, "001", "D");
    fixture::tank(db, "002", "D");
    fixture::pump(db, "001", "D");
    // An earlier balance, so that the days posted are shifted from it.
    fixture::tankDay(db, "001", QDate(2024, 4, 30), 0, 5000, 0);

    QMutex mutex;
    QList<Fuelling> posted;
    const QStringList failures =
        testsupport::onWorkstations(t, Workstations, [&](db::Database& station, int w) {
            QRandomGenerator rnd(quint32(1000 + w));
            for (int i = 0; i < FuellingsEach; ++i) {
                Fuelling a;
                a.A_EMP = QStringLiteral("001");
                a.A_DAT = Days.at(int(rnd.bounded(Days.size())));
                const int pick = int(rnd.bounded(3));
                a.A_CAR = pick < 2 ? Adding.at(pick) : Setting;
                // A third to each tank, a third external (no tank, no pump).
                const int where = int(rnd.bounded(3));
                a.A_TAB = where == 2 ? QStringLiteral("E") : QStringLiteral("I");
                a.A_DTA = where == 0   ? QStringLiteral("001")
                          : where == 1 ? QStringLiteral("002")
                                       : QString();
                a.A_DBO = where == 2 ? QString() : QStringLiteral("001");
                // Whole litres: the vehicle keeps its diesel since the oil change in whole
                // litres.
                a.A_ODI = Fixed::fromInt(rnd.bounded(20, 200));
                a.A_HKM = Fixed::fromRaw(qint64(rnd.bounded(10, 500)) * 1000); // n.1 km
                if (a.A_CAR == Setting) {
                    a.A_HIN = Fixed::fromInt(2000 + w * 1000 + i);
                    a.A_HFI = a.A_HIN + a.A_HKM;
                }
                a.A_SEQ = nextSequence(station, a.A_EMP, a.A_CAR, a.A_DAT);
                if (const auto refused = saveFuelling(station, a, {}, true))
                    throw std::runtime_error(refused->message.toStdString());
                QMutexLocker lock(&mutex);
                posted.append(a);
            }
        });
    QCOMPARE(failures, QStringList());
    QCOMPARE(posted.size(), Workstations * FuellingsEach);

    // Every fuelling is stored under the sequence it was given, none twice.
    QSet<QString> keys;
    for (const Fuelling& a : posted)
        keys << a.A_CAR + a.A_DAT.toString(Qt::ISODate) + QString::number(a.A_SEQ);
    QCOMPARE(keys.size(), posted.size());
    QCOMPARE(fixture::count(db, "SELECT COUNT(*) FROM MANABAST"), posted.size());
    for (const Fuelling& a : posted) {
        const std::optional<Fuelling> stored = readFuelling(db, a.A_EMP, a.A_DAT, a.A_CAR, a.A_SEQ);
        QVERIFY(stored);
        QCOMPARE(stored->A_HKM, a.A_HKM);
        QCOMPARE(stored->A_ODI, a.A_ODI);
    }

    // Accumulated counters hold the sum of what was posted; set ones one of the posted values.
    QMap<QString, Fixed> km, diesel;
    QSet<qint64> odometers;
    QMap<QString, Fixed> issued, pumped; // by tank and day, by day
    for (const Fuelling& a : posted) {
        km[a.A_CAR] += a.A_HKM;
        diesel[a.A_CAR] += a.A_ODI;
        if (a.A_CAR == Setting)
            odometers << a.A_HFI.raw();
        if (!a.A_DTA.isEmpty())
            issued[a.A_DTA + a.A_DAT.toString(Qt::ISODate)] += a.A_ODI;
        if (!a.A_DBO.isEmpty())
            pumped[a.A_DAT.toString(Qt::ISODate)] += a.A_ODI;
    }
    for (const QString& car : Adding) {
        QCOMPARE(fixture::number(db, "SELECT C_KM FROM MANCARRO WHERE C_COD = ?", {car}),
                 Fixed::fromInt(1000) + km[car]);
        QCOMPARE(fixture::number(db, "SELECT K_KM FROM MANKMSER WHERE K_CAR = ? AND K_SER = '030'",
                                 {car}),
                 Fixed::fromInt(100) + km[car]);
    }
    for (const QString& car : Adding + QStringList{Setting}) {
        QCOMPARE(fixture::number(db, "SELECT C_MCA FROM MANCARRO WHERE C_COD = ?", {car}),
                 diesel[car]);
        QCOMPARE(fixture::number(db, "SELECT K_KM FROM MANKMSER WHERE K_CAR = ? AND K_SER = '010'",
                                 {car}),
                 Fixed::fromInt(100) + km[car]);
        QCOMPARE(fixture::number(db, "SELECT M_KR FROM MANMOTOR WHERE M_CAR = ?", {car}),
                 Fixed::fromInt(50) + km[car]);
    }
    QVERIFY(odometers.contains(
        fixture::number(db, "SELECT C_KM FROM MANCARRO WHERE C_COD = ?", {Setting}).raw()));
    QVERIFY(odometers.contains(
        fixture::number(db, "SELECT K_KM FROM MANKMSER WHERE K_CAR = ? AND K_SER = '030'",
                        {Setting})
            .raw()));

    // One ledger row per tank and day posted, each with the day's issues, balances chained.
    QCOMPARE(fixture::count(db, "SELECT COUNT(*) FROM MANMOVTA"), issued.size() + 1);
    for (auto it = issued.cbegin(); it != issued.cend(); ++it)
        QCOMPARE(
            fixture::number(db, "SELECT M_CAR FROM MANMOVTA WHERE M_TAN = ? AND M_DAT = ?",
                            {it.key().left(3), QDate::fromString(it.key().mid(3), Qt::ISODate)}),
            it.value());
    QCOMPARE(fixture::ledgerBreaks(db), QString());
    QCOMPARE(fixture::count(db, "SELECT COUNT(*) FROM MANMOVBO"), pumped.size());
    for (auto it = pumped.cbegin(); it != pumped.cend(); ++it)
        QCOMPARE(fixture::number(db, "SELECT M_CAR FROM MANMOVBO WHERE M_DAT = ?",
                                 {QDate::fromString(it.key(), Qt::ISODate)}),
                 it.value());
}

namespace {

const QDate MixedDay(2024, 3, 10);
const QStringList MixedVehicles = {QStringLiteral("1001"), QStringLiteral("1002"),
                                   QStringLiteral("1003"), QStringLiteral("1004")};
// The pump readings put their other uses in 001 or 003, which the fuellings also issue from; the
// tank entries go to 004, which only the fuellings share.
const QStringList FuellingTanks = {QStringLiteral("001"), QStringLiteral("003"),
                                   QStringLiteral("004")};
const QStringList DieselPumps = {QStringLiteral("001"), QStringLiteral("002")};

const fuel::ClosingParameters Closing{QStringLiteral("001"), MixedDay,       QStringLiteral("D01"),
                                      fixture::fx(15),       fixture::fx(5), false};

// Four vehicles with a km plan row and an engine, the three diesel tanks with a day before and
// one after MixedDay, the two diesel pumps with a reading of it, and the stock side the closing
// issues from.
void dayGarage(db::Database& db) {
    fixture::stockSide(db);
    db::execute(db, "UPDATE ESTITEM SET IE_SA = 100000");
    fixture::tank(db, "003", "D", "D01");
    fixture::tank(db, "004", "D", "D01");
    fixture::service(db, "010", "M");
    for (const QString& car : MixedVehicles) {
        fixture::vehicle(db, {.cod = car, .km = 1000});
        db::execute(db, "UPDATE MANCARRO SET P_MAT1 = ?, P_MAT2 = ? WHERE C_COD = ?",
                    {fixture::Diesel, fixture::TopUp, car});
        fixture::planRow(db, "001", car, "010", 100);
        fixture::component(db, "001", QStringLiteral("E") + car, 1, car, 50);
    }
    for (const QString& tank : FuellingTanks) {
        // The day's changes shift the later day's balances.
        fixture::tankDay(db, tank, MixedDay.addDays(-1), 0, 50000, 0);
        fixture::tankDay(db, tank, MixedDay.addDays(1), 50000, 0, 0);
    }
    for (const QString& pump : DieselPumps) {
        fixture::pump(db, pump, "D");
        fixture::pumpDay(db, "001", pump, MixedDay, 1000, 1000, 0);
    }
}

// A fuelling of `car` on MixedDay from tank 001 and pump 001; its refusal, empty when saved.
QString postOnTheDay(db::Database& db, const QString& car) {
    fuel::Fuelling a;
    a.A_EMP = QStringLiteral("001");
    a.A_DAT = MixedDay;
    a.A_CAR = car;
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    a.A_ODI = Fixed::fromInt(40);
    a.A_SEQ = fuel::nextSequence(db, a.A_EMP, a.A_CAR, a.A_DAT);
    const std::optional<Refusal> r = fuel::saveFuelling(db, a, {}, true);
    return r ? r->message : QString();
}

// The sum of `sql` (one row of one number), 0 for none.
Fixed sumOf(db::Database& db, const QString& sql, std::initializer_list<QVariant> values) {
    return fixture::number(db, sql, values);
}

} // namespace

// Postings, deletions, pump reading changes, tank entries and the day's closing at once on eight
// workstations: each write lands whole or is refused (the day closed), none is ended by the
// server as a deadlock victim, and the tank, pump, vehicle and stock ledgers agree with the
// fuellings and readings stored.
void TestConcurrentPostings::eightWorkstationsMixingADay() {
    TestDb t;
    db::Database& db = t.db();
    dayGarage(db);
    const fuel::ClosingReview review = fuel::reviewClosing(db, Closing);

    constexpr int Operations = 24;
    QString closingRefused = QStringLiteral("not run");
    QMutex mutex;
    QStringList victims; // the writes the server ended, each said as the workstation said it
    const QStringList failures =
        testsupport::onWorkstations(t, Workstations, [&](db::Database& station, int w) {
            QRandomGenerator rnd(quint32(7000 + w));
            QList<fuel::Fuelling> mine;
            const auto post = [&] {
                fuel::Fuelling a;
                a.A_EMP = QStringLiteral("001");
                a.A_DAT = MixedDay;
                a.A_CAR = MixedVehicles.at(int(rnd.bounded(MixedVehicles.size())));
                a.A_DTA = FuellingTanks.at(int(rnd.bounded(FuellingTanks.size())));
                a.A_DBO = DieselPumps.at(int(rnd.bounded(DieselPumps.size())));
                a.A_ODI = Fixed::fromInt(rnd.bounded(5, 60));
                a.A_HKM = Fixed::fromInt(rnd.bounded(10, 90));
                a.A_SEQ = fuel::nextSequence(station, a.A_EMP, a.A_CAR, a.A_DAT);
                if (!fuel::saveFuelling(station, a, {}, true))
                    mine << a;
            };
            for (int i = 0; i < Operations; ++i)
                try {
                    // The seventh closes the day halfway; whatever comes after is refused.
                    if (w == 7 && i == Operations / 2) {
                        const auto r =
                            fuel::writeClosing(station, Closing, "000123", "ANA", false, review);
                        closingRefused = r ? r->message : QString();
                        continue;
                    }
                    switch ((w + i) % 6) {
                    case 0:
                    case 1:
                        post();
                        break;
                    case 2:
                        if (!mine.isEmpty()) {
                            const fuel::Fuelling a = mine.takeAt(int(rnd.bounded(mine.size())));
                            if (const auto loaded =
                                    fuel::readFuelling(station, a.A_EMP, a.A_DAT, a.A_CAR, a.A_SEQ))
                                fuel::deleteFuelling(station, *loaded, {});
                        } else {
                            post();
                        }
                        break;
                    case 3:
                    case 4: {
                        // Its other uses move between the tanks that the fuellings issue from.
                        const QString pump = DieselPumps.at(int(rnd.bounded(DieselPumps.size())));
                        const std::optional<fuel::PumpReading> loaded =
                            fuel::readPumpReading(station, "001", pump, MixedDay);
                        fuel::PumpReading edited = *loaded;
                        edited.enc = Fixed::fromInt(2000);
                        edited.out = Fixed::fromInt(rnd.bounded(1, 20));
                        edited.tank = FuellingTanks.at(int(rnd.bounded(2)));
                        fuel::updatePumpReading(station, "001", *loaded, edited);
                        break;
                    }
                    default: {
                        // The day as the tank movements form loads it, its entry typed.
                        const std::optional<fuel::TankMovement> loaded =
                            fuel::readTankMovement(station, "004", MixedDay);
                        fuel::TankMovement m = loaded.value_or(fuel::TankMovement{});
                        m.tank = QStringLiteral("004");
                        m.day = MixedDay;
                        m.doc = QStringLiteral("NF%1").arg(w);
                        m.ent = Fixed::fromInt(rnd.bounded(100, 1000));
                        fuel::writeTankMovement(station, "001", loaded, m);
                        break;
                    }
                    }
                } catch (const db::Busy& e) {
                    QMutexLocker lock(&mutex);
                    victims << QStringLiteral("workstation %1, write %2: %3")
                                   .arg(w)
                                   .arg(i)
                                   .arg(e.message());
                }
        });
    QCOMPARE(failures, QStringList());
    QCOMPARE(victims, QStringList());
    QVERIFY(fixture::count(db, "SELECT COUNT(*) FROM MANABAST") > 0);
    QCOMPARE(closingRefused, QString());

    // Each tank's day: the vehicles' litres of the fuellings stored, the other uses of the pump
    // readings that name it; the chain of balances whole.
    for (const QString& tank : FuellingTanks) {
        QCOMPARE(
            sumOf(db, "SELECT M_CAR FROM MANMOVTA WHERE M_TAN = ? AND M_DAT = ?", {tank, MixedDay}),
            sumOf(db, "SELECT SUM(A_ODI) FROM MANABAST WHERE A_DTA = ? AND A_DAT = ?",
                  {tank, MixedDay}));
        QCOMPARE(
            sumOf(db, "SELECT M_OUT FROM MANMOVTA WHERE M_TAN = ? AND M_DAT = ?", {tank, MixedDay}),
            sumOf(db, "SELECT SUM(M_OUT) FROM MANMOVBO WHERE M_TAN = ? AND M_DAT = ?",
                  {tank, MixedDay}));
    }
    QCOMPARE(fixture::ledgerBreaks(db), QString());
    for (const QString& pump : DieselPumps)
        QCOMPARE(
            sumOf(db, "SELECT M_CAR FROM MANMOVBO WHERE M_BOM = ? AND M_DAT = ?", {pump, MixedDay}),
            sumOf(db, "SELECT SUM(A_ODI) FROM MANABAST WHERE A_DBO = ? AND A_DAT = ?",
                  {pump, MixedDay}));
    // The vehicles' counters moved by the fuellings stored, and the day's closing issued them.
    for (const QString& car : MixedVehicles) {
        const Fixed km = sumOf(db, "SELECT SUM(A_HKM) FROM MANABAST WHERE A_CAR = ?", {car});
        const Fixed litres = sumOf(db, "SELECT SUM(A_ODI) FROM MANABAST WHERE A_CAR = ?", {car});
        QCOMPARE(fixture::vehicleCounters(db, car), (Fixed::fromInt(1000) + km).toString(1) + u'/' +
                                                        litres.toString(1) +
                                                        QStringLiteral("/0.0"));
        QCOMPARE(sumOf(db, "SELECT K_KM FROM MANKMSER WHERE K_CAR = ?", {car}),
                 Fixed::fromInt(100) + km);
        QCOMPARE(sumOf(db, "SELECT M_KR FROM MANMOTOR WHERE M_CAR = ?", {car}),
                 Fixed::fromInt(50) + km);
        QCOMPARE(sumOf(db, "SELECT SUM(M_QTD) FROM ESTMOVIM WHERE M_CAR = ?", {car}), litres);
    }
}

void TestConcurrentPostings::frozenWorkstationEndsTheOthersWait_data() {
    QTest::addColumn<QString>("write");
    QTest::newRow("a fuelling from the same tank") << "fuelling";
    QTest::newRow("the day's closing") << "closing";
}

// A workstation that froze in the middle of a posting holds the day and its tank: a write that
// needs them waits no longer than the lock-wait limit and is told, in the program's words, that
// the database is busy; nothing of it is written.
void TestConcurrentPostings::frozenWorkstationEndsTheOthersWait() {
    QFETCH(QString, write);
    TestDb t;
    dayGarage(t.db());
    const fuel::ClosingReview review = fuel::reviewClosing(t.db(), Closing);
    const testsupport::DatabaseWaits waits(std::chrono::seconds(1), std::chrono::seconds(30));
    QString frozenSaid;
    const QString said = testsupport::whileFrozen(
        t, [&](db::Database& station) { frozenSaid = postOnTheDay(station, "1001"); },
        [&](db::Database& station) {
            if (write == u"closing") {
                const auto r = fuel::writeClosing(station, Closing, "000123", "ANA", false, review);
                if (r)
                    throw std::runtime_error(r->message.toStdString());
            } else if (const QString r = postOnTheDay(station, "1002"); !r.isEmpty()) {
                throw std::runtime_error(r.toStdString());
            }
        },
        std::chrono::seconds(30));
    QCOMPARE(frozenSaid, QString());
    QCOMPARE(said, db::busyMessage());
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO"), 0);
}

// Two locks whose names once shared a key of the server: a day's closing and a vehicle's
// fuelling sequence of another day. The second never waits for the first.
void TestConcurrentPostings::namesOfTwoLocksShareNoKey() {
    TestDb t;
    db::Transaction held(t.db());
    db::lockForWriting(t.db(), fuel::closingLockOfDay("001", QDate(2023, 10, 19)));
    const QString failure = testsupport::whileHeld(t, held, [](db::Database& station) {
        db::Transaction tx(station);
        fuel::takeSequence(station, "001", "2266", QDate(2022, 4, 27));
        tx.commit();
    });
    // SQLite has one write lock: any two writers wait for each other.
    QCOMPARE(failure, TestDb::postgres() ? testsupport::NeverWaited : QString());
}

DARVO_TEST(TestConcurrentPostings)

} // namespace test_concurrent_postings

#include "test_concurrent_postings.moc"
