// The consumption look-up grid: the query follows every parameter change; per vehicle it needs
// the vehicle; consolidated it sums every company; "&Ok" closes.

#include "controls/dataedit.h"
#include "form_driver.h"
#include "fuelling_lines_garage.h"
#include "reports/fuel/vehicle_average_lookup/con_med.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace test_con_med {

using namespace reports::fuel;
using fixture::typeAndLeave;

namespace {

// Reads the grid back as displayed, one string per row with the cells joined by "|", so the
// comparisons cover the number formats and blank cells too.
QStringList rows(const TT_con_med& f) {
    QStringList out;
    const con_med::FuellingLinesModel& m = f.model();
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m.columnCount(); ++c)
            cells << m.data(m.index(r, c), Qt::DisplayRole).toString();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

class TestConMed : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture::reportSettings(QDir::tempPath()); }
    // The clock and the company name are shared by the whole process. Qt Test calls this after
    // each test function, even a failed one, so the name that kovaCode() sets cannot leak into the
    // next test.
    void cleanup() {
        Clock::setFixed({});
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
    }

    void grid() {
        TestDb t;
        fixture::fuellingLinesGarage(t.db());
        ScriptedDialogs d;
        TT_con_med f(t.db());
        f.show();
        QVERIFY(!f.findChild<QLineEdit*>("car")->isEnabled());
        typeAndLeave(f, "dat1", "02/03/2025");
        // One date alone is an incomplete period and must read nothing.
        QCOMPARE(f.model().rowCount(), 0);
        typeAndLeave(f, "dat2", "03/03/2025");
        // The last cell is km per litre: 250 / 100 = 2.50. The second vehicle took no diesel, so
        // its average is blank and not a division by zero.
        QCOMPARE(rows(f), (QStringList{"02/03/2025|100|250.0|100.0|0.0|2.0|2.50",
                                       "03/03/2025|0000200|120.0|0.0|0.0|1.0|"}));
        // On the box itself: the window may be wider than the check box's text.
        auto* consolidar = f.findChild<QCheckBox*>("consolidar");
        QTest::mouseClick(consolidar, Qt::LeftButton, {}, QPoint(8, consolidar->height() / 2));
        // The other companies add 300 km, 100 litres of diesel and 1 of water to that day, and the
        // average follows the sums: 550 / 200 = 2.75.
        QCOMPARE(rows(f).first(), QStringLiteral("02/03/2025|100|550.0|200.0|0.0|3.0|2.75"));

        // "Por Veículo" empties the grid and waits for the vehicle.
        QTest::mouseClick(f.findChild<QRadioButton*>("ord2"), Qt::LeftButton);
        QCOMPARE(f.model().rowCount(), 0);
        // Leaving a date field runs the query again, but without a vehicle the grid still has to
        // stay empty.
        typeAndLeave(f, "dat2", "03/03/2025");
        QCOMPARE(f.model().rowCount(), 0);
        auto* car = f.findChild<QLineEdit*>("car");
        QVERIFY(car->isEnabled());
        car->setText("100");
        // The handler is called directly, so the test does not depend on the window getting the
        // focus.
        f.carExit();
        QCOMPARE(car->text(), QStringLiteral("100     "));
        // The consolidated box is still ticked, hence the summed figures; vehicle 0000200 also
        // lies in the period but is filtered out.
        QCOMPARE(rows(f), QStringList{"02/03/2025|100|550.0|200.0|0.0|3.0|2.75"});
        QVERIFY(d.shown.isEmpty());

        QTest::mouseClick(f.findChild<QPushButton*>("ok"), Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    // KOVA companies zero-fill a numeric vehicle code to seven digits.
    void kovaCode() {
        TestDb t;
        fixture::fuellingLinesGarage(t.db());
        // Set before the form is built, so that the form works under this name from the start.
        // cleanup() puts the usual name back.
        generic::nome_empresa = QStringLiteral("KOVA TRANSPORTES");
        TT_con_med f(t.db());
        f.show();
        typeAndLeave(f, "dat1", "01/03/2025");
        typeAndLeave(f, "dat2", "31/03/2025");
        QTest::mouseClick(f.findChild<QRadioButton*>("ord2"), Qt::LeftButton);
        auto* car = f.findChild<QLineEdit*>("car");
        car->setText("200");
        f.carExit();
        // "200" is filled to seven digits, the code under which the fuelling is stored. Padded
        // with blanks, as in grid(), it would not find the row.
        QCOMPARE(car->text(), QStringLiteral("0000200"));
        QCOMPARE(rows(f), QStringList{"03/03/2025|0000200|120.0|0.0|0.0|1.0|"});
    }
};

DARVO_TEST(TestConMed)

} // namespace test_con_med

#include "test_con_med.moc"
