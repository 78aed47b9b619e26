// Pump readings and tank movements typed by the garage staff, and the balance correction: the
// tank ledger's chain stays whole whatever changes and in whatever order.

#include "core/clock.h"
#include "core/generic.h"
#include "core/shown_keys.h"
#include "db/transaction.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/ledger.h"
#include "fuel/shared/pump_and_tank_days.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QTest>
#include <functional>
#include <stdexcept>

using fixture::fx;

namespace test_pump_and_tank_days {

namespace {

// Three days in a row: the ledger tests tend to open on D1, write on D2 and look at D3 for what
// the write carries forward. They lie about a month before the 1 April 2024 of the fixed clock, so
// none is a future date.
const QDate D1(2024, 3, 1);
const QDate D2(2024, 3, 2);
const QDate D3(2024, 3, 3);

// "dd/MM sin ent out per sfi" of a tank's rows in date order.
QStringList ledger(db::Database& db, const QString& tan) {
    QStringList out;
    db::Query q(db);
    // Reads the rows under company 001, where another company's other uses of the tank land too,
    // as tankWritersAtOnce shows. M_CAR is not selected, so vehicles' litres appear as a gap:
    // 5990.0 opening and 5890.0 closing with zeros between mean 100 litres.
    q.exec(QStringLiteral("SELECT M_DAT, M_SIN, M_ENT, M_OUT, M_PER, M_SFI FROM MANMOVTA WHERE "
                          "M_EMP = '001' AND M_TAN = ? ORDER BY M_DAT"),
           {tan});
    while (q.next()) {
        QStringList f{q.date(0).toString(QStringLiteral("dd/MM"))};
        for (int c = 1; c < 6; ++c)
            f << q.fixed(c).toString(1);
        out << f.join(u' ');
    }
    return out;
}

fuel::PumpReading leitura(double ini, double enc, double out, const QString& tan) {
    return {QStringLiteral("001"), D2, fx(ini), fx(enc), {}, fx(out), tan};
}

fuel::TankMovement movimento(const QDate& dia, double ent, double per) {
    fuel::TankMovement m;
    m.tank = QStringLiteral("001");
    m.day = dia;
    m.doc = QStringLiteral("nf 1");
    m.ent = fx(ent);
    m.per = fx(per);
    return m;
}

// "&Alterar" of company 001's reading of the pump and day to `typed`, over the row as the form
// loads it (none there: one with nothing in it).
std::optional<Refusal> alterReading(db::Database& db, const fuel::PumpReading& typed) {
    // Stands in for a reading that does not exist, with the key filled in, because
    // updatePumpReading takes a loaded row and not an optional. The alteration then comes back as
    // ReadingNotFound.
    const fuel::PumpReading empty{typed.pump, typed.day, {}, {}, {}, {}, {}, "001"};
    return fuel::updatePumpReading(
        db, "001", fuel::readPumpReading(db, "001", typed.pump, typed.day).value_or(empty), typed);
}

// "&Incluir" or "&Alterar" of the tank's day, over the row as the form loads it.
std::optional<Refusal> enterDay(db::Database& db, const fuel::TankMovement& typed) {
    return fuel::writeTankMovement(db, "001", fuel::readTankMovement(db, typed.tank, typed.day),
                                   typed);
}

// A writer of tank 001's ledger, as a workstation runs it, and what it moves the tank's last
// closing by.
struct TankWriter {
    std::function<void(db::Database&)> run;
    double change;
};

// Gives the writer that a data row names. The change is signed and is added to the 4970 litres
// tankWritersAtOnce starts from, so a new writer must state its true effect on the last closing.
TankWriter tankWriter(const QString& name) {
    // As the fuellings post: the tank held first.
    const auto inTransaction = [](std::function<void(db::Database&)> work) {
        // Copies the work into the returned function, which runs after this call has ended. The
        // lock is taken before the work reads the ledger; taken later, the second workstation
        // could compute from a closing the first is about to change.
        return [work](db::Database& station) {
            db::Transaction t(station);
            db::lockForWriting(station, fuel::tankLock("001"));
            work(station);
            t.commit();
        };
    };
    if (name == u"fuelling D2")
        return {inTransaction([](db::Database& s) { fuel::Incluir_Tanque(s, "001", fx(100), D2); }),
                -100};
    if (name == u"fuelling D3")
        return {inTransaction([](db::Database& s) { fuel::Incluir_Tanque(s, "001", fx(70), D3); }),
                -70};
    // Takes back the 30 litres the starting row has for vehicles on D1, which lifts that closing
    // from 4970 to 5000 and the later days with it.
    if (name == u"fuelling of D1 deleted")
        return {inTransaction([](db::Database& s) { fuel::Excluir_Tanque(s, "001", fx(30), D1); }),
                30};
    if (name.startsWith(u"other use")) {
        // "other use <company> <day>"
        const QStringList w = name.split(u' ');
        // In "other use 002 D2" the words at 0 and 1 are the label, 2 is the company and 3 the
        // day. A day other than D2 is taken as D3.
        const QString company = w.at(2);
        const QDate day = w.at(3) == u"D2" ? D2 : D3;
        return {
            [company, day](db::Database& s) {
                // Called without inTransaction, as the save of a reading runs a transaction of its
                // own. A refusal comes back as a value that would be lost on the workstation; the
                // exception turns it into a failure the test can see.
                if (fuel::insertPumpReading(
                        s, company, {QStringLiteral("001"), day, fx(0), fx(50), {}, fx(50), "001"}))
                    throw std::runtime_error("other use refused");
            },
            -50};
    }
    if (name == u"entry D2")
        return {[](db::Database& s) {
                    if (enterDay(s, movimento(D2, 1000, 0)))
                        throw std::runtime_error("entry refused");
                },
                1000};
    // Moves nothing because the chain it walks is whole, hence the change of 0. The point of the
    // case is that it neither overwrites nor misses the other writer's litres.
    if (name == u"correction from D1")
        return {[](db::Database& s) {
                    if (fuel::fixBalances(s, "001", "001", D1))
                        throw std::runtime_error("correction refused");
                },
                0};
    qFatal("no tank writer %s", qPrintable(name));
}

} // namespace

// The tests put rows in place with the fixtures, run the fuel functions and compare the ledger as
// text. The writes return an optional refusal, so QVERIFY(!...) on one means it was accepted. An
// empty text from ledgerBreaks means the chain is whole.
class TestPumpAndTankDays : public QObject {
    Q_OBJECT

private slots:
    void init() { fixture::aprilFirstMorning(); }
    void cleanup() { Clock::setFixed({}); }

    void meterTurnsOver_data() {
        QTest::addColumn<double>("ini");
        QTest::addColumn<double>("enc");
        QTest::addColumn<double>("litres");
        QTest::newRow("plain") << 1000.0 << 1250.5 << 250.5;
        // An end reading below the start means the six-digit counter went through zero: 1000000 -
        // 999950 = 50 litres up to the turn, then 120, gives 170.
        QTest::newRow("turn-over") << 999950.0 << 120.0 << 170.0;
        // Equal readings are no litres, not a full turn of the counter.
        QTest::newRow("still") << 500.0 << 500.0 << 0.0;
    }
    void meterTurnsOver() {
        QFETCH(double, ini);
        QFETCH(double, enc);
        QFETCH(double, litres);
        QCOMPARE(fuel::litresPumped(fx(ini), fx(enc)), fx(litres));
    }

    // The one closing of a tank's day that the entry form, its save and the balance repair use:
    // opening plus both entries less vehicles, other uses and losses.
    void tankClosing_data() {
        QTest::addColumn<QList<double>>("day"); // opening, entry, entry 2, vehicles, other, losses
        QTest::addColumn<double>("closing");
        QTest::newRow("opening only") << QList<double>{1500, 0, 0, 0, 0, 0} << 1500.0;
        QTest::newRow("both entries") << QList<double>{100, 5000, 2500.5, 0, 0, 0} << 7600.5;
        QTest::newRow("every issue") << QList<double>{8000, 0, 0, 3200.4, 120, 15.6} << 4664.0;
        // 10 - 25 = -15: the closing is not held at zero, so the chain still adds up when more was
        // issued than the tank had on paper.
        QTest::newRow("below zero") << QList<double>{10, 0, 0, 25, 0, 0} << -15.0;
    }
    void tankClosing() {
        QFETCH(QList<double>, day);
        QFETCH(double, closing);
        fuel::TankMovement m;
        m.sin = fx(day[0]);
        m.ent = fx(day[1]);
        m.ent2 = fx(day[2]);
        m.car = fx(day[3]);
        m.out = fx(day[4]);
        m.per = fx(day[5]);
        QCOMPARE(m.fechamento(), fx(closing));
    }

    // Other uses of a pump go to the tank's day (created at the previous closing) and every later
    // day; altering them moves only the difference, both ways.
    void otherUsesFollowTheReading_data() {
        QTest::addColumn<double>("altered");
        QTest::addColumn<QStringList>("expected");
        // The reading is first entered with 30 litres, which closes D2 at 970. Raising it to 50
        // takes the difference of 20 more, 950; the next data row lowers it to 10 and gives 20
        // back, 990. D3 follows in both.
        QTest::newRow("30 to 50") << 50.0
                                  << QStringList{"01/03 0.0 1000.0 0.0 0.0 1000.0",
                                                 "02/03 1000.0 0.0 50.0 0.0 950.0",
                                                 "03/03 950.0 0.0 0.0 0.0 950.0"};
        QTest::newRow("30 to 10") << 10.0
                                  << QStringList{"01/03 0.0 1000.0 0.0 0.0 1000.0",
                                                 "02/03 1000.0 0.0 10.0 0.0 990.0",
                                                 "03/03 990.0 0.0 0.0 0.0 990.0"};
    }
    void otherUsesFollowTheReading() {
        QFETCH(double, altered);
        QFETCH(QStringList, expected);
        TestDb t;
        fixture::tank(t.db(), "001", "D");
        fixture::pump(t.db(), "001", "D");
        // D1 and D3 exist and D2 does not, so the reading has to create its row between them,
        // opening at D1's 1000.
        db::execute(t.db(),
                    "INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_ENT, M_CAR, M_OUT, "
                    "M_PER, M_SFI, M_ENT2) VALUES ('001', '001', ?, 0, 1000, 0, 0, 0, "
                    "1000, 0)",
                    {D1});
        db::execute(t.db(),
                    "INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_ENT, M_CAR, M_OUT, "
                    "M_PER, M_SFI, M_ENT2) VALUES ('001', '001', ?, 1000, 0, 0, 0, 0, "
                    "1000, 0)",
                    {D3});
        QVERIFY(!fuel::insertPumpReading(t.db(), "001", leitura(100, 400, 30, "001")));
        QCOMPARE(ledger(t.db(), "001").at(1), QString("02/03 1000.0 0.0 30.0 0.0 970.0"));
        // Changes the end reading from 400 to 420 as well. That figure belongs to the pump and
        // must not reach the tank's ledger.
        QVERIFY(!alterReading(t.db(), leitura(100, 420, altered, "001")));
        QCOMPARE(ledger(t.db(), "001"), expected);
        const auto row = fuel::readPumpReading(t.db(), "001", "001", D2);
        QVERIFY(row);
        QCOMPARE(row->enc, fx(420));
        QCOMPARE(row->out, fx(altered));
        QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
    }

    // A reading moved to another tank takes its litres back from the old tank.
    void changingTheTankMovesTheLitres() {
        TestDb t;
        fixture::tank(t.db(), "001", "D");
        fixture::tank(t.db(), "002", "D");
        fixture::pump(t.db(), "001", "D");
        QVERIFY(!fuel::insertPumpReading(t.db(), "001", leitura(0, 100, 30, "001")));
        // The alteration also raises the litres from 30 to 40. Tank 001 must get back the stored
        // 30 and tank 002 lose the typed 40; returning the new figure would leave 001 at 10.
        QVERIFY(!alterReading(t.db(), leitura(0, 100, 40, "002")));
        QCOMPARE(ledger(t.db(), "001"), QStringList{"02/03 0.0 0.0 0.0 0.0 0.0"});
        QCOMPARE(ledger(t.db(), "002"), QStringList{"02/03 0.0 0.0 40.0 0.0 -40.0"});
        // Without a tank any more the litres leave the ledger.
        QVERIFY(!alterReading(t.db(), leitura(0, 100, 40, "")));
        QCOMPARE(ledger(t.db(), "002"), QStringList{"02/03 0.0 0.0 0.0 0.0 0.0"});
        QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
        // A day without a reading of the pump is not altered, and no tank takes its other uses.
        fuel::PumpReading other = leitura(0, 100, 40, "001");
        // Pump 001 has its reading on D2 and none on D3, so the ledger of tank 001 must still hold
        // its one zeroed row after the refusal.
        other.day = D3;
        QCOMPARE(alterReading(t.db(), other).value_or(Refusal{}).message, fuel::ReadingNotFound);
        QCOMPARE(ledger(t.db(), "001"), QStringList{"02/03 0.0 0.0 0.0 0.0 0.0"});
    }

    // The write alters the reading of the company it was read in, or nothing: another company's
    // reading of the pump and day, alike in every figure, is not the one loaded.
    void alterationKeepsToTheCompanyReadIn() {
        TestDb t;
        fixture::pump(t.db(), "001", "D");
        // Same pump, day and figures in both companies, so comparing the figures would find no
        // difference; the company kept in the loaded row is what tells them apart.
        for (const char* company : {"001", "002"})
            fixture::pumpDay(t.db(), company, "001", D2, 5000, 5100, 0);
        const fuel::PumpReading loaded = *fuel::readPumpReading(t.db(), "001", "001", D2);
        // Another company's row is answered as one changed at another workstation. The same loaded
        // row is accepted for its own company further down, since this attempt alters nothing.
        QCOMPARE(fuel::updatePumpReading(t.db(), "002", loaded, leitura(5000, 5200, 0, {})),
                 changedElsewhere(KeyAction::Alteration));
        QCOMPARE(fixture::pumpReadings(t.db(), "002", "001"),
                 QStringList{"02/03 5000.0 5100.0 0.0"});
        QVERIFY(!fuel::updatePumpReading(t.db(), "001", loaded, leitura(5000, 5200, 0, {})));
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"),
                 QStringList{"02/03 5000.0 5200.0 0.0"});
    }

    // Litres of other uses need a tank to leave from when a reading is entered; with 0 litres it
    // is accepted without one and opens no ledger row.
    void otherUsesWithoutTankAreRefused() {
        TestDb t;
        fixture::pump(t.db(), "001", "D");
        QCOMPARE(fuel::insertPumpReading(t.db(), "001", leitura(0, 100, 30, ""))
                     .value_or(Refusal{})
                     .message,
                 fuel::TankRequired);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVBO"), 0);
        QVERIFY(!fuel::insertPumpReading(t.db(), "001", leitura(0, 100, 0, "")));
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVTA"), 0);
    }

    void tankOfAPump_data() {
        QTest::addColumn<QString>("tank");
        QTest::addColumn<QString>("pumpType");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("missing") << "009"
                                 << "D" << fuel::TankNotFound;
        QTest::newRow("diesel pump, lubricant tank") << "002"
                                                     << "D" << fuel::TankNotDiesel;
        QTest::newRow("lubricant pump, diesel tank") << "001"
                                                     << "L" << fuel::TankNotLubricant;
        // A diesel pump accepts a type A tank as well as a type D one, so the check is not a plain
        // comparison of the two types.
        QTest::newRow("ARLA tank on a diesel pump") << "003"
                                                    << "D" << QString();
        QTest::newRow("diesel") << "001"
                                << "D" << QString();
    }
    void tankOfAPump() {
        QFETCH(QString, tank);
        QFETCH(QString, pumpType);
        QFETCH(QString, refusal);
        TestDb t;
        fixture::tank(t.db(), "001", "D");
        fixture::tank(t.db(), "002", "L");
        fixture::tank(t.db(), "003", "A");
        QCOMPARE(fuel::checkPumpTank(t.db(), tank, pumpType).refusal.value_or(Refusal{}).message,
                 refusal);
    }

    void previousEndReading() {
        TestDb t;
        // With no earlier reading the result is empty, not zero, so a caller can tell a pump
        // without history from a counter at 0.
        QVERIFY(!fuel::lastEndReadingBefore(t.db(), "001", "001", D3));
        fixture::pumpDay(t.db(), "001", "001", D1, 100, 350, 0);
        // Nearer to D3 than the 350 of D1, but company 002's: the search has to stay within the
        // company asked for.
        fixture::pumpDay(t.db(), "002", "001", D2, 0, 999, 0);
        QCOMPARE(fuel::lastEndReadingBefore(t.db(), "001", "001", D3).value(), fx(350));
    }

    // A new row after a closing of 1,000 with 5,000 in and 10 lost closes at 5,990 and lifts the
    // later days by 4,990; an alteration from 5,000 to 4,000 lowers them by 1,000 and keeps the
    // opening and the vehicles' litres as stored.
    void tankMovementMovesLaterDays() {
        TestDb t;
        fixture::tankDay(t.db(), "001", D1, 0, 1000, 0);
        // Closes at 1000 - 100 = 900. The entry on D2 lifts that by 4990 to 5890, and the
        // vehicles' 100 litres are kept.
        fixture::tankDay(t.db(), "001", D3, 1000, 0, 100);
        fixture::tank(t.db(), "001", "D");
        QVERIFY(!enterDay(t.db(), movimento(D2, 5000, 10)));
        QCOMPARE(ledger(t.db(), "001"), (QStringList{"01/03 0.0 1000.0 0.0 0.0 1000.0",
                                                     "02/03 1000.0 5000.0 0.0 10.0 5990.0",
                                                     "03/03 5990.0 0.0 0.0 0.0 5890.0"}));
        QCOMPARE(fuel::readTankMovement(t.db(), "001", D2)->doc, QString("NF 1"));
        {
            // Posts a fuelling of 40 after the entry, so the alteration below meets vehicles'
            // litres that the form does not know of.
            db::Transaction tx(t.db());
            db::lockForWriting(t.db(), fuel::tankLock("001"));
            fuel::Incluir_Tanque(t.db(), "001", fx(40), D2);
            tx.commit();
        }
        fuel::TankMovement m = movimento(D2, 4000, 10);
        m.sin = fx(123); // what the form shows is not what is kept
        m.car = fx(0);
        QVERIFY(!enterDay(t.db(), m));
        // D2 closes at 1000 + 4000 - 40 - 10 = 4950. Had the form's 123 and 0 been used, it would
        // close at 4113.
        QCOMPARE(ledger(t.db(), "001"), (QStringList{"01/03 0.0 1000.0 0.0 0.0 1000.0",
                                                     "02/03 1000.0 4000.0 0.0 10.0 4950.0",
                                                     "03/03 4950.0 0.0 0.0 0.0 4850.0"}));
        QCOMPARE(fuel::readTankMovement(t.db(), "001", D2)->car, fx(40));
        QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
    }

    // Every writer of a tank's ledger, two workstations at once on the same tank: the second
    // waits for the first's lock, both land, and the chain stays whole with every change in it.
    void tankWritersAtOnce_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The list has two pairs in opposite orders as well, because the first holds the lock
        // while the second waits, and a loss could show in one order alone.
        QTest::newRow("a fuelling and another company's other use, one day") << "fuelling D2"
                                                                             << "other use 002 D2";
        QTest::newRow("an entry and a later fuelling") << "entry D2"
                                                       << "fuelling D3";
        QTest::newRow("a later fuelling and an entry") << "fuelling D3"
                                                       << "entry D2";
        QTest::newRow("an entry and an earlier fuelling deleted") << "entry D2"
                                                                  << "fuelling of D1 deleted";
        QTest::newRow("a correction and a fuelling") << "correction from D1"
                                                     << "fuelling D2";
        QTest::newRow("a fuelling and a correction") << "fuelling D2"
                                                     << "correction from D1";
        // The second writes the earlier day, so it has to carry its 50 litres into the D3 row that
        // the first has just created.
        QTest::newRow("other uses of two companies, two days") << "other use 001 D3"
                                                               << "other use 002 D2";
    }
    void tankWritersAtOnce() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestDb t;
        db::Database& db = t.db();
        fixture::tankDay(db, "001", D1, 0, 5000, 30);
        fixture::tank(db, "001", "D");
        fixture::pump(db, "001", "D");
        const TankWriter a = tankWriter(first), b = tankWriter(second);
        QCOMPARE(testsupport::whileHeldOpen(t, a.run, b.run), QStringList());
        QCOMPARE(fixture::ledgerBreaks(db), QString());
        // Both changes must be in the last closing: for the first data row 4970 - 100 - 50 = 4820.
        // The inner MAX(M_DAT) names no tank or company, which is enough while the ledger holds a
        // single tank.
        QCOMPARE(fixture::number(db,
                                 "SELECT M_SFI FROM MANMOVTA WHERE M_EMP = '001' AND M_TAN = '001' "
                                 "AND M_DAT = (SELECT MAX(M_DAT) FROM MANMOVTA)"),
                 fx(4970 + a.change + b.change));
    }

    // The pump's day is shared by the fuellings that post to it and the clerk who types its
    // readings: two workstations at once, and neither loses what the other wrote.
    void pumpWritersAtOnce_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("day");
        // Starts from a row of 1000, 1100 and 40 litres: the clerk puts the end at 1250 and the
        // fuelling makes the litres 40 + 100 = 140. A lost write would leave 1100 or 40.
        QTest::newRow("a fuelling and the readings typed") << "fuelling"
                                                           << "readings"
                                                           << "02/03 1000.0 1250.0 140.0";
        QTest::newRow("the readings typed and a fuelling") << "readings"
                                                           << "fuelling"
                                                           << "02/03 1000.0 1250.0 140.0";
        QTest::newRow("a fuelling and another deleted") << "fuelling"
                                                        << "deletion"
                                                        << "02/03 1000.0 1100.0 100.0";
        QTest::newRow("a deletion and the readings typed") << "deletion"
                                                           << "readings"
                                                           << "02/03 1000.0 1250.0 0.0";
    }
    void pumpWritersAtOnce() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, day);
        TestDb t;
        fixture::pumpDay(t.db(), "001", "001", D2, 1000, 1100, 40);
        fixture::pump(t.db(), "001", "D");
        const auto writer = [](const QString& name) -> std::function<void(db::Database&)> {
            if (name == u"readings")
                return [](db::Database& s) {
                    // The row loaded here may predate the other workstation's posting. That must
                    // neither refuse the readings nor put the old litres back, which is why the
                    // expected day has the other writer's litres in it.
                    if (alterReading(s, leitura(1000, 1250, 0, {})))
                        throw std::runtime_error("readings refused");
                };
            const Fixed litres = fx(name == u"fuelling" ? 100 : 40);
            return [name, litres](db::Database& s) {
                db::Transaction tx(s);
                if (name == u"fuelling")
                    fuel::Incluir_Bomba(s, "001", "001", litres, D2);
                else
                    fuel::Excluir_Bomba(s, "001", "001", litres, D2);
                tx.commit();
            };
        };
        QCOMPARE(testsupport::whileHeldOpen(t, writer(first), writer(second)), QStringList());
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), QStringList{day});
    }

    // "&Saldos" rewrites a broken chain from the date on; earlier rows are trusted.
    void balanceCorrectionRepairsTheChain() {
        TestDb t;
        fixture::tankDay(t.db(), "001", D1, 0, 1000, 0);
        fixture::tankDay(t.db(), "001", D2, 1000, 0, 100);
        fixture::tankDay(t.db(), "001", D3, 900, 0, 50);
        fixture::tankDay(t.db(), "001", QDate(2024, 3, 4), 850, 0, 0);
        // Breaks the chain twice: D2's own litres give 1000 - 100 = 900, and D3 opens at 900, not
        // at 777.
        db::execute(t.db(), "UPDATE MANMOVTA SET M_SFI = 777 WHERE M_DAT = ?", {D2});
        fixture::tank(t.db(), "001", "D");
        // Shows that ledgerBreaks notices the damage; otherwise the empty result after the repair
        // would prove nothing.
        QVERIFY(!fixture::ledgerBreaks(t.db()).isEmpty());
        // A count the repair cannot give, so the 3 below (D2, D3 and 4 March) is known to come
        // from the call.
        int read = -1;
        QVERIFY(!fuel::fixBalances(t.db(), "001", "001", D2, &read));
        QCOMPARE(read, 3);
        QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
        QCOMPARE(fixture::tankLedger(t.db(), "001").last(), QString("04/03 850.0 0.0 850.0"));
        // A start after the last row is accepted with nothing to do, and read goes to 0 instead of
        // keeping the earlier 3.
        QVERIFY(!fuel::fixBalances(t.db(), "001", "001", QDate(2024, 4, 1), &read));
        QCOMPARE(read, 0);
    }

    // The writes refuse, inside their transactions, a pump or tank the registry does not hold.
    void writesRefuseAnUnknownCode() {
        TestDb t;
        fixture::tank(t.db(), "001", "D");
        fixture::pump(t.db(), "001", "D");
        // One unknown code at a time, so the field in the refusal shows which was caught: the tank
        // here, the pump next.
        fuel::PumpReading l = leitura(0, 100, 30, "009");
        QCOMPARE(fuel::insertPumpReading(t.db(), "001", l).value_or(Refusal{}),
                 (Refusal{"tan", fuel::TankNotFound}));
        l.tank = QStringLiteral("001");
        l.pump = QStringLiteral("009");
        QCOMPARE(fuel::insertPumpReading(t.db(), "001", l).value_or(Refusal{}),
                 (Refusal{"bom", fuel::PumpNotFound}));
        fuel::TankMovement m = movimento(D2, 1000, 0);
        m.tank = QStringLiteral("009");
        QCOMPARE(enterDay(t.db(), m).value_or(Refusal{}), (Refusal{"tan", fuel::TankNotFound}));
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVBO"), 0);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVTA"), 0);
    }

    void dayOfAMovement_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("today") << QDate(2024, 4, 1) << QString();
        QTest::newRow("tomorrow") << QDate(2024, 4, 2) << fuel::FutureDate;
        // The closing row of D2 is inserted in the other cases too, and today is still accepted: a
        // closing blocks its own day.
        QTest::newRow("closed") << D2 << fuel::DayClosed;
        QTest::newRow("none") << QDate() << fuel::DayRequired;
    }
    void dayOfAMovement() {
        QFETCH(QDate, day);
        QFETCH(QString, refusal);
        TestDb t;
        fixture::Parameters p;
        p.assoc = QStringLiteral("S");
        fixture::parameters(t.db(), p);
        db::execute(t.db(),
                    "INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA, F_USU, F_SEN, F_DOC) "
                    "VALUES ('001', ?, 'F', 'ANA', 'N', '0000000001')",
                    {D2});
        QCOMPARE(fuel::checaDiaMovimento(t.db(), "001", day).value_or(Refusal{}).message, refusal);
    }
};

DARVO_TEST(TestPumpAndTankDays)

} // namespace test_pump_and_tank_days

#include "test_pump_and_tank_days.moc"
