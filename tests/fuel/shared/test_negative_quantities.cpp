// No write of the fuel subsystem posts a negative quantity, whatever filled its form: the
// fuelling, the special km, the odometer replacement, the pump readings, the tank movements and
// the imported fuellings refuse one, on its field or with the import's line message, and write
// nothing.

#include "core/clock.h"
#include "core/generic.h"
#include "core/refusal.h"
#include "db/transaction.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/odometer_replacement/odometer_replacement.h"
#include "fuel/shared/imported_fuelling.h"
#include "fuel/shared/pump_and_tank_days.h"
#include "fuel/special_km/special_km.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"

#include <QTest>

namespace test_negative_quantities {

using fixture::fx;

namespace {

// Falls before the 10 March 2024 that init fixes as now, and so does the day after it, on which
// the new pump reading is entered. No case can then be refused as a future date before its
// quantity is looked at.
const QDate Day(2024, 3, 5);

// Vehicle 100 (km 1000) with a km plan row and a mounted component, diesel tank and pump 001,
// lubricant tank and pump 002, and a reading of pump 001 on the day.
void garage(db::Database& db) {
    fixture::chassis(db);
    fixture::vehicle(db, {.cod = "100", .km = 1000});
    fixture::service(db, "010", "M");
    fixture::planRow(db, "001", "100", "010", 100);
    fixture::component(db, "001", "M1", 1, "100", 50);
    fixture::tank(db, "001", "D");
    fixture::tank(db, "002", "L");
    fixture::pump(db, "001", "D");
    fixture::pump(db, "002", "L");
    // Closes the eve at 0 + 1000 = 1000 and leaves Day without a row of tank 001, so the tank
    // movement case enters a new day instead of altering one.
    fixture::tankDay(db, "001", Day.addDays(-1), 0, 1000, 0);
    // Ends at 500, where the next day's reading begins, so the sequence of readings gives no other
    // ground for a refusal.
    fixture::pumpDay(db, "001", "001", Day, 100, 500, 0);
}

// Every figure the writes move.
QStringList figures(db::Database& db) {
    QStringList out{fixture::vehicleCounters(db, "100"), fixture::plan(db, "001", "100"),
                    fixture::components(db)};
    out << fixture::tankLedger(db, "001") << fixture::tankLedger(db, "002")
        << fixture::pumpReadings(db, "001", "001");
    // A row count shows an insertion that moves no balance. The table name is joined to the text
    // because SQL takes no bound parameter in its place.
    for (const char* table : {"MANABAST", "MAN_TROCA_HODOMETRO", "MAN_INTEG_CHAVE"})
        out << QString::number(fixture::count(db, QStringLiteral("SELECT COUNT(*) FROM ") + table));
    return out;
}

// A fuelling of vehicle 100 on the day with a value in every quantity, `negative` below zero.
fuel::Fuelling fuelling(const QString& negative) {
    fuel::Fuelling a;
    a.A_EMP = QStringLiteral("001");
    a.A_DAT = Day;
    a.A_CAR = QStringLiteral("100");
    a.A_SEQ = 1;
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    a.A_RTA = a.A_RBO = QStringLiteral("002");
    // Pairs the name a refusal must carry as its field with the member it stands for. The names do
    // not follow the members' (ica is A_CAM, hqu is A_HKM), so a new quantity needs its pair here
    // and its name in the data rows.
    const std::pair<const char*, Fixed fuel::Fuelling::*> quantities[] = {
        {"odi", &fuel::Fuelling::A_ODI}, {"rep", &fuel::Fuelling::A_REP},
        {"ica", &fuel::Fuelling::A_CAM}, {"ihi", &fuel::Fuelling::A_HID},
        {"ifr", &fuel::Fuelling::A_FRE}, {"idi", &fuel::Fuelling::A_DIF},
        {"igr", &fuel::Fuelling::A_GRA}, {"arl", &fuel::Fuelling::A_ARL},
        {"hin", &fuel::Fuelling::A_HIN}, {"hfi", &fuel::Fuelling::A_HFI},
        {"hqu", &fuel::Fuelling::A_HKM}};
    for (const auto& [field, member] : quantities)
        a.*member = fx(field == negative ? -1 : 2);
    // Replaces the 2 the loop gave: the readings start at the vehicle's 1000 and end at 1002,
    // which agrees with the 2 in A_HKM. Left equal, they would disagree with it and give a second
    // ground for refusal.
    a.A_HIN = fx(negative == u"hin" ? -1 : 1000);
    a.A_HFI = fx(negative == u"hfi" ? -1 : 1002);
    return a;
}

} // namespace

// One data-driven test: a row names the write, the quantity to turn negative and the message
// expected. The body takes the figures of a fresh garage, runs that one write and demands the same
// figures afterwards.
class TestNegativeQuantities : public QObject {
    Q_OBJECT

private slots:
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::usa_comboio = QStringLiteral("N");
        Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
    }
    void cleanup() { Clock::setFixed({}); }

    void refusedByTheWrite_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("negative");
        QTest::addColumn<QString>("message");
        for (const char* f :
             {"odi", "rep", "ica", "ihi", "ifr", "idi", "igr", "arl", "hin", "hfi", "hqu"})
            QTest::addRow("fuelling, %s", f) << "fuelling" << f << NegativeQuantity;
        QTest::newRow("special km") << "special km"
                                    << "od" << NegativeQuantity;
        QTest::newRow("odometer replacement") << "odometer replacement"
                                              << "hod" << NegativeQuantity;
        // Entry and alteration are separate functions in the fuel code, so a field refused by one
        // proves nothing for the other.
        for (const char* f : {"ini", "enc", "cdi"}) {
            QTest::addRow("pump reading, %s", f) << "pump reading" << f << NegativeQuantity;
            QTest::addRow("pump reading altered, %s", f)
                << "pump reading altered" << f << NegativeQuantity;
        }
        for (const char* f : {"ent", "ent2", "cdi", "per"})
            QTest::addRow("tank movement, %s", f) << "tank movement" << f << NegativeQuantity;
        QTest::newRow("imported litres") << "import"
                                         << "litres" << fuel::InconsistentLitres;
        QTest::newRow("imported km") << "import"
                                     << "km" << fuel::InconsistentKm;
        QTest::newRow("imported odometer") << "import"
                                           << "odometer" << fuel::InconsistentOdometer;
    }
    void refusedByTheWrite() {
        QFETCH(QString, write);
        QFETCH(QString, negative);
        QFETCH(QString, message);
        TestDb t;
        garage(t.db());
        // Negates the value of the field under test and passes the others through: with negative
        // set to enc, q("enc", 700) gives -700 and q("ini", 500) stays 500. A value of zero would
        // hide the case, so the callers give a nonzero one.
        const auto q = [&](const char* field, double value) {
            return fx(negative == QLatin1String(field) ? -value : value);
        };
        const QStringList before = figures(t.db());
        std::optional<Refusal> refused;
        if (write == u"fuelling") {
            fuel::Fuelling a = fuelling(negative);
            refused = fuel::saveFuelling(t.db(), a, {});
        } else if (write == u"special km") {
            refused = fuel::addSpecialKm(t.db(), "001", "100", q("od", 5));
        } else if (write == u"odometer replacement") {
            fuel::OdometerReplacement r{"001", Day, "100", q("hod", 15), 0};
            refused = fuel::addOdometerReplacement(t.db(), r);
        } else if (write.startsWith(u"pump reading")) {
            // The day's reading altered, or the next day's entered.
            const bool altered = write.endsWith(u"altered");
            const fuel::PumpReading l{"001",
                                      altered ? Day : Day.addDays(1),
                                      q("ini", 500),
                                      q("enc", 700),
                                      {},
                                      q("cdi", 5),
                                      "001"};
            // The alteration takes the row as loaded beside the typed one; value() throws if the
            // garage left no reading on Day.
            refused = altered ? fuel::updatePumpReading(
                                    t.db(), "001",
                                    fuel::readPumpReading(t.db(), "001", "001", Day).value(), l)
                              : fuel::insertPumpReading(t.db(), "001", l);
        } else if (write == u"tank movement") {
            fuel::TankMovement m;
            m.tank = QStringLiteral("001");
            m.day = Day;
            m.ent = q("ent", 100);
            m.ent2 = q("ent2", 100);
            m.out = q("cdi", 5);
            m.per = q("per", 1);
            refused = fuel::writeTankMovement(t.db(), "001",
                                              fuel::readTankMovement(t.db(), m.tank, m.day), m);
        } else {
            fuel::ImportedFuelling l;
            l.company = QStringLiteral("001");
            l.vehicle = l.key.vehicle = QStringLiteral("100");
            l.competence = l.key.date = Day;
            l.tank = l.pump = QStringLiteral("001");
            l.time = l.key.time = QStringLiteral("07:30");
            l.litres = q("litres", 50);
            l.km = q("km", 20);
            // Agrees with the rest of the line, 1000 + 20 = 1020, so the negated figure is what
            // makes it inconsistent.
            l.previousOdometer = fx(1000);
            l.odometer = l.key.odometer = q("odometer", 1020);
            fuel::ImportedPosting poster(t.db());
            db::Transaction tx(t.db());
            QCOMPARE(poster.post(l), fuel::ImportedPosting::Result::OutOfLimits);
            // Commits in spite of the refusal: anything post had written would then stay and show
            // in the figures, while a rollback would hide it.
            tx.commit();
            refused = Refusal{{}, poster.refusal()};
        }
        // Compared before the refusal is looked at, so a write that went through reports the
        // figures it moved.
        QCOMPARE(figures(t.db()), before);
        // Must precede the comparisons below, which dereference the optional; QVERIFY leaves the
        // test when it is empty.
        QVERIFY(refused);
        QCOMPARE(refused->message, message);
        // The import has no form field to point at, and its refusal was built above with an empty
        // one.
        if (message == NegativeQuantity)
            QCOMPARE(refused->field, negative);
    }
};

DARVO_TEST(TestNegativeQuantities)

} // namespace test_negative_quantities

#include "test_negative_quantities.moc"
