// Monthly consumption per vehicle and day: the days of the month, the two layouts' values and
// totals, vehicles not printed still in the day totals, km per litre without fuel, consolidation.

#include "form_driver.h"
#include "fuel_fixture.h"
#include "reports/fuel/monthly_average/dvo_media_mensal.h"
#include "reports/fuel/monthly_average/vehicle_days_grid.h"
#include "test_registry.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

namespace test_media_mensal {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

using fixture::fuelling;

namespace {

// February 2024: 10 fuels twice on the 1st (200 km, 50 l together) and on the 29th; 20 (sold)
// runs 90 km without fuel on the 2nd; 30 fuels 40 l without km on the 2nd; 40 nothing; 10 of
// company 002 fuels on the 3rd.
void february(db::Database& db) {
    for (const char* cod : {"10", "20", "30", "40"}) {
        fixture::Carro c;
        c.cod = cod;
        c.con = QString(cod) == "20" ? "V" : "A";
        fixture::carro(db, c);
    }
    fixture::Carro other;
    other.emp = "002";
    other.cod = "10";
    fixture::carro(db, other);
    fuelling(db, "001", "10", QDate(2024, 2, 1), 120, 30, 1);
    fuelling(db, "001", "10", QDate(2024, 2, 1), 80, 20, 0.5, 2);
    fuelling(db, "001", "10", QDate(2024, 2, 29), 300, 100);
    fuelling(db, "001", "20", QDate(2024, 2, 2), 90, 0);
    fuelling(db, "001", "30", QDate(2024, 2, 2), 0, 40);
    fuelling(db, "002", "10", QDate(2024, 2, 3), 70, 35);
    fuelling(db, "001", "10", QDate(2024, 3, 1), 999, 99);
}

QStringList cells(const rpt::PageModel& m, const QString& name, std::initializer_list<int> days) {
    QStringList out;
    for (int d : days)
        out << m.texts(1, name + QString::number(d)).join(u'|');
    return out;
}

} // namespace

class TestMediaMensal : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void lastDays_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("headings"); // d29, d30, d31
        QTest::newRow("February 2012") << 2 << 2012 << QStringList{"29", " ", " "};
        QTest::newRow("February 2013") << 2 << 2013 << QStringList{" ", " ", " "};
        QTest::newRow("April") << 4 << 2024 << QStringList{"29", "30", " "};
        QTest::newRow("December") << 12 << 2024 << QStringList{"29", "30", "31"};
    }
    void lastDays() {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QStringList, headings);
        TestDb t;
        const rpt::PageModel m = layOut({vehicle_days_grid::graphic(
            t.db(), {month, year, vehicle_days_grid::KmRun, false, fixture::reportSession()})});
        QCOMPARE(cells(m, "d", {29, 30, 31}), headings);
    }

    void values_data() {
        QTest::addColumn<int>("figure");
        QTest::addColumn<QStringList>("cars");
        QTest::addColumn<QStringList>("day1");   // per vehicle listed
        QTest::addColumn<QStringList>("total");  // per vehicle listed
        QTest::addColumn<QStringList>("totals"); // days 1, 2, 29
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("diesel") << int(vehicle_days_grid::DieselUsed) << QStringList{"10", "30"}
                                << QStringList{"50.0", " "} << QStringList{"150.0", "40.0"}
                                << QStringList{"50.0", "40.0", "100.0"}
                                << "Média Mensal de Consumo por Carro em: 02/2024  (Consumo de "
                                   "Oleo Diesel)";
        QTest::newRow("km: the sold vehicle prints")
            << int(vehicle_days_grid::KmRun) << QStringList{"10", "20"} << QStringList{"200.0", " "}
            << QStringList{"500.0", "90.0"} << QStringList{"200.0", "90.0", "300.0"}
            << "Média Mensal de Consumo por Carro em: 02/2024  (Km Rodado)";
        QTest::newRow("top-up oil")
            << int(vehicle_days_grid::TopUpOil) << QStringList{"10"} << QStringList{"1.5"}
            << QStringList{"1.5"} << QStringList{"1.5", " ", " "}
            << "Média Mensal de Consumo por Carro em: 02/2024  (Consumo "
               "Oleo de Reposição)";
        // 20 has km without fuel: printed with a blank total; 30's fuel without km is not
        // printed yet lowers day 2 to 90 / 40.
        QTest::newRow("km per litre")
            << int(vehicle_days_grid::KmPerLitre) << QStringList{"10", "20"}
            << QStringList{"4.0", " "} << QStringList{"3.3", " "}
            << QStringList{"4.0", "2.3", "3.0"}
            << "Média Mensal de Consumo por Carro em: 02/2024  (Km/Litro)";
    }
    void values() {
        QFETCH(int, figure);
        QFETCH(QStringList, cars);
        QFETCH(QStringList, day1);
        QFETCH(QStringList, total);
        QFETCH(QStringList, totals);
        QFETCH(QString, subtitle);
        TestDb t;
        february(t.db());
        const rpt::PageModel m = layOut({vehicle_days_grid::graphic(
            t.db(), {2, 2024, figure, false, fixture::reportSession()})});
        QCOMPARE(m.texts(1, "C_COD"), cars);
        QCOMPARE(m.texts(1, "v1"), day1);
        QCOMPARE(m.texts(1, "vtot"), total);
        QCOMPARE(cells(m, "t", {1, 2, 29}), totals);
        QCOMPARE(m.texts(1, "subtitulo"), QStringList{subtitle});
    }

    // Consolidated: the vehicles of every company, each with its own company's fuellings.
    void consolidated() {
        TestDb t;
        february(t.db());
        const rpt::PageModel m = layOut({vehicle_days_grid::graphic(
            t.db(), {2, 2024, vehicle_days_grid::DieselUsed, true, fixture::reportSession()})});
        QCOMPARE(m.texts(1, "C_COD"), (QStringList{"10", "10", "30"}));
        QCOMPARE(m.texts(1, "vtot"), (QStringList{"150.0", "35.0", "40.0"}));
        QCOMPARE(cells(m, "t", {3}), QStringList{"35.0"});
    }

    // The years run up to the current one, which is chosen; km per litre is the default.
    void form() {
        TestDb t;
        Tdvo_media_mensal f(t.db());
        auto* ano = fixture::child<QComboBox>(f, "ano");
        QCOMPARE(ano->itemText(0), QStringLiteral("2000"));
        QCOMPARE(ano->currentText(), QStringLiteral("2025"));
        QCOMPARE(ano->itemText(ano->count() - 1), QStringLiteral("2025"));
        fixture::child<QComboBox>(f, "mes")->setCurrentIndex(1);
        QCOMPARE(f.params().month, 2);
        QCOMPARE(f.params().figure, int(vehicle_days_grid::KmPerLitre));
        QVERIFY(fixture::enabled(f, "visualizar"));
    }
};

DARVO_TEST(TestMediaMensal)

} // namespace test_media_mensal

#include "test_media_mensal.moc"
