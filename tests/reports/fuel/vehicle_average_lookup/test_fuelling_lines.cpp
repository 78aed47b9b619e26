// The km, diesel, top-up and water summed per day and vehicle over a period: the grouping, the
// order, the company and the incomplete parameters that read nothing.

#include "fuelling_lines_garage.h"
#include "reports/fuel/vehicle_average_lookup/fuelling_lines.h"
#include "test_registry.h"

#include <QTest>

namespace test_fuelling_lines {

using namespace reports::fuel;

namespace {

// "dd car km diesel water" per line.
QStringList texts(const QList<con_med::FuellingLine>& lines) {
    // Turns each line into one short string, with the day unpadded, the vehicle code trimmed and
    // the figures without decimals. The top-up is left out, so these tests do not check it.
    QStringList out;
    for (const con_med::FuellingLine& l : lines)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(l.dat.day())
                   .arg(l.car.trimmed(), l.km.toString(0), l.diesel.toString(0),
                        l.water.toString(0));
    return out;
}

} // namespace

class TestFuellingLines : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row as well, so every case starts from the same settings.
    void init() { fixture::reportSettings(QDir::tempPath()); }

    void lines_data() {
        QTest::addColumn<QDate>("dat1");
        QTest::addColumn<QDate>("dat2");
        QTest::addColumn<bool>("consolidar");
        // The column does two jobs: empty means all vehicles, while anything else, even a single
        // blank, turns on the per-vehicle query.
        QTest::addColumn<QString>("car"); // "Por Veículo" when not empty
        QTest::addColumn<QStringList>("expected");
        const QDate d1(2025, 3, 1), d2(2025, 3, 2), d3(2025, 3, 3);
        // Company 001 only, one line per day and vehicle, with the days in ascending order.
        QTest::newRow("by day, then vehicle")
            << d1 << d3 << false << ""
            << QStringList{"1 100 10 5 1", "2 100 250 100 2", "3 0000200 120 0 1"};
        // On 02/03 vehicle 100 goes from the 250 km and 100 litres of the first case to 550 and
        // 200, because the rows of the other companies join the same line.
        QTest::newRow("every company summed")
            << d2 << d2 << true << "" << QStringList{"2 100 550 200 3"};
        // The code is given without the padding that the form adds, and vehicle 0000200 on 03/03
        // must drop out.
        QTest::newRow("one vehicle")
            << d1 << d3 << false << "100" << QStringList{"1 100 10 5 1", "2 100 250 100 2"};
        // A null date at either end does not mean an open period: the result is empty.
        QTest::newRow("no first date") << QDate() << d3 << false << "" << QStringList{};
        QTest::newRow("no last date") << d2 << QDate() << false << "" << QStringList{};
        // The blank code still counts as per vehicle, and a code made only of blanks must return
        // nothing, not every vehicle.
        QTest::newRow("per vehicle without one") << d2 << d3 << false << " " << QStringList{};
    }
    void lines() {
        QFETCH(QDate, dat1);
        QFETCH(QDate, dat2);
        QFETCH(bool, consolidar);
        QFETCH(QString, car);
        QFETCH(QStringList, expected);
        TestDb t;
        fixture::fuellingLinesGarage(t.db());
        con_med::Params p;
        p.session = fixture::reportSession();
        p.dat1 = dat1, p.dat2 = dat2, p.consolidar = consolidar;
        // Derived from the raw text and not from its trimmed form; otherwise " " would turn into
        // the query for all vehicles.
        p.byVehicle = !car.isEmpty();
        p.car = car;
        QCOMPARE(texts(con_med::lines(t.db(), p)), expected);
    }
};

DARVO_TEST(TestFuellingLines)

} // namespace test_fuelling_lines

#include "test_fuelling_lines.moc"
