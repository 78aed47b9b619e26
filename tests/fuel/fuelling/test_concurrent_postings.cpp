// Eight workstations (eight connections, one thread each) saving fuellings of the same vehicles
// to the same tanks and pumps at once, on PostgreSQL: nothing posted is lost or counted twice.

#include "db/error_policy.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace test_concurrent_postings {

using namespace fuel;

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

DARVO_TEST(TestConcurrentPostings)

} // namespace test_concurrent_postings

#include "test_concurrent_postings.moc"
