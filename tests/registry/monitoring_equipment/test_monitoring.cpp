/*
 * Drives the monitoring equipment register through its public functions and checks what ends up in
 * the database and on the printed pages. init builds a new database with two vehicles before each
 * test function and data row, and cleanup drops it, so no row depends on what another one wrote.
 * The helpers vehicle, unit and put create the starting state. The helpers movements and state
 * turn rows back into short strings, so one comparison covers several columns. Tests that hold for
 * any kind of equipment take the kind from a shared data table, while the prints are checked on
 * page models, by item name and page number.
 */
#include "checked_db.h"
#include "shared/registry_fixture.h"
#include "shared/rows_fixture.h"
#include "test_db.h"
#include "test_registry.h"
#include "workstations.h"

#include "core/clock.h"
#include "core/generic.h"
#include "db/transaction.h"
#include "printing/report_layout.h"
#include "printing/report_render.h"
#include "registry/monitoring_equipment/monitoring.h"
#include "registry/monitoring_equipment/monitoring_prints.h"
#include "registry/shared/vehicles.h"

#include <QRegularExpression>
#include <QTest>

namespace test_monitoring {

using namespace registry;

namespace {

// Base date of the tests. Expected strings spell it out as 2025-03-10 or 10/03/2025, and later
// moves are written as Day plus some days, so changing it means changing those literals too.
const QDate Day(2025, 3, 10);

// Left-pads the digits with zeros to the kind's own width, so "12" becomes 000012 at width 6.
// Digits already wider than the width come back uncut.
QString code(const MonitoringKind& k, const char* digits) {
    return QString::fromLatin1(digits).rightJustified(k.codeWidth, u'0');
}

} // namespace

// The monitoring equipment registers: the unit's life (inclusion, alteration, deletion), the
// allocation on vehicles with its checks, and the prints' page models.
class TestMonitoring : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls these two by name around each test function, and around each row when the
    // function has data.
    void init();
    void cleanup();

    // Qt Test does not run a slot ending in _data as a test. It calls such a slot to fill the
    // table of the function with the same stem, which is why the two wrappers below forward here
    // under their own names.
    void kinds_data();
    void registerCycle_data() { kinds_data(); }
    void registerCycle();
    void installRemoveAndReplace_data() { kinds_data(); }
    void installRemoveAndReplace();
    void camerasComeAndGoOneByOne();
    void sequencesPerVehicleAndDate();
    void allocationRefusals_data();
    void allocationRefusals();
    void extinguisherOnTheVehicle_data();
    void extinguisherOnTheVehicle();
    void allocationRaceOnPostgres();

    void registerPrintPages();
    void registerPrintFilters_data();
    void registerPrintFilters();
    void movementPrintPages();
    void vehiclePrintBands();

private:
    // Owns the test's database. It is set in init and emptied in cleanup, so db() may be called
    // only between the two.
    std::unique_ptr<fixture::CheckedDb> t_;
    db::Database& db() { return t_->db(); }
    // Includes a vehicle with a plate derived from its number, then writes the condition by direct
    // SQL, so that value does not pass through includeVehicle. The update selects by number alone.
    // A failing QCOMPARE here marks the test as failed but returns only from this helper, so the
    // calling test runs on.
    void vehicle(const QString& company, const QString& car, const QString& condition = "A") {
        registry::Vehicle v = fixture::validVehicle(car);
        v.C_PLA = QStringLiteral("PL") + car;
        QCOMPARE(includeVehicle(db(), v, company), std::nullopt);
        db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CON = ? WHERE C_COD = ?"),
                    {condition, car});
    }
    // Derives serial and identifier from the code: "12" gives S-12 and ID2, "000001" gives S-001
    // and ID1. Identifier and expiry are filled in for any kind, so registerCycle can see which
    // kinds keep them.
    void unit(const MonitoringKind& k, const QString& c, const QString& brand = "MARCA",
              const QDate& expiry = {}) {
        Unit u;
        u.code = c;
        u.brand = brand;
        u.serial = QStringLiteral("S-") + c.right(3);
        u.id = QStringLiteral("ID") + c.right(1);
        u.expiry = expiry;
        QCOMPARE(includeUnit(db(), k, u), std::nullopt);
    }
    // Hands the result back unchecked, so that callers can compare either the refusal or the
    // sequence. Destination applies to the removed unit: 0 sends it to stock, 1 to scrap. An empty
    // removed or installed code leaves out that half of the move.
    AllocationResult put(const MonitoringKind& k, const QString& car, const QString& removed,
                         const QString& installed, int destination = 0, const QDate& day = Day,
                         bool copy = false) {
        return allocate(
            db(), k, {day, car, removed, installed, QStringLiteral("MOTIVO"), destination}, copy);
    }
    // Reads the kind's whole movement table as lines of the form "date vehicle sequence [removed]
    // [installed] destination". Table and column names come from the kind, and the fixed ordering
    // makes the list comparable whatever order the rows were written in.
    QStringList movements(const MonitoringKind& k) {
        db::Query q(db());
        q.exec(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 ORDER BY %1, %2, %3")
                   .arg(k.movementColumn("DAT"), k.movementColumn("CAR"), k.movementColumn("SEQ"),
                        k.movementColumn("SAI"), k.movementColumn("ENT"), k.movementColumn("DES"),
                        k.movementTable));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 [%4] [%5] %6")
                       .arg(q.date(0).toString(Qt::ISODate), q.text(1), q.text(2), q.text(3),
                            q.text(4), q.text(5));
        return out;
    }
    // Gives "condition [vehicle] last movement". A unit that never moved has a null date, which
    // prints as nothing, so its state is "0 [] " with a trailing space that the expected strings
    // must keep.
    static QString state(const Unit& u) {
        return QStringLiteral("%1 [%2] %3")
            .arg(u.condition)
            .arg(u.vehicle, u.last.toString(Qt::ISODate));
    }
    // Looks the unit up again, so it shows what is stored and not what the test holds in memory. A
    // missing unit yields a text, so the comparison fails readably instead of dereferencing an
    // empty optional.
    QString state(const MonitoringKind& k, const QString& c) {
        const auto u = findUnit(db(), k, c);
        return u ? state(*u) : QStringLiteral("gone");
    }
};

void TestMonitoring::init() {
    // Must come first, because seeding and the vehicle helper both go through db().
    t_ = std::make_unique<fixture::CheckedDb>();
    fixture::seedCatalogues(db());
    // These are globals that outlive the test; the name is the one the prints are expected to show
    // in their header.
    generic::cod_empresa = QStringLiteral("001");
    generic::nome_empresa = QStringLiteral("VIACAO TESTE");
    vehicle(QStringLiteral("001"), QStringLiteral("10"));
    // Differs from vehicle 10 in both company and condition, which lets tests show that allocation
    // accepts it and that the per-vehicle print leaves it out.
    vehicle(QStringLiteral("002"), QStringLiteral("20"), QStringLiteral("V"));
}

// Qt Test also calls this after a failed test, so the next one still starts from a new database.
void TestMonitoring::cleanup() {
    t_.reset();
}

// One row per kind, labelled with its form name. The id travels as a plain int and each test casts
// it back.
void TestMonitoring::kinds_data() {
    QTest::addColumn<int>("kind");
    for (const MonitoringKind& k : monitoringKinds())
        QTest::newRow(qPrintable(k.formName)) << int(k.id);
}

// A unit is created in stock with its own columns; altering it changes only brand, serial and
// the identifier or expiry, also while it is installed; deleting it leaves its movements.
void TestMonitoring::registerCycle() {
    QFETCH(int, kind);
    const MonitoringKind& k = monitoringKind(MonitoringKindId(kind));
    // The expiry is passed for all kinds, though the checks below expect only the extinguisher to
    // have stored it.
    unit(k, QStringLiteral("12"), QStringLiteral("MARCA"), QDate(2026, 1, 31));
    // The code is looked up with blanks around it and without zeros; the unit must still be found,
    // and its code comes back padded to the kind's width.
    std::optional<Unit> u = findUnit(db(), k, QStringLiteral(" 12 "));
    QVERIFY(u);
    QCOMPARE(u->code, code(k, "12"));
    QCOMPARE(state(*u), QStringLiteral("0 [] "));
    QCOMPARE(u->brand, QStringLiteral("MARCA"));
    QCOMPARE(u->id, k.isGps() ? QStringLiteral("ID2") : QString());
    QCOMPARE(u->expiry, k.isExtinguisher() ? QDate(2026, 1, 31) : QDate());

    // Installs the unit first, so that the alteration below acts on one that has a vehicle and a
    // movement date.
    QCOMPARE(put(k, QStringLiteral("10"), {}, QStringLiteral("12")).refusal, std::nullopt);
    const Unit installed = *findUnit(db(), k, QStringLiteral("12"));
    Unit changed = installed;
    changed.brand = QStringLiteral("OUTRA");
    changed.serial = QStringLiteral("S-999");
    changed.expiry = QDate();
    // Condition and vehicle are changed on purpose. The state checked after alterUnit is still "1
    // [10] 2025-03-10", which shows that neither field is taken from the altered unit.
    changed.condition = InStock;
    changed.vehicle.clear();
    QCOMPARE(alterUnit(db(), k, installed, changed), std::nullopt);
    u = findUnit(db(), k, QStringLiteral("12"));
    QCOMPARE(u->brand, QStringLiteral("OUTRA"));
    QCOMPARE(u->serial, QStringLiteral("S-999"));
    QCOMPARE(u->expiry, QDate());
    QCOMPARE(state(*u), QStringLiteral("1 [10] 2025-03-10"));

    // A new unit must be in stock; wide texts are refused rather than cut.
    Unit wrong = changed;
    // A fresh code keeps the refusal from being about a duplicate, leaving the condition as the
    // reason to refuse.
    wrong.code = QStringLiteral("13");
    wrong.condition = Installed;
    QCOMPARE(includeUnit(db(), k, wrong), (Refusal{QStringLiteral("con"), k.newUnitMessage}));
    wrong.condition = InStock;
    // Only the presence of a refusal is checked here, not its text; the lookup that follows shows
    // that neither attempt stored unit 13.
    wrong.brand = QString(21, u'X');
    QVERIFY(includeUnit(db(), k, wrong));
    QCOMPARE(findUnit(db(), k, QStringLiteral("13")), std::nullopt);

    // The unit is still installed on vehicle 10 when it is deleted, and that does not block the
    // deletion. The one movement left is its installation.
    QCOMPARE(deleteUnit(db(), k, *findUnit(db(), k, QStringLiteral("12"))), std::nullopt);
    QCOMPARE(findUnit(db(), k, QStringLiteral("12")), std::nullopt);
    QCOMPARE(movements(k).size(), 1);
}

// One unit per vehicle or several, every kind installs a unit, replaces it (the old one to
// scrap) and removes the new one to stock, each move dated; an allocation of nothing still logs.
void TestMonitoring::installRemoveAndReplace() {
    QFETCH(int, kind);
    const MonitoringKind& k = monitoringKind(MonitoringKindId(kind));
    // Padded codes are needed because the vehicle list and the movement lines are compared with
    // the stored form.
    const QString a = code(k, "1"), b = code(k, "2");
    unit(k, a);
    unit(k, b);
    QCOMPARE(put(k, QStringLiteral("10"), {}, a).refusal, std::nullopt);
    QCOMPARE(unitsOnVehicle(db(), k, QStringLiteral("10")), QStringList{a});
    // A vehicle of another company and condition is accepted.
    QCOMPARE(put(k, QStringLiteral("20"), {}, {}, 0, Day.addDays(1)).refusal, std::nullopt);
    // One call does both halves: unit a leaves for scrap (condition 2, no vehicle) and b takes its
    // place (condition 1, vehicle 10), both dated two days after Day, 12 March.
    QCOMPARE(put(k, QStringLiteral("10"), a, b, 1, Day.addDays(2)).refusal, std::nullopt);
    QCOMPARE(state(k, a), QStringLiteral("2 [] 2025-03-12"));
    QCOMPARE(state(k, b), QStringLiteral("1 [10] 2025-03-12"));
    // Destination 0 puts b back to condition 0 with no vehicle, but its last date becomes that of
    // the removal, so it differs from a unit that never moved.
    QCOMPARE(put(k, QStringLiteral("10"), b, {}, 0, Day.addDays(3)).refusal, std::nullopt);
    QCOMPARE(state(k, b), QStringLiteral("0 [] 2025-03-13"));
    QCOMPARE(unitsOnVehicle(db(), k, QStringLiteral("10")), QStringList());
    // The sequence is 1 on each line because no vehicle has two allocations on the same date. The
    // last figure is 1 only on the line that scrapped a unit.
    QCOMPARE(movements(k), (QStringList{
                               QStringLiteral("2025-03-10 10 1 [] [%1] 0").arg(a),
                               QStringLiteral("2025-03-11 20 1 [] [] 0"),
                               QStringLiteral("2025-03-12 10 1 [%1] [%2] 1").arg(a, b),
                               QStringLiteral("2025-03-13 10 1 [%1] [] 0").arg(b),
                           }));
}

// Cameras: a vehicle carries several; leaving the removal blank only installs, choosing one
// without a new camera only removes it, and the others stay.
void TestMonitoring::camerasComeAndGoOneByOne() {
    const MonitoringKind& k = monitoringKind(MonitoringKindId::Camera);
    for (const char* c : {"1", "2", "3"})
        unit(k, QString::fromLatin1(c));
    // With the removal left blank, the second and third cameras join the first on the vehicle
    // instead of replacing it.
    for (const char* c : {"1", "2", "3"})
        QCOMPARE(put(k, QStringLiteral("10"), {}, QString::fromLatin1(c)).refusal, std::nullopt);
    QCOMPARE(unitsOnVehicle(db(), k, QStringLiteral("10")),
             (QStringList{code(k, "1"), code(k, "2"), code(k, "3")}));
    // The unit to remove is typed short, as "2", and must still match the stored padded code.
    QCOMPARE(put(k, QStringLiteral("10"), QStringLiteral("2"), {}).refusal, std::nullopt);
    QCOMPARE(unitsOnVehicle(db(), k, QStringLiteral("10")),
             (QStringList{code(k, "1"), code(k, "3")}));
    QCOMPARE(state(k, QStringLiteral("2")), QStringLiteral("0 [] 2025-03-10"));
}

// The sequence counts the allocations of one vehicle on one date.
void TestMonitoring::sequencesPerVehicleAndDate() {
    const MonitoringKind& k = monitoringKind(MonitoringKindId::Dvr);
    // Empty allocations are enough, since they are numbered too. Vehicle 10 on Day gets 1 and 2;
    // vehicle 20 and the next day each start at 1; the last call returns to vehicle 10 on Day and
    // gets 3, so the entries in between did not disturb the count.
    QCOMPARE(put(k, QStringLiteral("10"), {}, {}).sequence, 1);
    QCOMPARE(put(k, QStringLiteral("10"), {}, {}).sequence, 2);
    QCOMPARE(put(k, QStringLiteral("20"), {}, {}).sequence, 1);
    QCOMPARE(put(k, QStringLiteral("10"), {}, {}, 0, Day.addDays(1)).sequence, 1);
    QCOMPARE(put(k, QStringLiteral("10"), {}, {}).sequence, 3);
}

// What the allocation refuses, writing nothing: no vehicle, an unknown one, no date, a new unit
// that is not in stock (gone, installed elsewhere, scrapped) and a removed unit that is no
// longer on the vehicle.
void TestMonitoring::allocationRefusals_data() {
    QTest::addColumn<QString>("car");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // Must be the same kind as in the test body, because some expected messages belong to the
    // kind.
    const MonitoringKind& g = monitoringKind(MonitoringKindId::Gps);
    // A vehicle of blanks only counts as missing. Here and in the next two rows unit 3 is in
    // stock, so the vehicle or the date is the one thing wrong.
    QTest::newRow("no vehicle") << " " << Day << ""
                                << "3"
                                << "car2" << AllocationVehicleMissing;
    QTest::newRow("unknown vehicle") << "99" << Day << ""
                                     << "3"
                                     << "car2" << AllocationVehicleNotFound;
    QTest::newRow("no date") << "10" << QDate() << ""
                             << "3"
                             << "dat" << AllocationDateMissing;
    QTest::newRow("not in the register") << "10" << Day << ""
                                         << "9"
                                         << "mod3" << g.notFoundMessage;
    // The message ends with the number of the vehicle that holds the unit, here 20.
    QTest::newRow("installed on another vehicle")
        << "10" << Day << ""
        << "1"
        << "mod3" << g.installedMessage + QStringLiteral("20");
    QTest::newRow("scrapped") << "10" << Day << ""
                              << "2"
                              << "mod3" << g.scrappedMessage;
    // Unit 1 sits on vehicle 20, so it cannot be taken off vehicle 10. The new unit 3 is
    // acceptable, which leaves the removal as the cause, reported on mod2 and not on mod3.
    QTest::newRow("removed unit on another vehicle") << "10" << Day << "1"
                                                     << "3"
                                                     << "mod2" << AllocationRemovedGone;
}

void TestMonitoring::allocationRefusals() {
    QFETCH(QString, car);
    QFETCH(QDate, date);
    QFETCH(QString, removed);
    QFETCH(QString, installed);
    QFETCH(QString, field);
    QFETCH(QString, message);
    const MonitoringKind& g = monitoringKind(MonitoringKindId::Gps);
    // Sets up the three situations the rows rely on: unit 1 installed on vehicle 20, unit 2
    // installed there and then scrapped, unit 3 never moved.
    for (const char* c : {"1", "2", "3"})
        unit(g, QString::fromLatin1(c));
    QCOMPARE(put(g, QStringLiteral("20"), {}, QStringLiteral("1")).refusal, std::nullopt);
    QCOMPARE(put(g, QStringLiteral("20"), {}, QStringLiteral("2")).refusal, std::nullopt);
    QCOMPARE(put(g, QStringLiteral("20"), QStringLiteral("2"), {}, 1).refusal, std::nullopt);
    // Taken after the setup, so it holds the three setup movements, and any line added by the
    // refused call would show.
    const QStringList before = movements(g);

    const AllocationResult r = allocate(db(), g, {date, car, removed, installed, {}, 0}, false);
    QCOMPARE(r.refusal, (Refusal{field, message}));
    QCOMPARE(movements(g), before);
    QCOMPARE(state(g, QStringLiteral("1")), QStringLiteral("1 [20] 2025-03-10"));
    QCOMPARE(state(g, QStringLiteral("3")), QStringLiteral("0 [] "));
}

// With P_COMP_EXT on, an extinguisher installed writes its code and expiry (null without one)
// into every row of the vehicle's number; off, or only removing one, leaves the vehicle alone.
void TestMonitoring::extinguisherOnTheVehicle_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QDate>("expiry");
    QTest::addColumn<bool>("install");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QDate>("vehicleExpiry");
    // The same date the test body writes to the vehicles beforehand, so "OLD" with this date means
    // the vehicle was not touched.
    const QDate old(2024, 1, 1);
    QTest::newRow("on, with expiry")
        << true << QDate(2026, 5, 1) << true << "000007" << QDate(2026, 5, 1);
    // The vehicle's earlier date has to be cleared, not kept, when the new extinguisher has no
    // expiry.
    QTest::newRow("on, without expiry") << true << QDate() << true << "000007" << QDate();
    QTest::newRow("off") << false << QDate(2026, 5, 1) << true << "OLD" << old;
    QTest::newRow("on, removal only") << true << QDate(2026, 5, 1) << false << "OLD" << old;
}

void TestMonitoring::extinguisherOnTheVehicle() {
    QFETCH(bool, copy);
    QFETCH(QDate, expiry);
    QFETCH(bool, install);
    QFETCH(QString, number);
    QFETCH(QDate, vehicleExpiry);
    const MonitoringKind& e = monitoringKind(MonitoringKindId::Extinguisher);
    // Without a WHERE clause this marks all vehicle rows, giving the later check a known value to
    // find either kept or replaced.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_NEX = 'OLD', C_DEX = ?"),
                {QDate(2024, 1, 1)});
    unit(e, QStringLiteral("6"));
    unit(e, QStringLiteral("7"), QStringLiteral("MARCA"), expiry);
    // Puts extinguisher 6 on the vehicle with copying off, so the marks are still in place when
    // the call under test runs.
    QCOMPARE(allocate(db(), e, {Day, "10", {}, "6", {}, 0}, false).refusal, std::nullopt);
    // Unit 6 is removed in every row; the install flag decides whether 7 replaces it or the
    // vehicle is left without one.
    const Allocation a{Day, "10", "6", install ? "7" : "", {}, 0};
    QCOMPARE(allocate(db(), e, a, copy).refusal, std::nullopt);
    db::Query q(db());
    q.exec(QStringLiteral("SELECT C_NEX, C_DEX FROM MANCARRO WHERE C_COD = '10'"));
    QVERIFY(q.next());
    QCOMPARE(q.text(0), number);
    QCOMPARE(q.date(1), vehicleExpiry);
}

// Two workstations install the same unit at once on PostgreSQL: the second waits for the first
// and is then refused, so the unit is on one vehicle with one movement.
void TestMonitoring::allocationRaceOnPostgres() {
    if (!TestDb::postgres())
        QSKIP("needs two connections to a server");
    const MonitoringKind& g = monitoringKind(MonitoringKindId::Gps);
    // Unit and vehicle are created before the transaction opens, so the second connection can see
    // them while the first one is still holding its changes.
    unit(g, QStringLiteral("5"));
    vehicle(QStringLiteral("001"), QStringLiteral("30"));
    db::Transaction first(db());
    QCOMPARE(put(g, QStringLiteral("10"), {}, QStringLiteral("5")).refusal, std::nullopt);

    // An empty optional would mean the second allocation was accepted, so the comparison below
    // fails unless the call really ran and was refused.
    std::optional<Refusal> second;
    const QString failure = testsupport::whileHeld(*t_, first, [&](db::Database& conn) {
        second = allocate(conn, g, {Day, "30", {}, "5", {}, 0}, false).refusal;
    });
    QCOMPARE(failure, QString());
    // The message names vehicle 10, so the second call judged the unit by the first one's result
    // and not by the stock state it had before.
    QCOMPARE(second, (Refusal{QStringLiteral("mod3"), g.installedMessage + QStringLiteral("10")}));
    QCOMPARE(state(g, QStringLiteral("5")), QStringLiteral("1 [10] 2025-03-10"));
    QCOMPARE(movements(g).size(), 1);
}

// The register print of every unit: the shared header, the kind's headings and one line per
// unit with its condition letter.
void TestMonitoring::registerPrintPages() {
    const MonitoringKind& g = monitoringKind(MonitoringKindId::Gps);
    // Fixes the date printed as "Emissão", which would otherwise change from day to day.
    Clock::setFixed(QDateTime(QDate(2025, 4, 2), QTime(10, 0)));
    // Enough units to run past one page, so that the header and page number can be checked on
    // both.
    for (int i = 1; i <= 70; ++i)
        unit(g, QString::number(i));
    QCOMPARE(put(g, QStringLiteral("10"), {}, QStringLiteral("3")).refusal, std::nullopt);
    // Replaces unit 3 by unit 4 and scraps 3, which leaves units 3, 4 and 5 scrapped, installed
    // and in stock.
    QCOMPARE(put(g, QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("4"), 1).refusal,
             std::nullopt);
    const printing::report::PageModel m = registerPrint(db(), g, {3, {}, {}, 0});
    // Released before the page checks, because a failing QCOMPARE returns at once and would leave
    // the fixed time in force for later tests.
    Clock::setFixed({});
    QCOMPARE(m.pageCount(), 2);
    for (int page = 1; page <= 2; ++page) {
        QCOMPARE(m.texts(page, "empresa"), QStringList{"VIACAO TESTE"});
        QCOMPARE(m.texts(page, "sistema"), QStringList{"Darvo"});
        QCOMPARE(m.texts(page, "subtitulo"), QStringList{"CADASTRO DE MÓDULOS GPS"});
        QCOMPARE(m.texts(page, "firma"), QStringList{"Darvo Software"});
        QCOMPARE(m.texts(page, "emissao"), QStringList{"Emissão: 02/04/2025"});
        QCOMPARE(m.texts(page, "pagina"), QStringList{QStringLiteral("Página: %1").arg(page)});
    }
    QCOMPARE(m.texts(1, "idi_cab"), QStringList{"ID"});
    QCOMPARE(m.texts(1, "ult_cab"), QStringList{"ULT. MOVIMENTO"});
    const QStringList codes = m.texts(1, "cod") + m.texts(2, "cod");
    QCOMPARE(codes.size(), 70);
    QCOMPARE(codes.first(), QStringLiteral("000001"));
    QCOMPARE(codes.last(), QStringLiteral("000070"));
    QCOMPARE(m.texts(1, "con").mid(2, 3), (QStringList{"S", "I", "E"}));
    QCOMPARE(m.texts(1, "car").at(3), QStringLiteral("10"));
    QCOMPARE(m.texts(1, "ult").at(2), QStringLiteral("10/03/2025"));
    QCOMPARE(m.texts(1, "idi").at(0), QStringLiteral("ID1"));
    // The text export keeps each unit on a line of its own.
    const QStringList text = printing::report::exportText(m);
    // indexOf gives -1 when no line matches, and 0 would be the very first line, so the test asks
    // for a match further down.
    QVERIFY(text.indexOf(QRegularExpression(QStringLiteral("^000004 .*ID4 +I +10 +10/03/2025$"))) >
            0);
}

// Condition and code range filters, orders by item (extinguisher: none chosen is allowed).
void TestMonitoring::registerPrintFilters_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("codes");
    const int gps = int(MonitoringKindId::Gps);
    const int ext = int(MonitoringKindId::Extinguisher);
    const int brelum = int(MonitoringKindId::Brelum);
    // Condition 3 applies no condition filter, while 0 and 1 select units in stock and installed.
    // An empty first or last code leaves that end of the range open.
    QTest::newRow("all") << gps << 3 << ""
                         << "" << 0 << QStringList{"000005", "000012", "000020", "000030"};
    // The typed limits have to be padded before they are compared: as plain text "5" sorts after
    // 000020, and the range would match nothing.
    QTest::newRow("range typed short") << gps << 3 << "5"
                                       << "20" << 0 << QStringList{"000005", "000012", "000020"};
    QTest::newRow("installed from a code") << gps << 1 << "12"
                                           << "" << 0 << QStringList{"000020"};
    // Brands are A for 30, C for 5 and 20, and D for 12; the two with the same brand follow each
    // other by code.
    QTest::newRow("by brand") << gps << 3 << ""
                              << "" << 1 << QStringList{"000030", "000005", "000020", "000012"};
    // Only unit 20 is on a vehicle. The three without one come first, in code order.
    QTest::newRow("by vehicle") << gps << 3 << ""
                                << "" << 5 << QStringList{"000005", "000012", "000030", "000020"};
    // The expiries run from 2025 for unit 30 through 2026 for 12 and 2027 for 5 to 2028 for 20.
    QTest::newRow("extinguisher by expiry")
        << ext << 3 << ""
        << "" << 3 << QStringList{"000030", "000012", "000005", "000020"};
    // Unit 5 lies below the typed 6 and unit 20 is installed, so the stock filter leaves 12 and
    // 30.
    QTest::newRow("brelum, fifteen wide")
        << brelum << 0 << "6"
        << "" << 0 << QStringList{"000000000000012", "000000000000030"};
}

void TestMonitoring::registerPrintFilters() {
    QFETCH(int, kind);
    QFETCH(int, condition);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, order);
    QFETCH(QStringList, codes);
    const MonitoringKind& k = monitoringKind(MonitoringKindId(kind));
    // The codes, brands and expiries are chosen so that sorting by each gives a different order,
    // which the expected lists in the data table depend on.
    unit(k, "5", "C", QDate(2027, 1, 1));
    unit(k, "12", "D", QDate(2026, 6, 1));
    unit(k, "20", "C", QDate(2028, 1, 1));
    unit(k, "30", "A", QDate(2025, 1, 1));
    QCOMPARE(put(k, QStringLiteral("20"), {}, QStringLiteral("20")).refusal, std::nullopt);
    const printing::report::PageModel m = registerPrint(db(), k, {condition, first, last, order});
    QStringList printed = m.texts(1, "cod");
    QCOMPARE(printed, codes);
}

// The movement print of a period: headings grouped as the layout groups them, the destination
// letter, and the range taken on the removed unit (an installation alone falls outside it).
void TestMonitoring::movementPrintPages() {
    const MonitoringKind& c = monitoringKind(MonitoringKindId::Camera);
    for (const char* u : {"1", "2", "3"})
        unit(c, QString::fromLatin1(u));
    QCOMPARE(put(c, QStringLiteral("10"), {}, "1", 0, Day).refusal, std::nullopt);
    QCOMPARE(put(c, QStringLiteral("20"), {}, "2", 0, Day.addDays(1)).refusal, std::nullopt);
    QCOMPARE(put(c, QStringLiteral("10"), "1", "3", 1, Day.addDays(1)).refusal, std::nullopt);
    // Lies five days after Day, outside the first period printed but inside the second.
    QCOMPARE(put(c, QStringLiteral("10"), {}, {}, 0, Day.addDays(5)).refusal, std::nullopt);

    printing::report::PageModel m = movementPrint(db(), c, {Day, Day.addDays(1), {}, {}, 2});
    QCOMPARE(m.pageCount(), 1);
    QCOMPARE(m.texts(1, "subtitulo"), QStringList{"MOVIMENTO DE ALOCAÇÃO DE CÂMERAS"});
    QCOMPARE(m.texts(1, "span0"), QStringList{"IDENTIFICAÇÃO"});
    QCOMPARE(m.texts(1, "span1"), QStringList{"CÂMERA"});
    QCOMPARE(m.texts(1, "sai_cab"), QStringList{"RETIRADO"});
    QCOMPARE(m.texts(1, "car"), (QStringList{"10", "10", "20"}));
    QCOMPARE(m.texts(1, "dat"), (QStringList{"10/03/2025", "11/03/2025", "11/03/2025"}));
    QCOMPARE(m.texts(1, "seq"), (QStringList{"1", "1", "1"}));
    // Only the swap on vehicle 10 has a removed unit. Pure installations leave this column blank,
    // yet they still print destination E, because their stored destination is 0.
    QCOMPARE(m.texts(1, "sai"), (QStringList{"", "000001", ""}));
    QCOMPARE(m.texts(1, "ent"), (QStringList{"000001", "000003", "000002"}));
    QCOMPARE(m.texts(1, "des"), (QStringList{"E", "S", "E"}));
    QCOMPARE(m.texts(1, "mot"), (QStringList{"MOTIVO", "MOTIVO", "MOTIVO"}));

    // This period covers all four movements, but with a lower limit of "1" only the swap remains:
    // it is the one movement with a removed unit to compare.
    m = movementPrint(db(), c, {Day, Day.addDays(9), QStringLiteral("1"), {}, 0});
    QCOMPARE(m.texts(1, "sai"), QStringList{"000001"});
    // Nothing in the period still prints the header.
    m = movementPrint(db(), c, {Day.addDays(20), Day.addDays(20), {}, {}, 0});
    QCOMPARE(m.pageCount(), 1);
    QCOMPARE(m.texts(1, "car"), QStringList());
    QCOMPARE(m.texts(1, "firma"), QStringList{"Darvo Software"});
}

// The per-vehicle print: active vehicles of the company (or all), each band as high as its
// longest list of units, the codes and installation dates one per line.
void TestMonitoring::vehiclePrintBands() {
    // Active, since the helper's default condition is A, but of the other company, so it should
    // appear only when all companies are asked for.
    vehicle(QStringLiteral("002"), QStringLiteral("40"));
    const MonitoringKind& g = monitoringKind(MonitoringKindId::Gps);
    const MonitoringKind& d = monitoringKind(MonitoringKindId::Dvr);
    const MonitoringKind& c = monitoringKind(MonitoringKindId::Camera);
    unit(d, "1");
    for (const char* u : {"1", "2", "3"})
        unit(c, QString::fromLatin1(u));
    unit(g, "1");
    QCOMPARE(put(d, "10", {}, "1").refusal, std::nullopt);
    // Cameras go on in the order 3, 1, 2, each dated Day plus its own number. The printed list
    // must therefore come sorted by code, with dates 11, 12 and 13 March on the matching lines.
    for (const char* u : {"3", "1", "2"})
        QCOMPARE(
            put(c, "10", {}, QString::fromLatin1(u), 0, Day.addDays(QString(u).toInt())).refusal,
            std::nullopt);
    QCOMPARE(put(g, "40", {}, "1").refusal, std::nullopt);

    printing::report::PageModel m = vehicleEquipmentPrint(db(), QStringLiteral("001"), false);
    QCOMPARE(m.texts(1, "cod"), QStringList{"10"});
    QCOMPARE(m.texts(1, "pla"), QStringList{"PL10"});
    QCOMPARE(m.texts(1, "gps"), QStringList{""});
    QCOMPARE(m.texts(1, "dvr"), QStringList{"000001"});
    // The three codes form a single item with line breaks inside, not three items.
    QCOMPARE(m.texts(1, "cam"), QStringList{"000001\n000002\n000003"});
    QCOMPARE(m.texts(1, "cam_ult"), QStringList{"11/03/2025\n12/03/2025\n13/03/2025"});
    const printing::report::PageItem* cam = m.pages.at(0).find(QStringLiteral("cam"));
    // Three cameras at 12 per line plus 1 give 37 before conversion by px; the separator below is
    // expected at 36 + 6 - 1 = 41.
    QCOMPARE(cam->rect.height(), printing::report::px(12 * 3 + 1));
    const printing::report::PageItem* sep = m.pages.at(0).find(QStringLiteral("sep0"));
    QCOMPARE(sep->rect.height(), printing::report::px(12 * 3 + 6 - 1));

    m = vehicleEquipmentPrint(db(), QStringLiteral("001"), true);
    // Vehicle 20 stays out even with all companies included, because its condition is V.
    QCOMPARE(m.texts(1, "cod"), (QStringList{"10", "40"}));
    QCOMPARE(m.texts(1, "gps"), (QStringList{"", "000001"}));
    QCOMPARE(m.pages.at(0).items.last().rect.height(), printing::report::px(16));
}

DARVO_TEST(TestMonitoring)

} // namespace test_monitoring

#include "test_monitoring.moc"
