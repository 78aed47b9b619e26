// The daily closing: the checks of a day on a small garage, the closing with its stock document,
// and reopening that takes the document back so that closing again issues the day once.

#include "controls/currencyedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/transaction.h"
#include "form_driver.h"
#include "fuel/daily_closing/daily_closing.h"
#include "fuel/daily_closing/fechamento.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/pump_and_tank_days.h"
#include "scripted_dialogs.h"
#include "shared/stock_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace test_daily_closing {

using fixture::child;
using fixture::click;
using fixture::fx;
using fixture::typeAndLeave;

namespace {

// The day under test in almost every case. The form tests type it as 10/03/2024, and the cases
// that need another day count from it with addDays.
const QDate D(2024, 3, 10);

// Adds the vehicle and then gives its row the two stock items its fuellings draw on: the diesel
// and the top-up oil. P_MAT8 gets an item code with its digits blank, keeping just the dashes. The
// update finds the row by C_COD, so the vehicle has to be inserted first.
void vehicleWithItems(db::Database& db, const QString& car) {
    fixture::vehicle(db, {.cod = car});
    db::execute(db,
                "UPDATE MANCARRO SET P_MAT1 = ?, P_MAT2 = ?, P_MAT8 = '  -  -    ' WHERE "
                "C_COD = ?",
                {fixture::Diesel, fixture::TopUp, car});
}

// A garage whose day D has vehicle 1001 (100 l, 300 km, 2 l top-up oil) and 1002 (50 l, no km);
// the diesel pump 001 pumped 150 l.
void garage(db::Database& db) {
    // The stock side goes in first. It brings the warehouse balances the expectations start from,
    // 1000 litres of diesel and 300 of top-up oil in D01.
    fixture::stockSide(db);
    fixture::pump(db, "001", "D");
    fixture::pump(db, "002", "L");
    vehicleWithItems(db, "1001");
    vehicleWithItems(db, "1002");
    fixture::fuelling(db, D, {.car = "1001", .odi = 100, .rep = 2, .hkm = 300});
    fixture::fuelling(db, D, {.car = "1002", .odi = 50});
    // The meter goes from 1000 to 1150, which matches the 100 + 50 litres of the two vehicles, so
    // the pump check has nothing to report.
    fixture::pumpDay(db, "001", "001", D, 1000, 1150, 150);
    // Pump 002 is of kind L and its meter runs 500 litres. They must stay out of the diesel
    // comparison, or the pumps would show 650 litres against the vehicles' 150.
    fixture::pumpDay(db, "001", "002", D, 0, 500, 0);
    // The password is stored with trailing blanks, so the cases that type LIBERA also depend on
    // the stored value being trimmed.
    db::execute(db, "INSERT INTO SEGURANCA (S_EMP, S_COD2) VALUES ('001', 'LIBERA  ')");
}

// Company 001, day D and exit warehouse D01, with the tolerances in percent: the first for the
// vehicles' averages, the second for pumps against vehicles. Two calls with the same arguments
// give equal parameters, so tests build them afresh for the review and again for the writing.
fuel::ClosingParameters parameters(double toler1 = 15, double toler2 = 5) {
    return {QStringLiteral("001"), D, QStringLiteral("D01"), fx(toler1), fx(toler2), false};
}

// "vehicle litres" per vehicle of `sql` (vehicle, quantity), by vehicle.
QStringList perVehicle(db::Database& db, const QString& sql, const QVariantList& values = {}) {
    // The query must return the vehicle in its first column and the quantity in its second. The
    // values are bound in the order of its question marks.
    QStringList out;
    db::Query q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    // A vehicle whose quantity sums to zero gets no line, so a row that carries km and no litres
    // does not change the list.
    while (q.next())
        if (!q.fixed(1).isZero())
            out << q.text(0).trimmed() + u' ' + q.fixed(1).toString(1);
    return out;
}

// A write of day D that the closed day refuses, as a workstation makes it; its refusal's message,
// empty when it went through.
QString writeOfTheDay(db::Database& db, const QString& write) {
    // The record the posting cases share: a second fuelling of vehicle 1002, sequence 2, beside
    // the 50 litres garage() already gave it. Each case below adds just the fields that make it
    // that kind of write. The deleting and altering cases ignore the record and work on rows
    // garage() made, so garage() has to run first.
    fuel::Fuelling a;
    a.A_EMP = QStringLiteral("001");
    a.A_DAT = D;
    a.A_CAR = QStringLiteral("1002");
    a.A_SEQ = 2;
    // Turns a refusal into its message and success into an empty string, so that both outcomes can
    // be compared as text.
    const auto said = [](const std::optional<Refusal>& r) { return r ? r->message : QString(); };
    if (write == u"fuelling posted") {
        // A fuelling from tank 001. Written before the closing it brings vehicle 1002 to 50 + 30 =
        // 80 litres.
        a.A_DTA = a.A_DBO = QStringLiteral("001");
        a.A_ODI = fx(30);
        return said(fuel::saveFuelling(db, a, {}));
    }
    // No tank is named here, yet the litres still count for the vehicle: written before the
    // closing they make 50 + 20 = 70 litres issued for 1002.
    if (write == u"external fuelling posted") {
        a.A_TAB = QStringLiteral("E");
        a.A_ODI = fx(20);
        return said(fuel::saveFuelling(db, a, {}));
    }
    // Kilometres with no litres. The closed day must refuse them too, although they would move no
    // stock.
    if (write == u"km posted") {
        a.A_HKM = fx(80);
        return said(fuel::saveFuelling(db, a, {}));
    }
    // Deletes sequence 1, the 50 litres garage() posted for 1002, which leaves that vehicle with
    // nothing to issue.
    if (write == u"fuelling deleted")
        return said(
            fuel::deleteFuelling(db, *fuel::readFuelling(db, "001", D, "1002", 1), {}).refusal);
    if (write == u"day deleted")
        return said(fuel::deleteFuellingsOfDay(db, "001", D, "TORVAL", false).refusal);
    // The reading as stored is handed over together with the new one, which moves the final meter
    // from 1150 to 1180.
    if (write == u"pump readings altered")
        return said(
            fuel::updatePumpReading(db, "001", *fuel::readPumpReading(db, "001", "001", D),
                                    {QStringLiteral("001"), D, fx(1000), fx(1180), {}, fx(0), {}}));
    // The movement read now is passed along with the one to write, so the call has both the state
    // it starts from and the 500 litres to enter.
    if (write == u"tank entry") {
        fuel::TankMovement m;
        m.tank = QStringLiteral("001");
        m.day = D;
        m.ent = fx(500);
        return said(fuel::writeTankMovement(db, "001", fuel::readTankMovement(db, "001", D), m));
    }
    // An unknown name stops the run. Returning an empty string instead would read as a write that
    // went through.
    qFatal("no write %s", qPrintable(write));
}

// One text for all the items of a review, each as item, quantity moved, balance now, balance after
// and unit cost. For the garage's diesel that is 150.0 moved, 1000.0 now, 850.0 after, at 5.00.
QString items(const fuel::ClosingReview& a) {
    QStringList out;
    for (const fuel::ClosingItem& i : a.items)
        out << i.item + u' ' + i.moved.toString(1) + u' ' + i.currentBalance.toString(1) + u' ' +
                   i.finalBalance.toString(1) + u' ' + i.unitCost.toString(2);
    return out.join(QStringLiteral("; "));
}

} // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which it calls around every
// test and every data row, and the slots ending in _data, which supply the rows for the test of
// the same name. Nearly every test opens its own TestDb, so none builds on rows another one left.
// The class is declared in a source file, which is why the moc output is included at the very end.
class TestDailyClosing : public QObject {
    Q_OBJECT

private slots:
    // Fixes the clock before each test and row, and cleanup releases it afterwards, so that
    // results do not depend on the moment of the run.
    void init() { fixture::aprilFirstMorning(); }
    void cleanup() { Clock::setFixed({}); }

    // The day's km per litre against the seven days before, in both directions.
    void vehiclesOutOfTheAverage_data() {
        // The day has 10 litres and the week before it 60 + 40 = 100 litres, so the rows choose
        // the averages through the km: 30 km give 3.0 on the day, 250 km give 2.5 over the week.
        QTest::addColumn<double>("dayKm");
        QTest::addColumn<double>("weekKm");
        QTest::addColumn<double>("toler1");
        QTest::addColumn<QStringList>("listed");
        // The gap of 0.5 is 20 % of 2.5 and 16.7 % of 3.0, over the tolerance of 15 whichever
        // average is the base. The text listed shows the day's own average, not the week's.
        QTest::newRow("3.0 against 2.5")
            << 30.0 << 250.0 << 15.0 << QStringList{"1001       (3.0)"};
        QTest::newRow("2.5 against 3.0")
            << 25.0 << 300.0 << 15.0 << QStringList{"1001       (2.5)"};
        // The same averages as the first row, but a gap of at most 20 % is not over a tolerance of
        // 20.
        QTest::newRow("within tolerance") << 30.0 << 250.0 << 20.0 << QStringList();
        // The tolerance is zero, so the smallest gap would be listed. A vehicle with no km on the
        // day has no average to judge and is left out.
        QTest::newRow("no km on the day") << 0.0 << 250.0 << 0.0 << QStringList();
        // The other side missing: litres but no km in the week before, so there is nothing to
        // compare the day's 3.0 with, even at zero tolerance.
        QTest::newRow("nothing before") << 30.0 << 0.0 << 0.0 << QStringList();
    }
    void vehiclesOutOfTheAverage() {
        QFETCH(double, dayKm);
        QFETCH(double, weekKm);
        QFETCH(double, toler1);
        QFETCH(QStringList, listed);
        TestDb t;
        fixture::stockSide(t.db());
        // 1000 has a wild day first, so a vehicle after it cannot inherit its averages.
        fixture::fuelling(t.db(), D, {.car = "1000", .odi = 10, .hkm = 100});
        // Together with its 10.0 km per litre on the day, this gives vehicle 1000 an average of
        // 1.0 before it, far apart under every tolerance used here.
        fixture::fuelling(t.db(), D.addDays(-1), {.car = "1000", .odi = 100, .hkm = 100});
        fixture::fuelling(t.db(), D, {.car = "1001", .odi = 10, .hkm = dayKm});
        // Seven days back is the first day of the window and must count. Without it the vehicle
        // would have no km before the day at all.
        fixture::fuelling(t.db(), D.addDays(-7), {.car = "1001", .odi = 60, .hkm = weekKm});
        // A fuelling with litres and no km still weighs on the average: 250 km over 60 + 40 litres
        // are 2.5, while over 60 alone they would be about 4.2.
        fixture::fuelling(t.db(), D.addDays(-2), {.car = "1001", .odi = 40});
        // Eight days back lies outside the window. Were it counted, the average would drop to 251
        // km over 1100 litres, about 0.2, and the expected lists would no longer hold.
        fixture::fuelling(t.db(), D.addDays(-8), {.car = "1001", .odi = 1000, .hkm = 1});
        const fuel::ClosingReview a = fuel::reviewClosing(t.db(), parameters(toler1));
        // Vehicle 1000 is there to disturb the calculation, so its own line is taken out before
        // comparing. The blank after the code keeps the match to that exact vehicle.
        QStringList without1000 = a.vehiclesOut;
        without1000.removeIf([](const QString& s) { return s.startsWith("1000 "); });
        QCOMPARE(without1000, listed);
        // The 10 litres of each vehicle on the day itself. The fuellings of the days before must
        // not enter this total.
        QCOMPARE(a.vehicleConsumption, fx(20));
    }

    void pumpsAgainstVehicles_data() {
        // The vehicles took 1000 litres in every row. The meter readings decide the pump side, and
        // the tolerance decides whether the difference is reported.
        QTest::addColumn<double>("ini");
        QTest::addColumn<double>("enc");
        QTest::addColumn<double>("toler2");
        QTest::addColumn<bool>("outside");
        // 2050 - 1000 = 1050 litres pumped against 1000 fuelled, a difference of 50, over a
        // tolerance of 4 %.
        QTest::newRow("5 % over 4") << 1000.0 << 2050.0 << 4.0 << true;
        // The same 50 litres against a tolerance of 5 %: reaching the limit is still within it.
        QTest::newRow("5 % within 5") << 1000.0 << 2050.0 << 5.0 << false;
        // The final reading is lower than the initial one because the meter passed its last
        // figure: 1000 - 999950 + 1000000 = 1050 litres, the same as in the first row.
        QTest::newRow("meter turned over") << 999950.0 << 1000.0 << 4.0 << true;
        // With no difference even a zero tolerance reports nothing.
        QTest::newRow("equal") << 0.0 << 1000.0 << 0.0 << false;
    }
    void pumpsAgainstVehicles() {
        QFETCH(double, ini);
        QFETCH(double, enc);
        QFETCH(double, toler2);
        QFETCH(bool, outside);
        TestDb t;
        fixture::pump(t.db(), "001", "D");
        fixture::pump(t.db(), "002", "L");
        fixture::fuelling(t.db(), D, {.car = "1001", .odi = 1000});
        fixture::pumpDay(t.db(), "001", "001", D, ini, enc, 0);
        // Two readings that must not count: pump 002 of kind L, and pump 001 of company 002.
        // Either would add 70 litres to the consumption compared below.
        fixture::pumpDay(t.db(), "001", "002", D, 0, 70, 0);
        fixture::pumpDay(t.db(), "002", "001", D, 0, 70, 0);
        const fuel::ClosingReview a = fuel::reviewClosing(t.db(), parameters(15, toler2));
        // The expected litres are worked out from the row. A million is added when the final
        // reading is below the initial one, which is where the meter starts again from zero.
        QCOMPARE(a.pumpConsumption, fixture::fx(enc) - fixture::fx(ini) +
                                        (enc < ini ? fixture::fx(1000000) : Fixed()));
        QCOMPARE(a.pumpsOut, outside);
        // The whole list is compared, so the pump difference has to be the single warning and no
        // vehicle warning may join it.
        QCOMPARE(a.warnings, outside ? QStringList{fuel::PumpsWarning} : QStringList());
    }

    // The tolerances come from the parameter row of "001" alone; without it they are zero.
    void tolerances() {
        TestDb t;
        // The row is removed first so that the zero tolerances are those of a missing row and not
        // of a row holding zeros.
        db::execute(t.db(), "DELETE FROM MANPARAM");
        QCOMPARE(fuel::closingTolerances(t.db()).vehicles, Fixed());
        QCOMPARE(fuel::closingTolerances(t.db()).pumps, Fixed());
        fixture::parameters(t.db(), {});
        db::execute(t.db(), "UPDATE MANPARAM SET P_TOLER1 = 12.5, P_TOLER2 = 7");
        const fuel::ClosingTolerances c = fuel::closingTolerances(t.db());
        QCOMPARE(c.vehicles, fx(12.5));
        QCOMPARE(c.pumps, fx(7));
    }

    // The refusals, in their order.
    void refusals() {
        TestDb t;
        garage(t.db());
        fuel::ClosingReview a = fuel::reviewClosing(t.db(), parameters());
        // The untouched garage closes. This is the base for the changes below, each of which
        // should bring exactly its own refusal.
        QVERIFY(!a.refusal);
        QCOMPARE(items(a), QString("01-01-0001 150.0 1000.0 850.0 5.00; "
                                   "02-01-0001 2.0 300.0 298.0 20.00"));
        // One litre of oil is left and the day needs two, so the balance would end at -1.
        db::execute(t.db(), "UPDATE ESTITEM SET IE_SA = 1 WHERE IE_AL = 'D01' AND IE_CO = ?",
                    {fixture::TopUp});
        QCOMPARE(fuel::reviewClosing(t.db(), parameters()).refusal,
                 Refusal({"insuficiencias", fuel::ItemWouldGoNegative}));
        // Exactly the two litres needed: a balance that ends at zero is allowed. It also clears
        // the stock refusal, so that the next one is seen on its own.
        db::execute(t.db(), "UPDATE ESTITEM SET IE_SA = 2 WHERE IE_AL = 'D01' AND IE_CO = ?",
                    {fixture::TopUp});
        // The reading of pump 002 stays in the table and does not help: the day needs one of a
        // diesel pump. This refusal names no field.
        db::execute(t.db(), "DELETE FROM MANMOVBO WHERE M_BOM = '001'");
        QCOMPARE(fuel::reviewClosing(t.db(), parameters()).refusal,
                 Refusal({{}, fuel::NoPumpReadings}));
    }

    // The requester's exit refuses an unknown employee; the closing refuses one again inside its
    // transaction (typed and "&Fechar" pressed while the field still has the keyboard): nothing is
    // written and the day stays open.
    void closingChecksItsRequester() {
        TestDb t;
        garage(t.db());
        // The review itself passes, so the refusal that follows can only come from the requester
        // 000999.
        const fuel::ClosingReview a = fuel::reviewClosing(t.db(), parameters());
        QCOMPARE(fuel::writeClosing(t.db(), parameters(), "000999", "ANA", false, a),
                 std::optional<Refusal>(Refusal{"fun", fuel::EmployeeNotFound}));
        // An open day has an empty status. This and the two counts after it show that the refused
        // closing left no trace in the day, the documents or the movements.
        QCOMPARE(fuel::dayStatus(t.db(), "001", D), QString());
        QCOMPARE(fixture::exitHeaders(t.db()), QStringList());
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM ESTMOVIM"), 0);
    }

    // Closing writes one document of the day; reopening takes it back; closing again issues the
    // day once.
    void closeReopenClose() {
        TestDb t;
        garage(t.db());
        const fuel::ClosingReview a = fuel::reviewClosing(t.db(), parameters());
        // The user ANA and the flag before the review end up in the day's status: true stands for
        // a closing released by password and adds "(com senha)".
        QCOMPARE(fuel::writeClosing(t.db(), parameters(), "000123", "ANA", true, a),
                 std::optional<Refusal>());
        const QStringList headers{"D01 0000000042   0.00 000123 0A"};
        // One movement per vehicle and item, not one per item: the 150 litres of diesel are split
        // into 100 for 1001 and 50 for 1002, and the oil goes to 1001 alone.
        const QStringList movements{"D01 0000000042 01-01-0001 100.0 5.00 - 1001 0.0 0000000042 6",
                                    "D01 0000000042 01-01-0001 50.0 5.00 - 1002 0.0 0000000042 6",
                                    "D01 0000000042 02-01-0001 2.0 20.00 - 1001 0.0 0000000042 6"};
        // The value follows the quantity at unit cost: 850 x 5.00 = 4250 for the diesel and 298 x
        // 20.00 = 5960 for the oil. The last two lines are balances the closing must not touch,
        // one of them the same oil in warehouse L01.
        const QStringList balances{"D01 01-01-0001 850.0 4250.0", "D01 02-01-0001 298.0 5960.0",
                                   "D01 03-01-0001 100.0 0.0", "L01 02-01-0001 200.0 0.0"};
        QCOMPARE(fixture::exitHeaders(t.db()), headers);
        QCOMPARE(fixture::exitMovements(t.db()), movements);
        QCOMPARE(fixture::itemBalances(t.db()), balances);
        QCOMPARE(fuel::dayStatus(t.db(), "001", D),
                 QString("Fechamento realizado por ANA (com senha)"));
        // The day's row keeps the number of the document it issued, the same number as in the
        // header above, and F_SEN records the use of the password.
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO WHERE F_STA = 'F' AND "
                                        "F_DOC = '0000000042' AND F_SEN = 'S'"),
                 1);

        const Refusal closed{"dat", fuel::DayAlreadyClosed};
        QCOMPARE(fuel::reviewClosing(t.db(), parameters()).refusal, closed);
        // The review passed in was made while the day was open and carries no refusal, so
        // writeClosing has to look at the day's state itself.
        QCOMPARE(fuel::writeClosing(t.db(), parameters(), "000123", "ANA", false, a), closed);

        QCOMPARE(fuel::reopenDay(t.db(), *fuel::readDayClosing(t.db(), "001", D)),
                 std::optional<Refusal>());
        QCOMPARE(fuel::dayStatus(t.db(), "001", D), QString());
        QCOMPARE(fixture::exitHeaders(t.db()), QStringList());
        QCOMPARE(fixture::exitMovements(t.db()), QStringList());
        // The first two lines are the balances the closing moved. They return in quantity and in
        // value: 1000 at 5.00 and 300 at 20.00.
        QCOMPARE(fixture::itemBalances(t.db()).mid(0, 2),
                 (QStringList{"D01 01-01-0001 1000.0 5000.0", "D01 02-01-0001 300.0 6000.0"}));

        // A new review is taken because the old one belongs to the closing that was undone.
        const fuel::ClosingReview again = fuel::reviewClosing(t.db(), parameters());
        QVERIFY(!again.refusal);
        QCOMPARE(fuel::writeClosing(t.db(), parameters(), "000123", "BETO", false, again),
                 std::optional<Refusal>());
        // The lines include the document number, so this also shows that the second closing
        // carries 0000000042 again, with no doubled movements.
        QCOMPARE(fixture::exitMovements(t.db()), movements);
        QCOMPARE(fixture::itemBalances(t.db()), balances);
        QCOMPARE(fuel::dayStatus(t.db(), "001", D), QString("Fechamento realizado por BETO"));
    }

    // Two workstations close the same day, or reopen it, at once: the second waits for the first
    // and is refused with the form's message; one document, balances moved once.
    void oneDayAtOnce_data() {
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("close") << false << fuel::DayAlreadyClosed;
        QTest::newRow("reopen") << true << fuel::DayNotClosed;
    }
    void oneDayAtOnce() {
        QFETCH(bool, reopen);
        QFETCH(QString, refusal);
        TestDb t;
        garage(t.db());
        const fuel::ClosingReview a = fuel::reviewClosing(t.db(), parameters());
        const auto close = [&](db::Database& station) {
            return fuel::writeClosing(station, parameters(), "000123", "ANA", false, a);
        };
        // A day has to be closed before it can be reopened, so this row closes it first, outside
        // the race.
        if (reopen)
            QCOMPARE(close(t.db()), std::optional<Refusal>());
        // Both reopen the closing they read.
        const std::optional<fuel::DayClosing> shown = fuel::readDayClosing(t.db(), "001", D);
        // The closing read above is dereferenced in the reopening case alone. In the other case
        // the day is still open and there is none to use.
        const auto run = [&](db::Database& station) {
            return reopen ? fuel::reopenDay(station, *shown) : close(station);
        };
        // The outer transaction keeps the first job's work uncommitted after run() returns, so the
        // second workstation starts while the first still holds its locks.
        db::Transaction held(t.db());
        QCOMPARE(run(t.db()), std::optional<Refusal>());
        // The state after the first job, seen from inside its own transaction. The comparisons at
        // the end use it to show that the second job changed nothing.
        const QStringList headers = fixture::exitHeaders(t.db()),
                          movements = fixture::exitMovements(t.db()),
                          balances = fixture::itemBalances(t.db());
        std::optional<Refusal> second;
        QCOMPARE(
            testsupport::whileHeld(t, held, [&](db::Database& station) { second = run(station); }),
            QString());
        QCOMPARE(second, Refusal({"dat", refusal}));
        QCOMPARE(fixture::exitHeaders(t.db()), headers);
        QCOMPARE(fixture::exitMovements(t.db()), movements);
        QCOMPARE(fixture::itemBalances(t.db()), balances);
        // Reopening removes the day's row and does not just mark it, hence zero after the reopen
        // case and one after the close case.
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANFECHAMENTO"), reopen ? 0 : 1);
    }

    // The stock items are shared by every company and day. Two jobs that each leave the diesel
    // balance above zero alone, but not together, run at once from two workstations, both
    // reviewed before either writes: the first lowers the balance, the second finds it lowered
    // under its lock and is refused with its message, writing nothing.
    void sharedBalancesStayWhole_data() {
        // "closing|issue company day", first then second
        QTest::addColumn<QStringList>("jobs");
        // The diesel tank of the fuellings: 001 in the exit warehouse D01, 003 in D02.
        QTest::addColumn<QString>("tank");
        QTest::addColumn<QString>("refusal");
        // A stock issue words the shortage its own way, naming the item, so the refusal expected
        // depends on which kind of job comes second.
        const QString issueShort =
            QStringLiteral("Saldo de Oleo Diesel ficaria negativo\nProcesso não realizado.");
        // Each job takes 600 litres of 1000: one alone leaves 400, both would leave -200. The last
        // number of a job is counted in days from D.
        QTest::newRow("two companies, one day")
            << QStringList{"closing 001 0", "closing 002 0"} << "001" << fuel::ItemWouldGoNegative;
        QTest::newRow("one company, two days")
            << QStringList{"closing 001 0", "closing 001 1"} << "001" << fuel::ItemWouldGoNegative;
        QTest::newRow("a stock issue, then a closing")
            << QStringList{"issue 001 1", "closing 001 0"} << "001" << fuel::ItemWouldGoNegative;
        QTest::newRow("a closing, then a stock issue")
            << QStringList{"closing 001 0", "issue 001 1"} << "001" << issueShort;
        QTest::newRow("stock issues of two companies")
            << QStringList{"issue 001 0", "issue 002 0"} << "001" << issueShort;
        // Here the message also names the warehouse and the item code, because the tank's diesel
        // is not in the exit warehouse D01.
        QTest::newRow("stock issues from a tank of another warehouse")
            << QStringList{"issue 001 0", "issue 002 0"} << "003"
            << QStringLiteral("Saldo de Oleo Diesel do almoxarifado D02 (item 01-01-0001) ficaria "
                              "negativo\nProcesso não realizado.");
    }
    void sharedBalancesStayWhole() {
        QFETCH(QStringList, jobs);
        QFETCH(QString, tank);
        QFETCH(QString, refusal);
        TestDb t;
        db::Database& db = t.db();
        fixture::stockSide(db);
        fixture::issueParameters(db, {}, {});
        fixture::pump(db, "001", "D");
        fixture::yardWarehouse(db);
        // Each job issues 600 of the 1000 litres of diesel of its tank's warehouse: its own
        // vehicle's day.
        struct Job {
            // One entry serves both kinds of job. A closing uses the parameters and its review; an
            // issue uses the request, which is built from the same company and day.
            bool closing;
            fuel::ClosingParameters p;
            fuel::ClosingReview review;
            fuel::IssueRequest issue;
        };
        QList<Job> prepared;
        for (int j = 0; j < jobs.size(); ++j) {
            const QStringList job = jobs.at(j).split(u' ');
            // Each job has a vehicle of its own, 2001 and 2002, so the two share nothing but the
            // stock balance, even on the same day.
            const QString company = job.at(1), car = QString::number(2001 + j);
            const QDate day = D.addDays(job.at(2).toInt());
            vehicleWithItems(db, car);
            fixture::fuelling(db, day, {.car = car, .dta = tank, .odi = 600, .emp = company});
            // The reading equals the 600 litres fuelled. A closing refuses a day with no pump
            // readings, so it has to exist for every job's company and day.
            fixture::pumpDay(db, company, "001", day, 0, 600, 600);
            prepared.append({job.at(0) == u"closing", {company, day, "D01", fx(15), fx(5), false}});
        }
        // A second loop, so that the fuellings of both jobs are in place and neither has written
        // when the checks run. Each sees the full 1000 litres and passes; merging this with the
        // writing would let the second check catch the shortage early.
        for (Job& j : prepared)
            if (j.closing) {
                j.review = fuel::reviewClosing(db, j.p);
                QCOMPARE(j.review.refusal, std::optional<Refusal>());
            } else {
                j.issue = fixture::issueRequest(db, j.p.company, j.p.day);
                QVERIFY(fuel::checkIssue(db, j.issue).isEmpty());
            }
        // Closings report through a Refusal and issues through a plain message. Both become a text
        // that is empty on success.
        const auto run = [](db::Database& station, const Job& j) -> QString {
            if (j.closing) {
                const std::optional<Refusal> r =
                    fuel::writeClosing(station, j.p, "000123", "ANA", false, j.review);
                return r ? r->message : QString();
            }
            return fuel::writeIssue(station, j.issue).value_or(QString());
        };
        QString first, second;
        QCOMPARE(testsupport::whileHeldOpen(
                     t, [&](db::Database& station) { first = run(station, prepared.at(0)); },
                     [&](db::Database& station) { second = run(station, prepared.at(1)); }),
                 QStringList());
        QCOMPARE(first, QString());
        QCOMPARE(second, refusal);
        // 1000 - 600 = 400: the first job's litres left the warehouse of the tank and the second's
        // did not.
        QCOMPARE(fixture::number(db, "SELECT IE_SA FROM ESTITEM WHERE IE_AL = ? AND IE_CO = ?",
                                 {tank == u"003" ? QStringLiteral("D02") : QStringLiteral("D01"),
                                  fixture::Diesel}),
                 fx(400));
        // The stock system's two documents and the first job's one.
        QCOMPARE(fixture::count(db, "SELECT COUNT(*) FROM ESTSAIDA"), 3);
        // Closings alone leave a row here, so a first job that is a stock issue leaves the table
        // empty.
        QCOMPARE(fixture::count(db, "SELECT COUNT(*) FROM MANFECHAMENTO"),
                 prepared.at(0).closing ? 1 : 0);
    }

    // The closing of a day and a write into that day at once from two workstations: the second
    // waits for the first. A write after the closing is refused as a closed day; a fuelling
    // written or deleted before it is what the closing issues. Either way the closed day holds
    // exactly the fuellings whose litres the closing took from stock.
    void writesAndTheClosingOfTheirDay_data() {
        QTest::addColumn<bool>("closingFirst");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QStringList>("issued"); // per vehicle, after both
        // The garage's own litres per vehicle: 100 of diesel plus 2 of oil for 1001, and 50 for
        // 1002. A refused write must leave exactly these.
        const QStringList asFound{"1001 102.0", "1002 50.0"};
        const QStringList without1002{"1001 102.0"};
        QTest::newRow("closing, then a fuelling posted") << true << "fuelling posted" << asFound;
        QTest::newRow("closing, then a fuelling with no tank posted")
            << true << "external fuelling posted" << asFound;
        QTest::newRow("closing, then km posted") << true << "km posted" << asFound;
        QTest::newRow("closing, then a fuelling deleted") << true << "fuelling deleted" << asFound;
        QTest::newRow("closing, then the day deleted") << true << "day deleted" << asFound;
        QTest::newRow("closing, then the pump readings altered")
            << true << "pump readings altered" << asFound;
        QTest::newRow("closing, then a tank entry") << true << "tank entry" << asFound;
        // The closing has to take in the 30 litres posted just before it: 50 + 30 = 80 for vehicle
        // 1002.
        QTest::newRow("a fuelling posted, then the closing")
            << false << "fuelling posted" << QStringList{"1001 102.0", "1002 80.0"};
        QTest::newRow("a fuelling with no tank posted, then the closing")
            << false << "external fuelling posted" << QStringList{"1001 102.0", "1002 70.0"};
        QTest::newRow("a fuelling deleted, then the closing")
            << false << "fuelling deleted" << without1002;
    }
    void writesAndTheClosingOfTheirDay() {
        QFETCH(bool, closingFirst);
        QFETCH(QString, write);
        QFETCH(QStringList, issued);
        TestDb t;
        db::Database& db = t.db();
        garage(db);
        // Reviewed before either job runs. When the write goes first this review is out of date,
        // for instance 150 litres of diesel where the day now has 180, and the closing must issue
        // what the day holds when it writes.
        const fuel::ClosingReview a = fuel::reviewClosing(db, parameters());
        QString closing, written;
        const auto close = [&](db::Database& station) {
            const std::optional<Refusal> r =
                fuel::writeClosing(station, parameters(), "000123", "ANA", false, a);
            closing = r ? r->message : QString();
        };
        const auto writeIt = [&](db::Database& station) {
            written = writeOfTheDay(station, write);
        };
        // Both jobs run through the same helper and just their order changes, so one pair of
        // lambdas covers every row.
        const QStringList collided = closingFirst ? testsupport::whileHeldOpen(t, close, writeIt)
                                                  : testsupport::whileHeldOpen(t, writeIt, close);
        QCOMPARE(closing, QString());
        QCOMPARE(written, closingFirst ? fuel::DayClosed : QString());
        // The litres issued from stock. The same list is then expected from the day's fuellings,
        // diesel and oil added, which ties the two tables together.
        QCOMPARE(perVehicle(db, "SELECT M_CAR, SUM(M_QTD) FROM ESTMOVIM GROUP BY M_CAR ORDER BY "
                                "M_CAR"),
                 issued);
        QCOMPARE(perVehicle(db,
                            "SELECT A_CAR, SUM(A_ODI + A_REP) FROM MANABAST WHERE A_DAT = ? GROUP "
                            "BY A_CAR ORDER BY A_CAR",
                            {D}),
                 issued);
        QCOMPARE(collided, QStringList());
    }

    // The typed password, trimmed, against the stored one, trimmed. With no release password
    // stored (no row, blanks, NULL) nothing releases, an empty password above all.
    void releasePassword_data() {
        QTest::addColumn<QVariant>("stored"); // invalid: no SEGURANCA row of 001
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // Stored with trailing blanks, as garage() does, so a match needs the stored side trimmed
        // as well as the typed one.
        const QVariant libera = QStringLiteral("LIBERA  ");
        QTest::newRow("same") << libera << "LIBERA" << QString();
        QTest::newRow("blanks around") << libera << " LIBERA  " << QString();
        QTest::newRow("other") << libera << "LIBERO" << fuel::WrongPassword;
        // The beginning of the password is not enough; the whole of it has to match.
        QTest::newRow("prefix") << libera << "LIB" << fuel::WrongPassword;
        QTest::newRow("empty") << libera << "" << fuel::WrongPassword;
        QTest::newRow("no row, empty") << QVariant() << "" << fuel::NoReleasePassword;
        QTest::newRow("no row, typed") << QVariant() << "LIBERA" << fuel::NoReleasePassword;
        // Trimming leaves nothing of a blank password, and a plain comparison would then accept an
        // empty entry. The missing password has to be noticed before the two are compared.
        QTest::newRow("blank, empty")
            << QVariant(QStringLiteral("     ")) << "" << fuel::NoReleasePassword;
        QTest::newRow("blank, blanks")
            << QVariant(QStringLiteral("")) << "   " << fuel::NoReleasePassword;
        // A valid variant holding a null string, so the row is inserted with NULL in S_COD2. The
        // plain QVariant() of the rows above is invalid and inserts no row at all.
        QTest::newRow("null, empty")
            << QVariant(QMetaType::fromType<QString>()) << "" << fuel::NoReleasePassword;
    }
    void releasePassword() {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TestDb t;
        if (stored.isValid())
            db::execute(t.db(), "INSERT INTO SEGURANCA (S_EMP, S_COD2) VALUES ('001', ?)",
                        {stored});
        QCOMPARE(fuel::releasePasswordRefusal(t.db(), typed).value_or(QString()), refusal);
    }

    // Without a release password nobody reopens a closed day with an empty one: the panel says
    // so and the day stays closed.
    void noReleasePasswordReopensNothing() {
        TestDb t;
        garage(t.db());
        const fuel::ClosingReview a = fuel::reviewClosing(t.db(), parameters());
        QCOMPARE(fuel::writeClosing(t.db(), parameters(), "000123", "ANA", false, a),
                 std::optional<Refusal>());
        // The password goes after the closing, so the day is closed in the ordinary way and just
        // the reopening meets the missing password.
        db::execute(t.db(), "UPDATE SEGURANCA SET S_COD2 = NULL");
        ScriptedDialogs d;
        fuel::TT_fechamento f(t.db());
        QVERIFY(fixture::opened(f));
        // Leaving the date field makes the form read the day, which has to come before the button
        // to reopen it.
        typeAndLeave(f, "dat", "10/03/2024");
        click(f, "reabrir");
        // Confirmed with the password field untouched. Exactly one message may follow, and the
        // status still names ANA.
        click(f, "reabrir_senha");
        QCOMPARE(d.texts(), QStringList{fuel::NoReleasePassword});
        QCOMPARE(fuel::dayStatus(t.db(), "001", D), QString("Fechamento realizado por ANA"));
    }

    // A closed day shown on the form moves nothing of it, and reopening it, which shows no message,
    // says on the status bar what was done.
    void formKeepsItsSizesAndTellsTheReopening() {
        TestDb t;
        garage(t.db());
        const fuel::ClosingReview a = fuel::reviewClosing(t.db(), parameters());
        QCOMPARE(fuel::writeClosing(t.db(), parameters(), "000123", "ANA", true, a),
                 std::optional<Refusal>());
        ScriptedDialogs d;
        fuel::TT_fechamento f(t.db());
        f.show();
        // Positions and sizes are settled once the window is on screen, so the first list is not
        // taken before that.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Class, name, position and size of each visible widget. Hidden ones are skipped, so a
        // widget that appears or disappears changes the list just as one that moves does.
        const auto geometries = [&f] {
            QStringList out;
            for (QWidget* w : f.findChildren<QWidget*>())
                if (w->isVisible())
                    out << w->metaObject()->className() + (u' ' + w->objectName()) + u' ' +
                               QStringLiteral("%1,%2 %3x%4")
                                   .arg(w->x())
                                   .arg(w->y())
                                   .arg(w->width())
                                   .arg(w->height());
            return out;
        };
        const QStringList before = geometries();
        typeAndLeave(f, "dat", "10/03/2024");
        QCOMPARE(child<QLabel>(f, "des_dat")->text(),
                 QStringLiteral("Fechamento realizado por ANA (com senha)"));
        // Layouts recalculate through posted events. Without delivering them here, the second list
        // could be taken before a pending move had happened, and the comparison would prove
        // nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(geometries(), before);

        // The spy has to exist before the click, since it records just the signals emitted after
        // its creation.
        QSignalSpy told(&Session::instance(), &Session::done);
        click(f, "reabrir");
        child<QLineEdit>(f, "sen2")->setText(QStringLiteral("LIBERA"));
        click(f, "reabrir_senha");
        // No dialog may appear on the way; if one does, its text is printed as the reason for the
        // failure.
        QVERIFY2(d.shown.isEmpty(), qPrintable(d.texts().join(u" | ")));
        QCOMPARE(fuel::dayStatus(t.db(), "001", D), QString());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.at(0).at(0).toString(), QStringLiteral("Dia 10/03/2024 reaberto."));
    }

    // Enter on the release password closes the day once, and nothing else follows; Enter on the
    // reopening password reopens it, and no new closing starts.
    void enterOnAPasswordActsOnce() {
        TestDb t;
        garage(t.db());
        // The pump gave 160 l to the vehicles' 150 l: the closing asks the release password.
        db::execute(t.db(), "UPDATE MANMOVBO SET M_ENC = 1160 WHERE M_BOM = '001'");
        // The closing takes its user from this global, and the status checked below names ANA.
        generic::cod_usuario = QStringLiteral("ANA");
        ScriptedDialogs d;
        fuel::TT_fechamento f(t.db());
        QVERIFY(fixture::opened(f));
        typeAndLeave(f, "dat", "10/03/2024");
        child<QComboBox>(f, "todos_os_almox")->setCurrentIndex(0);
        child<QLineEdit>(f, "fun")->setText(QStringLiteral("000123"));
        // 160 litres pumped against 150 is a gap of 10, between 6 and 7 %, so a tolerance of 5
        // leads to the password panel.
        child<TCurrencyEdit>(f, "toler2")->setValue(fx(5));
        click(f, "fechar");
        QVERIFY(child<QWidget>(f, "status")->isVisible());
        // The keys that follow go to whichever widget has the focus, as a user's would, so the
        // panel must have put it on the password field.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(f, "sen1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LIBERA"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A second closing started by the same Enter would meet a closed day and show its message,
        // so the absence of any text shows that the key acted once.
        QCOMPARE(d.texts().join(u" | "), QString());
        QCOMPARE(fuel::dayStatus(t.db(), "001", D),
                 QString("Fechamento realizado por ANA (com senha)"));
        QVERIFY(!child<QWidget>(f, "status")->isVisible());

        // The date is entered again so that the form reads the day in its new, closed state.
        typeAndLeave(f, "dat", "10/03/2024");
        click(f, "reabrir");
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(f, "sen2"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LIBERA"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.texts().join(u" | "), QString());
        QCOMPARE(fuel::dayStatus(t.db(), "001", D), QString());
        QVERIFY(!child<QWidget>(f, "reabertura")->isVisible());
        // This is the panel a closing uses to ask for its password. Hidden, it shows that the
        // Enter that reopened the day did not go on to start a closing.
        QVERIFY(!child<QWidget>(f, "status")->isVisible());
        // The user is shared by the whole program, so it is emptied for the tests that run
        // afterwards.
        generic::cod_usuario = QString();
    }

    void progressText() {
        // The text names the same window the averages use: from seven days before D, 03/03, to the
        // day before it, 09/03, against D itself.
        QCOMPARE(fuel::averageProgress(D),
                 QString("Verificando Veículos fora da Média (03/03/2024 a 09/03/2024) X "
                         "(10/03/2024)"));
    }
};

DARVO_TEST(TestDailyClosing)

} // namespace test_daily_closing

#include "test_daily_closing.moc"
