// The km posting and reversal rules over one vehicle with a trailer, a km plan of every kind of
// service and components in and out of the vehicle.

#include "core/generic.h"
#include "fuel/shared/fuelling.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"

#include <QTest>

namespace test_km_rules {

using fixture::fx;

namespace {

const QString Car = QStringLiteral("100");
const QString Trailer = QStringLiteral("900");

// Vehicle 100 (km 1000, 10 litres of diesel and 1 of oil since the oil change) pulling 900; the
// plan of 100 holds a multiple, a sequential, a single-execution service never executed, one
// executed, one with no execution character and a row whose service is gone, each at 100 km.
void garage(db::Database& db) {
    fixture::vehicle(db, {.cod = Car, .km = 1000, .carreta = Trailer, .mca = 10, .mme = 1});
    fixture::vehicle(db, {.cod = Trailer, .km = 500});
    fixture::vehicle(db, {.cod = QStringLiteral("200"), .km = 7000});
    fixture::service(db, "010", "M");
    fixture::service(db, "020", "S");
    fixture::service(db, "030", "U");
    fixture::service(db, "040", "U");
    fixture::service(db, "050", "");
    for (const char* ser : {"010", "020", "030", "050", "099"})
        fixture::planRow(db, "001", Car, ser, 100);
    fixture::planRow(db, "001", Car, "040", 100, QDate(2024, 2, 1));
    fixture::planRow(db, "001", Trailer, "010", 100);
    fixture::planRow(db, "001", Trailer, "030", 100);
    fixture::planRow(db, "002", Car, "010", 100);        // another company's plan of the same code
    fixture::component(db, "001", "M1", 1, Car, 50);     // mounted
    fixture::component(db, "001", "M2", 2, Car, 50);     // at the rebuilder
    fixture::component(db, "001", "M3", 1, "200", 50);   // on another vehicle
    fixture::component(db, "002", "M4", 1, Car, 50);     // another company's
    fixture::component(db, "001", "M5", 1, Trailer, 50); // on the trailer
}

const QString UntouchedPlan =
    QStringLiteral("010=100.0 020=100.0 030=100.0 040=100.0 050=100.0 099=100.0");
const QString UntouchedParts =
    QStringLiteral("001:M1=50.0/50.0/50.0 001:M2=50.0/50.0/50.0 001:M3=50.0/50.0/50.0 "
                   "001:M5=50.0/50.0/50.0 002:M4=50.0/50.0/50.0");

fuel::KmMovement movement(double km, double final, double initial, double diesel, double topUp,
                          bool hitched) {
    return {"001",      Car,      hitched ? Trailer : QString(), fx(km), fx(final), fx(initial),
            fx(diesel), fx(topUp)};
}

} // namespace

class TestKmRules : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { generic::usa_comboio = QString(); }

    void posting_data();
    void posting();
    void trailerOnlyWithHitching();
    void workList();
};

// clang-format off
void TestKmRules::posting_data() {
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("final");
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("diesel");
    QTest::addColumn<double>("topUp");
    QTest::addColumn<bool>("hitched");
    QTest::addColumn<QString>("vehicle");      // after the posting
    QTest::addColumn<QString>("kmPlan");
    QTest::addColumn<bool>("partsMoved");      // M1 by the km
    QTest::addColumn<QString>("trailer");
    QTest::addColumn<QString>("trailerPlan");
    QTest::addColumn<QString>("vehicleBack");  // after the reversal
    QTest::addColumn<QString>("kmPlanBack");

    QTest::newRow("km and odometer: U never executed takes the odometer, orphan row left")
        << 100.0 << 1100.0 << 1000.0 << 40.0 << 2.0 << false
        << "1100.0/50.0/3.0" << "010=200.0 020=200.0 030=1100.0 040=100.0 050=200.0 099=100.0"
        << true << "500.0/0.0/0.0" << "010=100.0 030=100.0"
        // C_KM goes back by K from the odometer; the U service takes the initial odometer
        << "1000.0/10.0/1.0" << "010=100.0 020=100.0 030=1000.0 040=100.0 050=100.0 099=100.0";
    QTest::newRow("km without odometer: every row adds, U and orphan included")
        << 100.0 << 0.0 << 0.0 << 40.0 << 0.0 << false
        << "1100.0/50.0/1.0" << "010=200.0 020=200.0 030=200.0 040=200.0 050=200.0 099=200.0"
        << true << "500.0/0.0/0.0" << "010=100.0 030=100.0"
        << "1000.0/10.0/1.0" << UntouchedPlan;
    QTest::newRow("odometer set back below the reading before: reversal goes from the odometer")
        << 300.0 << 900.0 << 600.0 << 100.0 << 0.0 << false
        << "900.0/110.0/1.0" << "010=400.0 020=400.0 030=900.0 040=100.0 050=400.0 099=100.0"
        << true << "500.0/0.0/0.0" << "010=100.0 030=100.0"
        << "600.0/10.0/1.0" << "010=100.0 020=100.0 030=600.0 040=100.0 050=100.0 099=100.0";
    QTest::newRow("diesel without km sets the odometer and moves no plan")
        << 0.0 << 1200.0 << 1200.0 << 40.0 << 0.0 << false
        << "1200.0/50.0/1.0" << UntouchedPlan << false << "500.0/0.0/0.0" << "010=100.0 030=100.0"
        << "1200.0/10.0/1.0" << UntouchedPlan;
    QTest::newRow("diesel without km or odometer keeps C_KM")
        << 0.0 << 0.0 << 0.0 << 40.0 << 0.0 << false
        << "1000.0/50.0/1.0" << UntouchedPlan << false << "500.0/0.0/0.0" << "010=100.0 030=100.0"
        << "1000.0/10.0/1.0" << UntouchedPlan;
    QTest::newRow("top-up oil alone")
        << 0.0 << 0.0 << 0.0 << 0.0 << 3.0 << false
        << "1000.0/10.0/4.0" << UntouchedPlan << false << "500.0/0.0/0.0" << "010=100.0 030=100.0"
        << "1000.0/10.0/1.0" << UntouchedPlan;
    QTest::newRow("negative km moves nothing")
        << -5.0 << 0.0 << 0.0 << 0.0 << 0.0 << false
        << "1000.0/10.0/1.0" << UntouchedPlan << false << "500.0/0.0/0.0" << "010=100.0 030=100.0"
        << "1000.0/10.0/1.0" << UntouchedPlan;
    QTest::newRow("hitched trailer: plan and counters, never the odometer, never its parts")
        << 100.0 << 1100.0 << 1000.0 << 40.0 << 2.0 << true
        << "1100.0/50.0/3.0" << "010=200.0 020=200.0 030=1100.0 040=100.0 050=200.0 099=100.0"
        << true << "600.0/40.0/2.0" << "010=200.0 030=1100.0"
        << "1000.0/10.0/1.0" << "010=100.0 020=100.0 030=1000.0 040=100.0 050=100.0 099=100.0";
}
// clang-format on

void TestKmRules::posting() {
    QFETCH(double, km);
    QFETCH(double, final);
    QFETCH(double, initial);
    QFETCH(double, diesel);
    QFETCH(double, topUp);
    QFETCH(bool, hitched);
    QFETCH(QString, vehicle);
    QFETCH(QString, kmPlan);
    QFETCH(bool, partsMoved);
    QFETCH(QString, trailer);
    QFETCH(QString, trailerPlan);
    QFETCH(QString, vehicleBack);
    QFETCH(QString, kmPlanBack);
    TestDb t;
    garage(t.db());
    const fuel::KmMovement m = movement(km, final, initial, diesel, topUp, hitched);

    fuel::postKm(t.db(), m);
    QCOMPARE(fixture::vehicleCounters(t.db(), Car), vehicle);
    QCOMPARE(fixture::plan(t.db(), "001", Car), kmPlan);
    const QString moved = Fixed::fromDouble(50 + km).toString(1);
    QCOMPARE(fixture::components(t.db()),
             partsMoved ? QString(UntouchedParts)
                              .replace(QStringLiteral("M1=50.0/50.0/50.0"),
                                       QStringLiteral("M1=%1/%1/%1").arg(moved))
                        : UntouchedParts);
    QCOMPARE(fixture::vehicleCounters(t.db(), Trailer), trailer);
    QCOMPARE(fixture::plan(t.db(), "001", Trailer), trailerPlan);
    // Nothing of another vehicle or another company's plan of the same code.
    QCOMPARE(fixture::vehicleCounters(t.db(), "200"), QStringLiteral("7000.0/0.0/0.0"));
    QCOMPARE(fixture::plan(t.db(), "002", Car), QStringLiteral("010=100.0"));

    fuel::reverseKm(t.db(), m);
    QCOMPARE(fixture::vehicleCounters(t.db(), Car), vehicleBack);
    QCOMPARE(fixture::plan(t.db(), "001", Car), kmPlanBack);
    QCOMPARE(fixture::components(t.db()), UntouchedParts);
    QCOMPARE(fixture::vehicleCounters(t.db(), Trailer), QStringLiteral("500.0/0.0/0.0"));
    QCOMPARE(fixture::plan(t.db(), "001", Trailer),
             hitched ? QStringLiteral("010=100.0 030=1000.0") : trailerPlan);
}

// The trailer the rules post to comes from the vehicle only while the hitching given is on; the
// session's setting is not read.
void TestKmRules::trailerOnlyWithHitching() {
    generic::usa_comboio = QStringLiteral("S");
    QCOMPARE(fuel::postedTrailer({Trailer, false}), QString());
    generic::usa_comboio = QStringLiteral("N");
    QCOMPARE(fuel::postedTrailer({QStringLiteral("900     "), true}), Trailer);
    QCOMPARE(fuel::postedTrailer({QString(), true}), QString());
}

// With an odometer the posting reads the vehicle's services for the work list; a plan row
// without its service is not listed, an empty character reads "M", and an execution shows its
// date.
void TestKmRules::workList() {
    TestDb t;
    garage(t.db());
    fuel::WorkList lista;
    fuel::postKm(t.db(), movement(10, 1010, 1000, 5, 0, false), &lista);
    QCOMPARE(lista, QStringList({"010 M ", "020 S ", "030 U ", "040 U 01/02/2024", "050 M "}));
    lista.clear();
    fuel::postKm(t.db(), movement(10, 0, 0, 5, 0, false), &lista);
    QVERIFY(lista.isEmpty());
}

DARVO_TEST(TestKmRules)

} // namespace test_km_rules

#include "test_km_rules.moc"
