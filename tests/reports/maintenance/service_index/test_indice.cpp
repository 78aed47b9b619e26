// Service index per vehicle: counts per service type from the orders closed in the period, the
// kinds of vehicle chosen (support vehicles never), vehicles without services left out, the text
// report 831 (page check before every vehicle examined) and the graphic index.

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "printing/text_report.h"
#include "reports/maintenance/service_index/dvo_indice.h"
#include "reports/maintenance/service_index/service_index.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_indice {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

// Pads the code with blanks to eight characters, as ordem() does for M_CAR, so that the orders
// find their vehicle. The plate, chassis and years are the same for all vehicles; the tests tell
// them apart by company, code, condition and kind (C_TFO: 0 intermunicipal, 1 municipal, 2
// support).
void veiculo(db::Database& db, const char* emp, const char* cod, const char* con, int tfo) {
    db::execute(db,
                "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_TFO, C_PLA, C_CNU, C_CFA, C_CMO) "
                "VALUES (?, ?, ?, ?, 'ABC1234', '9BM384067XB123456', 2018, 2019)",
                {emp, QString::fromLatin1(cod).leftJustified(8), con, tfo});
}

// Writes one closed order (situation 'F') and one MANSEXEC row for each service in the list. The
// services must be in the MANSERVI rows of garage() to have a type to be counted under.
void ordem(db::Database& db, const char* emp, qint64 ose, const char* car, const QDate& dfe,
           QStringList services) {
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_DFE) VALUES (?, ?, "
                "'F', ?, ?)",
                {emp, ose, QString::fromLatin1(car).leftJustified(8), dfe});
    // Starts again at 0 for each order and goes into E_TOL as text, so the services of one order
    // get 0, 1, 2 and their rows stay distinct.
    int seq = 0;
    for (const QString& s : services)
        db::execute(db,
                    "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_ZKM, E_TOL) VALUES (?, ?, ?, "
                    "'N', ?)",
                    {ose, s, QStringLiteral("SERVICO ") + s, QString::number(seq++)});
}

// 100 municipal with three revisions on two days and a normal service; 200 intermunicipal
// (sold) with a task; 300 support with services; 400 municipal without services in the period;
// 500 of company 002. Service 004 has a type of none of the three kinds.
void garage(db::Database& db) {
    // N, R and T are counted as normal services, revisions and tasks; the X of 004 falls under
    // none of them and must not reach the total either.
    for (const auto& [cod, tip] :
         {std::pair{"001", "N"}, std::pair{"002", "R"}, std::pair{"003", "T"},
          std::pair{"004", "X"}, std::pair{"005", "R"}, std::pair{"006", "R"}})
        db::execute(db, "INSERT INTO MANSERVI (S_COD, S_TIP) VALUES (?, ?)", {cod, tip});
    veiculo(db, "001", "100", "A", 1);
    veiculo(db, "001", "200", "V", 0);
    veiculo(db, "001", "300", "A", 2);
    veiculo(db, "001", "400", "A", 1);
    veiculo(db, "002", "500", "A", 1);
    ordem(db, "001", 1, "100", QDate(2025, 3, 3), {"002", "005", "001"});
    // The second day for 100: 006 brings its revisions from two to three, while 004 adds nothing
    // to any count.
    ordem(db, "001", 2, "100", QDate(2025, 3, 10), {"006", "004"});
    ordem(db, "001", 3, "200", QDate(2025, 3, 11), {"003"});
    // Inside the period and of counted types, so only the support kind keeps these two out. If
    // they slipped in, the normal services would rise from 1 to 2 and the revisions from 3 to 4.
    ordem(db, "001", 4, "300", QDate(2025, 3, 11), {"001", "002"});
    // One day after the end of March, which checks the upper limit of the period: 400 is left
    // without services and so out of the report.
    ordem(db, "001", 5, "400", QDate(2025, 4, 1), {"001"});
    ordem(db, "002", 6, "500", QDate(2025, 3, 5), {"001"});
}

// Gives each test a fresh set of parameters for 01/03/2025 to 31/03/2025; a test then changes just
// the fields it is about.
const auto march = fixture::march<service_index::Params>;

} // namespace

// Qt Test runs each private slot as a test and pairs golden() and layout() with their _data slots,
// once per row. Every run fills a TestDb of its own, so no rows carry over from one to the next.
class TestIndice : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void golden_data() {
        QTest::addColumn<bool>("municipal");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QDate>("dat2");
        QTest::addColumn<QString>("golden");
        // The active vehicle before the sold one (condition, then code).
        QTest::newRow("both kinds") << true << 56 << QDate(2025, 3, 31) << "indice.txt";
        QTest::newRow("intermunicipal only")
            << false << 56 << QDate(2025, 3, 31) << "indice_intermunicipal.txt";
        // One line a page: the check before each vehicle examined breaks also before vehicles
        // that print nothing.
        QTest::newRow("paging") << true << 5 << QDate(2025, 3, 31) << "indice_paginas.txt";
        // The period shrinks to 1 March alone, two days before the first order, so no vehicle has
        // anything to print.
        QTest::newRow("no orders") << true << 56 << QDate(2025, 3, 1) << "indice_vazio.txt";
    }
    void golden() {
        QFETCH(bool, municipal);
        QFETCH(int, linhas);
        QFETCH(QDate, dat2);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // The page length is a global and not a parameter, so it has to be set before writeText()
        // runs. Each row brings its own value, which keeps the 5 of the paging row from reaching
        // the next one.
        generic::linhas_por_pagina = linhas;
        service_index::Params p = march();
        p.municipal = municipal;
        p.dat2 = dat2;
        const QString path = dir_.filePath(golden);
        service_index::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // The revisions are listed per vehicle, in the order of the vehicles; the totals are normal
    // services, revisions, tasks and their sum.
    void layout_data() {
        QTest::addColumn<bool>("intermunicipal");
        QTest::addColumn<bool>("municipal");
        QTest::addColumn<QStringList>("vehicles");
        QTest::addColumn<QStringList>("revisions");
        QTest::addColumn<QStringList>("totals");
        // 100 has one normal service and three revisions, 200 one task: 1 + 3 + 1 = 5. The service
        // 004 done on 100 is not in the 5.
        QTest::newRow("both") << true << true << QStringList{"100", "200"} << QStringList{"3", "0"}
                              << QStringList{"1", "3", "1", "5"};
        QTest::newRow("municipal only") << false << true << QStringList{"100"} << QStringList{"3"}
                                        << QStringList{"1", "3", "0", "4"};
        // With neither kind chosen the report is still laid out: the title stays and the totals
        // print as zeros.
        QTest::newRow("none") << false << false << QStringList{} << QStringList{}
                              << QStringList{"0", "0", "0", "0"};
    }
    void layout() {
        QFETCH(bool, intermunicipal);
        QFETCH(bool, municipal);
        QFETCH(QStringList, vehicles);
        QFETCH(QStringList, revisions);
        QFETCH(QStringList, totals);
        TestDb t;
        garage(t.db());
        service_index::Params p = march();
        p.intermunicipal = intermunicipal;
        p.municipal = municipal;
        // The company comes with the parameters, whatever the session's.
        generic::cod_empresa = QStringLiteral("002");
        const rpt::PageModel m = layOut({service_index::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "cabec"),
                 QStringList{"Índice Serviços Executados por Carro no Período de 01/03/2025 a "
                             "31/03/2025"});
        QCOMPARE(m.texts(1, "C_COD"), vehicles);
        QCOMPARE(m.texts(1, "a2"), revisions);
        // Joined into one list in the order of layout_data(), so a total that is missing or
        // printed twice also fails the comparison.
        QCOMPARE(m.texts(1, "b1") + m.texts(1, "b2") + m.texts(1, "b3") + m.texts(1, "b4"), totals);
    }

    // Both buttons wait for both dates; the text goes out in normal print.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_indice f(t.db());
        f.show();
        QVERIFY(!f.findChild<QCheckBox*>("consolidar")->isEnabled());
        QVERIFY(!f.findChild<QCheckBox*>("impressao")->isChecked());
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* dat1 = f.findChild<TDataEdit*>("dat1");
        auto* dat2 = f.findChild<TDataEdit*>("dat2");
        dat1->setText("01/03/2025");
        dat2->setText("31/03/2025");
        // Plays the user leaving the field, since setText() moves no focus. Both dates are filled
        // in by now, so one call is enough before the button is checked.
        QMetaObject::invokeMethod(dat2, "exited");
        QVERIFY(vis->isEnabled());
        // After this click the municipal kind is the one reported, which is why 100 is expected
        // below and 200 is not.
        f.findChild<QCheckBox*>("lin1")->click();
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(831, QStringLiteral("JOSE")));
        const QByteArray text = fixture::readFile(f.lastSpoolPath());
        QVERIFY(text.startsWith("'N'"));
        // The blanks match the code as stored, padded to eight; a bare 100 or 200 could also turn
        // up inside some other number.
        QVERIFY(text.contains("100     "));
        QVERIFY(!text.contains("200     "));
    }
};

// The moc include below has to follow the class: Q_OBJECT in a .cpp file needs its generated code
// compiled in the same file.
DARVO_TEST(TestIndice)

} // namespace test_indice

#include "test_indice.moc"
