/*
 * Plays two workstations in one process by opening two connections to the same database and
 * letting their work overlap. One test interleaves a posting with an alteration made from an older
 * copy of the record; the other two hold a transaction open on the first connection while the
 * second tries the same write. The connection from t_ acts as the first workstation and other_ as
 * the second, and results are mostly read back through the first.
 */
#include "checked_db.h"
#include "core/generic.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "registry/batteries/batteries.h"
#include "registry/components/components.h"
#include "registry/vehicle_record/documents.h"
#include "shared/registry_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace test_workstations {

using namespace registry;

using fixture::count;

// Two workstations on one database: what one posts survives what the other saves, and what must
// be unique stays so when both write at once.
class TestWorkstations : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void counterSurvivesAnotherWorkstationsAlteration_data();
    void counterSurvivesAnotherWorkstationsAlteration();
    void sameFleetNumberAddedByTwo();
    void documentNumbersNeverRepeat();

private:
    // Declared before other_ so that, even without cleanup(), the second connection is destroyed
    // before the database it is connected to.
    std::unique_ptr<fixture::CheckedDb> t_;
    std::unique_ptr<db::Database> other_;
    QTemporaryDir dir_;
    db::Database& db() { return t_->db(); }
};

void TestWorkstations::init() {
    t_ = std::make_unique<fixture::CheckedDb>();
    fixture::seedCatalogues(db());
    // The second connection gets a name of its own but the settings of the first, so both reach
    // the same database with separate transactions.
    other_ = std::make_unique<db::Database>(QStringLiteral("second_workstation"));
    other_->configure(t_->settings());
    QVERIFY(other_->open());
}

void TestWorkstations::cleanup() {
    // The second connection must be closed before t_ gives up the database under it.
    other_.reset();
    t_.reset();
}

// The table name selects the branch in the test; a new row needs a branch of its own there. All
// three records are created whichever row runs.
void TestWorkstations::counterSurvivesAnotherWorkstationsAlteration_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("vehicle") << "MANCARRO";
    QTest::newRow("component") << "MANMOTOR";
    QTest::newRow("battery") << "MANBATER";
}

// The second workstation shows the record; the first posts 250 km; the second saves a change of
// another column. The 250 km stay. (The km plan's case is in the maintenance tests.)
void TestWorkstations::counterSurvivesAnotherWorkstationsAlteration() {
    QFETCH(QString, table);
    const QString company = QStringLiteral("001");
    fixture::addService(db(), QStringLiteral("010"));
    QVERIFY(!includeVehicle(db(), fixture::validVehicle(QStringLiteral("10")), company));
    Component c;
    c.M_COD = QStringLiteral("M1");
    c.M_MAR = QStringLiteral("001");
    c.M_TIP = QStringLiteral("01");
    c.M_FOR = QStringLiteral("A-0012");
    c.M_KM = Fixed::fromInt(1000);
    QVERIFY(!includeComponent(db(), company, c));
    Battery b;
    b.B_NO = QStringLiteral("7");
    b.B_MA = QStringLiteral("MOURA");
    b.B_KM = Fixed::fromInt(1000);
    QVERIFY(!includeBattery(db(), company, b));

    // Posts through the first connection. The statements carry no WHERE because each of the tables
    // holds just one record here.
    const auto post = [&](const char* sql) { db::execute(db(), QString::fromLatin1(sql)); };
    Fixed after;
    if (table == u"MANCARRO") {
        // Loaded before the posting, so this copy holds the old km. `edited` inherits that value;
        // an alteration that wrote every column back would wipe out the 250 km.
        const Vehicle loaded = *findVehicle(*other_, QStringLiteral("10"));
        post("UPDATE MANCARRO SET C_KM = C_KM + 250");
        Vehicle edited = loaded;
        edited.C_COR = QStringLiteral("AZUL");
        QCOMPARE(alterVehicle(*other_, loaded, edited, generic::cod_usuario), std::nullopt);
        QCOMPARE(findVehicle(db(), QStringLiteral("10"))->C_COR, QStringLiteral("AZUL"));
        after = findVehicle(db(), QStringLiteral("10"))->C_KM;
        // The fixture's 1234.5 km must now read 1484.5. Checking the colour as well proves that
        // the second save did reach the table.
        QCOMPARE(after, loaded.C_KM + Fixed::fromInt(250));
    } else if (table == u"MANMOTOR") {
        const Component loaded = *findComponent(*other_, company, QStringLiteral("M1"));
        post("UPDATE MANMOTOR SET M_KM = M_KM + 250");
        Component edited = loaded;
        edited.M_NF = QStringLiteral("NF9");
        QCOMPARE(alterComponent(*other_, company, loaded, edited), std::nullopt);
        QCOMPARE(findComponent(db(), company, QStringLiteral("M1"))->M_NF, QStringLiteral("NF9"));
        // 1000 km at inclusion plus the 250 posted; a result of 1000 would mean the old copy had
        // overwritten the posting.
        QCOMPARE(findComponent(db(), company, QStringLiteral("M1"))->M_KM, Fixed::fromInt(1250));
    } else if (table == u"MANBATER") {
        const Battery loaded = *findBattery(*other_, company, QStringLiteral("7"));
        post("UPDATE MANBATER SET B_KM = B_KM + 250");
        Battery edited = loaded;
        edited.B_TI = QStringLiteral("150AH");
        QCOMPARE(alterBattery(*other_, company, loaded, edited), std::nullopt);
        QCOMPARE(findBattery(db(), company, QStringLiteral("7"))->B_TI, QStringLiteral("150AH"));
        QCOMPARE(findBattery(db(), company, QStringLiteral("7"))->B_KM, Fixed::fromInt(1250));
    }
}

// Both add fleet number 77 at once: the second waits for the first, then is refused with the
// registry's message; one row stays.
void TestWorkstations::sameFleetNumberAddedByTwo() {
    const Vehicle v = fixture::validVehicle(QStringLiteral("77"));
    // Opened before the inclusion, so that the new row stays uncommitted while the second
    // connection tries the same number. The test never ends this transaction itself; it hands it
    // to whileHeld().
    db::Transaction first(db());
    QCOMPARE(includeVehicle(db(), v, QStringLiteral("001")), std::nullopt);
    // Starts empty, so the test also fails if the second inclusion never ran or was accepted.
    std::optional<Refusal> second;
    // The second inclusion is for company 002, which shows that the number stays unique across
    // companies even when both write together. The lambda must use `conn`: db() would join the
    // first transaction and meet no competition.
    const QString failure = testsupport::whileHeld(
        *t_, first, [&](db::Database& conn) { second = includeVehicle(conn, v, "002"); });
    QCOMPARE(failure, QString());
    QVERIFY(second);
    QCOMPARE(second->message, VehicleCodeTaken);
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO WHERE C_COD = '77'")), 1);
}

// Two workstations store a document of the same vehicle at once: each gets its own number.
void TestWorkstations::documentNumbersNeverRepeat() {
    QVERIFY(!includeVehicle(db(), fixture::validVehicle(QStringLiteral("10")), "001"));
    // The document type that both calls to storeDocument() refer to.
    db::execute(db(), QStringLiteral("INSERT INTO MANDOCTIPO (DT_COD, DT_DES) VALUES (1, 'CRLV')"));
    const QString path = dir_.filePath(QStringLiteral("doc.pdf"));
    {
        // The inner block closes the file, which flushes its content to disk before
        // storeDocument() is given the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 documento");
    }
    // Number 1 is taken but not yet committed when the second connection asks for one. Were the
    // next number worked out from committed rows without waiting, both would get 1.
    db::Transaction first(db());
    QCOMPARE(storeDocument(db(), QStringLiteral("001"), QStringLiteral("10"), 1, path), 1);
    std::optional<int> second;
    const QString failure = testsupport::whileHeld(*t_, first, [&](db::Database& conn) {
        second = storeDocument(conn, QStringLiteral("001"), QStringLiteral("10"), 1, path);
    });
    QCOMPARE(failure, QString());
    QCOMPARE(second, 2);
    // DISTINCT matters: two rows sharing a number would count as 1 here.
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(DISTINCT ID_SEQ) FROM MANIMAGE_DOC")), 2);
}

DARVO_TEST(TestWorkstations)

} // namespace test_workstations

#include "test_workstations.moc"
