// Operational against real km: the text file and the layout agree on the figures; per company and
// consolidated; the real km of a code counts every company's fuellings.

#include "fuel_fixture.h"
#include "reports/fuel/km_comparison/operational_km.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

namespace test_compara {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

namespace {

const QDate D(2025, 3, 10);

void shift(db::Database& db, const QString& emp, const QString& car, double km, double kmi,
           const QDate& d = D) {
    fixture::RevenueShift t;
    t.emp = emp;
    t.dat = d;
    t.car = car;
    t.lin = "101";
    t.km = km;
    t.kmi = kmi;
    fixture::troca(db, t);
}

void fuelling(db::Database& db, const QString& emp, const QString& car, double km, int seq = 1) {
    fixture::Abast a;
    a.emp = emp;
    a.dat = D;
    a.car = car;
    a.km = km;
    a.seq = seq;
    fixture::abast(db, a);
}

// 10: 1,200 km operational (two rows), 1,185.5 real; 20: no fuellings; 30: equal figures;
// 40: fuellings only; 50 of company 002 with 500 operational; 10 of 002 fuels 100 km there;
// 30 of 002 runs 70 km there; a row outside the period.
void garage(db::Database& db) {
    for (const char* cod : {"10", "20", "30", "40"}) {
        fixture::Carro c;
        c.cod = cod;
        fixture::carro(db, c);
    }
    db::execute(db, "UPDATE MANCARRO SET C_PLA = 'ABC1D23' WHERE C_COD = ?",
                {QString("10").leftJustified(8)});
    shift(db, "001", "10", 1000, 150);
    shift(db, "001", "10", 50, 0, D.addDays(1));
    shift(db, "001", "20", 300, 0);
    shift(db, "001", "30", 400, 0);
    shift(db, "002", "50", 500, 0);
    shift(db, "002", "30", 70, 0);
    shift(db, "001", "10", 999, 0, QDate(2025, 4, 1));
    fuelling(db, "001", "10", 1000);
    fuelling(db, "001", "10", 85.5, 2);
    fuelling(db, "002", "10", 100);
    fuelling(db, "001", "30", 400);
    fuelling(db, "001", "40", 250);
}

operational_km::Params params(bool consolidar) {
    return {QDate(2025, 3, 1), QDate(2025, 3, 31), consolidar, fixture::reportSession()};
}

} // namespace

class TestCompara : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void goldenText_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("golden");
        QTest::newRow("one company") << false << "compara_empresa.txt";
        QTest::newRow("consolidated") << true << "compara_consolidado.txt";
    }
    void goldenText() {
        QFETCH(bool, consolidar);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        operational_km::writeText(t.db(), params(consolidar), dir_.filePath(golden));
        QVERIFY(fixture::sameAsGolden(dir_.filePath(golden), golden));
    }

    // 52 vehicle lines a page under a five-line header without the printer-control line.
    void paging() {
        TestDb t;
        for (int i = 0; i < 53; ++i)
            shift(t.db(), "001", QString::number(100 + i), 10, 0);
        const QString path = dir_.filePath("paging");
        operational_km::writeText(t.db(), params(false), path);
        const QStringList pages =
            QString::fromLatin1(fixture::readFile(path)).split(QChar(12) + QStringLiteral("\r\n"));
        QCOMPARE(pages.size(), 3); // two pages and the final form feed
        QVERIFY(pages.at(0).startsWith(QStringLiteral("VIACAO TESTE")));
        QCOMPARE(pages.at(0).count(QStringLiteral("          10.0")), 52);
        QVERIFY(pages.at(1).startsWith(QStringLiteral("VIACAO TESTE")));
    }

    // Zero figures blank, the difference with its sign, the plate of the code.
    void layout() {
        TestDb t;
        garage(t.db());
        const rpt::PageModel m = layOut({operational_km::graphic(t.db(), params(false))});
        QCOMPARE(m.texts(1, "T_CAR"), (QStringList{"10", "20", "30"}));
        QCOMPARE(m.texts(1, "C_PLA"), (QStringList{"ABC1D23 ", " ", " "}));
        QCOMPARE(m.texts(1, "operacional"), (QStringList{"1,200.0", "300.0", "400.0"}));
        QCOMPARE(m.texts(1, "hodometro"), (QStringList{"1,185.5", " ", "400.0"}));
        QCOMPARE(m.texts(1, "diferenca"), (QStringList{"-14.5", "-300.0", " "}));
        QCOMPARE(m.texts(1, "toperacional"), QStringList{"1,900.0"});
        QCOMPARE(m.texts(1, "thodometro"), QStringList{"1,585.5"});
        QCOMPARE(m.texts(1, "tdiferenca"), QStringList{"-314.5"});
        const rpt::PageModel c = layOut({operational_km::graphic(t.db(), params(true))});
        QCOMPARE(c.texts(1, "T_CAR"), (QStringList{"10", "20", "30", "50"}));
        QCOMPARE(c.texts(1, "operacional"), (QStringList{"1,200.0", "300.0", "470.0", "500.0"}));
        QCOMPARE(c.texts(1, "diferenca"), (QStringList{"-14.5", "-300.0", "-70.0", "-500.0"}));
    }

    // Operational and real km below zero print blank in the layout, in the line and in the
    // totals; the difference keeps its sign; the text file prints every figure.
    void negativeKm() {
        TestDb t;
        fixture::Carro c;
        c.cod = "60";
        fixture::carro(t.db(), c);
        shift(t.db(), "001", "60", -80, 0);
        fuelling(t.db(), "001", "60", -20);
        const rpt::PageModel m = layOut({operational_km::graphic(t.db(), params(false))});
        QCOMPARE(m.texts(1, "operacional"), QStringList{" "});
        QCOMPARE(m.texts(1, "hodometro"), QStringList{" "});
        QCOMPARE(m.texts(1, "diferenca"), QStringList{"60.0"});
        QCOMPARE(m.texts(1, "toperacional"), QStringList{" "});
        QCOMPARE(m.texts(1, "thodometro"), QStringList{" "});
        QCOMPARE(m.texts(1, "tdiferenca"), QStringList{"60.0"});
        const QString path = dir_.filePath(QStringLiteral("negativo.txt"));
        operational_km::writeText(t.db(), params(false), path);
        QVERIFY(fixture::readFile(path).contains("       -80.0         -20.0          60.0"));
    }
};

DARVO_TEST(TestCompara)

} // namespace test_compara

#include "test_compara.moc"
