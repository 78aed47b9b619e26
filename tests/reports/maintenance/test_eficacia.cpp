// Revision efficacy: the latest revision by revision date (closing, else opening), the first
// failure closed after that day in the sector range, the km of any company's fuellings between
// the two, the average over the vehicles revised (those without failure count 0 km); the form's
// service check and enabling.

#include "../fuel/fuel_fixture.h"
#include "reports/maintenance/dvo_eficacia.h"
#include "reports/maintenance/eficacia.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;
using namespace reports::maintenance;
namespace rpt = printing::report;

namespace {

void ordem(db::Database& db, qint64 ose, const char* car, const QDate& dab, const QDate& dfe,
           const char* ser, double hkm = 0, const char* sit = "F") {
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_DAB, M_DFE) VALUES ('001', "
                "?, ?, ?, ?, ?)",
                {ose, sit, QString::fromLatin1(car).leftJustified(8), dab,
                 dfe.isValid() ? QVariant(dfe) : QVariant(QMetaType(QMetaType::QDate))});
    db::execute(db, "INSERT INTO MANSEXEC (E_OSE, E_SER, E_HKM, E_ZKM) VALUES (?, ?, ?, 'N')",
                {ose, ser, hkm});
}

// 100 revised twice (the later one counts) and failing ten days later; 200 revised on an order
// without closing date, with a failure order closed the same day and one outside the sectors;
// 300 never revised; 400 inactive.
void garage(db::Database& db) {
    for (const auto& [cod, set, de] :
         {std::tuple{"050", "01", "REVISAO GERAL"}, std::tuple{"060", "03", "FREIOS"},
          std::tuple{"070", "05", "ELETRICA"}})
        db::execute(db, "INSERT INTO MANSERVI (S_COD, S_SET, S_DE1) VALUES (?, ?, ?)",
                    {cod, set, de});
    for (const auto& [cod, con] : {std::pair{"100", "A"}, std::pair{"200", "A"},
                                   std::pair{"300", "A"}, std::pair{"400", "I"}})
        db::execute(db,
                    "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CFA, C_CMO) VALUES ('001', ?, "
                    "?, 2018, 2019)",
                    {QString::fromLatin1(cod).leftJustified(8), con});
    ordem(db, 1, "100", QDate(2025, 1, 30), QDate(2025, 2, 1), "050", 40000);
    ordem(db, 2, "100", QDate(2025, 2, 28), QDate(2025, 3, 1), "050", 50000.5);
    ordem(db, 3, "100", QDate(2025, 3, 9), QDate(2025, 3, 10), "060");
    ordem(db, 4, "100", QDate(2025, 3, 20), QDate(2025, 3, 25), "060");
    ordem(db, 5, "200", QDate(2025, 3, 2), {}, "050", 1000);
    ordem(db, 6, "200", QDate(2025, 3, 2), QDate(2025, 3, 2), "060");
    ordem(db, 7, "200", QDate(2025, 3, 3), QDate(2025, 3, 3), "070");
    ordem(db, 8, "400", QDate(2025, 3, 3), QDate(2025, 3, 3), "050");
    for (const auto& [emp, dat, car, km] : {std::tuple{"001", QDate(2025, 2, 28), "100", 5000.0},
                                            std::tuple{"001", QDate(2025, 3, 1), "100", 100.0},
                                            std::tuple{"002", QDate(2025, 3, 5), "100", 200.0},
                                            std::tuple{"001", QDate(2025, 3, 10), "100", 300.0},
                                            std::tuple{"001", QDate(2025, 3, 11), "100", 1000.0},
                                            std::tuple{"001", QDate(2025, 3, 5), "200", 999.0}})
        fixture::abast(db, {.emp = emp, .dat = dat, .car = car, .km = km});
}

} // namespace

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
        garage(t.db());
        const rpt::PageModel m = layOut({eficacia::layout(t.db(), {"050", set1, set2})});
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
        garage(t.db());
        const rpt::PageModel m = layOut({eficacia::layout(t.db(), {"060", "01", "09"})});
        // 060 on 100 (closed 10/03, then failing 25/03); 200's 060 order is its only one.
        QCOMPARE(m.texts(1, "a2"), (QStringList{"25/03/2025", "02/03/2025", ""}));
        const rpt::PageModel none = layOut({eficacia::layout(t.db(), {"999", "01", "09"})});
        QCOMPARE(none.texts(1, "b3"), QStringList{" "});
    }

    // An unknown service is refused and emptied; the buttons wait for the service and both
    // sectors.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_eficacia f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* cod = f.findChild<QLineEdit*>("cod");
        cod->setText("999");
        QMetaObject::invokeMethod(cod, "exited");
        QCOMPARE(d.lastText(), QStringLiteral("Serviço não encontrado."));
        QVERIFY(cod->text().isEmpty());
        cod->setText("050");
        QMetaObject::invokeMethod(cod, "exited");
        QCOMPARE(f.findChild<QLabel*>("des_ser")->text(), QStringLiteral("REVISAO GERAL"));
        QVERIFY(!vis->isEnabled());
        f.findChild<QLineEdit*>("set1")->setText("02");
        auto* set2 = f.findChild<QLineEdit*>("set2");
        set2->setText("04");
        QMetaObject::invokeMethod(set2, "exited");
        QVERIFY(vis->isEnabled());
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        QCOMPARE(f.lastPageModel().texts(1, "b3"), QStringList{"300.0"});
    }
};

DARVO_TEST(TestEficacia)
#include "test_eficacia.moc"
