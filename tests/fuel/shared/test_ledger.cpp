// The tank ledger and pump readings as the fuellings post them, and the closed-day check.

#include "core/generic.h"
#include "db/transaction.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/ledger.h"
#include "garage/demo.h"
#include "garage/garage.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"

#include <QTest>

namespace test_ledger {

using fixture::fx;

namespace {

const QDate D1(2024, 3, 1);
const QDate D2(2024, 3, 2);
const QDate D3(2024, 3, 3);
const QDate D5(2024, 3, 5);

// The tank postings as their writers make them: in a transaction that holds the tank's lock.
void issue(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day,
           const QString& origin = fuel::FormOrigin) {
    db::Transaction tx(db);
    db::lockForWriting(db, fuel::tankLock(tank));
    fuel::Incluir_Tanque(db, tank, litres, day, origin);
    tx.commit();
}

void takeBack(db::Database& db, const QString& tank, const Fixed& litres, const QDate& day) {
    db::Transaction tx(db);
    db::lockForWriting(db, fuel::tankLock(tank));
    fuel::Excluir_Tanque(db, tank, litres, day);
    tx.commit();
}

} // namespace

class TestLedger : public QObject {
    Q_OBJECT

private slots:
    void init() { generic::cod_empresa = QStringLiteral("001"); }

    // A first fuelling from an empty tank opens at 0 and closes below it; a second one on the
    // same day moves only the issues and the closing.
    void firstAndSecondPostingOfADay() {
        TestDb t;
        fixture::tank(t.db(), "001", "D");
        issue(t.db(), "001", fx(50), D1);
        QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"01/03 0.0 50.0 -50.0"});
        issue(t.db(), "001", fx(20.5), D1);
        QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"01/03 0.0 70.5 -70.5"});
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVTA WHERE M_ORI = 'A'"), 1);
    }

    // Under one litre nothing moves; from one litre the decimals count.
    void lessThanOneLitre_data() {
        QTest::addColumn<double>("litres");
        QTest::addColumn<QStringList>("ledger");
        QTest::addColumn<QStringList>("readings");
        QTest::newRow("0.8") << 0.8 << QStringList() << QStringList();
        QTest::newRow("1.2") << 1.2 << QStringList{"01/03 0.0 1.2 -1.2"}
                             << QStringList{"01/03 0.0 0.0 1.2"};
    }
    void lessThanOneLitre() {
        QFETCH(double, litres);
        QFETCH(QStringList, ledger);
        QFETCH(QStringList, readings);
        TestDb t;
        issue(t.db(), "001", fx(litres), D1);
        fuel::Incluir_Bomba(t.db(), "001", "001", fx(litres), D1);
        QCOMPARE(fixture::tankLedger(t.db(), "001"), ledger);
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), readings);
    }

    // A posting that would carry a tank's balance (on a later day too) or a pump's day past its
    // column is refused, and nothing of it stays (the day row it made neither), on both servers.
    void balancesPastTheirColumns_data() {
        QTest::addColumn<bool>("pump");
        QTest::addColumn<QString>("message");
        QTest::newRow("tank's later balance")
            << false
            << "Saldo inicial do tanque passaria do limite de 99.999.999.999,9999. Nada foi "
               "gravado.";
        QTest::newRow("pump's day")
            << true
            << "Saída da bomba no dia passaria do limite de 99.999.999.999,9999. Nada foi gravado.";
    }
    void balancesPastTheirColumns() {
        QFETCH(bool, pump);
        QFETCH(QString, message);
        TestDb t;
        fixture::tankDay(t.db(), "001", D1, 0, 0, 0);
        fixture::tankDay(t.db(), "001", D3, -99999999990.0, 0, 0);
        fixture::pumpDay(t.db(), "001", "001", D2, 0, 0, 99999999990.0);
        const QStringList ledger = fixture::tankLedger(t.db(), "001");
        const QStringList readings = fixture::pumpReadings(t.db(), "001", "001");
        QString refusal;
        try {
            db::Transaction tx(t.db());
            db::lockForWriting(t.db(), fuel::tankLock("001"));
            if (pump)
                fuel::Incluir_Bomba(t.db(), "001", "001", fx(30), D2);
            else
                fuel::Incluir_Tanque(t.db(), "001", fx(30), D2);
            tx.commit();
        } catch (const std::exception& e) {
            refusal = QString::fromUtf8(e.what());
        }
        QCOMPARE(refusal, message);
        QCOMPARE(fixture::tankLedger(t.db(), "001"), ledger);
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), readings);
    }

    // A fuelling dated before a tank's rows opens at the closing of the day before it and lowers
    // every later day; deleting it puts every figure back. Other tanks stay as they are.
    void earlierDayShiftsLaterDays() {
        TestDb t;
        fixture::tankDay(t.db(), "001", D1, 0, 1000, 100);  // closes 900
        fixture::tankDay(t.db(), "001", D3, 900, 0, 50);    // closes 850
        fixture::tankDay(t.db(), "001", D5, 850, 200, 100); // closes 950
        fixture::tankDay(t.db(), "002", D3, 0, 10, 0);
        issue(t.db(), "001", fx(30), D2);
        QCOMPARE(fixture::tankLedger(t.db(), "001"),
                 QStringList({"01/03 0.0 100.0 900.0", "02/03 900.0 30.0 870.0",
                              "03/03 870.0 50.0 820.0", "05/03 820.0 100.0 920.0"}));
        QCOMPARE(fixture::ledgerBreaks(t.db()), QString());
        issue(t.db(), "001", fx(5), D3);
        QCOMPARE(fixture::tankLedger(t.db(), "001").at(2),
                 QStringLiteral("03/03 870.0 55.0 815.0"));
        takeBack(t.db(), "001", fx(5), D3);
        takeBack(t.db(), "001", fx(30), D2);
        QCOMPARE(fixture::tankLedger(t.db(), "001"),
                 QStringList({"01/03 0.0 100.0 900.0", "02/03 900.0 0.0 900.0",
                              "03/03 900.0 50.0 850.0", "05/03 850.0 100.0 950.0"}));
        QCOMPARE(fixture::tankLedger(t.db(), "002"), QStringList{"03/03 0.0 0.0 10.0"});
    }

    // A pump's first row of a day opens and closes at its previous end reading; later days are
    // not touched; taking back from a row that is gone changes nothing.
    void pumpReadings() {
        TestDb t;
        fixture::pumpDay(t.db(), "001", "001", D1, 100, 180, 80);
        fixture::pumpDay(t.db(), "001", "001", D5, 500, 520, 20);
        fixture::pumpDay(t.db(), "002", "001", D2, 7, 7, 0); // another company's pump row
        fuel::Incluir_Bomba(t.db(), "001", "001", fx(40), D3);
        fuel::Incluir_Bomba(t.db(), "001", "001", fx(2.5), D3);
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"),
                 QStringList({"01/03 100.0 180.0 80.0", "03/03 180.0 180.0 42.5",
                              "05/03 500.0 520.0 20.0"}));
        fuel::Excluir_Bomba(t.db(), "001", "001", fx(40), D3);
        fuel::Excluir_Bomba(t.db(), "001", "001", fx(40), D2);
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001").at(1),
                 QStringLiteral("03/03 180.0 180.0 2.5"));
        QCOMPARE(fixture::pumpReadings(t.db(), "002", "001"), QStringList{"02/03 7.0 7.0 0.0"});
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVBO"), 4);
    }

    // An import marks the day rows it creates "I"; a day row that exists keeps its origin.
    void originOfCreatedRows() {
        TestDb t;
        fixture::tankDay(t.db(), "001", D1, 0, 100, 0);
        issue(t.db(), "001", fx(10), D1, fuel::ImportOrigin);
        issue(t.db(), "001", fx(10), D2, fuel::ImportOrigin);
        fuel::Incluir_Bomba(t.db(), "003", "001", fx(10), D2, fuel::ImportOrigin);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVTA WHERE M_ORI = 'I'"), 1);
        QCOMPARE(fixture::count(
                     t.db(), "SELECT COUNT(*) FROM MANMOVBO WHERE M_ORI = 'I' AND M_EMP = '003'"),
                 1);
    }

    // The postings join the caller's transaction: a rollback takes them back with the rest.
    void postingsJoinTheCallersTransaction() {
        TestDb t;
        fixture::tankDay(t.db(), "001", D1, 0, 100, 0);
        {
            db::Transaction tx(t.db());
            db::lockForWriting(t.db(), fuel::tankLock("001"));
            fuel::Incluir_Tanque(t.db(), "001", fx(10), D2);
            fuel::Incluir_Bomba(t.db(), "001", "001", fx(10), D2);
        }
        QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"01/03 0.0 0.0 100.0"});
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVBO"), 0);
    }

    // A fuelling posted into the middle of the demo garage's ledger keeps every later day
    // chained to the one before it.
    void demoGarageLedgers() {
        TestDb t;
        const garage::Size size = garage::demoSize(QDate(2025, 3, 10));
        garage::createDemoData(t.db(), size);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANPRECOS WHERE P_DAT2 IS NULL"), 1);
        const QString before = fixture::ledgerBreaks(t.db());
        const Fixed closing =
            fixture::number(t.db(), "SELECT M_SFI FROM MANMOVTA WHERE M_TAN = '001' AND M_DAT = "
                                    "(SELECT MAX(M_DAT) FROM MANMOVTA WHERE M_TAN = '001')");
        issue(t.db(), "001", fx(40), size.lastDay.addDays(-10));
        QCOMPARE(fixture::ledgerBreaks(t.db()), before);
        QCOMPARE(fixture::number(t.db(),
                                 "SELECT M_SFI FROM MANMOVTA WHERE M_TAN = '001' AND M_DAT = "
                                 "(SELECT MAX(M_DAT) FROM MANMOVTA WHERE M_TAN = '001')"),
                 closing - fx(40));
    }

    // dia_fechado: only a closing in force of the company asked about closes the day.
    void closedDay_data();
    void closedDay();
};

// clang-format off
void TestLedger::closedDay_data() {
    QTest::addColumn<QString>("assoc");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("closed");
    QTest::newRow("closed") << "S" << "001" << "F" << true;
    QTest::newRow("parameter not set") << "" << "001" << "F" << true;
    QTest::newRow("closings not used") << "N" << "001" << "F" << false;
    QTest::newRow("reopened day") << "S" << "001" << "R" << false;
    QTest::newRow("no status") << "S" << "001" << "" << false;
    QTest::newRow("closed in another company") << "S" << "002" << "F" << false;
}
// clang-format on

void TestLedger::closedDay() {
    QFETCH(QString, assoc);
    QFETCH(QString, company);
    QFETCH(QString, status);
    QFETCH(bool, closed);
    TestDb t;
    db::execute(t.db(),
                QStringLiteral("INSERT INTO MANPARAM (P_EMP, P_COMBOIO, P_ASSOC_ABA_EST) "
                               "VALUES ('001', 'N', ?)"),
                {assoc});
    const QDate day(2024, 3, 5);
    db::execute(t.db(),
                QStringLiteral("INSERT INTO MANFECHAMENTO (F_EMP, F_DAT, F_STA) VALUES (?, ?, ?)"),
                {company, day, status.isEmpty() ? QVariant() : QVariant(status)});
    generic::formato_data = QStringLiteral("dd/MM/yyyy");
    QCOMPARE(fuel::dia_fechado(t.db(), "001", QStringLiteral("05/03/2024")), closed);
    QCOMPARE(fuel::dia_fechado(t.db(), "001", day), closed);
    QVERIFY(!fuel::dia_fechado(t.db(), "001", day.addDays(1)));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             fuel::dia_fechado(t.db(), "001", QStringLiteral("  /  /    ")));
}

DARVO_TEST(TestLedger)

} // namespace test_ledger

#include "test_ledger.moc"
