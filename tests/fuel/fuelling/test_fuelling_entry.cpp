// The fuelling entry's rules apart from its window: the save checks with the worked examples of
// the averages, the odometer completion, the proposals, the deletion of a row and of a day, the
// vehicles not fuelled and the next vehicle.

#include "core/clock.h"
#include "core/generic.h"
#include "db/errors.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/odometer_replacement/odometer_replacement.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/ledger.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace test_fuelling_entry {

using fixture::fx;

namespace {

// Most tests work on this day, which the ledger helpers print as 05/03. Tests that leave the clock
// alone need a day already past, because a save refuses a day after today.
const QDate Day(2024, 3, 5);

// Builds a fuelling in memory for company 001 and writes nothing. A final reading above zero also
// sets the initial one, as final minus km: row("100", 1, 300, 1300, 120) starts at 1000. With the
// default final of 0 both readings stay zero and the km stands alone, which is how a fuelling
// without readings is made here.
fuel::Fuelling row(const QString& car, int seq, double km = 0, double final = 0, double diesel = 0,
                   const QDate& day = Day) {
    fuel::Fuelling a;
    a.A_EMP = QStringLiteral("001");
    a.A_DAT = day;
    a.A_CAR = car;
    a.A_SEQ = seq;
    a.A_HKM = fx(km);
    a.A_HFI = final > 0 ? fx(final) : Fixed();
    a.A_HIN = final > 0 ? fx(final - km) : Fixed();
    a.A_ODI = fx(diesel);
    return a;
}

} // namespace

// Tests that touch the database build their own TestDb, so rows and counters do not carry over
// from one test or data row to the next. What they do share is the session state in generic and
// the clock, which init and cleanup put back.
class TestFuellingEntry : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. The settings
    // are process-wide, and trailerFollowsTheHitchingGiven and privilegedUsers change them, so
    // without the reset a later test would run with their hitching setting or with the path of a
    // temporary file already removed.
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::usa_comboio = QStringLiteral("N");
        generic::arquivo_configuracao = QString();
    }
    // Runs after a failed check too, so the date that writesRefuseTheDay fixes cannot leak into
    // the tests that follow.
    void cleanup() { Clock::setFixed({}); }

    void saveChecks_data();
    void saveChecks();
    void odometerCompletion_data();
    void odometerCompletion();
    void sequenceProposal();
    void initialOdometerProposal_data();
    void initialOdometerProposal();
    void averagesAndArla();
    void saveAndDeleteOneFuelling();
    void savesOneAtATimeParseTheirStatementsOnce();
    void saveChecksItsReferencesAgain_data();
    void saveChecksItsReferencesAgain();
    void writesRefuseTheDay_data();
    void writesRefuseTheDay();
    void deleteOfARowGoneMeanwhile();
    void proposedSequenceTakenMeanwhile();
    void sequencesExhausted();
    void countersPastTheirColumns_data();
    void countersPastTheirColumns();
    void deleteAllOfADay();
    void dayDeletionTakesBackWhatIsStored();
    void replacementLeavesAFuellingUnderItsSequence();
    void trailerFollowsTheHitchingGiven_data();
    void trailerFollowsTheHitchingGiven();
    void privilegedUsers_data();
    void privilegedUsers();
    void vehiclesNotFuelled();
    void nextVehicle();
    void goesToNextVehicle_data();
    void goesToNextVehicle();
};

// Flags: I internal, D diesel group shown, R top-up group shown, Q quantities shown, H odometer
// shown. Codes: diesel tank / pump / top-up tank / pump. Limits: P_CRITICA1/2/3.
// clang-format off
void TestFuellingEntry::saveChecks_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<double>("diesel");
    QTest::addColumn<double>("topUp");
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("standard");
    QTest::addColumn<QString>("limits");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("field");

    // Four codes parted by slashes, in the order diesel tank, diesel pump, top-up tank, top-up
    // pump. An empty place between slashes is a code left blank, so "///" still gives the four
    // parts that saveChecks reads.
    const QString all = QStringLiteral("001/001/002/002");
    // The plain case the others vary: 250 km on 100 litres is 2.50 km per litre, exactly the
    // standard, and the three limits are 0.
    QTest::newRow("valid") << "IDRQH" << all << 100.0 << 2.0 << 250.0 << 2.5 << "0/0/0" << "VIACAO" << "" << "";
    // One litre more than the next row. The counter keeps six digits, so 999999 is the largest
    // value that fits and 1000000 is refused, with no field to go back to.
    QTest::newRow("0 diesel past the vehicle's litre counter") << "IDRQH" << all << 1000000.0 << 0.0 << 250.0 << 2.5 << "0/0/0" << "" << "Valor numérico fora dos limites." << "";
    // Also shows that a limit of 0 switches its check off: 250 km on 999999 litres lies almost 100
    // percent below the standard and still passes.
    QTest::newRow("0 diesel within the litre counter") << "IDRQH" << all << 999999.0 << 0.0 << 250.0 << 2.5 << "0/0/0" << "" << "" << "";
    QTest::newRow("0 km past its column") << "IDRQH" << all << 100.0 << 0.0 << 1e12 << 2.5 << "0/0/0" << "" << "Valor numérico fora dos limites." << "";
    QTest::newRow("1 no diesel tank") << "IDRQH" << "/001/002/002" << 100.0 << 0.0 << 250.0 << 2.5 << "0/0/0" << "" << "Informe o Tanque de Combustível" << "ctan";
    QTest::newRow("1 no diesel pump") << "IDRQH" << "001//002/002" << 100.0 << 0.0 << 250.0 << 2.5 << "0/0/0" << "" << "Informe a Bomba de Combustível" << "cbom";
    QTest::newRow("1 external needs no tank") << "DRQH" << "///" << 100.0 << 0.0 << 250.0 << 2.5 << "0/0/0" << "" << "" << "";
    QTest::newRow("1 diesel group hidden") << "IRQH" << "///" << 100.0 << 0.0 << 250.0 << 2.5 << "0/0/0" << "" << "" << "";
    QTest::newRow("2 top-up without tank") << "IDRQH" << "001/001//002" << 100.0 << 2.0 << 250.0 << 2.5 << "0/0/0" << "" << "Informe o Tanque de Lubrificante" << "rtan";
    QTest::newRow("2 top-up without pump") << "IDRQH" << "001/001/002/" << 100.0 << 2.0 << 250.0 << 2.5 << "0/0/0" << "" << "Informe a Bomba de Lubrificante" << "rbom";
    QTest::newRow("2 top-up group hidden") << "IDQH" << "001/001//" << 100.0 << 2.0 << 250.0 << 2.5 << "0/0/0" << "" << "" << "";
    QTest::newRow("3 negative km") << "IDRQH" << all << 100.0 << 0.0 << -1.0 << 2.5 << "0/0/0" << "" << "Km Percorrido menor que zero " << "hqu";
    // Half a kilometre below zero must be refused as well; a check on the km cut to a whole number
    // would see 0 and let it through.
    QTest::newRow("3 negative km above -1") << "IDRQH" << all << 100.0 << 0.0 << -0.5 << 2.5 << "0/0/0" << "" << "Km Percorrido menor que zero " << "hqu";
    QTest::newRow("4 km without litres") << "IDRQH" << all << 0.0 << 0.0 << 250.0 << 2.5 << "0/0/0" << "" << "Informe Abastecimento " << "odi";
    // With the quantities group hidden there is nowhere to type litres, so 250 km with no diesel
    // is accepted, unlike in the row above.
    QTest::newRow("4 km only mode") << "IRH" << "///" << 0.0 << 0.0 << 250.0 << 2.5 << "0/0/0" << "" << "" << "";
    // The limit itself is still allowed: 601 against 600 is refused here, and 600 passes in the
    // next row.
    QTest::newRow("5 km above the day's most") << "IDRQH" << all << 100.0 << 0.0 << 601.0 << 2.5 << "600/0/0" << "" << "Total de Km percorrido ACIMA do estabelecido" << "hqu";
    QTest::newRow("5 km at the day's most") << "IDRQH" << all << 100.0 << 0.0 << 600.0 << 6.0 << "600/0/0" << "" << "" << "";
    // The average is 300 / 100 = 3.00. The deviation above is measured against that average and
    // not against the standard: (3.00 - 2.50) / 3.00 = 16.6667 percent, which is more than 15.
    QTest::newRow("6 2.50 against 3.00 with 15") << "IDRQH" << all << 100.0 << 0.0 << 300.0 << 2.5 << "0/15/0" << "" << "Média de Km/litro ACIMA do padrão estabelecido" << "hqu";
    QTest::newRow("6 2.50 against 3.00 with 20") << "IDRQH" << all << 100.0 << 0.0 << 300.0 << 2.5 << "0/20/0" << "" << "" << "";
    // A deviation equal to the limit passes. This row also pins the divisor: dividing by the
    // standard would give 20 percent and a refusal.
    QTest::newRow("6 2.50 against 3.00 with 16.6667") << "IDRQH" << all << 100.0 << 0.0 << 300.0 << 2.5 << "0/16.6667/0" << "" << "" << "";
    // The same figures as the refused row with 15, but with the odometer group hidden the averages
    // are not checked.
    QTest::newRow("6 no odometer group") << "IDRQ" << all << 100.0 << 0.0 << 300.0 << 2.5 << "0/15/0" << "" << "" << "";
    // Below the standard the divisor is the standard: (2.50 - 2.00) / 2.50 = 20 percent, equal to
    // the limit and so accepted. Dividing by the average would give 25 percent and a refusal.
    QTest::newRow("7 2.50 against 2.00 with 20") << "IDRQH" << all << 100.0 << 0.0 << 200.0 << 2.5 << "0/0/20" << "" << "" << "";
    QTest::newRow("7 2.50 against 2.00 with 19.99") << "IDRQH" << all << 100.0 << 0.0 << 200.0 << 2.5 << "0/0/19.99" << "" << "Média de Km/litro ABAIXO do padrão estabelecido" << "hqu";
    // 279.9 / 128 = 2.18671875, and (2.5 - 2.18671875) / 2.5 is exactly 12.53125 percent. Rounded
    // to four decimals with the tie going to the even digit it is 12.5312, equal to the limit.
    // Rounding the tie up would give 12.5313 and refuse the save.
    QTest::newRow("7 half to even: 12.53125 is 12.5312") << "IDRQH" << all << 128.0 << 0.0 << 279.9 << 2.5 << "0/0/12.5312" << "" << "" << "";
    QTest::newRow("7 just above the rounded deviation") << "IDRQH" << all << 128.0 << 0.0 << 279.9 << 2.5 << "0/0/12.5311" << "" << "Média de Km/litro ABAIXO do padrão estabelecido" << "hqu";
    // With a standard of 0 there is nothing to measure against, so even a limit of 1 percent
    // refuses nothing.
    QTest::newRow("7 no standard") << "IDRQH" << all << 100.0 << 0.0 << 200.0 << 0.0 << "0/0/1" << "" << "" << "";
    // The fuelling day itself closes with 100 litres, enough for these 50, but 8 March closes with
    // 30. The refusal is judged on that later closing and names its date, not the date of the
    // fuelling.
    QTest::newRow("8 KOVA: closing of the latest day from the date on") << "IDRQH" << all << 50.0 << 0.0 << 125.0 << 2.5 << "0/0/0" << "KOVA TURISMO" << "Saldo insuficiente no Tanque Diesel em 08/03/2024" << "odi";
    // Taking exactly the 30 litres left is allowed; the balance may reach zero.
    QTest::newRow("8 KOVA: enough") << "IDRQH" << all << 30.0 << 0.0 << 75.0 << 2.5 << "0/0/0" << "KOVA TURISMO" << "" << "";
    // The same 50 litres that were refused two rows up pass here, because the balance check
    // depends on the company name.
    QTest::newRow("8 not KOVA") << "IDRQH" << all << 50.0 << 0.0 << 125.0 << 2.5 << "0/0/0" << "VIACAO" << "" << "";
    // Diesel is kept at 30 litres so that its own balance check passes and the top-up check is
    // reached: 6 litres against the 5 in tank 002.
    QTest::newRow("9 KOVA top-up") << "IDRQH" << all << 30.0 << 6.0 << 75.0 << 2.5 << "0/0/0" << "KOVA TURISMO" << "Saldo insuficiente no Tanque Reposicao em 05/03/2024" << "rep";
    QTest::newRow("9 KOVA top-up group hidden") << "IDQH" << all << 30.0 << 6.0 << 75.0 << 2.5 << "0/0/0" << "KOVA TURISMO" << "" << "";
}
// clang-format on

void TestFuellingEntry::saveChecks() {
    QFETCH(QString, flags);
    QFETCH(QString, codes);
    QFETCH(double, diesel);
    QFETCH(double, topUp);
    QFETCH(double, km);
    QFETCH(double, standard);
    QFETCH(QString, limits);
    QFETCH(QString, company);
    QFETCH(QString, refusal);
    QFETCH(QString, field);
    TestDb t;
    // Diesel tank: 100 litres left on the fuelling day, 30 on a later one; top-up tank: 5.
    fixture::tankDay(t.db(), "001", Day, 0, 100, 0);
    // The three figures are opening, litres in and litres out, so this later day closes at 100 + 0
    // - 70 = 30. It is the balance that rows 8 and 9 of the table meet for diesel.
    fixture::tankDay(t.db(), "001", QDate(2024, 3, 8), 100, 0, 70);
    fixture::tankDay(t.db(), "001", QDate(2024, 3, 1), 0, 500, 0); // earlier: not looked at
    fixture::tankDay(t.db(), "002", Day, 0, 5, 0);
    fuel::FuellingToSave i;
    // The final reading is passed as 0, so the row has km but no readings; the checks under test
    // work from the km, the litres and the standard.
    i.row = row(QStringLiteral("100"), 1, km, 0, diesel);
    i.row.A_REP = fx(topUp);
    // The split keeps empty parts, which the rows with blank codes rely on. Dropping them would
    // shift the later codes to the left and leave c.at(3) out of range.
    const QStringList c = codes.split(u'/');
    i.row.A_DTA = c.at(0);
    i.row.A_DBO = c.at(1);
    i.row.A_RTA = c.at(2);
    i.row.A_RBO = c.at(3);
    // A flag letter missing from the string means the group is hidden, so a data row switches a
    // whole set of checks off by leaving out one letter.
    i.internal = flags.contains(u'I');
    i.dieselGroupShown = flags.contains(u'D');
    i.topUpGroupShown = flags.contains(u'R');
    i.quantitiesGroupShown = flags.contains(u'Q');
    i.odometerGroupShown = flags.contains(u'H');
    i.standard = fx(standard);
    const QStringList l = limits.split(u'/');
    i.maxKm = fx(l.at(0).toDouble());
    i.maxDeviationAbove = fx(l.at(1).toDouble());
    i.maxDeviationBelow = fx(l.at(2).toDouble());
    i.companyName = company;
    // No refusal becomes an empty Refusal, so accepted rows are compared with an empty message and
    // an empty field through the same two lines as refused ones.
    const Refusal refused = fuel::checkSave(t.db(), i).value_or(Refusal());
    QCOMPARE(refused.message, refusal);
    QCOMPARE(refused.field, field);
}

// clang-format off
void TestFuellingEntry::odometerCompletion_data() {
    QTest::addColumn<bool>("finalInUse");
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("final");
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("diesel");
    QTest::addColumn<double>("standard");
    QTest::addColumn<double>("finalAfter");
    QTest::addColumn<double>("kmAfter");
    // A final reading of 0 means none was given. The final then takes the initial reading, and the
    // km come from the diesel: 100 litres x 2.35 = 235.
    QTest::newRow("no final reading: km from the standard shown") << true << 150000.0 << 0.0 << 0.0 << 100.0 << 2.35 << 150000.0 << 235.0;
    // The 80 km typed do not survive: without a final reading the km are worked out from the
    // diesel, and 0 litres give 0 km.
    QTest::newRow("no final reading without diesel runs no km") << true << 150000.0 << 0.0 << 80.0 << 0.0 << 2.35 << 150000.0 << 0.0;
    // The standard is rounded before it is multiplied: 2.345 is shown as 2.35 and gives 23.5 km
    // for 10 litres, where the unrounded figure would give 23.45.
    QTest::newRow("standard shown with two decimals") << true << 1000.0 << 0.0 << 0.0 << 10.0 << 2.345 << 1000.0 << 23.5;
    // The 300 km stay although the standard would give 100 x 2.5 = 250; the calculation steps in
    // only when the final reading is missing.
    QTest::newRow("a reading keeps its km") << true << 1000.0 << 1300.0 << 300.0 << 100.0 << 2.5 << 1300.0 << 300.0;
    // With the final odometer not in use, a final of 0 is not taken as a missing reading, so
    // neither the reading nor the 42 km change.
    QTest::newRow("km only mode keeps the km typed") << false << 0.0 << 0.0 << 42.0 << 0.0 << 2.5 << 0.0 << 42.0;
}
// clang-format on

void TestFuellingEntry::odometerCompletion() {
    QFETCH(bool, finalInUse);
    QFETCH(double, initial);
    QFETCH(double, final);
    QFETCH(double, km);
    QFETCH(double, diesel);
    QFETCH(double, standard);
    QFETCH(double, finalAfter);
    QFETCH(double, kmAfter);
    fuel::FuellingToSave i;
    i.finalOdometerInUse = finalInUse;
    i.row.A_HIN = fx(initial);
    i.row.A_HFI = fx(final);
    i.row.A_HKM = fx(km);
    i.row.A_ODI = fx(diesel);
    i.standard = fx(standard);
    fuel::completeOdometer(i);
    QCOMPARE(i.row.A_HFI, fx(finalAfter));
    QCOMPARE(i.row.A_HKM, fx(kmAfter));
}

// One more than the highest sequence below 99 of the company, vehicle and day.
void TestFuellingEntry::sequenceProposal() {
    TestDb t;
    // With nothing stored yet for the vehicle and day, counting starts at 1.
    QCOMPARE(fuel::nextSequence(t.db(), "001", "100", Day), 1);
    // Each row rules out one wrong answer. Sequence 3 leaves a gap at 2 that must not be filled,
    // 99 lies outside the range looked at, 7 belongs to another vehicle and 8 to the next day.
    for (const fuel::Fuelling& a : {row("100", 1), row("100", 3), row("100", 99), row("200", 7),
                                    row("100", 8, 0, 0, 0, Day.addDays(1))}) {
        // The row is inserted directly, not saved: the vehicles are not registered here, and
        // saveFuelling would refuse them.
        fuel::insertFuelling(t.db(), a);
    }
    fuel::Fuelling other = row("100", 5);
    other.A_EMP = QStringLiteral("002");
    fuel::insertFuelling(t.db(), other);
    QCOMPARE(fuel::nextSequence(t.db(), "001", "100", Day), 4);
    // A vehicle code padded with blanks must find the same rows; if it found none, the proposal
    // would be 1 and clash with a stored key.
    QCOMPARE(fuel::nextSequence(t.db(), "001", "100     ", Day), 4);
}

// Readings as (day offset, initial, final) in sequence order.
void TestFuellingEntry::initialOdometerProposal_data() {
    QTest::addColumn<QString>("readings");
    QTest::addColumn<double>("proposed");
    // The fallback is the figure the caller passes in, 777 in the test below, not something read
    // from the database.
    QTest::newRow("no reading: the vehicle's km") << "" << 777.0;
    // On the latest day the last row ends at 300, but the earlier one ends at 350 and wins: within
    // a day the size of the reading decides, not the sequence.
    QTest::newRow("greatest final of the latest day")
        << "-3:100:200 -1:200:350 -1:350:300" << 350.0;
    QTest::newRow("the typed day itself counts") << "-1:100:200 0:200:260" << 260.0;
    QTest::newRow("later days do not") << "-1:100:200 2:200:900" << 200.0;
    // The latest day holds a row with no final reading, so the proposal goes back to the day
    // before it instead of offering 0.
    QTest::newRow("rows without a final are passed over") << "-2:100:200 -1:0:0" << 200.0;
    // The row 12:12, with equal initial and final readings, is the reset here. The greatest final
    // of that day would be 150400, a reading of the odometer that was replaced.
    QTest::newRow("an odometer reset wins over higher readings")
        << "-1:150000:150400 -1:12:12" << 12.0;
    // Once the reset is found, the greatest final is sought from there on: 90 beats 12, and 150400
    // stays out.
    QTest::newRow("readings after the reset count from it")
        << "-1:150000:150400 -1:12:12 -1:12:90" << 90.0;
}

void TestFuellingEntry::initialOdometerProposal() {
    QFETCH(QString, readings);
    QFETCH(double, proposed);
    TestDb t;
    int seq = 0;
    // Empty parts are skipped, so the data row without readings inserts nothing for the vehicle
    // and reaches the fallback.
    for (const QString& r : readings.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList p = r.split(u':');
        // The sequence keeps rising across days, so rows of the same day are numbered in the order
        // the data row lists them. The two readings are set afterwards, because row() would derive
        // the initial one from the km.
        fuel::Fuelling a = row("100", ++seq, 0, 0, 0, Day.addDays(p.at(0).toInt()));
        a.A_HIN = fx(p.at(1).toDouble());
        a.A_HFI = fx(p.at(2).toDouble());
        fuel::insertFuelling(t.db(), a);
    }
    // This reading is on the typed day and higher than the rest, so it would win in every data row
    // if the company were left out of the search.
    fuel::Fuelling other = row("100", 50, 0, 999999, 0);
    other.A_EMP = QStringLiteral("002"); // another company's reading
    fuel::insertFuelling(t.db(), other);
    QCOMPARE(fuel::proposedInitialOdometer(t.db(), "001", "100", Day, fx(777)), fx(proposed));
}

// Averages, lost km and the ARLA share.
void TestFuellingEntry::averagesAndArla() {
    // The arguments are km, litres and standard. 300 / 100 = 3.00 beats 2.50, and km gained are
    // not reported as a negative loss: the lost km stay at zero.
    fuel::Averages m = fuel::computeAverages(fx(300), fx(100), fx(2.5));
    QCOMPARE(m.average, fx(3));
    QCOMPARE(m.lostKm, Fixed());
    // Below the standard, the lost km are what the litres should have run less what was run: 100 x
    // 2.5 - 200 = 50.
    m = fuel::computeAverages(fx(200), fx(100), fx(2.5));
    QCOMPARE(m.average, fx(2));
    QCOMPARE(m.lostKm, fx(50));
    // Without a standard there is no expected distance, so no km are lost.
    m = fuel::computeAverages(fx(200), fx(100), Fixed());
    QCOMPARE(m.lostKm, Fixed());
    m = fuel::computeAverages(Fixed(), fx(100), fx(2.5));
    QCOMPARE(m.average, Fixed());
    // A tie on the second decimal goes up here, whereas the deviations below round ties to the
    // even digit, which would make this 2.34.
    QCOMPARE(fuel::shownStandard(fx(2.345)), fx(2.35));
    // The share is a percentage of the diesel: 5 / 100 is 5 percent, and 5 / 150 is 3.3333. With
    // no diesel the result is zero and no division takes place.
    QCOMPARE(fuel::arlaShare(fx(5), fx(100)), fx(5));
    QCOMPARE(fuel::arlaShare(fx(5), fx(150)), fx(3.3333));
    QCOMPARE(fuel::arlaShare(fx(5), Fixed()), Fixed());
    QCOMPARE(fuel::deviationAbove(fx(300), fx(100), fx(2.5)).value(), fx(16.6667));
    // An average below the standard has no deviation above it. The result is empty, not zero, so a
    // caller must test it before reading the value.
    QVERIFY(!fuel::deviationAbove(fx(200), fx(100), fx(2.5)));
    // This pair shows ties going both ways: 12.53125 drops to 12.5312 and 12.59375 rises to
    // 12.5938, each ending in an even digit.
    QCOMPARE(fuel::deviationBelow(fx(279.9), fx(128), fx(2.5)).value(), fx(12.5312));
    QCOMPARE(fuel::deviationBelow(fx(279.7), fx(128), fx(2.5)).value(), fx(12.5938)); // 12.59375 up
}

// A fuelling with both tanks and pumps: the row, the ledgers and the counters; its deletion takes
// back exactly what the stored row carried.
void TestFuellingEntry::saveAndDeleteOneFuelling() {
    TestDb t;
    // The starting figures are deliberately not zero, so that the deletion further down must
    // subtract exactly what the save added; clearing a counter would show up as a wrong value.
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000, .mca = 10, .mme = 1});
    fixture::service(t.db(), "010", "M");
    fixture::planRow(t.db(), "001", "100", "010", 100);
    fixture::component(t.db(), "001", "M1", 1, "100", 50);
    fixture::tank(t.db(), "001", "D");
    fixture::tank(t.db(), "002", "L");
    fixture::pump(t.db(), "001", "D");
    fixture::pump(t.db(), "002", "L");
    fixture::tankDay(t.db(), "001", Day.addDays(-1), 0, 1000, 0);
    // A movement two days after the fuelling is already in the ledger, so the save has to insert a
    // day between two others and carry the new balance forward.
    fixture::tankDay(t.db(), "001", Day.addDays(2), 1000, 0, 50);
    fuel::Fuelling a = row("100", 1, 300, 1300, 120);
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    a.A_RTA = a.A_RBO = QStringLiteral("002");
    a.A_REP = fx(2);
    a.A_HOR = QStringLiteral("07:30");
    fuel::WorkList lista;
    // saveFuelling returns a refusal, so an empty result means the row was saved. The fourth
    // argument says whether the sequence was only proposed; false means it was typed and must not
    // be changed.
    QVERIFY(!fuel::saveFuelling(t.db(), a, {}, false, &lista));
    QCOMPARE(lista, QStringList{"010 M "});
    // The whole row is compared, so a column lost on writing or reading fails here. The vehicle
    // code is set again because it must read back without padding.
    QCOMPARE(fuel::readFuelling(t.db(), "001", Day, "100", 1).value(), [&] {
        fuel::Fuelling stored = a;
        stored.A_CAR = QStringLiteral("100");
        return stored;
    }());
    // Each entry shows the date, opening, litres out and closing. The new day opens at the 1000
    // left before it and closes at 880, and the later day is moved from 1000 to 880, so it closes
    // at 830 instead of 950.
    QCOMPARE(fixture::tankLedger(t.db(), "001"),
             QStringList(
                 {"04/03 0.0 0.0 1000.0", "05/03 1000.0 120.0 880.0", "07/03 880.0 50.0 830.0"}));
    // Tank 002 had no earlier day, so it opens at zero and goes to -2. The save itself accepts a
    // negative balance; for the companies concerned it is checkSave that looks at the balance.
    QCOMPARE(fixture::tankLedger(t.db(), "002"), QStringList{"05/03 0.0 2.0 -2.0"});
    QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), QStringList{"05/03 0.0 0.0 120.0"});
    QCOMPARE(fixture::pumpReadings(t.db(), "001", "002"), QStringList{"05/03 0.0 0.0 2.0"});
    // The counters are the km, the litres since the last oil change and the top-up oil: 1000 +
    // 300, 10 + 120 and 1 + 2.
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1300.0/130.0/3.0"));
    // The 300 km of the fuelling also run on the maintenance plan, 100 + 300, and on the three km
    // counters of the mounted component, 50 + 300.
    QCOMPARE(fixture::plan(t.db(), "001", "100"), QStringLiteral("010=400.0"));
    QCOMPARE(fixture::components(t.db()), QStringLiteral("001:M1=350.0/350.0/350.0"));

    // The form's quantities may have changed since loading; the stored row is what goes back.
    const fuel::Fuelling loaded = fuel::readFuelling(t.db(), "001", Day, "100", 1).value();
    // Here a true result means success, the opposite of saveFuelling, whose non-empty result is a
    // refusal.
    QVERIFY(fuel::deleteFuelling(t.db(), loaded, {}, &lista));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    // The ledger day stays after its only fuelling is gone. It now shows no litres out, and the
    // later day opens at 1000 again.
    QCOMPARE(fixture::tankLedger(t.db(), "001"),
             QStringList(
                 {"04/03 0.0 0.0 1000.0", "05/03 1000.0 0.0 1000.0", "07/03 1000.0 50.0 950.0"}));
    QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), QStringList{"05/03 0.0 0.0 0.0"});
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/10.0/1.0"));
    QCOMPARE(fixture::plan(t.db(), "001", "100"), QStringLiteral("010=100.0"));
    QCOMPARE(fixture::components(t.db()), QStringLiteral("001:M1=50.0/50.0/50.0"));
    // The helper returns a text describing the breaks it finds in the ledgers, so an empty one is
    // the good result.
    QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
}

// The entry form saves one fuelling at a time over a session: after the first save, the next ones
// prepare none of their statements again, also after a refused save and after an interrupted one;
// a connection opened again prepares them anew and the saves post as before.
void TestFuellingEntry::savesOneAtATimeParseTheirStatementsOnce() {
    TestDb t;
    db::Database& d = t.db();
    for (const char* car : {"100", "200"}) {
        fixture::vehicle(d, {.cod = car, .km = 1000});
        fixture::planRow(d, "001", car, "010", 100);
    }
    fixture::service(d, "010", "M");
    fixture::tank(d, "001", "D");
    fixture::pump(d, "001", "D");
    int day = 0;
    // Each call saves sequence 1 on a new day with a final reading 300 km higher, so no key
    // clashes. The result joins the number of statements prepared with the work list, which lets
    // one comparison check both speed and effect.
    const auto save = [&](const char* car) {
        fuel::Fuelling a = row(car, 1, 300, 1300 + 300 * day, 120, Day.addDays(day));
        ++day;
        a.A_DTA = a.A_DBO = QStringLiteral("001");
        fuel::WorkList lista;
        const quint64 before = d.preparedCount();
        if (const auto refused = fuel::saveFuelling(d, a, {}, true, &lista))
            return QStringLiteral("refused: ") + refused->message;
        return QStringLiteral("%1 prepared, %2")
            .arg(d.preparedCount() - before)
            .arg(lista.join(u','));
    };
    // The first save on the connection has to prepare its statements. The exact number is left
    // open, and a refusal would fail here because its text starts with a word.
    QVERIFY(save("100").startsWith(u"1"));
    // Another vehicle reuses the same statements, since its code is a bound value and not part of
    // the SQL text. The work list shows that the reused statements still do their job.
    QCOMPARE(save("200"), QStringLiteral("0 prepared, 010 M "));
    // Refused inside its transaction (an unknown driver), then a duplicate key thrown.
    {
        // No drivers are registered in this test, so the code cannot be found and the save is
        // refused after its transaction has begun.
        fuel::Fuelling a = row("100", 1, 300, 9000, 120, Day.addDays(day));
        a.A_DTA = a.A_DBO = QStringLiteral("001");
        a.A_MOT = QStringLiteral("999999");
        QVERIFY(fuel::saveFuelling(d, a, {}, true).has_value());
        a.A_MOT.clear();
        // Going back to the first day rebuilds the key of the first save. With a typed sequence
        // the clash is thrown as an exception and not returned as a refusal, so the transaction is
        // left by a different path.
        a.A_DAT = Day;
        QVERIFY_THROWS_EXCEPTION(db::DuplicateKey, (void)fuel::saveFuelling(d, a, {}, false));
    }
    // Neither the refusal nor the exception may drop the prepared statements or leave them
    // unusable.
    QCOMPARE(save("100"), QStringLiteral("0 prepared, 010 M "));
    // Statements belong to their connection, so closing it has to discard them; keeping them would
    // make the next save run statements of a connection that is gone.
    d.close();
    QVERIFY(d.open());
    QVERIFY(save("200").startsWith(u"1"));
    QCOMPARE(save("100"), QStringLiteral("0 prepared, 010 M "));
    QCOMPARE(fixture::count(d, "SELECT COUNT(*) FROM MANABAST"), 5);
    // Vehicle 100 was saved on the first, third and fifth days: 3 x 120 = 360 litres. Its km are
    // the last final reading, 1300 + 300 x 4 = 2500, and not 1000 plus three times 300.
    QCOMPARE(fixture::vehicleCounters(d, "100"), QStringLiteral("2500.0/360.0/0.0"));
    // The plan adds up the km of each fuelling instead: 100 + 2 x 300 = 700 for vehicle 200.
    QCOMPARE(fixture::plan(d, "001", "200"), QStringLiteral("010=700.0"));
    QCOMPARE(fixture::ledgerBreaks(d), QString());
}

// Whatever the form let through, the save reads every code it writes again inside its
// transaction: a missing or unsuitable one refuses the save with the form's message and nothing
// is written (no row, no ledger or pump reading, no counter moved).
void TestFuellingEntry::saveChecksItsReferencesAgain_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("refusal");
    // The row with nothing replaced proves that the base fuelling is accepted, so a refusal in the
    // other rows comes from the one code they change.
    QTest::newRow("all there") << ""
                               << ""
                               << "";
    QTest::newRow("vehicle missing") << "A_CAR"
                                     << "777"
                                     << "Veículo não encontrado";
    QTest::newRow("vehicle not active") << "A_CAR"
                                        << "300"
                                        << "Veículo não encontra-se Ativo";
    QTest::newRow("diesel tank missing") << "A_DTA"
                                         << "009"
                                         << "Tanque não encontrado";
    QTest::newRow("diesel tank of lubricant")
        << "A_DTA"
        << "002"
        << "Tanque não classificado para armazenamento de Diesel";
    // Codes are compared as they stand: "1" is not filled up to "001". Posting under it would
    // create readings for a pump that is not registered.
    QTest::newRow("diesel pump 1, not 001") << "A_DBO"
                                            << "1"
                                            << "Bomba não encontrada";
    QTest::newRow("diesel pump of lubricant")
        << "A_DBO"
        << "002"
        << "Bomba não classificada para armazenamento de Diesel";
    QTest::newRow("top-up tank missing") << "A_RTA"
                                         << "2"
                                         << "Tanque não encontrado";
    QTest::newRow("top-up pump of diesel")
        << "A_RBO"
        << "001"
        << "Bomba não classificada para armazenamento de Lubrificante";
    QTest::newRow("driver missing") << "A_MOT"
                                    << "000999"
                                    << "Motorista não encontrado";
    // The vehicle exists, but under company 001, so the message names the company that owns it
    // instead of reporting it as missing.
    QTest::newRow("vehicle of another company") << "A_EMP"
                                                << "002"
                                                << "Veículo pertence a empresa 001";
}

void TestFuellingEntry::saveChecksItsReferencesAgain() {
    QFETCH(QString, column);
    QFETCH(QString, code);
    QFETCH(QString, refusal);
    TestDb t;
    fixture::chassis(t.db());
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000, .mca = 10, .mme = 1});
    fixture::vehicle(t.db(), {.cod = "300", .km = 100, .con = "V"});
    fixture::tank(t.db(), "001", "D");
    fixture::tank(t.db(), "002", "L");
    fixture::pump(t.db(), "001", "D");
    fixture::pump(t.db(), "002", "L");
    fixture::functionRow(t.db());
    fixture::driver(t.db(), "001", "000123", "MOTORISTA A", 2);
    fuel::Fuelling a = row("100", 1, 300, 1300, 120);
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    a.A_RTA = a.A_RBO = QStringLiteral("002");
    a.A_REP = fx(2);
    a.A_MOT = QStringLiteral("000123");
    // Maps a column name to the address of its field in the row, so that the data table can say
    // which code to replace. The addresses point into a, which must stay in scope while the map is
    // used.
    const std::map<QString, QString*> columns{
        {"A_EMP", &a.A_EMP}, {"A_CAR", &a.A_CAR}, {"A_DTA", &a.A_DTA}, {"A_DBO", &a.A_DBO},
        {"A_RTA", &a.A_RTA}, {"A_RBO", &a.A_RBO}, {"A_MOT", &a.A_MOT}};
    if (!column.isEmpty())
        *columns.at(column) = code;
    const std::optional<Refusal> refused = fuel::saveFuelling(t.db(), a, {});
    QCOMPARE(refused.value_or(Refusal()).message, refusal);
    // One fuelling with diesel and top-up writes one row, two pump readings and two tank
    // movements; a refused one must leave all three tables empty.
    const qint64 written = refusal.isEmpty() ? 1 : 0;
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), written);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVBO"), 2 * written);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVTA"), 2 * written);
    // The accepted save moves the counters by 300 km, 120 litres and 2 of top-up oil; after a
    // refusal they must still hold their starting figures.
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), refusal.isEmpty()
                                                          ? QStringLiteral("1300.0/130.0/3.0")
                                                          : QStringLiteral("1000.0/10.0/1.0"));
    // Deleting writes to the pump readings again, so the check below covers both directions.
    if (refusal.isEmpty())
        QVERIFY(fuel::deleteFuelling(t.db(), a, {}));
    // No pump reading of a pump the registry does not hold, saved or deleted.
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVBO WHERE M_BOM NOT IN "
                                    "(SELECT B_COD FROM MANBOMBA)"),
             0);
}

// Whatever path filled the form, the save, the deletion and the deletion of the day write no day
// that the entry's date refuses: a day the daily closing closed (while the closing is in force),
// a day after today, or none. Nothing is written or taken back.
void TestFuellingEntry::writesRefuseTheDay_data() {
    QTest::addColumn<QString>("write");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("assoc");
    QTest::addColumn<QString>("refusal");
    // One day after the date the test fixes as today, 10 March 2024.
    const QDate tomorrow(2024, 3, 11);
    QTest::newRow("save, closed day") << "save" << Day << "S" << fuel::DayClosed;
    // The closed day is stored here as well. With the setting at "N" it is ignored, which shows
    // that a closed day alone does not refuse the write.
    QTest::newRow("save, closing not in force") << "save" << Day << "N"
                                                << "";
    QTest::newRow("save, day after today") << "save" << tomorrow << "S" << fuel::FutureDate;
    QTest::newRow("save, no day") << "save" << QDate() << "S" << fuel::DayRequired;
    QTest::newRow("delete, closed day") << "delete" << Day << "S" << fuel::DayClosed;
    QTest::newRow("delete, closing not in force") << "delete" << Day << "N"
                                                  << "";
    QTest::newRow("delete the day, closed day")
        << "delete the day" << Day << "S" << fuel::DayClosed;
}

void TestFuellingEntry::writesRefuseTheDay() {
    QFETCH(QString, write);
    QFETCH(QDate, day);
    QFETCH(QString, assoc);
    QFETCH(QString, refusal);
    TestDb t;
    // Today is fixed, so the day after today does not depend on when the test runs. The cleanup
    // releases the clock.
    Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
    fixture::parameters(t.db(), {.assoc = assoc});
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fixture::tank(t.db(), "001", "D");
    fixture::pump(t.db(), "001", "D");
    fuel::Fuelling stored = row("100", 1, 10, 0, 40);
    stored.A_DTA = stored.A_DBO = QStringLiteral("001");
    // The deletions need a stored fuelling. It has to be saved before the closing below is
    // recorded, or the closed day would refuse this very save.
    if (write != u"save")
        QVERIFY(!fuel::saveFuelling(t.db(), stored, {}));
    db::execute(t.db(), "INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA) VALUES ('001', ?, 'F')",
                {Day});
    // Taken after the preparation, so that these figures are the state a refused write has to
    // leave untouched.
    const QStringList ledger = fixture::tankLedger(t.db(), "001");
    const QString counters = fixture::vehicleCounters(t.db(), "100");
    const qint64 rows = fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST");
    std::optional<Refusal> refused;
    if (write == u"save") {
        fuel::Fuelling a = stored;
        a.A_DAT = day;
        refused = fuel::saveFuelling(t.db(), a, {}, true);
    } else if (write == u"delete") {
        refused = fuel::deleteFuelling(t.db(), stored, {}).refusal;
    } else {
        // The user is one allowed to delete a day, so a refusal here can only come from the day
        // itself.
        refused = fuel::deleteFuellingsOfDay(t.db(), "001", day, "TORVAL", false).refusal;
    }
    QCOMPARE(refused.value_or(Refusal()).message, refusal);
    if (refusal.isEmpty())
        return;
    // The refusal sends the user back to the date field. Reading it is sound because a non-empty
    // message was matched just above, so refused holds a value.
    QCOMPARE(refused->field, QStringLiteral("dat"));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), rows);
    QCOMPARE(fixture::tankLedger(t.db(), "001"), ledger);
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), counters);
}

// A row deleted from another workstation meanwhile is not taken back a second time.
void TestFuellingEntry::deleteOfARowGoneMeanwhile() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fixture::tank(t.db(), "001", "D");
    fuel::Fuelling a = row("100", 1, 0, 0, 50);
    a.A_DTA = QStringLiteral("001");
    QVERIFY(!fuel::saveFuelling(t.db(), a, {}));
    QVERIFY(fuel::deleteFuelling(t.db(), a, {}));
    // The caller still holds its copy of the row, but the row is no longer stored, so the deletion
    // is refused as changed elsewhere instead of trusting the copy.
    QCOMPARE(fuel::deleteFuelling(t.db(), a, {}).refusal, changedElsewhere(KeyAction::Deletion));
    // A second taking back would leave -50 litres out in the ledger and -50 in the vehicle's litre
    // counter.
    QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"05/03 0.0 0.0 0.0"});
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/0.0/0.0"));
}

// The proposed sequence taken meanwhile moves to the next free one; a sequence the user typed is
// a key clash, and nothing is posted.
void TestFuellingEntry::proposedSequenceTakenMeanwhile() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fuel::insertFuelling(t.db(), row("100", 1));
    fuel::insertFuelling(t.db(), row("100", 2));
    fuel::Fuelling a = row("100", 1, 0, 0, 40);
    // The false says that the user typed the sequence. Moving it silently would store the fuelling
    // under a number nobody chose, so the duplicate key is thrown.
    QVERIFY_THROWS_EXCEPTION(db::DuplicateKey, (void)fuel::saveFuelling(t.db(), a, {}, false));
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/0.0/0.0"));
    // With a proposed sequence the save looks for the next one instead: 1 and 2 are taken, so it
    // becomes 3. The new number is written back into the caller's row, as the next line checks.
    QVERIFY(!fuel::saveFuelling(t.db(), a, {}, true));
    QCOMPARE(a.A_SEQ, 3);
    QCOMPARE(fuel::readFuelling(t.db(), "001", Day, "100", 3)->A_ODI, fx(40));
    // The 40 litres are counted once, so the attempt that clashed left nothing behind.
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/40.0/0.0"));
}

// A vehicle's day with all 99 sequences taken refuses the next fuelling and odometer
// replacement at once, with nothing posted.
void TestFuellingEntry::sequencesExhausted() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    for (int seq = 1; seq <= fuel::LastSequence; ++seq)
        fuel::insertFuelling(t.db(), row("100", seq));
    const QString refusal = QStringLiteral("Sequência de abastecimentos do veículo no dia "
                                           "esgotada: o limite é 99. Nada foi gravado.");
    // The sequence is marked as proposed in the save below, yet there is no free number to move
    // to, so the result is a refusal and not a search without end.
    fuel::Fuelling a = row("100", fuel::LastSequence + 1, 0, 0, 40);
    QCOMPARE(fuel::saveFuelling(t.db(), a, {}, true).value_or(Refusal()).message, refusal);
    // The replacement needs a sequence as well, because it stores an odometer-only row among the
    // day's fuellings. The 0 means none is assigned yet.
    fuel::OdometerReplacement tr{"001", Day, "100", fx(15), 0};
    QCOMPARE(fuel::addOdometerReplacement(t.db(), tr).value_or(Refusal()).message, refusal);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), fuel::LastSequence);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_TROCA_HODOMETRO"), 0);
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/0.0/0.0"));
}

// A running counter that the fuelling would carry past its column (the litres since the last oil
// change keep six digits) refuses the save before anything is written, on either server; the
// trailer's counters and the km of the plan and of the components count as well, with the trailer
// hitched and without it.
void TestFuellingEntry::countersPastTheirColumns_data() {
    QTest::addColumn<QString>("counter");
    QTest::addColumn<double>("start");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("hitched");
    // The test fuels 40 litres: 999950 + 40 = 999990 still has six digits, while 999980 + 40 =
    // 1000020 in the next row has seven.
    QTest::newRow("litres within") << "C_MCA" << 999950.0 << false << true;
    QTest::newRow("litres past") << "C_MCA" << 999980.0 << true << true;
    QTest::newRow("trailer's litres past") << "trailer C_MCA" << 999980.0 << true << true;
    // The 2 units of top-up oil are enough to carry thirteen nines into a fourteenth digit.
    QTest::newRow("top-up oil past") << "C_MME" << 9999999999999.0 << true << true;
    QTest::newRow("vehicle km past") << "C_KM" << 99999999995.0 << true << true;
    QTest::newRow("trailer km past") << "trailer C_KM" << 99999999995.0 << true << true;
    QTest::newRow("plan km past") << "K_KM" << 99999999995.0 << true << true;
    // The fuelling runs 10 km, and 99999999989 + 10 = 99999999999 is the largest value of eleven
    // digits, so it just fits. Starting at 99999999995 it would need twelve.
    QTest::newRow("plan km within") << "K_KM" << 99999999989.0 << false << true;
    QTest::newRow("component km past") << "M_KR" << 99999999995.0 << true << true;
    QTest::newRow("unhitched: litres within") << "C_MCA" << 999950.0 << false << false;
    QTest::newRow("unhitched: litres past") << "C_MCA" << 999980.0 << true << false;
    // Without hitching the trailer's counters are not moved, so the start that is refused when
    // hitched does no harm here.
    QTest::newRow("unhitched: trailer's litres") << "trailer C_MCA" << 999980.0 << false << false;
    QTest::newRow("unhitched: vehicle km past") << "C_KM" << 99999999995.0 << true << false;
    QTest::newRow("unhitched: plan km past") << "K_KM" << 99999999995.0 << true << false;
    QTest::newRow("unhitched: plan km within") << "K_KM" << 99999999989.0 << false << false;
    QTest::newRow("unhitched: component km past") << "M_KR" << 99999999995.0 << true << false;
}

void TestFuellingEntry::countersPastTheirColumns() {
    QFETCH(QString, counter);
    QFETCH(double, start);
    QFETCH(bool, refused);
    QFETCH(bool, hitched);
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000, .carreta = "900"});
    fixture::vehicle(t.db(), {.cod = "900", .km = 500});
    fixture::service(t.db(), "010", "M");
    fixture::planRow(t.db(), "001", "100", "010", 100);
    fixture::component(t.db(), "001", "M1", 1, "100", 50);
    // The optional prefix chooses the vehicle and the last word is the column, so "trailer C_KM"
    // means column C_KM of vehicle 900.
    const bool trailer = counter.startsWith(u"trailer ");
    const QString column = counter.section(u' ', -1);
    // The first letters of the column tell which table holds it. Its name is joined into the SQL
    // because a column cannot be a bound value. The plan and component updates need no condition,
    // as the test creates one row of each.
    if (column.startsWith(u"C_"))
        db::execute(t.db(), "UPDATE MANCARRO SET " + column + " = ? WHERE C_COD = ?",
                    {start, trailer ? "900" : "100"});
    else if (column == u"K_KM")
        db::execute(t.db(), "UPDATE MANKMSER SET K_KM = ?", {start});
    else
        db::execute(t.db(), "UPDATE MANMOTOR SET " + column + " = ?", {start});
    // Read after the counter has been set, so the comparison at the end is with the figures just
    // before the save.
    const QString vehicle = fixture::vehicleCounters(t.db(), "100");
    const QString towed = fixture::vehicleCounters(t.db(), "900");
    const QString plan = fixture::plan(t.db(), "001", "100");
    const QString components = fixture::components(t.db());
    fuel::Fuelling a = row("100", 1, 10, 0, 40);
    a.A_REP = fx(2);
    // The braces give the trailer's code and whether it is hitched. The code is passed in both
    // cases; the flag decides whether its counters take part.
    const std::optional<Refusal> refusal = fuel::saveFuelling(t.db(), a, {"900", hitched}, true);
    QCOMPARE(refusal.value_or(Refusal()).message,
             refused ? QStringLiteral("Valor numérico fora dos limites.") : QString());
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), refused ? 0 : 1);
    if (!refused)
        return;
    // The counter at its limit may be the last one reached, so the others are compared too: a
    // partly posted fuelling would show in one of them.
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), vehicle);
    QCOMPARE(fixture::vehicleCounters(t.db(), "900"), towed);
    QCOMPARE(fixture::plan(t.db(), "001", "100"), plan);
    QCOMPARE(fixture::components(t.db()), components);
}

// Every row of the company and day goes, each with its own trailer; other days and companies
// stay; a user not allowed deletes nothing.
void TestFuellingEntry::deleteAllOfADay() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000, .carreta = "900"});
    fixture::vehicle(t.db(), {.cod = "200", .km = 2000});
    fixture::vehicle(t.db(), {.cod = "900", .km = 500});
    fuel::Fuelling a = row("100", 1, 10, 0, 5);
    QVERIFY(!fuel::saveFuelling(t.db(), a, {"900", true}));
    fuel::Fuelling b = row("200", 1, 20, 0, 5);
    QVERIFY(!fuel::saveFuelling(t.db(), b, {}));
    fuel::Fuelling c = row("200", 2, 30, 0, 5);
    QVERIFY(!fuel::saveFuelling(t.db(), c, {}));
    fuel::Fuelling other = row("200", 1, 40, 0, 5, Day.addDays(1));
    QVERIFY(!fuel::saveFuelling(t.db(), other, {}));
    // A user who is not allowed gets -1, which tells a refusal apart from a day with 0 rows to
    // delete.
    QCOMPARE(fuel::deleteFuellingsOfDay(t.db(), "001", Day, "ANA", true).deleted, -1);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 4);
    QStringList seen;
    // The callback receives the rows one by one, and the order it records is by vehicle and then
    // by sequence. The call gets no trailer code, just the hitching flag, so the trailer of each
    // row has to come from its vehicle.
    QCOMPARE(fuel::deleteFuellingsOfDay(t.db(), "001", Day, "TORVAL", true,
                                        [&](const fuel::Fuelling& r) {
                                            seen << r.A_CAR + u'/' + QString::number(r.A_SEQ);
                                        })
                 .deleted,
             3);
    QCOMPARE(seen, QStringList({"100/1", "200/1", "200/2"}));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 1);
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/0.0/0.0"));
    QCOMPARE(fixture::vehicleCounters(t.db(), "900"), QStringLiteral("500.0/0.0/0.0"));
    // What is left is the fuelling of the next day: 2000 + 40 km and 5 litres. The 20 and 30 km of
    // the deleted rows are gone.
    QCOMPARE(fixture::vehicleCounters(t.db(), "200"), QStringLiteral("2040.0/5.0/0.0"));
}

// The delete-all of a day reads each row in the transaction that deletes it: a row that another
// workstation deleted and entered again under its key after it was listed (here while the form
// showed it) goes as stored, its own litres taken back from its own tank and pump, once.
void TestFuellingEntry::dayDeletionTakesBackWhatIsStored() {
    TestDb t;
    // A second connection with its own name to the same database plays the other workstation; its
    // writes are committed apart from those of the first.
    db::Database other(QStringLiteral("second_workstation"));
    other.configure(t.settings());
    QVERIFY(other.open());
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    for (const char* code : {"001", "004"}) {
        fixture::tank(t.db(), code, "D");
        fixture::pump(t.db(), code, "D");
    }
    fuel::Fuelling a = row("100", 1, 0, 0, 20);
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    QVERIFY(!fuel::saveFuelling(t.db(), a, {}));
    fuel::Fuelling b = row("100", 2, 0, 0, 10);
    b.A_DTA = b.A_DBO = QStringLiteral("001");
    QVERIFY(!fuel::saveFuelling(t.db(), b, {}));
    bool replaced = false;
    const fuel::DayDeletion done = fuel::deleteFuellingsOfDay(
        t.db(), "001", Day, "TORVAL", false, [&](const fuel::Fuelling& shown) {
            // The exchange is made once, when sequence 1 is shown, because the callback is called
            // for the second row too.
            if (replaced || shown.A_SEQ != 1)
                return;
            replaced = true;
            QVERIFY(fuel::deleteFuelling(other, shown, {}));
            // The same key comes back with other contents: 50 litres from tank and pump 004 in
            // place of 20 from 001. A deletion working from the listed copy would take 20 from
            // tank 001 a second time and leave 50 standing in 004.
            fuel::Fuelling again = row("100", 1, 0, 0, 50);
            again.A_DTA = again.A_DBO = QStringLiteral("004");
            QVERIFY(!fuel::saveFuelling(other, again, {}));
        });
    // A failed check inside the callback ends just the callback, not the test. This line makes
    // sure that the exchange was reached at all.
    QVERIFY(replaced);
    QCOMPARE(done.refusal, std::nullopt);
    // The replaced row counts as one deletion, together with sequence 2.
    QCOMPARE(done.deleted, 2);
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 0);
    QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"05/03 0.0 0.0 0.0"});
    QCOMPARE(fixture::tankLedger(t.db(), "004"), QStringList{"05/03 0.0 0.0 0.0"});
    QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), QStringList{"05/03 0.0 0.0 0.0"});
    QCOMPARE(fixture::pumpReadings(t.db(), "001", "004"), QStringList{"05/03 0.0 0.0 0.0"});
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/0.0/0.0"));
}

// An odometer replacement deleted goes with its odometer-only row; a fuelling that another
// workstation saved under that row's sequence after deleting the row stays, with its litres.
void TestFuellingEntry::replacementLeavesAFuellingUnderItsSequence() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000});
    fixture::tank(t.db(), "001", "D");
    fuel::OdometerReplacement r{"001", Day, "100", fx(12), 0};
    QVERIFY(!fuel::addOdometerReplacement(t.db(), r));
    QCOMPARE(r.sequence, 1);
    // This copy is read before the other workstation's changes, so it still links the replacement
    // to sequence 1.
    const fuel::OdometerReplacement loaded =
        *fuel::readOdometerReplacement(t.db(), "001", Day, "100");
    // Removes the odometer-only row that the replacement stored, which frees its sequence for the
    // fuelling saved next.
    QVERIFY(fuel::deleteFuelling(t.db(), *fuel::readFuelling(t.db(), "001", Day, "100", 1), {}));
    fuel::Fuelling a = row("100", 1, 0, 0, 40);
    a.A_DTA = QStringLiteral("001");
    QVERIFY(!fuel::saveFuelling(t.db(), a, {}));
    // The replacement itself goes, but sequence 1 now holds a real fuelling. Deleting by the key
    // alone would remove it and lose its 40 litres.
    QVERIFY(!fuel::deleteOdometerReplacement(t.db(), loaded));
    QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_TROCA_HODOMETRO"), 0);
    QCOMPARE(fuel::readFuelling(t.db(), "001", Day, "100", 1).value_or(fuel::Fuelling{}).A_ODI,
             fx(40));
    QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"05/03 0.0 40.0 -40.0"});
}

// The trailer moves with its vehicle only when the caller says hitching is on, whatever the
// company setting held in the session says: on the save, the deletion and the day's deletion.
void TestFuellingEntry::trailerFollowsTheHitchingGiven_data() {
    QTest::addColumn<bool>("hitching");
    QTest::addColumn<QString>("session");
    // The argument and the session setting contradict each other in both rows, so code that read
    // the session instead of the argument would fail in each.
    QTest::newRow("given on, session off") << true << "N";
    QTest::newRow("given off, session on") << false << "S";
}

void TestFuellingEntry::trailerFollowsTheHitchingGiven() {
    QFETCH(bool, hitching);
    QFETCH(QString, session);
    TestDb t;
    generic::usa_comboio = session;
    fixture::vehicle(t.db(), {.cod = "100", .km = 1000, .carreta = "900"});
    fixture::vehicle(t.db(), {.cod = "900", .km = 500});
    const QString untouched = QStringLiteral("500.0/0.0/0.0");
    // The trailer takes the km and the litres of its vehicle: 500 + 10 and 0 + 5.
    const QString moved = QStringLiteral("510.0/5.0/0.0");
    fuel::Fuelling a = row("100", 1, 10, 0, 5);
    QVERIFY(!fuel::saveFuelling(t.db(), a, {"900", hitching}));
    QCOMPARE(fixture::vehicleCounters(t.db(), "900"), hitching ? moved : untouched);
    QVERIFY(fuel::deleteFuelling(t.db(), a, {"900", hitching}));
    QCOMPARE(fixture::vehicleCounters(t.db(), "900"), untouched);
    QCOMPARE(fixture::vehicleCounters(t.db(), "100"), QStringLiteral("1000.0/0.0/0.0"));

    // A row posted with the trailer: the day's deletion gives it back only with hitching on.
    fuel::Fuelling b = row("100", 1, 10, 0, 5);
    // Saved with hitching on in both data rows, whatever the row says, so that there is something
    // on the trailer for the deletion to give back or to leave.
    QVERIFY(!fuel::saveFuelling(t.db(), b, {"900", true}));
    QCOMPARE(fuel::deleteFuellingsOfDay(t.db(), "001", Day, "TORVAL", hitching).deleted, 1);
    QCOMPARE(fixture::vehicleCounters(t.db(), "900"), hitching ? untouched : moved);
}

// The users of the setting, or "TORVAL" when the key is absent; an empty key allows nobody.
void TestFuellingEntry::privilegedUsers_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("no file") << ""
                             << "TORVAL" << true;
    QTest::newRow("key absent") << "[DataBase]\nProtocolo=SQLITE\n"
                                << "TORVAL" << true;
    QTest::newRow("key absent, other user") << "[DataBase]\n"
                                            << "ANA" << false;
    // The blank after the comma must not become part of the second name.
    QTest::newRow("listed") << "[Abastecimentos]\nUsuarios_Exclusao_Dia=ANA, BIA\n"
                            << "BIA" << true;
    QTest::newRow("listed replaces the default") << "[Abastecimentos]\nUsuarios_Exclusao_Dia=ANA\n"
                                                 << "TORVAL" << false;
    // A key that is present but empty is not the same as a missing one: it replaces the default
    // list with nobody.
    QTest::newRow("empty key") << "[Abastecimentos]\nUsuarios_Exclusao_Dia=\n"
                               << "TORVAL" << false;
    QTest::newRow("no user") << ""
                             << "" << false;
}

void TestFuellingEntry::privilegedUsers() {
    QFETCH(QString, ini);
    QFETCH(QString, user);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    // Without contents no file is written and the path stays empty as init left it, which is the
    // case of no settings file.
    if (!ini.isEmpty()) {
        // The file object lives just in this block. Leaving the block closes it and writes out its
        // buffer, so the contents are on disk before mayDeleteDay reads them.
        QFile f(dir.filePath("darvo.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
        generic::arquivo_configuracao = f.fileName();
    }
    QCOMPARE(fuel::mayDeleteDay(user), allowed);
}

// Active vehicles of every company without diesel on the day, three to a line.
void TestFuellingEntry::vehiclesNotFuelled() {
    TestDb t;
    // With the vehicle of company 002 there are six active ones. Of these just 102 has diesel in
    // its own company on the day, which leaves five to list.
    for (const char* c : {"101", "102", "103", "104", "105"})
        fixture::vehicle(t.db(), {.cod = c});
    fixture::vehicle(t.db(), {.emp = "002", .cod = "201"});
    fixture::vehicle(t.db(), {.cod = "109", .con = "V"});
    fuel::insertFuelling(t.db(), row("102", 1, 0, 0, 30));
    fuel::insertFuelling(t.db(), row("103", 1, 0, 0, 0)); // km only: not fuelled
    fuel::Fuelling elsewhere = row("104", 1, 0, 0, 30);
    elsewhere.A_EMP = QStringLiteral("002"); // fuelled, but not in its own company
    fuel::insertFuelling(t.db(), elsewhere);
    const QString gap(10, u' ');
    // Five vehicles make one full line of three and a second of two. The list runs by company and
    // then by vehicle, and the gap stands between entries, not after the last.
    QCOMPARE(fuel::unfuelledVehicles(t.db(), Day),
             QStringList({"001  101" + gap + "001  103" + gap + "001  104",
                          "001  105" + gap + "002  201"}));
    // No fuelling exists on the next day, so the six active vehicles fill exactly two lines.
    QVERIFY(fuel::unfuelledVehicles(t.db(), Day.addDays(1)).size() == 2);
}

void TestFuellingEntry::nextVehicle() {
    TestDb t;
    fixture::vehicle(t.db(), {.cod = "100"});
    fixture::vehicle(t.db(), {.emp = "002", .cod = "150"});
    fixture::vehicle(t.db(), {.cod = "120", .con = "S"});
    // Vehicle 120 comes first in order but is not active, so it is passed over. The search goes on
    // into another company.
    QCOMPARE(fuel::nextActiveVehicle(t.db(), "100"), QStringLiteral("150"));
    // After the last vehicle the result is empty; the search does not start again from the first.
    QCOMPARE(fuel::nextActiveVehicle(t.db(), "150"), QString());
}

// The company name decides it: a part of the name is enough.
void TestFuellingEntry::goesToNextVehicle_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("next");
    QTest::newRow("SERRAVAL") << "SERRAVAL TRANSPORTES" << true;
    QTest::newRow("inside the name") << "EXPRESSO SERRAVAL" << true;
    // Sharing just the first letters is not enough: the whole word looked for has to appear in the
    // company name.
    QTest::newRow("another company") << "VIACAO SERRA" << false;
    QTest::newRow("no company") << "" << false;
}

void TestFuellingEntry::goesToNextVehicle() {
    QFETCH(QString, company);
    QFETCH(bool, next);
    QCOMPARE(fuel::goesToNextVehicle(company), next);
}

// Registers the class with the test program. The generated code included at the end of the file is
// needed because a class with Q_OBJECT is declared here and not in a header.
DARVO_TEST(TestFuellingEntry)

} // namespace test_fuelling_entry

#include "test_fuelling_entry.moc"
