// Revision efficacy: the latest revision by revision date (closing, else opening), the first
// failure closed after that day in the sector range, the km of any company's fuellings between
// the two, the average over the vehicles revised (those without failure count 0 km).

#include "eficacia_garage.h"
#include "reports/maintenance/revision_efficacy/revision_efficacy.h"
#include "test_registry.h"

#include <QTest>

namespace test_eficacia {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

class TestEficacia : public fixture::ReportTestCase {
    Q_OBJECT

private slots:
    void layout_data() {
        QTest::addColumn<QString>("set1");
        QTest::addColumn<QString>("set2");
        QTest::addColumn<QStringList>("efficacy");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("media");
        // 100: 100 + 200 (company 002) + 300 from its revision day to its failure day; 200 has
        // no failure and counts 0 km in the average.
        QTest::newRow("sectors 02-04") << "02"
                                       << "04" << QStringList{"600.0", "", ""}
                                       << QStringList{"", "Sem falhas desde a última revisão",
                                                      "Ainda não foi executado Serviço de Revisão"}
                                       << "300.0";
        // 070 (sector 05) on the day after 200's revision is its failure.
        QTest::newRow("sectors 03-05")
            << "03"
            << "05" << QStringList{"600.0", "0.0", ""}
            << QStringList{"", "", "Ainda não foi executado Serviço de Revisão"} << "300.0";
        QTest::newRow("no failures")
            << "07"
            << "09" << QStringList{"", "", ""}
            << QStringList{"Sem falhas desde a última revisão", "Sem falhas desde a última revisão",
                           "Ainda não foi executado Serviço de Revisão"}
            << " ";
    }
    void layout() {
        QFETCH(QString, set1);
        QFETCH(QString, set2);
        QFETCH(QStringList, efficacy);
        QFETCH(QStringList, notes);
        QFETCH(QString, media);
        TestDb t;
        fixture::eficacia::garage(t.db());
        // The company comes with the parameters, whatever the session's.
        generic::cod_empresa = QStringLiteral("002");
        const rpt::PageModel m = layOut(
            {revision_efficacy::layout(t.db(), {"050", set1, set2, fixture::reportSession()})});
        QCOMPARE(m.texts(1, "C_COD"), (QStringList{"100", "200", "300"}));
        QCOMPARE(m.texts(1, "a1"), (QStringList{"50,000.5", "1,000.0", ""}));
        QCOMPARE(m.texts(1, "a2"), (QStringList{"01/03/2025", "02/03/2025", ""}));
        QCOMPARE(m.texts(1, "a3"), efficacy);
        QCOMPARE(m.texts(1, "a4"), notes);
        QCOMPARE(m.texts(1, "b3"), QStringList{media});
        QCOMPARE(m.texts(1, "cabec"), QStringList{"Indice de Eficácia da Revisão"});
    }

    void noRevision() {
        TestDb t;
        fixture::eficacia::garage(t.db());
        const rpt::PageModel m = layOut(
            {revision_efficacy::layout(t.db(), {"060", "01", "09", fixture::reportSession()})});
        // 060 on 100 (closed 10/03, then failing 25/03); 200's 060 order is its only one.
        QCOMPARE(m.texts(1, "a2"), (QStringList{"25/03/2025", "02/03/2025", ""}));
        const rpt::PageModel none = layOut(
            {revision_efficacy::layout(t.db(), {"999", "01", "09", fixture::reportSession()})});
        QCOMPARE(none.texts(1, "b3"), QStringList{" "});
    }

    // Two revisions closed on the same day: the later order's km is shown, whichever was
    // written first; a vehicle of another company is not listed.
    void sameDayRevisions() {
        TestDb t;
        fixture::eficacia::garage(t.db());
        db::execute(t.db(),
                    "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CFA, C_CMO) VALUES ('001', "
                    "'500     ', 'A', 2020, 2021), ('002', '600     ', 'A', 2020, 2021)");
        fixture::eficacia::ordem(t.db(), 21, "500", QDate(2025, 4, 1), QDate(2025, 4, 2), "050",
                                 8000);
        fixture::eficacia::ordem(t.db(), 20, "500", QDate(2025, 4, 1), QDate(2025, 4, 2), "050",
                                 7000);
        fixture::eficacia::ordem(t.db(), 22, "500", QDate(2025, 4, 3), QDate(2025, 4, 4), "060");
        fixture::abast(t.db(), {.dat = QDate(2025, 4, 3), .car = "500", .km = 250});
        const rpt::PageModel m = layOut(
            {revision_efficacy::layout(t.db(), {"050", "01", "09", fixture::reportSession()})});
        QCOMPARE(m.texts(1, "C_COD"), (QStringList{"100", "200", "300", "500"}));
        QCOMPARE(m.texts(1, "a1"), (QStringList{"50,000.5", "1,000.0", "", "8,000.0"}));
        QCOMPARE(m.texts(1, "a3"), (QStringList{"600.0", "0.0", "", "250.0"}));
        QCOMPARE(m.texts(1, "b3"), QStringList{"283.3"});
    }

    // A revision order without either date counts only when the vehicle has no other: it shows
    // no day, its failure is the vehicle's first closed after any day, and no fuelling counts.
    void undatedRevision() {
        TestDb t;
        fixture::eficacia::garage(t.db());
        db::execute(t.db(),
                    "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CFA, C_CMO) VALUES ('001', "
                    "'500     ', 'A', 2020, 2021), ('001', '600     ', 'A', 2020, 2021)");
        fixture::eficacia::ordem(t.db(), 30, "500", {}, {}, "050", 3000);
        fixture::eficacia::ordem(t.db(), 31, "500", QDate(2025, 4, 20), QDate(2025, 4, 20), "060");
        fixture::eficacia::ordem(t.db(), 32, "500", QDate(2025, 4, 9), QDate(2025, 4, 10), "070");
        fixture::eficacia::ordem(t.db(), 33, "600", {}, {}, "050", 4000);
        fixture::eficacia::ordem(t.db(), 34, "600", QDate(2025, 4, 1), QDate(2025, 4, 1), "050",
                                 7000);
        fixture::eficacia::ordem(t.db(), 35, "600", QDate(2025, 4, 5), QDate(2025, 4, 6), "060");
        fixture::abast(t.db(), {.dat = QDate(2025, 4, 10), .car = "500", .km = 250});
        fixture::abast(t.db(), {.dat = QDate(2025, 4, 3), .car = "600", .km = 40});
        const rpt::PageModel m = layOut(
            {revision_efficacy::layout(t.db(), {"050", "03", "09", fixture::reportSession()})});
        QCOMPARE(m.texts(1, "C_COD"), (QStringList{"100", "200", "300", "500", "600"}));
        QCOMPARE(m.texts(1, "a1"), (QStringList{"50,000.5", "1,000.0", "", "3,000.0", "7,000.0"}));
        QCOMPARE(m.texts(1, "a2"), (QStringList{"01/03/2025", "02/03/2025", "", "", "01/04/2025"}));
        QCOMPARE(m.texts(1, "a3"), (QStringList{"600.0", "0.0", "", "0.0", "40.0"}));
        QCOMPARE(m.texts(1, "b3"), QStringList{"160.0"});
    }

    // The report reads in the same statements however many vehicles were revised and failed.
    void statementsWhateverTheFleet() {
        TestDb t;
        fixture::eficacia::garage(t.db());
        const revision_efficacy::Params p{"050", "01", "09", fixture::reportSession()};
        const auto statements = [&] {
            const quint64 before = t.db().statementCount();
            (void)layOut({revision_efficacy::layout(t.db(), p)});
            return t.db().statementCount() - before;
        };
        const quint64 few = statements();
        for (int i = 0; i < 5; ++i) {
            const QByteArray car = QByteArray::number(700 + i);
            db::execute(t.db(),
                        "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CFA, C_CMO) VALUES ('001', "
                        "?, 'A', 2020, 2021)",
                        {QString::fromLatin1(car).leftJustified(8)});
            fixture::eficacia::ordem(t.db(), 100 + 2 * i, car.constData(), QDate(2025, 5, 1),
                                     QDate(2025, 5, 1), "050", 1000);
            fixture::eficacia::ordem(t.db(), 101 + 2 * i, car.constData(), QDate(2025, 5, 9),
                                     QDate(2025, 5, 9), "070");
        }
        QCOMPARE(statements(), few);
    }
};

DARVO_TEST(TestEficacia)

} // namespace test_eficacia

#include "test_eficacia.moc"
