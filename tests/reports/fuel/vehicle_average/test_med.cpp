// Consumption per vehicle: the deviation filter at its edges (text and graphic agreeing), the
// text report per company and consolidated, and the two-column layout.

#include "controls/currencyedit.h"
#include "fuel_fixture.h"
#include "printing/text_printer.h"
#include "reports/fuel/shared/fuel_data.h"
#include "reports/fuel/vehicle_average/dvo_med.h"
#include "reports/fuel/vehicle_average/vehicle_consumption.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_med {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

namespace {

// The period shared by the tests below; it covers every fuelling they insert.
const QDate D1(2025, 3, 1);
const QDate D2(2025, 3, 31);

// Standard 4.00 km/l for A to F; G is not in the registry; H has no standard.
void garage(db::Database& db) {
    // With a standard of 4.00, ten per cent puts the bounds at 3.60 and 4.40, and A to D sit on or
    // just past them. H is registered with a standard of zero, while G is left out here but still
    // gets a fuelling below.
    const QList<std::pair<QString, double>> cars = {{"A", 4}, {"B", 4}, {"C", 4}, {"D", 4},
                                                    {"E", 4}, {"F", 4}, {"H", 0}};
    for (const auto& [cod, med] : cars) {
        fixture::Carro c;
        c.cod = cod;
        c.med = med;
        fixture::carro(db, c);
    }
    // km per litre: A 3.6, B 3.6001, C 4.4, D 4.3999, E no diesel, F 5.0, G 3.0, H 3.0.
    const QList<std::tuple<QString, double, double>> rows = {
        {"A", 360, 100}, {"B", 360.01, 100}, {"C", 440, 100}, {"D", 439.99, 100},
        {"E", 100, 0},   {"F", 500, 100},    {"G", 300, 100}, {"H", 300, 100}};
    for (const auto& [car, km, diesel] : rows) {
        fixture::Abast a;
        a.dat = QDate(2025, 3, 5);
        a.car = car;
        a.km = km;
        a.diesel = diesel;
        a.rep = 1;
        a.hin = 1000;
        // The closing odometer follows from the km, so the readings and the distance agree for
        // each vehicle.
        a.hfi = 1000 + km;
        fixture::abast(db, a);
    }
}

// Reads the vehicle codes back from the text report. The first dashed rule opens the body and the
// next one ends it, so headings and totals stay out. It sees the first body only, and a blank line
// inside it would come back as an empty code, so it suits listings that fit on one page.
QStringList textVehicles(const QString& path) {
    QStringList out;
    bool body = false;
    for (const QString& l : printing::readTextReport(path)) {
        if (l.startsWith(QStringLiteral("-----")) && !body) {
            body = true;
            continue;
        }
        if (l.startsWith(QStringLiteral("-----")))
            break;
        // The vehicle code stands in the first ten columns; trimming drops its padding so that it
        // compares with the plain letters.
        if (body)
            out << l.left(10).trimmed();
    }
    return out;
}

} // namespace

class TestMed : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // The bounds are kept, a ten-thousandth past them is not; zero km, diesel or standard and a
    // vehicle missing from the registry are left out once a percentage is given.
    void deviationEdges_data() {
        // desvio keeps vehicles at or below the standard less that percentage, desvio2 those at or
        // above the standard plus it. Zero in both turns the filter off, and then even E without
        // diesel, G and H are listed.
        QTest::addColumn<double>("desvio");
        QTest::addColumn<double>("desvio2");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("no filter")
            << 0.0 << 0.0 << QStringList{"A", "B", "C", "D", "E", "F", "G", "H"};
        // 4.00 less 10% is 3.60. A at 3.6 stays and B at 3.6001 goes. G and H run at 3.0, below
        // the bound, yet drop out because there is no standard to measure them against.
        QTest::newRow("INFERIOR 10%: up to 3.60") << 10.0 << 0.0 << QStringList{"A"};
        // 4.00 plus 10% is 4.40: C sits exactly on it and F at 5.0 lies above, while D at 4.3999
        // misses it.
        QTest::newRow("SUPERIOR 10%: from 4.40") << 0.0 << 10.0 << QStringList{"C", "F"};
        // The bound falls to 2.80 and the lowest vehicle with a standard is A at 3.6, so this also
        // covers an empty listing.
        QTest::newRow("INFERIOR 30%: none") << 30.0 << 0.0 << QStringList{};
    }
    void deviationEdges() {
        QFETCH(double, desvio);
        QFETCH(double, desvio2);
        QFETCH(QStringList, listed);
        TestDb t;
        garage(t.db());
        vehicle_consumption::Params p;
        p.session = fixture::reportSession();
        p.dat = D1;
        p.dat2 = D2;
        p.desvio = Fixed::fromDouble(desvio);
        p.desvio2 = Fixed::fromDouble(desvio2);
        const QString path = dir_.filePath("med");
        vehicle_consumption::writeText(t.db(), p, path);
        // The text and the graphic are built from the same parameters and checked against the same
        // list, so a filter changed in one output alone fails here.
        QCOMPARE(textVehicles(path), listed);
        const rpt::PageModel m = layOut({vehicle_consumption::graphic(t.db(), p)});
        QCOMPARE(m.texts(1, "A_CAR"), listed);
        // The total line carries the number of vehicles listed and is printed even for an empty
        // listing, as "TOTAL (0)".
        QCOMPARE(m.texts(1, "todos"), QStringList{QStringLiteral("TOTAL (%1)").arg(listed.size())});
    }

    void keepDeviation_data() {
        QTest::addColumn<double>("km");
        QTest::addColumn<double>("diesel");
        QTest::addColumn<double>("standard");
        QTest::addColumn<double>("desvio");
        QTest::addColumn<double>("desvio2");
        QTest::addColumn<bool>("kept");
        QTest::newRow("3.6000 <= 3.60") << 360.0 << 100.0 << 4.0 << 10.0 << 0.0 << true;
        // This needs the quotient with four decimals: rounded to two, 3.6001 would become 3.60 and
        // be kept.
        QTest::newRow("3.6001 > 3.60") << 360.01 << 100.0 << 4.0 << 10.0 << 0.0 << false;
        QTest::newRow("4.4000 >= 4.40") << 440.0 << 100.0 << 4.0 << 0.0 << 10.0 << true;
        // The mirror case: 4.3999 rounded to two decimals would reach 4.40 and be kept.
        QTest::newRow("4.3999 < 4.40") << 439.99 << 100.0 << 4.0 << 0.0 << 10.0 << false;
        // 100 / 27.78 = 3.5997, just under the bound, while 27.7 litres in the next row give
        // 3.6101, just over it. Here the quotient does not come out even, unlike in the rows
        // above.
        QTest::newRow("100 km / 27.78 l = 3.5997") << 100.0 << 27.78 << 4.0 << 10.0 << 0.0 << true;
        QTest::newRow("100 km / 27.7 l = 3.6101") << 100.0 << 27.7 << 4.0 << 10.0 << 0.0 << false;
        // Without diesel there is no quotient to compare, so the vehicle is dropped before any
        // division.
        QTest::newRow("no diesel") << 100.0 << 0.0 << 4.0 << 10.0 << 0.0 << false;
        // 100 / 50 is 2.0 km per litre. Against a standard of zero the upper bound would also be
        // zero and the vehicle would pass, so a missing standard has to be ruled out first.
        QTest::newRow("no standard") << 100.0 << 50.0 << 0.0 << 0.0 << 10.0 << false;
        // With both percentages at zero the vehicle is kept whatever its figures, even when they
        // are all zero.
        QTest::newRow("no percentage") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << true;
    }
    void keepDeviation() {
        QFETCH(double, km);
        QFETCH(double, diesel);
        QFETCH(double, standard);
        QFETCH(double, desvio);
        QFETCH(double, desvio2);
        QFETCH(bool, kept);
        // The qualified name is needed: inside the class, the plain name finds this test slot and
        // not the function under test.
        QCOMPARE(reports::fuel::keepDeviation(
                     Fixed::fromDouble(km), Fixed::fromDouble(diesel), Fixed::fromDouble(standard),
                     Fixed::fromDouble(desvio), Fixed::fromDouble(desvio2)),
                 kept);
    }

    // Spool file 010, per company and consolidated (km per litre with one decimal there).
    void goldenText_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("golden");
        QTest::newRow("one company") << false << "med_empresa.txt";
        QTest::newRow("consolidated") << true << "med_consolidado.txt";
    }
    void goldenText() {
        QFETCH(bool, consolidar);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // A fuelling of vehicle A in company 002, on top of the one garage() gives it. It sets the
        // consolidated run apart from the single-company one, and its seven-digit km is the widest
        // figure in the data.
        fixture::Abast a;
        a.emp = "002";
        a.dat = QDate(2025, 3, 7);
        a.car = "A";
        a.km = 1000000;
        a.diesel = 300;
        a.fre = 0.25;
        a.hid = 1.5;
        fixture::abast(t.db(), a);
        vehicle_consumption::Params p;
        p.session = fixture::reportSession();
        p.dat = D1;
        p.dat2 = D2;
        p.consolidar = consolidar;
        vehicle_consumption::writeText(t.db(), p, dir_.filePath(golden));
        QVERIFY(fixture::sameAsGolden(dir_.filePath(golden), golden));
    }

    // Two columns a page; the odometers leave out zero readings; consolidated, one line per
    // vehicle and company.
    void twoColumnLayout() {
        TestDb t;
        // Each of the 160 vehicles gets two fuellings on one day: 250 km on 100 litres, then 50 km
        // without diesel. Together that is 300 km on 100 litres, the 3.00 expected below.
        for (int i = 0; i < 160; ++i) {
            fixture::Carro c;
            c.cod = QString::number(1000 + i);
            c.med = 2.5;
            fixture::carro(t.db(), c);
            fixture::Abast a;
            a.dat = QDate(2025, 3, 2);
            a.car = c.cod;
            a.km = 250;
            a.diesel = 100;
            a.hin = 5000;
            a.hfi = 5250;
            fixture::abast(t.db(), a);
            // The second row shares date and vehicle with the first and is told apart by its
            // sequence number.
            a.seq = 2;
            a.hin = 0; // a reading missing in between
            a.hfi = 5300;
            a.km = 50;
            a.diesel = 0;
            fixture::abast(t.db(), a);
        }
        vehicle_consumption::Params p;
        p.session = fixture::reportSession();
        p.dat = D1;
        p.dat2 = D2;
        const rpt::PageModel m = layOut({vehicle_consumption::graphic(t.db(), p)});
        QVERIFY(m.pageCount() >= 2);
        // Gathers the distinct left edges of the vehicle codes on the first page. Codes in one
        // column share the same edge, so the number of edges is the number of columns.
        QList<double> lefts;
        for (const rpt::PageItem& i : m.pages.at(0).items)
            if (i.name() == QLatin1String("A_CAR") && !lefts.contains(i.rect.left()))
                lefts << i.rect.left();
        QCOMPARE(lefts.size(), 2); // both columns on the first page
        QCOMPARE(m.texts(1, "ORDEM").size(), 0);
        QCOMPARE(m.texts(1, "A_CAR_cab").size(), 2); // column headings head each column
        // The zero reading of the second fuelling is skipped; otherwise the lowest opening
        // odometer would be 0 and not 5,000. The closing one is the highest, 5,300.
        QCOMPARE(m.texts(1, "hi").first(), QStringLiteral("5,000.0"));
        QCOMPARE(m.texts(1, "hf").first(), QStringLiteral("5,300.0"));
        QCOMPARE(m.texts(1, "kml").first(), QStringLiteral("3.00"));
        QCOMPARE(m.texts(m.pageCount(), "todos"), QStringList{"TOTAL (160)"});
        // The overall average comes from the totals, 160 x 300 km over 160 x 100 litres, and has
        // one decimal where the vehicle lines have two.
        QCOMPARE(m.texts(m.pageCount(), "t4"), QStringList{"3.0"});
    }

    // The form: the other radio button resets the percentage; the outputs go through the frame.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_med f(t.db());
        f.show();
        auto* desvio = f.findChild<TCurrencyEdit*>("desvio");
        auto* desvio2 = f.findChild<TCurrencyEdit*>("desvio2");
        // Only the percentage of the chosen radio button can be edited, so the two filters cannot
        // both be filled in through the form.
        QVERIFY(desvio->isEnabled() && !desvio2->isEnabled());
        desvio->setValue(Fixed::fromInt(10));
        QTest::mouseClick(f.findChild<QRadioButton*>("somente2"), Qt::LeftButton);
        // A value left behind in the disabled field would still filter the report, so changing the
        // choice must zero it.
        QCOMPARE(desvio->value(), Fixed());
        QVERIFY(!desvio->isEnabled() && desvio2->isEnabled());
        auto* car1 = f.findChild<QLineEdit*>("car1");
        car1->setText(" A");
        // setText() does not emit editingFinished, so the signal is raised by hand to run the
        // form's handling of the code.
        emit car1->editingFinished();
        // The leading blank is removed and the code is padded to eight characters.
        QCOMPARE(car1->text(), QStringLiteral("A       "));
    }
};

DARVO_TEST(TestMed)

} // namespace test_med

#include "test_med.moc"
