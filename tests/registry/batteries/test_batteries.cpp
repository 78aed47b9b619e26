/*
 * Checks the battery register against a database: how numbers are stored, which conditions,
 * suppliers and vehicles a write accepts, and how the picker's list is filtered and sorted. Every
 * test function and data row gets a database wrapper of its own, fills in the vehicles it needs by
 * plain SQL and then calls the register's functions. Those answer with an optional refusal, where
 * no value means the write was done and a value names the field and the message. After a refusal
 * the tests also look at the table, to see that nothing was changed.
 */
#include "checked_db.h"
#include "db/list_query.h"
#include "registry/batteries/batteries.h"
#include "registry/shared/vehicles.h"
#include "shared/registry_fixture.h"
#include "test_registry.h"

#include <QtTest>
#include <memory>

namespace test_batteries {

using namespace registry;

// Batteries: the number, the condition's rules, the vehicle field and the picker's list.
class TestBatteries : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void numberZeroFilled();
    void conditionRules_data();
    void conditionRules();
    void vehicleField_data();
    void vehicleField();
    void alterationKeepsTheSeries();
    void writeRefusesWhatTheExitsRefuse_data();
    void writeRefusesWhatTheExitsRefuse();
    void pickerList_data();
    void pickerList();

private:
    // Holds a database only between init and cleanup, so db() may be called only from within a
    // running test.
    std::unique_ptr<fixture::CheckedDb> t_;
    db::Database& db() { return t_->db(); }
    const QString company = QStringLiteral("001");
    // Condition 0 asks for neither vehicle nor side, so this battery can be included as it stands;
    // tests fill in only the fields they are about.
    Battery battery(const QString& number, const QString& condition = QStringLiteral("0")) {
        Battery b;
        b.B_NO = number;
        b.B_CO = condition;
        b.B_MA = QStringLiteral("MOURA");
        return b;
    }
};

// QtTest calls this before each data row as well as each test function, so the row counts below
// start from a new CheckedDb.
void TestBatteries::init() {
    t_ = std::make_unique<fixture::CheckedDb>();
}

void TestBatteries::cleanup() {
    t_.reset();
}

void TestBatteries::numberZeroFilled() {
    // Numbers are trimmed and filled with zeros to 20 digits, so "12" gets 18 zeros before it. A
    // blank number stays empty and does not become 20 zeros.
    QCOMPARE(normaliseBatteryNumber(QStringLiteral(" 12 ")), QString(18, u'0') + "12");
    QCOMPARE(normaliseBatteryNumber(QStringLiteral("  ")), QString());
    QCOMPARE(includeBattery(db(), company, battery(QStringLiteral("12"))), std::nullopt);
    // The look-up takes the number as typed and finds the stored 20-digit form, so callers need
    // not normalise it first.
    const auto found = findBattery(db(), company, QStringLiteral("12"));
    QVERIFY(found);
    QCOMPARE(found->B_NO, QString(18, u'0') + "12");
    // The same number under another company is another battery.
    QVERIFY(!findBattery(db(), QStringLiteral("002"), QStringLiteral("12")));
    QCOMPARE(deleteBattery(db(), company, *found), std::nullopt);
    QVERIFY(!findBattery(db(), company, QStringLiteral("12")));
    // A number that cannot be stored is refused before the database.
    QVERIFY(includeBattery(db(), company, battery(QString(21, u'1'))));
    // Passes when there is a refusal, since the optional is then filled; letters are refused just
    // as 21 digits are.
    QVERIFY(includeBattery(db(), company, battery(QStringLiteral("12A"))));
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANBATER")), 0);
}

void TestBatteries::conditionRules_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("field"); // empty: accepted
    QTest::addColumn<QString>("message");
    // Vehicle and side are both missing here, and the answer must be about the vehicle: that rule
    // comes first.
    QTest::newRow("mounted without vehicle, side not looked at")
        << "1"
        << " "
        << ""
        << "carro"
        << "Atenção! Condição da Bateria exige alocação num Carro";
    QTest::newRow("mounted without side") << "1"
                                          << "12"
                                          << " "
                                          << "pos"
                                          << "Atenção! Condição da Bateria exige posição num Carro";
    // The side is typed in lower case on purpose: "e" has to be read back as "E".
    QTest::newRow("mounted with both") << "1"
                                       << "12"
                                       << "e"
                                       << ""
                                       << "";
    QTest::newRow("refurbisher keeps vehicle and side") << "2"
                                                        << "12"
                                                        << "D"
                                                        << ""
                                                        << "";
    QTest::newRow("stock with nothing") << "0"
                                        << ""
                                        << ""
                                        << ""
                                        << "";
}

void TestBatteries::conditionRules() {
    QFETCH(QString, condition);
    QFETCH(QString, vehicle);
    QFETCH(QString, side);
    QFETCH(QString, field);
    QFETCH(QString, message);
    // A write also checks that the vehicle exists and is active, so the rows with vehicle 12 need
    // it here to get as far as being accepted.
    db::execute(db(), QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON) VALUES "
                                     "('001', '12', 'A')"));
    Battery b = battery(QStringLiteral("7"), condition);
    b.B_CA = vehicle;
    b.B_PO = side;
    const auto refused = includeBattery(db(), company, b);
    if (field.isEmpty()) {
        QCOMPARE(refused, std::nullopt);
        const auto found = findBattery(db(), company, QStringLiteral("7"));
        QCOMPARE(found->B_CO, condition);
        QCOMPARE(found->B_CA, vehicle.trimmed());
        QCOMPARE(found->B_PO, side.toUpper());
    } else {
        QCOMPARE(refused, (Refusal{field, message}));
        // No battery is stored and the old record is empty, yet the answer must still be the
        // condition's own refusal, the same as for an inclusion.
        QCOMPARE(alterBattery(db(), company, Battery{}, b), (Refusal{field, message}));
        QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANBATER")), 0);
    }
}

void TestBatteries::vehicleField_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("active, current company") << "10"
                                             << "";
    // The check is given no company, so a vehicle of company 002 is accepted as well.
    QTest::newRow("active, another company") << "20"
                                             << "";
    QTest::newRow("sold") << "30"
                          << "Veículo não encontra-se Ativo";
    QTest::newRow("scrapped") << "40"
                              << "Veículo não encontra-se Ativo";
    QTest::newRow("missing") << "50"
                             << "Veículo não encontrado";
    // A blank field means no vehicle, which is accepted, unlike a code that is not found.
    QTest::newRow("blank") << "  "
                           << "";
}

void TestBatteries::vehicleField() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // Company, code and condition. Only A counts as active; V and S both give the "não encontra-se
    // Ativo" message, and code 50 is left out so that it is not found.
    const char* rows[][3] = {
        {"001", "10", "A"}, {"002", "20", "A"}, {"001", "30", "V"}, {"001", "40", "S"}};
    for (auto& r : rows)
        db::execute(
            db(), QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON) VALUES (?, ?, ?)"),
            {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])});
    // An accepted vehicle gives no refusal; the empty Refusal put in its place has an empty
    // message, which matches the empty column.
    QCOMPARE(checkBatteryVehicle(db(), typed).value_or(Refusal{}).message, message);
}

void TestBatteries::alterationKeepsTheSeries() {
    Battery b = battery(QStringLiteral("5"));
    b.B_SE = QStringLiteral("SERIE-9");
    b.B_DA = QDate(2024, 2, 29);
    b.B_VA = Fixed::fromDouble(350.5);
    QCOMPARE(includeBattery(db(), company, b), std::nullopt);
    // The series is shown nowhere: the form sends back what the look-up read.
    Battery read = *findBattery(db(), company, QStringLiteral("5"));
    read.B_KM = Fixed::fromDouble(1200.5);
    // An invalid date stands for an empty one: writing it must clear the stored 29 February, not
    // keep it.
    read.B_DA = QDate();
    // The old record is looked up again because the first copy now carries the changes; the
    // alteration needs both the state before and the state wanted.
    QCOMPARE(alterBattery(db(), company, *findBattery(db(), company, QStringLiteral("5")), read),
             std::nullopt);
    const Battery after = *findBattery(db(), company, QStringLiteral("5"));
    QCOMPARE(after.B_SE, QStringLiteral("SERIE-9"));
    QCOMPARE(after.B_KM, Fixed::fromDouble(1200.5));
    QCOMPARE(after.B_VA, Fixed::fromDouble(350.5));
    QVERIFY(!after.B_DA.isValid());
}

// What the supplier's and the vehicle's exits refuse, the write refuses again against what it
// writes, whatever path filled the field: an unknown supplier, a vehicle not there or not active.
// An alteration checks only what it writes: a vehicle sold since the battery was stored stays.
void TestBatteries::writeRefusesWhatTheExitsRefuse_data() {
    QTest::addColumn<bool>("alteration");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("field"); // empty: written
    QTest::addColumn<QString>("message");
    // The four cases run for both operations, giving eight rows; the ninth, below, makes sense
    // only for an alteration.
    for (const bool alteration : {false, true}) {
        const char* op = alteration ? "alteration" : "inclusion";
        QTest::addRow("%s, unknown supplier", op) << alteration << "A-0099"
                                                  << "10"
                                                  << "forn"
                                                  << "Atenção !  Fornecedor não encontrado";
        QTest::addRow("%s, sold vehicle", op) << alteration << "A-0012"
                                              << "30"
                                              << "carro"
                                              << "Veículo não encontra-se Ativo";
        QTest::addRow("%s, missing vehicle", op) << alteration << "A-0012"
                                                 << "50"
                                                 << "carro"
                                                 << "Veículo não encontrado";
        QTest::addRow("%s, known supplier, active vehicle", op) << alteration << "A-0012"
                                                                << "10"
                                                                << ""
                                                                << "";
    }
    // The asterisk is this test's own mark, not part of the code: the stored battery already has
    // vehicle 30 and the alteration leaves it there.
    QTest::newRow("alteration keeping a vehicle sold since") << true << "A-0012"
                                                             << "30*"
                                                             << ""
                                                             << "";
}

void TestBatteries::writeRefusesWhatTheExitsRefuse() {
    QFETCH(bool, alteration);
    QFETCH(QString, supplier);
    QFETCH(QString, vehicle);
    QFETCH(QString, field);
    QFETCH(QString, message);
    // The suppliers come from here: A-0012 has to be among them and A-0099 must not be.
    fixture::seedCatalogues(db());
    for (const auto& [car, con] : {std::pair{"10", "A"}, std::pair{"30", "V"}})
        db::execute(
            db(), QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON) VALUES ('001', ?, ?)"),
            {QString::fromLatin1(car), QString::fromLatin1(con)});
    const bool kept = vehicle.endsWith(u'*');
    // Condition 2 takes a vehicle without a side; under condition 1 the missing side would be
    // refused and hide the checks meant here.
    Battery stored = battery(QStringLiteral("7"), QStringLiteral("2"));
    stored.B_FO = QStringLiteral("A-0012");
    stored.B_CA = kept ? QStringLiteral("30") : QStringLiteral("10");
    // Stored by plain SQL because includeBattery would refuse the sold vehicle 30, which one row
    // needs to have in place already.
    if (alteration)
        db::execute(db(),
                    QStringLiteral("INSERT INTO MANBATER (B_EM, B_NO, B_CO, B_FO, B_CA, B_MA) "
                                   "VALUES ('001', ?, '2', ?, ?, 'MOURA')"),
                    {normaliseBatteryNumber(stored.B_NO), stored.B_FO, stored.B_CA});
    Battery b = stored;
    b.B_FO = supplier;
    b.B_CA = kept ? stored.B_CA : vehicle;
    // The brand changes in every row, so reading it back tells whether the write took place:
    // HELIAR if it did, MOURA if the old record stands.
    b.B_MA = QStringLiteral("HELIAR");
    const auto refused =
        alteration ? alterBattery(db(), company, *findBattery(db(), company, stored.B_NO), b)
                   : includeBattery(db(), company, b);
    // Accepted or refused, the call must not leave a transaction open.
    QVERIFY(!db().inTransaction());
    if (field.isEmpty()) {
        QCOMPARE(refused, std::nullopt);
        QCOMPARE(findBattery(db(), company, QStringLiteral("7"))->B_MA, QStringLiteral("HELIAR"));
        return;
    }
    QCOMPARE(refused, (Refusal{field, message}));
    // A refused inclusion leaves the table empty, while a refused alteration leaves the one
    // battery stored beforehand.
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANBATER")),
             alteration ? 1 : 0);
    if (alteration)
        QCOMPARE(findBattery(db(), company, QStringLiteral("7"))->B_MA, QStringLiteral("MOURA"));
}

void TestBatteries::pickerList_data() {
    // A condition of -1 lists them all; any other value used here keeps only the batteries in that
    // condition.
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("numbers"); // last two digits
    QTest::newRow("all by number") << -1 << 0 << QStringList{"01", "02", "03"};
    // Brands A, B and C belong to batteries 3, 1 and 2, hence this order.
    QTest::newRow("all by brand") << -1 << 2 << QStringList{"03", "01", "02"};
    QTest::newRow("scrapped only") << 3 << 0 << QStringList{"02"};
    // Batteries 1 and 3 are in condition 0, on vehicles 20 and 10, so 3 comes first.
    QTest::newRow("stock by vehicle") << 0 << 4 << QStringList{"03", "01"};
}

void TestBatteries::pickerList() {
    QFETCH(int, condition);
    QFETCH(int, column);
    QFETCH(QStringList, numbers);
    // Number, brand and vehicle each put these rows in a different order, so sorting by the wrong
    // column shows up in the result.
    struct Row {
        const char* no;
        const char* co;
        const char* ma;
        const char* ca;
    } rows[] = {{"1", "0", "B", "20"}, {"2", "3", "C", ""}, {"3", "0", "A", "10"}};
    // The vehicles must exist before the batteries go in, or includeBattery would refuse those
    // that name one.
    for (const char* car : {"10", "20"})
        db::execute(db(),
                    QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON) VALUES "
                                   "('001', ?, 'A')"),
                    {QString::fromLatin1(car)});
    for (const Row& r : rows) {
        Battery b = battery(QString::fromLatin1(r.no), QString::fromLatin1(r.co));
        b.B_MA = QString::fromLatin1(r.ma);
        b.B_CA = QString::fromLatin1(r.ca);
        QCOMPARE(includeBattery(db(), company, b), std::nullopt);
    }
    // A battery of another company, which must not turn up in any of the lists; it would show as
    // "09".
    QCOMPARE(includeBattery(db(), QStringLiteral("002"), battery(QStringLiteral("9"))),
             std::nullopt);
    const auto request = batteryList(company, condition, column);
    QVERIFY(request);
    // The first column is the 20-digit number, and its last two digits are enough to tell the
    // batteries apart.
    QStringList got;
    for (const auto& row : db::fetch(db(), *request))
        got << db::toText(row.first()).right(2);
    QCOMPARE(got, numbers);
    // A column number the list does not offer gives no request at all, not a list in some default
    // order.
    QVERIFY(!batteryList(company, -1, 6));
}

DARVO_TEST(TestBatteries)

} // namespace test_batteries

#include "test_batteries.moc"
