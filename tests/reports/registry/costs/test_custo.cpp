// Operating cost per vehicle (both models) and maintenance cost by periods: prices by the day,
// divisions by type, one company's issues, support vehicles and lines of cost 0 left out.

#include "controls/dataedit.h"
#include "cost_fixture.h"
#include "form_driver.h"
#include "reports/registry/costs/cost_data.h"
#include "reports/registry/costs/dvo_custo.h"
#include "reports/registry/costs/fleet_cost.h"
#include "reports/registry/costs/maintenance_cost.h"
#include "reports/registry/costs/vehicle_cost.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

namespace test_custo {

using namespace reports;
using namespace reports::registry;

namespace {

vehicle_cost::Params march(int lay) {
    vehicle_cost::Params p;
    p.session = fixture::reportSession();
    p.dat1 = QDate(2025, 3, 1);
    p.dat2 = QDate(2025, 3, 31);
    p.dat1Text = "01/03/2025";
    p.dat2Text = "31/03/2025";
    p.lay = lay;
    return p;
}

} // namespace

class TestCusto : public fixture::ReportTestCase {
    Q_OBJECT

private slots:
    // The day's prices: the latest period start not after the day, at three decimals; none
    // before the first period; company "001" only.
    void prices_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("diesel");
        QTest::addColumn<QString>("oil");
        QTest::newRow("before the first") << QDate(2025, 3, 4) << "0.0000"
                                          << "0.0000";
        QTest::newRow("first day") << QDate(2025, 3, 5) << "5.1230"
                                   << "20.0000";
        QTest::newRow("day before the next") << QDate(2025, 3, 15) << "5.1230"
                                             << "20.0000";
        QTest::newRow("next period") << QDate(2025, 3, 16) << "6.0000"
                                     << "22.5000";
        QTest::newRow("years on") << QDate(2030, 1, 1) << "6.0000"
                                  << "22.5000";
    }
    void prices() {
        QFETCH(QDate, day);
        QFETCH(QString, diesel);
        QFETCH(QString, oil);
        TestDb t;
        fixture::cost::garage(t.db());
        const cost::PriceList list(t.db());
        QCOMPARE(list.on(day).diesel.toString(), diesel);
        QCOMPARE(list.on(day).oil.toString(), oil);
    }

    // "Modelo 1": fuel from the lubricant division's issues, oil from the fuellings priced by
    // the day, every division type in its column; only vehicle 100 of company 001 has a cost.
    void modelo1() {
        TestDb t;
        fixture::cost::garage(t.db());
        const printing::report::PageModel m = layOut({vehicle_cost::layout(t.db(), march(0))});
        QCOMPARE(m.pages.first().orientation, QPageLayout::Landscape);
        QCOMPARE(m.texts(1, "des1"), QStringList{"100"});
        QCOMPARE(m.texts(1, "des2"), QStringList{"MARCA / MODELO"});
        QCOMPARE(m.texts(1, "co1"), QStringList{"40.0"});
        QCOMPARE(m.texts(1, "co2"), QStringList{"200.00"});
        QCOMPARE(m.texts(1, "lu1"), QStringList{"3.0"});
        QCOMPARE(m.texts(1, "lu2"), QStringList{"62.50"}); // 2 x 20 + 1 x 22.5
        QCOMPARE(m.texts(1, "est1"), QStringList{"21.00"});
        QCOMPARE(m.texts(1, "est2"), QStringList{"100.00"});
        QCOMPARE(m.texts(1, "est3"), QStringList{"800.00"});
        QCOMPARE(m.texts(1, "est4"), QStringList{"7.00"});
        QCOMPARE(m.texts(1, "tot_a"), QStringList{"1,190.50"});
        QCOMPARE(m.texts(1, "km1"), QStringList{"750.0"});
        QCOMPARE(m.texts(1, "kmlt"), QStringList{"18.75"});
        QCOMPARE(m.texts(1, "cu1"), QStringList{"1.587"});
        QCOMPARE(m.texts(1, "tot_b"), QStringList{"1,190.50"});
        QCOMPARE(m.texts(1, "tcu1"), QStringList{"1.587"});
        QCOMPARE(m.texts(1, "comp"), QStringList{"Período de: 01/03/2025 a 31/03/2025"});
    }

    // "Modelo 2": diesel of the fuellings, priced; stock issues without the item register.
    void modelo2() {
        TestDb t;
        fixture::cost::garage(t.db());
        const printing::report::PageModel m = layOut({vehicle_cost::layout(t.db(), march(1))});
        QCOMPARE(m.pages.first().orientation, QPageLayout::Portrait);
        QCOMPARE(m.texts(1, "d1"), QStringList{"100"});
        QCOMPARE(m.texts(1, "co1"), QStringList{"150.0"});
        QCOMPARE(m.texts(1, "km1"), QStringList{"750.0"});
        QCOMPARE(m.texts(1, "kmlt"), QStringList{"5.00"});
        QCOMPARE(m.texts(1, "tco1"), QStringList{"150.0"});
        QCOMPARE(m.texts(1, "tkmlt"), QStringList{"5.00"});
    }

    // Unticked types leave the vehicle's columns and its total.
    void divisionTypes() {
        TestDb t;
        fixture::cost::garage(t.db());
        vehicle_cost::Params p = march(0);
        p.tipo4 = false;
        p.tipo1 = false;
        const printing::report::PageModel m = layOut({vehicle_cost::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "est1"), QStringList{""});
        QCOMPARE(m.texts(1, "est3"), QStringList{""});
        QCOMPARE(m.texts(1, "tot_a"), QStringList{"369.50"});
        // A period before any price or issue: nothing costs, no line, totals of zero.
        p = march(0);
        p.dat1 = p.dat2 = QDate(2025, 3, 2);
        const printing::report::PageModel empty = layOut({vehicle_cost::layout(t.db(), p)});
        QCOMPARE(empty.texts(1, "des1"), QStringList{});
        QCOMPARE(empty.texts(1, "tot_b"), QStringList{"0.00"});
        QCOMPARE(empty.texts(1, "tcu1"), QStringList{""});
    }

    // Periods side by side: only complete ones; divisions counted as cost; each vehicle's own
    // company's issues; consolidated, the other company's vehicle 100 appears with its own.
    void periods_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QStringList>("companies");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("total");
        QTest::newRow("current company")
            << false << QStringList{"001"} << QStringList{"221.00"} << "221.00";
        QTest::newRow("consolidated")
            << true << QStringList{"001", "002"} << QStringList{"221.00", "3,000.00"} << "3,221.00";
    }
    void periods() {
        QFETCH(bool, consolidar);
        QFETCH(QStringList, companies);
        QFETCH(QStringList, first);
        QFETCH(QString, total);
        TestDb t;
        fixture::cost::garage(t.db());
        maintenance_cost::Params p;
        p.session = fixture::reportSession();
        p.periods[0] = maintenance_cost::CostPeriod{QDate(2025, 3, 1), QDate(2025, 3, 15)};
        p.periods[1] = maintenance_cost::CostPeriod{QDate(2025, 3, 16), QDate(2025, 3, 31)};
        p.consolidar = consolidar;
        p.byCompany = true;
        const printing::report::PageModel m = layOut({maintenance_cost::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "des0"), companies);
        QCOMPARE(m.texts(1, "des5"), first);
        QCOMPARE(m.texts(1, "des6").value(0), QString("855.00"));
        QCOMPARE(m.texts(1, "mes1"), QStringList{"01/03/2025 a 15/03/2025"});
        QCOMPARE(m.texts(1, "mes3"), QStringList{""});
        QCOMPARE(m.texts(1, "tot1"), QStringList{total});
        QCOMPARE(m.texts(1, "tot3"), QStringList{"0.00"});
    }

    void onlySecondPeriod() {
        TestDb t;
        fixture::cost::garage(t.db());
        maintenance_cost::Params p;
        p.session = fixture::reportSession();
        p.periods[1] = maintenance_cost::CostPeriod{QDate(2025, 3, 1), QDate(2025, 3, 15)};
        const printing::report::PageModel m = layOut({maintenance_cost::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "des5"), QStringList{""});
        QCOMPARE(m.texts(1, "des6"), QStringList{"221.00"});
        QCOMPARE(m.texts(1, "tot1"), QStringList{"0.00"});
        QCOMPARE(m.texts(1, "mes1"), QStringList{""});
    }

    // The month runs to its last day, February 2024 to the 29th; a year of zeros is no date.
    void month_data() {
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("ano");
        QTest::addColumn<QDate>("last");
        QTest::newRow("leap February") << 1 << "2024" << QDate(2024, 2, 29);
        QTest::newRow("February") << 1 << "2025" << QDate(2025, 2, 28);
        QTest::newRow("April") << 3 << "2025" << QDate(2025, 4, 30);
        QTest::newRow("December") << 11 << "2025" << QDate(2025, 12, 31);
    }
    void month() {
        QFETCH(int, mes);
        QFETCH(QString, ano);
        QFETCH(QDate, last);
        const auto [first, end] = fleet_cost::month(mes, ano);
        QCOMPARE(first, QDate(last.year(), last.month(), 1));
        QCOMPARE(end, last);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fleet_cost::month(0, "0000"));
    }

    // Per fleet model and type: only the company's vehicles, joined on company and code; the
    // support type and lines of cost 0 are left out; prices change mid-month.
    void perFleet() {
        TestDb t;
        fixture::cost::garage(t.db());
        const printing::report::PageModel m =
            layOut({fleet_cost::layout(t.db(), {2, "2025", "MARÇO", fixture::reportSession()})});
        QCOMPARE(m.pages.first().orientation, QPageLayout::Landscape);
        QCOMPARE(m.texts(1, "comp"), QStringList{"MARÇO / 2025"});
        QCOMPARE(m.texts(1, "des1"), QStringList{"URBANO"});
        QCOMPARE(m.texts(1, "des2"), QStringList{"MUNICIPAL"});
        QCOMPARE(m.texts(1, "co1"), QStringList{"150.0"});
        QCOMPARE(m.texts(1, "co2"), QStringList{"812.30"}); // 100 x 5.123 + 50 x 6
        QCOMPARE(m.texts(1, "lu2"), QStringList{"62.50"});
        QCOMPARE(m.texts(1, "pn1"), QStringList{"800.00"});
        QCOMPARE(m.texts(1, "pe1"), QStringList{"21.00"});
        QCOMPARE(m.texts(1, "km1"), QStringList{"750.0"});
        QCOMPARE(m.texts(1, "cu1"), QStringList{"2.261"});
        QCOMPARE(m.texts(1, "tcu1"), QStringList{"2.261"});
        QCOMPARE(m.texts(1, "tpe1"), QStringList{"21.00"});
        // A month without anything: no line, zeros and a blank cost per km.
        const printing::report::PageModel empty =
            layOut({fleet_cost::layout(t.db(), {0, "2025", "JANEIRO", fixture::reportSession()})});
        QCOMPARE(empty.texts(1, "des1"), QStringList{});
        QCOMPARE(empty.texts(1, "tco2"), QStringList{"0.00"});
        QCOMPARE(empty.texts(1, "tcu1"), QStringList{""});
    }

    // Per fleet: the month's stock issues read once, whichever column they go to; a part
    // outside the item register still counts as parts, a tyre outside it does not.
    void perFleetIssuesReadOnce() {
        TestDb t;
        fixture::cost::garage(t.db());
        fixture::cost::issue(t.db(), "001", "100", QDate(2025, 3, 12), "01-01-0009", 1, 3);
        QStringList issueReads;
        t.db().setStatementTrace([&](const QString& sql, const QList<QVariant>&) {
            if (sql.contains(QLatin1String("ESTMOVIM")))
                issueReads << sql;
        });
        const printing::report::PageModel m =
            layOut({fleet_cost::layout(t.db(), {2, "2025", "MARÇO", fixture::reportSession()})});
        t.db().setStatementTrace({});
        QCOMPARE(issueReads.size(), 1);
        QCOMPARE(m.texts(1, "pn1"), QStringList{"800.00"});
        QCOMPARE(m.texts(1, "pe1"), QStringList{"24.00"});
    }

    // The forms: 8.124 waits for both dates; 8.151 for one complete period and lists the
    // divisions that are no cost.
    void forms() {
        TestDb t;
        fixture::cost::garage(t.db());
        ScriptedDialogs d;
        Tdvo_custo2_por_carro f(t.db());
        QVERIFY(!fixture::enabled(f, "visualizar"));
        fixture::typeAndLeave(f, "dat1", "01/03/2025");
        QVERIFY(!fixture::enabled(f, "visualizar"));
        fixture::typeAndLeave(f, "dat2", "31/03/2025");
        QVERIFY(fixture::enabled(f, "Imprimir"));
        fixture::child<QCheckBox>(f, "tipo9")->setChecked(false);
        fixture::typeAndLeave(f, "ano1", "15");
        QCOMPARE(f.params().filter.ano1, QString("0015"));
        fixture::typeAndLeave(f, "ano1", "");
        fixture::click(f, "visualizar");
        QCOMPARE(d.modalForms, QStringList{"preview"});
        QCOMPARE(f.lastPageModel().texts(1, "tot_a"), QStringList{"1,183.50"});

        Tdvo_custo_manut_tessa m(t.db());
        QVERIFY(fixture::opened(m));
        QCOMPARE(fixture::child<QPlainTextEdit>(m, "exceto")->toPlainText(),
                 QString("01-02  DIVISAO 0102\n01-09  DIVISAO 0109"));
        QVERIFY(!fixture::enabled(m, "visualizar"));
        fixture::typeAndLeave(m, "d2a", "01/03/2025");
        QVERIFY(!fixture::enabled(m, "visualizar"));
        fixture::typeAndLeave(m, "d2b", "15/03/2025");
        QVERIFY(fixture::enabled(m, "visualizar"));
        QVERIFY(!m.params().periods[0]);
        fixture::click(m, "BitBtn2");
        QVERIFY(!m.isVisible());

        // 8.150 starts on the current month and follows the year.
        Tdvo_custo_frota c(t.db());
        QVERIFY(fixture::opened(c));
        QCOMPARE(fixture::child<QComboBox>(c, "mes")->currentText(), QString("MARÇO"));
        QCOMPARE(fixture::text(c, "ano"), QString("2025"));
        fixture::click(c, "visualizar");
        QCOMPARE(c.lastPageModel().texts(1, "des1"), QStringList{"URBANO"});
        QCOMPARE(fixture::text(c, "dat2"), QString("31/03/2025"));
        fixture::typeAndLeave(c, "ano", "");
        QVERIFY(!fixture::enabled(c, "visualizar"));
    }
};

DARVO_TEST(TestCusto)

} // namespace test_custo

#include "test_custo.moc"
