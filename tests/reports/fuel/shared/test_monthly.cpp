// The monthly reports: the month proposal of the year field, diesel per month per vehicle
// (column totals, suppressed lines, daily averages, consolidation) and the two-year comparison
// with its stored row, the chassis comparison with its stored rows.

#include "controls/textedit.h"
#include "db/transaction.h"
#include "form_driver.h"
#include "fuel_fixture.h"
#include "reports/fuel/chassis_monthly_chart/chassis_monthly.h"
#include "reports/fuel/chassis_monthly_chart/gra_consumo_mensal.h"
#include "reports/fuel/diesel_consumed/diesel_year_comparison.h"
#include "reports/fuel/diesel_per_month/dvo_consumo_diesel.h"
#include "reports/fuel/diesel_per_month/monthly_diesel.h"
#include "reports/fuel/shared/months.h"
#include "scripted_dialogs.h"
#include "test_registry.h"
#include "workstations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

namespace test_monthly {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

namespace {

// One character per month from January on, so a failed comparison shows at once which boxes
// differ: "xx.........." is January and February.
QString boxesText(const months::Boxes& b) {
    QString s;
    for (bool on : b)
        s += on ? u'x' : u'.';
    return s;
}

// Fields not set here, the km among them, keep the defaults of the fixture; the tests built on
// this helper look at litres only.
void fuelling(db::Database& db, const QString& emp, const QString& car, const QDate& d,
              double diesel, int seq = 1) {
    fixture::Abast a;
    a.emp = emp;
    a.car = car;
    a.dat = d;
    a.diesel = diesel;
    a.seq = seq;
    fixture::abast(db, a);
}

// The default "A" is an active vehicle and "V" a sold one, which is the difference the active-only
// case depends on.
void vehicle(db::Database& db, const QString& emp, const QString& cod, const QString& con = "A") {
    fixture::Carro c;
    c.emp = emp;
    c.cod = cod;
    c.con = con;
    fixture::carro(db, c);
}

// 2024 of company 001: 10 fuels 1,000 l in February and 3,000 l in May; 20 (sold) 500 l in
// February; 30 fuels only in December; 40 has +100 in January and -100 in March (total 0);
// 50 of company 002 fuels 700 l in February; 10 of 002 fuels 80 l in May; 2023 is outside.
void year2024(db::Database& db) {
    vehicle(db, "001", "10");
    vehicle(db, "001", "20", "V");
    vehicle(db, "001", "30");
    vehicle(db, "001", "40");
    // 60 is registered but never fuels, so the expected lists also prove that a vehicle without
    // diesel gets no line.
    vehicle(db, "001", "60");
    vehicle(db, "002", "50");
    vehicle(db, "002", "10");
    fuelling(db, "001", "10", QDate(2024, 2, 10), 600);
    // The last day of a leap February: a month range ending on the 28th would lose these 400 l and
    // show 600 instead of 1,000.
    fuelling(db, "001", "10", QDate(2024, 2, 29), 400, 2);
    fuelling(db, "001", "10", QDate(2024, 5, 1), 3000);
    fuelling(db, "001", "20", QDate(2024, 2, 1), 500);
    fuelling(db, "001", "30", QDate(2024, 12, 31), 200);
    // Vehicle 40 adds up to zero over the year and gets no line, yet its 100 l still count in the
    // January total and its -100 l in the year total.
    fuelling(db, "001", "40", QDate(2024, 1, 31), 100);
    fuelling(db, "001", "40", QDate(2024, 3, 1), -100);
    fuelling(db, "002", "50", QDate(2024, 2, 3), 700);
    fuelling(db, "002", "10", QDate(2024, 5, 3), 80);
    // The day before the year begins, with an amount large enough to upset any total it slipped
    // into.
    fuelling(db, "001", "10", QDate(2023, 12, 31), 9999);
}

// 2023: 200 l in January, 1,000 l in March and, in company 002, 500 l in February; 2024: 0.3333 l
// three times in February and 300 l in June.
void twoYearsGarage(db::Database& db) {
    fuelling(db, "001", "10", QDate(2023, 1, 31), 200);
    fuelling(db, "001", "10", QDate(2023, 3, 1), 1000);
    fuelling(db, "002", "10", QDate(2023, 2, 1), 500);
    // The three add up to 0.9999, which is 1.00 at two decimals. Rounding each fuelling first
    // would give 3 x 0.33 = 0.99, so the expected 1.00 also fixes the order: add, then round.
    for (int i = 1; i <= 3; ++i)
        fuelling(db, "001", "10", QDate(2024, 2, i), 0.3333);
    fuelling(db, "001", "10", QDate(2024, 6, 30), 300);
}

// Chassis 001: 10 runs 3,000 km / 1,000 l in January and 5,000 km / 1,500 l in March; 11 has
// km but no diesel in March; 12 is a support vehicle (900 km / 100 l); 20 of chassis 002 runs
// 1,000 km / 500 l; 10 of company 002 is out.
void chassisGarage(db::Database& db) {
    db::execute(db, "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) VALUES ('001', '001', "
                    "'MERCEDES', 'OF-1721'), ('001', '002', 'VOLVO', 'B270F')");
    // 12 shares chassis 001 with 10 and 11 but has tfo 2, the support type, so it must stay out of
    // the vehicle list while still counting for the fleet.
    for (const char* cod : {"10", "11", "12", "20"}) {
        fixture::Carro c;
        c.cod = cod;
        c.cma = QString(cod) == "20" ? "002" : "001";
        c.tfo = QString(cod) == "12" ? 2 : 1;
        fixture::carro(db, c);
    }
    auto f = [&](const QString& emp, const QString& car, const QDate& d, double km, double od) {
        fixture::Abast a;
        a.emp = emp;
        a.car = car;
        a.dat = d;
        a.km = km;
        a.diesel = od;
        fixture::abast(db, a);
    };
    f("001", "10", QDate(2024, 1, 10), 3000, 1000);
    f("001", "10", QDate(2024, 3, 10), 5000, 1500);
    f("001", "11", QDate(2024, 3, 11), 400, 0);
    f("001", "12", QDate(2024, 3, 12), 900, 100);
    f("001", "20", QDate(2024, 3, 12), 1000, 500);
    // Same vehicle code and month as a vehicle of company 001, with figures that would change the
    // results visibly if the company were not part of the filter.
    f("002", "10", QDate(2024, 3, 12), 7777, 7);
}

// Takes month numbers from 1 to 12, while the boxes are indexed from 0. allBut({}) ticks the whole
// year.
months::Boxes allBut(std::initializer_list<int> unchecked) {
    months::Boxes b;
    b.fill(true);
    for (int m : unchecked)
        b[m - 1] = false;
    return b;
}

} // namespace

class TestMonthly : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void proposal_data() {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("resetOthers");
        QTest::addColumn<QString>("boxes"); // empty: the boxes are kept
        // The current year proposes the months already finished: in May, January to April.
        QTest::newRow("current year in May")
            << "2025" << QDate(2025, 5, 15) << false << "xxxx........";
        QTest::newRow("current year in March")
            << "2025" << QDate(2025, 3, 15) << true << "xx..........";
        // No month is finished yet in January, so January itself is proposed rather than nothing.
        QTest::newRow("January: January only")
            << "2025" << QDate(2025, 1, 2) << true << "x...........";
        // December is the other exception: the running month is included, where the general rule
        // would stop at November.
        QTest::newRow("December: all") << "2025" << QDate(2025, 12, 1) << false << "xxxxxxxxxxxx";
        // resetOthers only matters for a year other than the current one: when true, an earlier
        // year ticks every box and a later one clears them all; when false, the boxes are left as
        // they are.
        QTest::newRow("earlier year checks all")
            << "2024" << QDate(2025, 3, 15) << true << "xxxxxxxxxxxx";
        QTest::newRow("later year checks none")
            << "2026" << QDate(2025, 3, 15) << true << "............";
        QTest::newRow("earlier year keeps the boxes")
            << "2024" << QDate(2025, 3, 15) << false << "";
        // A blank year proposes nothing, even with resetOthers set.
        QTest::newRow("empty year") << "  " << QDate(2025, 3, 15) << true << "";
    }
    void proposal() {
        QFETCH(QString, ano);
        QFETCH(QDate, today);
        QFETCH(bool, resetOthers);
        QFETCH(QString, boxes);
        const auto b = months::proposal(ano, today, resetOthers);
        // No proposal becomes the empty string, whereas a proposal with nothing ticked is twelve
        // dots. The two must stay apart: the first keeps the boxes, the second clears them.
        QCOMPARE(b ? boxesText(*b) : QString(), boxes);
    }

    void monthRanges() {
        // The ranges are indexed from 0, so [1] is February and [3] is April.
        QCOMPARE(months::ranges(2024)[1].last, QDate(2024, 2, 29));
        QCOMPARE(months::ranges(2023)[1].last, QDate(2023, 2, 28));
        QCOMPARE(months::ranges(2023)[3].last, QDate(2023, 4, 30));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, months::yearOf("0000"));
    }

    // The form: the year proposes the months of the current year only and enables the output.
    void form() {
        TestDb t;
        ScriptedDialogs d;
        // The clock is set before the form exists, so the proposal is worked out against 20 May
        // 2025 and not the day of the run.
        Clock::setFixed(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
        Tdvo_consumo_diesel f(t.db());
        QVERIFY(!fixture::enabled(f, "visualizar"));
        // "24" is padded to 0024, a year other than the current one. That is enough to enable the
        // output, but the boxes stay as they were, so this form does not reset them for other
        // years.
        fixture::typeAndLeave(f, "ano", "24");
        QCOMPARE(fixture::text(f, "ano"), QStringLiteral("0024"));
        QVERIFY(fixture::enabled(f, "visualizar"));
        QVERIFY(fixture::child<QCheckBox>(f, "mes12")->isChecked()); // kept
        fixture::typeAndLeave(f, "ano", "2025");
        // Seen from 20 May 2025, the current year leaves January to April ticked.
        QCOMPARE(f.params().boxes, allBut({5, 6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(f.params().year, 2025);
    }

    void consumption_data() {
        QTest::addColumn<bool>("ativos");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QList<int>>("unchecked");
        // cars, fev and media run in parallel: the entry at one position in each belongs to the
        // same printed line. A single blank marks a month without diesel.
        QTest::addColumn<QStringList>("cars");
        QTest::addColumn<QStringList>("fev");
        QTest::addColumn<QStringList>("media");
        QTest::addColumn<QStringList>("totals"); // JAN, FEV, MAI, DEZ, TOTAL, MÉDIA
        QTest::addColumn<QStringList>("share");  // % MES of JAN, FEV, MAI, DEZ
        // TOTAL is 100 + 1,500 - 100 + 3,000 + 200 = 4,700, with the -100 of March included. MÉDIA
        // divides by the four months above zero: 4,700 / 4 = 1,175. Vehicle 10 averages 4,000 over
        // its two months.
        QTest::newRow("all months")
            << false << false << QList<int>{} << QStringList{"10", "20", "30"}
            << QStringList{"1,000.0", "500.0", " "} << QStringList{"2,000.0", "500.0", "200.0"}
            << QStringList{"100.0", "1,500.0", "3,000.0", "200.0", "4,700.0", "1,175.0"}
            << QStringList{"2", "32", "64", "4"};
        // Without the 500 l of vehicle 20, February falls to 1,000 and the total to 4,200; the
        // shares follow the new total, so May rises to 3,000 / 4,200 = 71%.
        QTest::newRow("active only: the sold vehicle out of the totals")
            << true << false << QList<int>{} << QStringList{"10", "30"}
            << QStringList{"1,000.0", " "} << QStringList{"2,000.0", "200.0"}
            << QStringList{"100.0", "1,000.0", "3,000.0", "200.0", "4,200.0", "1,050.0"}
            << QStringList{"2", "24", "71", "5"};
        // An unchecked month leaves the columns, the total and the divisor alike: 4,500 / 3 =
        // 1,500. Vehicle 30 fuels only in December, so nothing of it is left to print.
        QTest::newRow("December unchecked: 30 not listed")
            << false << false << QList<int>{12} << QStringList{"10", "20"}
            << QStringList{"1,000.0", "500.0"} << QStringList{"2,000.0", "500.0"}
            << QStringList{"100.0", "1,500.0", "3,000.0", " ", "4,500.0", "1,500.0"}
            << QStringList{"2", "33", "67", " "};
        // Code 10 exists in both companies and stays two lines: the one of 002 shows a blank
        // February and its own 80 l. February becomes 1,000 + 500 + 700 = 2,200.
        QTest::newRow("consolidated: every company's vehicles with their own fuellings")
            << false << true << QList<int>{} << QStringList{"10", "10", "20", "30", "50"}
            << QStringList{"1,000.0", " ", "500.0", " ", "700.0"}
            << QStringList{"2,000.0", "80.0", "500.0", "200.0", "700.0"}
            << QStringList{"100.0", "2,200.0", "3,080.0", "200.0", "5,480.0", "1,370.0"}
            << QStringList{"2", "40", "56", "4"};
    }
    void consumption() {
        QFETCH(bool, ativos);
        QFETCH(bool, consolidar);
        QFETCH(QList<int>, unchecked);
        QFETCH(QStringList, cars);
        QFETCH(QStringList, fev);
        QFETCH(QStringList, media);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, share);
        TestDb t;
        year2024(t.db());
        monthly_diesel::Params p;
        p.session = fixture::reportSession();
        p.year = 2024;
        p.boxes.fill(true);
        for (int m : unchecked)
            p.boxes[m - 1] = false;
        p.ativos = ativos;
        p.consolidar = consolidar;
        const rpt::PageModel m = layOut({monthly_diesel::graphic(t.db(), p)});
        QCOMPARE(m.texts(1, "C_COD"), cars);
        QCOMPARE(m.texts(1, "v2"), fev);
        QCOMPARE(m.texts(1, "v14"), media);
        QStringList got;
        // t1 to t12 are the months, t13 the total and t14 the average. value(0) yields an empty
        // string when a field was not printed, so the case fails in the comparison and not on an
        // index.
        for (const char* n : {"t1", "t2", "t5", "t12", "t13", "t14"})
            got << m.texts(1, n).value(0);
        QCOMPARE(got, totals);
        QStringList pct;
        for (const char* n : {"m1", "m2", "m5", "m12"})
            pct << m.texts(1, n).value(0);
        QCOMPARE(pct, share);
        QCOMPARE(m.texts(1, "subtitulo"), QStringList{"Consumo de Diesel por Mês - 2024"});
    }

    // 1,000 litres in February: 34.5 a day in 2024 (29 days), 35.7 in 2023 (28 days); a
    // vehicle's average is over its months with diesel.
    void dailyAverage_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("perDay");
        // The divisor is the number of days of the month, not of days with a fuelling: 1,000 / 29
        // = 34.48 and 1,000 / 28 = 35.71.
        QTest::newRow("leap year") << 2024 << "34.5";
        QTest::newRow("common year") << 2023 << "35.7";
    }
    void dailyAverage() {
        QFETCH(int, year);
        QFETCH(QString, perDay);
        TestDb t;
        vehicle(t.db(), "001", "10");
        fuelling(t.db(), "001", "10", QDate(year, 2, 1), 1000);
        monthly_diesel::Params p;
        p.session = fixture::reportSession();
        p.year = year;
        p.boxes.fill(true);
        const rpt::PageModel m = layOut({monthly_diesel::graphic(t.db(), p)});
        QCOMPARE(m.texts(1, "r2"), QStringList{perDay});
        QCOMPARE(m.texts(1, "m2"), QStringList{"100"});
        // A single month has diesel, so the average equals that month; dividing by twelve would
        // give 83.3.
        QCOMPARE(m.texts(1, "v14"), QStringList{"1,000.0"});
        // A month without diesel prints a blank daily average, not 0.0.
        QCOMPARE(m.texts(1, "r1"), QStringList{" "});
    }

    // The stored row: the year before always has twelve months, unchecked months of the typed
    // year are 0, averages over the months above zero, figures at two decimals on every server.
    void twoYears_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QList<int>>("unchecked");
        QTest::addColumn<QStringList>("before"); // JAN, FEV, MAR, total, average
        QTest::addColumn<QStringList>("typed");  // JAN, FEV, JUN, total, average
        // The typed year has 1 + 300 = 301 l over two months above zero, hence 150.50; the year
        // before has 1,200 / 2 = 600.
        QTest::newRow("company") << false << QList<int>{}
                                 << QStringList{"200.00", "0.00", "1000.00", "1200.00", "600.00"}
                                 << QStringList{"0.00", "1.00", "300.00", "301.00", "150.50"};
        QTest::newRow("June unchecked")
            << false << QList<int>{6}
            << QStringList{"200.00", "0.00", "1000.00", "1200.00", "600.00"}
            << QStringList{"0.00", "1.00", "0.00", "1.00", "1.00"};
        // The first three months are unchecked, yet the year before keeps its figures for them:
        // 200 + 500 + 1,000 = 1,700, and 1,700 / 3 = 566.67. Company 002 brings the 500 l of
        // February. Only the typed year loses months.
        QTest::newRow("consolidated")
            << true << QList<int>{1, 2, 3}
            << QStringList{"200.00", "500.00", "1000.00", "1700.00", "566.67"}
            << QStringList{"0.00", "0.00", "300.00", "300.00", "300.00"};
    }
    void twoYears() {
        QFETCH(bool, consolidar);
        QFETCH(QList<int>, unchecked);
        QFETCH(QStringList, before);
        QFETCH(QStringList, typed);
        TestDb t;
        twoYearsGarage(t.db());
        diesel_year_comparison::Params p{2024, allBut({}), consolidar, fixture::reportSession()};
        for (int m : unchecked)
            p.boxes[m - 1] = false;
        diesel_year_comparison::fill(t.db(), p);
        const auto s = diesel_year_comparison::read(t.db(), "001", 2024);
        // read() gives nothing when there is no stored row, so this must pass before the row is
        // used.
        QVERIFY(s);
        // m3 is the third month shown: March for the year before and June for the typed year, the
        // months in which each has its larger amount.
        auto list = [](const diesel_year_comparison::Year& y, int m3) {
            return QStringList{y.months[0].toString(2), y.months[1].toString(2),
                               y.months[m3 - 1].toString(2), y.total.toString(2),
                               y.average.toString(2)};
        };
        QCOMPARE(list(s->before, 3), before);
        QCOMPARE(list(s->typed, 6), typed);
        db::Query q(t.db());
        q.exec("SELECT DC_AN1, DC_B02 FROM MAN_DIESEL_CONSUMIDO WHERE DC_EMP = '001'");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QStringLiteral("2023"));
        if (!unchecked.contains(2))
            QCOMPARE(q.fixed(1), Fixed::fromInt(1)); // 0.3333 three times, stored as 1.00
        // Reading at four places must give the same as at two: no further decimals were stored.
        // SQLite does not round to a declared scale by itself, so the value has to be rounded
        // before it is written.
        QCOMPARE(q.fixed(1, 4), q.fixed(1, 2));
    }

    // A new run replaces the company's row of that year (rows of other years and companies stay);
    // a year without diesel leaves no row; a failing insert leaves the old row in place.
    void twoYearsReplaced() {
        TestDb t;
        ScriptedDialogs d;
        twoYearsGarage(t.db());
        // This row of another company must survive both runs, while the 55 stored next for company
        // 001 must give way to the new figures.
        db::execute(t.db(), "INSERT INTO MAN_DIESEL_CONSUMIDO (DC_EMP, DC_AN0, DC_AN1, DC_A13) "
                            "VALUES ('002', '2024', '2023', 77)");
        db::execute(t.db(), "INSERT INTO MAN_DIESEL_CONSUMIDO (DC_EMP, DC_AN0, DC_AN1, DC_A13) "
                            "VALUES ('001', '2024', '2023', 55)");
        diesel_year_comparison::Params p{2024, allBut({}), false, fixture::reportSession()};
        diesel_year_comparison::fill(t.db(), p);
        diesel_year_comparison::fill(t.db(), p);
        QCOMPARE(diesel_year_comparison::read(t.db(), "001", 2024)->before.total,
                 Fixed::fromInt(1200));
        auto count = [&] {
            db::Query q(t.db());
            q.exec("SELECT COUNT(*) FROM MAN_DIESEL_CONSUMIDO");
            q.next();
            return q.integer(0);
        };
        // One row for 002 and one for 001: the second run replaced what the first had stored.
        QCOMPARE(count(), 2);

        // PostgreSQL needs a function behind the trigger; SQLite takes the statement in the
        // trigger body. Either way every insert into the table fails from here on.
        if (TestDb::postgres()) {
            db::execute(t.db(), "CREATE FUNCTION forced_failure() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'forced'; END $$ LANGUAGE plpgsql");
            db::execute(t.db(), "CREATE TRIGGER forced BEFORE INSERT ON MAN_DIESEL_CONSUMIDO "
                                "FOR EACH ROW EXECUTE FUNCTION forced_failure()");
        } else {
            db::execute(t.db(), "CREATE TRIGGER forced BEFORE INSERT ON MAN_DIESEL_CONSUMIDO "
                                "BEGIN SELECT RAISE(ABORT, 'forced'); END");
        }
        p.boxes[0] = false;
        QVERIFY_THROWS_EXCEPTION(std::exception, diesel_year_comparison::fill(t.db(), p));
        // The old row can still be read, so whatever the failed run had removed was restored along
        // with it.
        QCOMPARE(diesel_year_comparison::read(t.db(), "001", 2024)->typed.total,
                 Fixed::fromInt(301));
        QCOMPARE(count(), 2);

        // Neither 2029 nor 2030 has diesel. The trigger is still in place, so this call can return
        // normally only if it inserts nothing.
        diesel_year_comparison::fill(t.db(), {2030, allBut({}), false, fixture::reportSession()});
        QVERIFY(!diesel_year_comparison::read(t.db(), "001", 2030));
    }

    // Two workstations store the same figures at once (the company's year, the user's months of a
    // chassis): the second waits for the first and replaces its rows; nothing fails or doubles.
    void storedByTwoAtOnce_data() {
        QTest::addColumn<bool>("chassis");
        QTest::newRow("diesel of the year") << false;
        QTest::newRow("months of a chassis") << true;
    }
    void storedByTwoAtOnce() {
        QFETCH(bool, chassis);
        TestDb t;
        chassis ? chassisGarage(t.db()) : twoYearsGarage(t.db());
        // The connection is a parameter because the same run is made twice: by the first station
        // inside its open transaction and by the second one.
        const auto fill = [chassis](db::Database& station) {
            if (chassis)
                chassis_monthly::fill(station,
                                      {2024, allBut({}), "001", chassis_monthly::KmPerLitre,
                                       fixture::reportSession()});
            else
                diesel_year_comparison::fill(station,
                                             {2024, allBut({}), false, fixture::reportSession()});
        };
        const QString rows = chassis ? "SELECT COUNT(*) FROM MAN_CONSUMO_MENSAL"
                                     : "SELECT COUNT(*) FROM MAN_DIESEL_CONSUMIDO";
        // Opened before the first run, so that its rows are still uncommitted when the second
        // station starts.
        db::Transaction held(t.db());
        fill(t.db());
        const int once = db::scalar(t.db(), rows).toInt();
        // With no rows stored, the equal counts at the end would prove nothing.
        QVERIFY(once > 0);
        QCOMPARE(testsupport::whileHeld(t, held, fill), QString());
        // The same count as after the first run alone: the second replaced the rows instead of
        // adding its own.
        QCOMPARE(db::scalar(t.db(), rows).toInt(), once);
    }

    // The layout reads the stored row: months without diesel blank, averages and totals always.
    void twoYearsLayout() {
        TestDb t;
        twoYearsGarage(t.db());
        // The figures must be stored first: graphic() is given only a company and a year, and
        // finds the rest in the row.
        diesel_year_comparison::fill(t.db(), {2024, allBut({}), false, fixture::reportSession()});
        const rpt::PageModel m = layOut({diesel_year_comparison::graphic(t.db(), "001", 2024)});
        QCOMPARE(m.texts(1, "subtitulo"),
                 QStringList{"Comparativo de Diesel Consumido - 2023 e 2024"});
        QCOMPARE(m.texts(1, "ano1"), QStringList{"2023"});
        QCOMPARE(m.texts(1, "ano0"), QStringList{"2024"});
        QCOMPARE(m.texts(1, "a1"), QStringList{"200"});
        // A month without diesel is an empty text here, while the diesel per month report prints a
        // single blank.
        QCOMPARE(m.texts(1, "a2"), QStringList{""});
        QCOMPARE(m.texts(1, "a13"), QStringList{"1,200"});
        QCOMPARE(m.texts(1, "a14"), QStringList{"600"});
        QCOMPARE(m.texts(1, "b2"), QStringList{"1"});
        // The stored 150.50 prints as 151: whole litres with the half going up, where ties to even
        // would print 150.
        QCOMPARE(m.texts(1, "b14"), QStringList{"151"});
        // Without a stored row the report still has its one page, only without figures.
        const rpt::PageModel empty = layOut({diesel_year_comparison::graphic(t.db(), "001", 2031)});
        QCOMPARE(empty.pageCount(), 1);
        QVERIFY(empty.texts(1, "a13").isEmpty());
    }

    // One value per vehicle of the chassis by indicator; the chassis average (km per litre leaves
    // out vehicles without diesel) and the fleet's km per litre with support vehicles.
    void chassis_data() {
        QTest::addColumn<int>("indicador");
        QTest::addColumn<QList<int>>("unchecked");
        QTest::addColumn<QStringList>("values"); // b1, b2
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("frota");
        // Vehicle 10 runs 8,000 km in two months, 4,000 a month; 11 runs 400 in one. The chassis
        // average is (4,000 + 400) / 2 = 2,200. The fleet figure takes in chassis 002, the support
        // vehicle and the km of 11: 10,300 km / 3,100 l = 3.32.
        QTest::newRow("km per month") << int(chassis_monthly::KmRun) << QList<int>{}
                                      << QStringList{"4,000.00", "400.00"} << "2,200.00"
                                      << "3.32";
        // Here vehicle 11 counts with its zero: (1,250 + 0) / 2 = 625.
        QTest::newRow("diesel per month") << int(chassis_monthly::Diesel) << QList<int>{}
                                          << QStringList{"1,250.00", "0.00"} << "625.00"
                                          << "3.32";
        // 8,000 km / 2,500 l = 3.20. Counting the zero of 11 would halve the chassis average to
        // 1.60.
        QTest::newRow("km per litre without the vehicle with no diesel")
            << int(chassis_monthly::KmPerLitre) << QList<int>{} << QStringList{"3.20", "0.00"}
            << "3.20"
            << "3.32";
        // With March unchecked, 11 has no figures left and its place is blank instead of 0.00. The
        // fleet follows the same months: 3,000 km / 1,000 l = 3.00.
        QTest::newRow("January only") << int(chassis_monthly::KmRun) << QList<int>{2, 3}
                                      << QStringList{"3,000.00", " "} << "3,000.00"
                                      << "3.00";
    }
    void chassis() {
        QFETCH(int, indicador);
        QFETCH(QList<int>, unchecked);
        QFETCH(QStringList, values);
        QFETCH(QString, media);
        QFETCH(QString, frota);
        TestDb t;
        chassisGarage(t.db());
        chassis_monthly::Params p{2024, allBut({}), "001", indicador, fixture::reportSession()};
        for (int m : unchecked)
            p.boxes[m - 1] = false;
        // fill() stores the vehicle rows and returns the fleet figure, which is handed on to
        // graphic(); the two calls must therefore use the same parameters.
        const auto fleet = chassis_monthly::fill(t.db(), p);
        const rpt::PageModel m = layOut({chassis_monthly::graphic(t.db(), p, fleet)});
        QCOMPARE(m.texts(1, "cha1"), QStringList{"MERCEDES"});
        QCOMPARE(m.texts(1, "cha2"), QStringList{"OF-1721"});
        QCOMPARE(m.texts(1, "a1"), QStringList{"10"});
        QCOMPARE(m.texts(1, "a2"), QStringList{unchecked.isEmpty() ? "11" : " "});
        // The third place stays blank: neither the support vehicle 12 nor 20 of the other chassis
        // is listed.
        QCOMPARE(m.texts(1, "a3"), QStringList{" "});
        // The outer parentheses keep the commas of the braced list from being read as separate
        // arguments of the macro.
        QCOMPARE((QStringList{m.texts(1, "b1").value(0), m.texts(1, "b2").value(0)}), values);
        QCOMPARE(m.texts(1, "b55"), QStringList{media});
        QCOMPARE(m.texts(1, "b56"), QStringList{frota});
    }

    // 60 vehicles: 54 shown, all 60 in the chassis average.
    void chassisSixtyVehicles() {
        TestDb t;
        chassisGarage(t.db());
        for (int i = 0; i < 60; ++i) {
            fixture::Carro c;
            // Codes run from 100 to 159, so the 54th vehicle in order is 153. The chassis is left
            // to the fixture, whose default is the one asked for below.
            c.cod = QString::number(100 + i);
            fixture::carro(t.db(), c);
            fixture::Abast a;
            a.car = c.cod;
            a.dat = QDate(2024, 5, 2);
            // The six vehicles beyond the 54 places run far more km, so leaving them out of the
            // average would show at once: 100.00 instead of 790.00.
            a.km = i < 54 ? 100 : 7000;
            a.diesel = 10;
            fixture::abast(t.db(), a);
        }
        // Unchecking January to March removes the fuellings of chassisGarage and leaves just the
        // sixty of May.
        chassis_monthly::Params p{2024, allBut({1, 2, 3}), "001", chassis_monthly::KmRun,
                                  fixture::reportSession()};
        const auto fleet = chassis_monthly::fill(t.db(), p);
        const rpt::PageModel m = layOut({chassis_monthly::graphic(t.db(), p, fleet)});
        QCOMPARE(m.texts(1, "a54"), QStringList{"153"});
        QCOMPARE(m.texts(1, "b54"), QStringList{"100.00"});
        QCOMPARE(m.texts(1, "b55"), QStringList{"790.00"}); // (54 x 100 + 6 x 7,000) / 60
    }

    // The user's rows of the company are replaced on a new run, other users' stay; a failing
    // insert leaves the rows of the last run.
    void chassisRowsReplaced() {
        TestDb t;
        ScriptedDialogs d;
        chassisGarage(t.db());
        // The row has the same company, vehicle and month as one of the user's own, so only the
        // user tells them apart when the old rows are replaced.
        db::execute(t.db(),
                    "INSERT INTO MAN_CONSUMO_MENSAL (C_EMP, C_USU, C_DA1, C_DA2, C_CAR, "
                    "C_KM) VALUES ('001', 'MARIA', ?, ?, '10', 1)",
                    {QDate(2024, 1, 1), QDate(2024, 1, 31)});
        chassis_monthly::Params p{2024, allBut({}), "001", chassis_monthly::KmPerLitre,
                                  fixture::reportSession()};
        // Run twice on purpose: rows that were added instead of replaced would appear doubled in
        // the list.
        chassis_monthly::fill(t.db(), p);
        chassis_monthly::fill(t.db(), p);
        auto rows = [&] {
            db::Query q(t.db());
            // The order is spelled out because the database promises none without it, and the
            // lists are compared position by position.
            q.exec("SELECT C_USU, C_CAR, C_DA1, C_KL FROM MAN_CONSUMO_MENSAL ORDER BY C_USU, "
                   "C_CAR, C_DA1");
            QStringList out;
            while (q.next())
                out << q.text(0) + u' ' + q.text(1) + u' ' + q.date(2).toString("MM") + u' ' +
                           q.fixed(3).toString(2);
            return out;
        };
        // One row per vehicle and month with a fuelling: 3,000 / 1,000 = 3.00 and 5,000 / 1,500 =
        // 3.33. Vehicle 11 has no diesel and gets 0.00 instead of a division by zero. The row of
        // the other user was stored without km per litre and reads as 0.00.
        const QStringList expected = {"JOSE 10 01 3.00", "JOSE 10 03 3.33", "JOSE 11 03 0.00",
                                      "MARIA 10 01 0.00"};
        QCOMPARE(rows(), expected);
        if (TestDb::postgres()) {
            db::execute(t.db(), "CREATE FUNCTION forced_failure() RETURNS trigger AS $$ BEGIN "
                                "RAISE EXCEPTION 'forced'; END $$ LANGUAGE plpgsql");
            db::execute(t.db(), "CREATE TRIGGER forced BEFORE INSERT ON MAN_CONSUMO_MENSAL "
                                "FOR EACH ROW EXECUTE FUNCTION forced_failure()");
        } else {
            db::execute(t.db(), "CREATE TRIGGER forced BEFORE INSERT ON MAN_CONSUMO_MENSAL "
                                "BEGIN SELECT RAISE(ABORT, 'forced'); END");
        }
        QVERIFY_THROWS_EXCEPTION(std::exception, chassis_monthly::fill(t.db(), p));
        // The whole list is unchanged, so the failed run neither lost the earlier rows nor left
        // some of its own behind.
        QCOMPARE(rows(), expected);
    }

    // The output waits for a year and a chassis; the chassis list comes from the registry.
    void chassisForm() {
        TestDb t;
        chassisGarage(t.db());
        Tgra_consumo_mensal f(t.db());
        auto* chassis = fixture::child<QComboBox>(f, "chassis");
        QCOMPARE(chassis->count(), 2);
        QCOMPARE(chassis->itemText(1), QStringLiteral("002 - VOLVO - B270F"));
        fixture::typeAndLeave(f, "ano", "2024");
        // The year alone is not enough: filling the list of chassis does not count as choosing
        // one.
        QVERIFY(!fixture::enabled(f, "visualizar"));
        chassis->setCurrentIndex(1);
        // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the
        // test sends the signal itself.
        emit chassis->activated(1);
        QVERIFY(fixture::enabled(f, "visualizar"));
        QCOMPARE(f.params().chassis, QStringLiteral("002"));
        // Km per litre is the indicator when the user has not chosen another.
        QCOMPARE(f.params().indicador, int(chassis_monthly::KmPerLitre));
    }

    // A year without diesel: no line, blank totals but the grand total, no division by zero.
    void emptyYear() {
        TestDb t;
        // A vehicle is registered, so the empty report comes from the missing fuellings and not
        // from an empty registry.
        vehicle(t.db(), "001", "10");
        monthly_diesel::Params p;
        p.session = fixture::reportSession();
        p.year = 2020;
        p.boxes.fill(true);
        const rpt::PageModel m = layOut({monthly_diesel::graphic(t.db(), p)});
        QCOMPARE(m.pageCount(), 1);
        QVERIFY(m.texts(1, "C_COD").isEmpty());
        // The grand total is printed even at zero, while the average and the monthly shares, which
        // would divide by zero, stay blank.
        QCOMPARE(m.texts(1, "t13"), QStringList{"0.0"});
        QCOMPARE(m.texts(1, "t14"), QStringList{" "});
        QCOMPARE(m.texts(1, "m1"), QStringList{" "});
    }
};

DARVO_TEST(TestMonthly)

} // namespace test_monthly

#include "test_monthly.moc"
