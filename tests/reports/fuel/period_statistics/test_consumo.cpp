// Consumption statistics by period: the bands of the chosen levels, their sums and suppression,
// consolidation, the descriptions, the header geometry and the reference rows of the form.

#include "controls/dataedit.h"
#include "form_driver.h"
#include "fuel_fixture.h"
#include "reports/fuel/period_statistics/dvo_medias.h"
#include "reports/fuel/period_statistics/period_consumption.h"
#include "reports/fuel/shared/references.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace test_consumo {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

namespace {

// Adds one vehicle. The condition con defaults to A, which the report takes by default; V marks a
// sold vehicle, which it takes only when the condition asked for includes it.
void vehicle(db::Database& db, const QString& emp, const QString& cod, const QString& cma, int cfa,
             const QString& con = QStringLiteral("A")) {
    fixture::Carro c;
    c.emp = emp;
    c.cod = cod;
    c.cma = cma;
    c.cfa = cfa;
    c.con = con;
    fixture::carro(db, c);
}

using fixture::fuelling;

// Company 001: 10 (chassis 001, 2015) and 20 (001, 2016, km without fuel), 30 (002, 2015, no
// fuelling), 40 (001, 2015, sold), 50 (003, 2017; fuelled only under company 002). Company
// 002: 60 (001, 2016) and its own 50 (003, 2017).
void garage(db::Database& db) {
    // Chassis 003 gets no catalogue row, so its description prints as bare separators.
    fixture::twoChassis(db);
    vehicle(db, "001", "10", "001", 2015);
    vehicle(db, "001", "20", "001", 2016);
    vehicle(db, "001", "30", "002", 2015);
    vehicle(db, "001", "40", "001", 2015, "V");
    // Code 50 exists in both companies. Fuellings must be matched by company as well as code, or
    // bands() would print chassis 003 with 100 km.
    vehicle(db, "001", "50", "003", 2017);
    vehicle(db, "002", "60", "001", 2016);
    vehicle(db, "002", "50", "003", 2017);
    fuelling(db, "001", "10", 1000, 250, 2);
    fuelling(db, "001", "20", 500, 0);
    fuelling(db, "001", "40", 300, 100);
    fuelling(db, "002", "60", 200, 50);
    fuelling(db, "002", "50", 100, 20);
    // One day past the period: if it counted, chassis 001 would print 11,499 km instead of 1,500.
    fixture::Abast late;
    late.car = "10";
    late.dat = QDate(2024, 6, 1);
    late.km = 9999;
    late.diesel = 99;
    fixture::abast(db, late);
}

// The levels run from the outermost band to the innermost: {1, 0} is chassis, then year within it.
// Consolidation and condition keep their defaults, which leave out the other company and sold
// vehicles.
period_consumption::Params may(QList<int> levels) {
    period_consumption::Params p;
    p.session = fixture::reportSession();
    p.dat = QDate(2024, 5, 1);
    p.dat2 = QDate(2024, 5, 31);
    p.levels = levels;
    return p;
}

} // namespace

// The report tests lay out a page and read it back by item name. The texts come in printing order,
// so a suppressed band shows as a missing entry, while a band with nothing to show in a column
// gives a single space.
class TestConsumo : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // Chassis then year: a band per change of the levels so far, none for runs without km, fuel
    // or top-up (the other company's fuellings of 50 do not count), blanks without fuel.
    void bands() {
        TestDb t;
        garage(t.db());
        const rpt::PageModel m = layOut({period_consumption::graphic(t.db(), may({1, 0}))});
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.texts(1, "cp1"), QStringList{"001"});
        QCOMPARE(m.texts(1, "des_cp1"), QStringList{"MBB - OF1721 "});
        // Vehicles 10 and 20 make 1000 + 500. The 300 km of vehicle 40 stay out because it is
        // sold.
        QCOMPARE(m.texts(1, "km1"), QStringList{"1,500"});
        QCOMPARE(m.texts(1, "comb1"), QStringList{"250"});
        QCOMPARE(m.texts(1, "repos1"), QStringList{"2.0"});
        // The ratio is taken from the sums, 1500 / 250 = 6.00, so the km run without fuel lift the
        // chassis above the 4.00 of its only fuelled year.
        QCOMPARE(m.texts(1, "km_lt1"), QStringList{"6.00"});
        // Top-up oil per 100 litres of fuel: 2 / 250 x 100 = 0.80. Km play no part, so the 2015
        // band shows the same figure.
        QCOMPARE(m.texts(1, "rc1"), QStringList{"0.80"});
        QCOMPARE(m.texts(1, "cp2"), (QStringList{"2015", "2016"}));
        QCOMPARE(m.texts(1, "des_cp2"), (QStringList{" ", " "}));
        QCOMPARE(m.texts(1, "km2"), (QStringList{"1,000", "500"}));
        // 2016 has no fuel to divide by, so its ratios are blank instead of zero.
        QCOMPARE(m.texts(1, "km_lt2"), (QStringList{"4.00", " "}));
        QCOMPARE(m.texts(1, "rc2"), (QStringList{"0.80", " "}));
        QCOMPARE(m.texts(1, "t1"), QStringList{"Chassi "});
        QCOMPARE(m.texts(1, "t2"), QStringList{"Ano de Fabricação "});
        QVERIFY(m.texts(1, "t3").isEmpty());
        QCOMPARE(m.texts(1, "cabec"),
                 QStringList{"Estatística de Consumo no Período de 01/05/2024 a 31/05/2024"});
        QVERIFY(m.texts(1, "C_COD").isEmpty());
    }

    // Consolidated, every condition: a chassis found in two companies prints once per company's
    // run, each time with the sums of all companies.
    void consolidated() {
        TestDb t;
        garage(t.db());
        period_consumption::Params p = may({1});
        p.consolidar = true;
        p.condicao = VehicleCondition::All;
        const rpt::PageModel m = layOut({period_consumption::graphic(t.db(), p)});
        // The bands follow the companies first and the chassis second, which is why the codes
        // start over.
        QCOMPARE(m.texts(1, "cp1"), (QStringList{"001", "003", "001", "003"}));
        // Chassis 001 sums 1000 + 500 + 300 + 200 over both companies, sold vehicle included.
        // Chassis 003 prints in company 001's run too, although its 100 km come from company 002
        // alone. Chassis 002 has no fuelling in either company, hence no band.
        QCOMPARE(m.texts(1, "km1"), (QStringList{"2,000", "100", "2,000", "100"}));
        QCOMPARE(m.texts(1, "des_cp1"),
                 (QStringList{"MBB - OF1721 ", " -  ", "MBB - OF1721 ", " -  "}));
    }

    // No vehicle of the condition: the page header alone.
    void empty() {
        TestDb t;
        garage(t.db());
        period_consumption::Params p = may({0});
        // garage() holds only conditions A and V, so nothing matches.
        p.condicao = VehicleCondition::Scrapped;
        const rpt::PageModel m = layOut({period_consumption::graphic(t.db(), p)});
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.texts(1, "d1"), QStringList{"NO PERÍODO"});
        QVERIFY(m.texts(1, "cp1").isEmpty());
    }

    // Each level prints in the colours of its row, whichever reference holds it.
    void colours() {
        TestDb t;
        garage(t.db());
        period_consumption::Params p = may({1, 0});
        // Index 1 is the second level, here the year, although the year is reference 0: the
        // colours go by position and not by reference number.
        p.font[1] = Qt::red;
        p.background[1] = Qt::yellow;
        const rpt::PageModel m = layOut({period_consumption::graphic(t.db(), p)});
        const rpt::PageItem* code = m.pages.at(0).find("cp2");
        QVERIFY(code);
        QCOMPARE(code->color(), QColor(Qt::red));
        QCOMPARE(code->background(), QColor(Qt::yellow));
        // The first level was given no colours and keeps the defaults.
        QCOMPARE(m.pages.at(0).find("km1")->color(), QColor(Qt::black));
        QCOMPARE(m.pages.at(0).find("km1")->background(), QColor(Qt::white));
    }

    // From the third level on, each one adds 15 to all three measures: six levels give 92 + 4 x 15
    // = 152, 14 + 60 = 74 and 78 + 60 = 138. One level needs as much room as two, because its
    // headings take the row a second caption would have.
    void header_data() {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("headings");
        QTest::newRow("one: headings under its caption") << 1 << 92 << 14 << 78;
        QTest::newRow("two") << 2 << 92 << 14 << 78;
        QTest::newRow("three") << 3 << 107 << 29 << 93;
        QTest::newRow("six") << 6 << 152 << 74 << 138;
    }
    void header() {
        QFETCH(int, levels);
        QFETCH(int, height);
        QFETCH(int, block);
        QFETCH(int, headings);
        const period_consumption::HeaderGeometry g = period_consumption::headerGeometry(levels);
        QCOMPARE(g.height, height);
        QCOMPARE(g.block, block);
        QCOMPARE(g.headings, headings);
        // With two levels or more the headings share the row of the last level's caption.
        TestDb t;
        // The database has no vehicles; the page header prints all the same, and that is all the
        // geometry needs.
        const rpt::PageModel m = layOut({period_consumption::graphic(
            t.db(), may(QList<int>{0, 1, 2, 3, 4, 5}.mid(0, levels)))});
        const rpt::Page& page = m.pages.at(0);
        const double last = page.find("t" + QString::number(levels))->rect.top();
        const double row = page.find("d5")->rect.top();
        // The comparison must also come out false for one level, where the headings lie below the
        // only caption.
        QCOMPARE(qFuzzyCompare(row, last), levels >= 2);
        QVERIFY(row >= page.find("d1")->rect.bottom());
    }

    // The year and the chassis are the cases whose label differs between the charts: the year
    // loses its parentheses and the chassis changes from model to make.
    void descriptions_data() {
        QTest::addColumn<int>("reference");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("first");  // first chart's label
        QTest::addColumn<QString>("second"); // second chart's label
        QTest::newRow("year") << 0 << "2015"
                              << " "
                              << "(2015)"
                              << "2015";
        QTest::newRow("chassis") << 1 << "001"
                                 << "MBB - OF1721 "
                                 << "OF1721"
                                 << "MBB";
        // An unknown code is no error: the description keeps its separators around empty names and
        // both labels are empty.
        QTest::newRow("missing chassis") << 1 << "009"
                                         << " -  "
                                         << ""
                                         << "";
        QTest::newRow("body") << 2 << "010"
                              << "CAIO - APACHE "
                              << "CAIO"
                              << "CAIO";
        QTest::newRow("motor") << 3 << "01"
                               << "OM 447 "
                               << "OM 447"
                               << "OM 447";
        // The fleet type and fleet model cases need no row inserted by the test; a code outside
        // the list gives a blank.
        QTest::newRow("support") << 4 << "2"
                                 << "APOIO"
                                 << "APOIO"
                                 << "APOIO";
        QTest::newRow("fleet type outside") << 4 << "7"
                                            << " "
                                            << ""
                                            << "";
        QTest::newRow("fleet model 4") << 5 << "4"
                                       << "RODOVIÁRIO"
                                       << "RODOVIÁRIO"
                                       << "RODOVIÁRIO";
    }
    void descriptions() {
        QFETCH(int, reference);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestDb t;
        garage(t.db());
        // Inserted before the catalogues are read, so that they hold the body and the motor.
        db::execute(t.db(), "INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO) VALUES ('001', "
                            "'010', 'CAIO', 'APACHE')");
        db::execute(t.db(), "INSERT INTO MANMOTTI (T_EM, T_CO, T_DE) VALUES ('001', '01', "
                            "'OM 447')");
        const auto c = references::VehicleCatalogues::read(t.db());
        QCOMPARE(c.description(reference, code), description);
        // The last argument picks the chart: false for the first, true for the second.
        QCOMPARE(c.label(reference, code, false), first);
        QCOMPARE(c.label(reference, code, true), second);
    }

    // The arrows move caption and tick with the focus; the colours stay with the rows; the first
    // row cannot go up nor the focus in a date move anything.
    void arrows() {
        TestDb t;
        Tdvo_medias f(t.db());
        f.show();
        auto* ref1 = fixture::child<QCheckBox>(f, "ref1");
        auto* ref2 = fixture::child<QCheckBox>(f, "ref2");
        ScriptedDialogs d;
        // Set before the double click, which opens a modal dialog that would otherwise wait for an
        // answer. The cast relies on the colour dialog being the only modal form here, which the
        // check of "cd" confirms.
        d.onModal = [](QDialog* dialog) {
            static_cast<QColorDialog*>(dialog)->setCurrentColor(Qt::blue);
            dialog->done(QDialog::Accepted);
            return int(QDialog::Accepted);
        };
        // Colours row 1 while it still holds the year, so the final checks can tell whether the
        // colour travelled with the caption.
        QTest::mouseDClick(fixture::child<QWidget>(f, "fun1"), Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"cd"});
        ref2->setChecked(true);
        // The arrows act on the row that has the focus, so ticking it is not enough.
        ref2->setFocus();
        // Rows 1 and 2 change places, ticks included: the tick of Chassi goes up and the empty one
        // of the year comes down.
        QTest::mouseClick(fixture::child<QToolButton>(f, "voltar"), Qt::LeftButton);
        QCOMPARE(ref1->text(), QStringLiteral("Chassi"));
        QVERIFY(ref1->isChecked());
        QCOMPARE(ref2->text(), QStringLiteral("Ano de Fabricação"));
        QVERIFY(!ref2->isChecked());
        // The focus goes along with the reference, so repeated presses would keep moving the same
        // one. Asking the form for its focus widget works even when its window is not the active
        // one.
        QCOMPARE(f.focusWidget(), ref1);
        QTest::mouseClick(fixture::child<QToolButton>(f, "voltar"), Qt::LeftButton);
        QCOMPARE(ref1->text(), QStringLiteral("Chassi"));
        fixture::child<QWidget>(f, "dat1")->setFocus();
        QTest::mouseClick(fixture::child<QToolButton>(f, "avancar"), Qt::LeftButton);
        QCOMPARE(ref1->text(), QStringLiteral("Chassi"));
        // The rows now hold references 1, 0, 2, 3, 4 and so on. Ticks on rows 1, 3 and 5 therefore
        // give levels 1, 2 and 4: the order comes from the rows, the numbers from the references.
        fixture::child<QCheckBox>(f, "ref3")->setChecked(true);
        fixture::child<QCheckBox>(f, "ref5")->setChecked(true);
        fixture::typeAndLeave(f, "dat1", "01/05/2024");
        fixture::typeAndLeave(f, "dat2", "31/05/2024");
        const period_consumption::Params p = f.params();
        QCOMPARE(p.levels, (QList<int>{1, 2, 4}));
        // Blue was chosen while the year was in row 1 and now applies to Chassi.
        QCOMPARE(p.background[0], QColor(Qt::blue));
        QCOMPARE(p.background[1], QColor(Qt::white));
    }

    // Without a ticked reference only the message; with one the preview opens.
    void output() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_medias f(t.db());
        f.show();
        fixture::typeAndLeave(f, "dat1", "01/05/2024");
        fixture::typeAndLeave(f, "dat2", "31/05/2024");
        // Both dates are in, so the message can only come from the missing reference.
        fixture::click(f, "visualizar");
        QCOMPARE(d.texts(), QStringList{"Selecione pelo menos uma referência"});
        QVERIFY(d.modalForms.isEmpty());
        fixture::child<QCheckBox>(f, "ref2")->setChecked(true);
        // Escape opens the preview here, as the button would, and must leave the form open, which
        // the last check confirms.
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        // The second row starts out as Chassi, so the only band is chassis 001, the one with
        // fuellings in company 001.
        QCOMPARE(f.lastPageModel().texts(1, "cp1"), QStringList{"001"});
        QVERIFY(f.isVisible());
    }
};

DARVO_TEST(TestConsumo)

} // namespace test_consumo

#include "test_consumo.moc"
