// Tanks and pumps as the fields that name them look them up: the exit checks of a field that
// takes one product.

#include "lookup_fixture.h"
#include "lookups/tanks_pumps.h"
#include "test_db.h"
#include "test_registry.h"

#include <QTest>

namespace test_tank_pump_checks {

using namespace lookups;

// Runs checkTank and checkPump against a small installation and compares the refusal given with
// the one expected. Each row of checks_data names a tank or a pump, the code typed, the product
// the field takes and the refusal text; checks runs once per row on a new database, so rows do not
// affect one another. Codes 001 and 002 exist both as tanks and as pumps with the same products,
// so the wording of a refusal tells which register was consulted.
class TestTankPumpChecks : public QObject {
    Q_OBJECT

private slots:
    // The exit checks of the fields that take one product.
    void checks_data() {
        QTest::addColumn<bool>("isTank");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("diesel tank") << true << "002"
                                     << "D"
                                     << "";
        QTest::newRow("lubricant tank in a diesel field")
            << true << "001"
            << "D"
            << "Tanque não classificado para armazenamento de Diesel";
        QTest::newRow("ARLA tank in a lubricant field")
            << true << "003"
            << "L"
            << "Tanque não classificado para armazenamento de Lubrificante";
        QTest::newRow("unknown tank") << true << "009"
                                      << "D"
                                      << "Tanque não encontrado";
        // The installation holds tank 001, for lubricant, and also tank 1, for another product.
        // Were 1 completed to 001, the lubricant field would accept it and this row would fail.
        QTest::newRow("code as typed: 1 is not 001") << true << "1"
                                                     << "L"
                                                     << "Tanque não classificado para "
                                                        "armazenamento de Lubrificante";
        // Three spaces give no refusal, so a field left blank is not reported as an unknown tank.
        QTest::newRow("blank code is not checked") << true << "   "
                                                   << "D"
                                                   << "";
        QTest::newRow("lubricant pump") << false << "001"
                                        << "L"
                                        << "";
        QTest::newRow("diesel pump in a lubricant field")
            << false << "002"
            << "L"
            << "Bomba não classificada para armazenamento de Lubrificante";
        QTest::newRow("lubricant pump in a diesel field")
            << false << "001"
            << "D"
            << "Bomba não classificada para armazenamento de Diesel";
        QTest::newRow("unknown pump") << false << "007"
                                      << "D"
                                      << "Bomba não encontrada";
    }
    void checks() {
        QFETCH(bool, isTank);
        QFETCH(QString, code);
        QFETCH(QString, product);
        QFETCH(QString, refusal);
        TestDb t;
        fixture::installation(t.db());
        const std::optional<Refusal> r =
            isTank ? checkTank(t.db(), code, product) : checkPump(t.db(), code, product);
        // No refusal becomes a default Refusal, so accepted and refused rows share one comparison.
        QCOMPARE(r.value_or(Refusal{}).message, refusal);
    }
};

DARVO_TEST(TestTankPumpChecks)

} // namespace test_tank_pump_checks

#include "test_tank_pump_checks.moc"
