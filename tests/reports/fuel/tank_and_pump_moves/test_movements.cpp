// Pump and tank movements: the meter wrap, the text reports, the layouts (the pump's vehicles of
// every company, the tank's computed balance) and the forms' enabling.

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "fuel_fixture.h"
#include "printing/text_printer.h"
#include "printing/text_report.h"
#include "reports/fuel/tank_and_pump_moves/dvo_movements.h"
#include "reports/fuel/tank_and_pump_moves/movements.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_movements {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

namespace {

// Inserts one day's row for pump "001", the code that params() asks for. ini and enc are the
// meter's opening and closing readings, car and out the litres drawn, so the same row feeds both
// the meter check and the difference column.
void pump(db::Database& db, const QString& emp, const QDate& d, double ini, double enc, double car,
          double out) {
    db::execute(db,
                "INSERT INTO MANMOVBO (M_EMP, M_BOM, M_DAT, M_INI, M_ENC, M_CAR, M_OUT) VALUES "
                "(?, ?, ?, ?, ?, ?, ?)",
                {emp, "001", d, ini, enc, car, out});
}

// Inserts one day's row for tank "001". The twelve values are bound in column order, and sfi is
// stored as given, without being checked against the other figures, so a row can carry a closing
// balance that its own figures do not add up to.
void tank(db::Database& db, const QString& emp, const QDate& d, double sin, const QString& doc,
          const QString& doc2, double ent, double ent2, double car, double out, double per,
          double sfi) {
    db::execute(db,
                "INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_DOC, M_DOC2, M_ENT, M_ENT2, "
                "M_CAR, M_OUT, M_PER, M_SFI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {emp, "001", d, sin, doc, doc2, ent, ent2, car, out, per, sfi});
}

void garage(db::Database& db) {
    // The closing reading lies below the opening one: 1,000,000 - 999,950 + 120 = 170 litres
    // metered. Less 100 for vehicles and 20 for other outputs, that leaves the 50.0 expected in
    // "dif".
    pump(db, "001", QDate(2025, 3, 1), 999950, 120, 100, 20);
    pump(db, "001", QDate(2025, 3, 2), 120, 120, 10, 5);
    // Same pump code and day in company 002. Its 250 litres may appear only when the layout is
    // consolidated, turning 100 into 350.
    pump(db, "002", QDate(2025, 3, 1), 5000, 5300, 250, 0);
    tank(db, "001", QDate(2025, 3, 2), 10000, "NF123", "", 5000, 0, 3000, 100, 10, 11890);
    // The figures give 11,890 + 2,000 - 4,000 = 9,890, but 9,000 is stored. The gap tells a
    // computed balance from a stored one, so keep the two different.
    tank(db, "001", QDate(2025, 3, 3), 11890, "", "NF999", 0, 2000, 4000, 0, 0, 9000);
    tank(db, "001", QDate(2025, 3, 4), 9000, "DOCUMENTO1", "DOC2", 100, 50, 0, 0, 0, 9150);
    // A row of company 002 on a day that company 001 also has. If it slipped into the ledger, a
    // fourth line with a balance of 1 would show up.
    tank(db, "002", QDate(2025, 3, 2), 1, "", "", 0, 0, 0, 0, 0, 1);
    // One fuelling per company from the same tank on the same day, so that the km column has
    // something to add up across companies: 1,200 + 300.5 = 1,500.5.
    for (const auto& [emp, km] : {std::pair{"001", 1200.0}, std::pair{"002", 300.5}}) {
        fixture::Abast a;
        a.emp = emp;
        a.dat = QDate(2025, 3, 2);
        a.car = "100";
        a.km = km;
        a.diesel = 100;
        a.tanque = "001";
        fixture::abast(db, a);
    }
}

// Whole of March for code "001", which serves as the pump code in the pump tests and as the tank
// code in the tank tests.
movements::Params params() {
    movements::Params p;
    p.session = fixture::reportSession();
    p.dat1 = QDate(2025, 3, 1);
    p.dat2 = QDate(2025, 3, 31);
    p.code = "001";
    return p;
}

} // namespace

class TestMovements : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void metered_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("litres");
        QTest::newRow("plain") << 100.0 << 350.5 << 250.5;
        // The closing reading is the smaller one, so the litres are what was left up to 1,000,000
        // plus the new reading: 50 + 120 = 170.
        QTest::newRow("wraps at 1,000,000") << 999950.0 << 120.0 << 170.0;
        // Equal readings mean nothing was metered; they must not be taken for a full turn of the
        // meter.
        QTest::newRow("unchanged") << 120.0 << 120.0 << 0.0;
    }
    void metered() {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, litres);
        QCOMPARE(movements::metered(Fixed::fromDouble(start), Fixed::fromDouble(end)),
                 Fixed::fromDouble(litres));
    }

    // Spool files 018 (the current company's rows) and 017 (the ledger of "001", the stored
    // closing balance, documents cut at 10, km of every company).
    void goldenText_data() {
        QTest::addColumn<bool>("isPump");
        QTest::addColumn<QString>("golden");
        QTest::newRow("pump") << true << "mbom.txt";
        QTest::newRow("tank") << false << "odom.txt";
    }
    void goldenText() {
        QFETCH(bool, isPump);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // The log-in company is a global outside Params, so it has to be set before the writer
        // runs.
        generic::cod_empresa = QStringLiteral("001");
        const QString path = dir_.filePath(golden);
        if (isPump)
            movements::writePump(t.db(), params(), path);
        else
            movements::writeTank(t.db(), params(), path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // "Consolidar" changes the pump layout only: its vehicles are the pump's litres of the day
    // in every company.
    void pumpLayout() {
        TestDb t;
        garage(t.db());
        movements::Params p = params();
        rpt::PageModel m = layOut({movements::pumpLayout(t.db(), p)});
        QCOMPARE(m.texts(1, "subtitulo"), QStringList{"Movimentação da Bomba 001"});
        // Litres from the meter: 170 across the wrap on the first day, 0 on the second, when the
        // reading did not move.
        QCOMPARE(m.texts(1, "lts"), (QStringList{"170.0", "0.0"}));
        QCOMPARE(m.texts(1, "ll"), (QStringList{"100.0", "10.0"}));
        // Metered less vehicles less other outputs: 170 - 100 - 20 = 50 and 0 - 10 - 5 = -15.
        QCOMPARE(m.texts(1, "dif"), (QStringList{"50.0", "-15.0"}));
        p.consolidar2 = true;
        m = layOut({movements::pumpLayout(t.db(), p)});
        // The first day becomes 100 + 250 = 350 with company 002; the second day has no row there
        // and stays at 10.
        QCOMPARE(m.texts(1, "ll"), (QStringList{"350.0", "10.0"}));
        // Vehicles plus the other outputs of company 001: 350 + 20 = 370 and 10 + 5 = 15.
        QCOMPARE(m.texts(1, "con"), (QStringList{"370.0", "15.0"}));
        QCOMPARE(m.texts(1, "tot2"), QStringList{"360.0"});
        // The meter side stays that of company 001: 170 - 370 = -200 and 0 - 15 = -15, together
        // -215. Adding the 300 litres metered in company 002 would break this figure.
        QCOMPARE(m.texts(1, "tot5"), (QStringList{"-215.0"}));
    }

    // The tank layout: weekday, documents joined with " / ", blanks for zero figures, the
    // balance computed from the day's figures.
    void tankLayout() {
        TestDb t;
        garage(t.db());
        // The company the form hands over, not the log-in's.
        movements::Params p = params();
        // The columns expected below are still the three rows of company 001; the row of 002 must
        // not appear.
        p.session.company = QStringLiteral("002");
        const rpt::PageModel m = layOut({movements::tankLayout(t.db(), p)});
        QCOMPARE(m.texts(1, "dat"),
                 (QStringList{"02/03/2025 dom", "03/03/2025 seg", "04/03/2025 ter"}));
        // The separator is printed whenever the second document is filled, even when the first is
        // empty, hence the leading " / " on the second line.
        QCOMPARE(m.texts(1, "doc"), (QStringList{"NF123", " / NF999", "DOCUMENTO1 / DOC2"}));
        QCOMPARE(m.texts(1, "M_OUT"), (QStringList{"100.0", "", ""}));
        // Opening balance plus both entries less vehicles, outputs and losses: 10,000 + 5,000 -
        // 3,000 - 100 - 10 = 11,890. The second line must read 9,890 and not the stored 9,000.
        QCOMPARE(m.texts(1, "sf"), (QStringList{"11,890.0", "9,890.0", "9,150.0"}));
        // Only 02/03 has fuellings, and they come from both companies; days without any print a
        // blank instead of 0.0.
        QCOMPARE(m.texts(1, "km"), (QStringList{"1,500.5", "", ""}));
        QCOMPARE(m.texts(1, "tot5"), QStringList{"1,500.5"});
    }

    // The output buttons wait for the code and both dates; the disabled frame controls stay so.
    void forms() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        // Both forms go through the same steps; only the name of the code field and the spool
        // number differ.
        for (bool isPump : {true, false}) {
            std::unique_ptr<ReportForm> f;
            if (isPump)
                f = std::make_unique<Tdvo_mbom>(t.db());
            else
                f = std::make_unique<Tdvo_odom>(t.db());
            f->show();
            QVERIFY(!f->findChild<QComboBox*>("todas_as_empresas"));
            QVERIFY(!f->findChild<QCheckBox*>("consolidar")->isEnabled());
            QVERIFY(!f->findChild<QCheckBox*>("impressao")->isEnabled());
            auto* vis = f->findChild<QPushButton*>("visualizar");
            for (const char* name : {"dat1", "dat2"}) {
                auto* e = f->findChild<TDataEdit*>(name);
                e->setText("01/03/2025");
                e->leave();
            }
            // Both dates are in but the code is still missing, so the output button must stay
            // disabled.
            QVERIFY(!vis->isEnabled());
            auto* code = f->findChild<TTextEdit*>(isPump ? "bom1" : "tan");
            code->setText("1");
            code->leave();
            // Leaving the field zero-fills the code to three digits, the form in which the rows
            // store it.
            QCOMPARE(code->text(), QStringLiteral("001"));
            QVERIFY(vis->isEnabled());
            f->findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
            QTest::mouseClick(vis, Qt::LeftButton);
            QCOMPARE(f->lastSpoolPath(),
                     printing::spoolPath(isPump ? 18 : 17, QStringLiteral("JOSE")));
            QVERIFY(!generic::impressao_condensada);
        }
        // One preview per pass of the loop, so two in all; the scripted dialogs record them
        // instead of waiting for a user.
        QCOMPARE(d.modalForms, (QStringList{"T_Visualizar", "T_Visualizar"}));
    }
};

DARVO_TEST(TestMovements)

} // namespace test_movements

#include "test_movements.moc"
