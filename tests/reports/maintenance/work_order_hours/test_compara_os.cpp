// Work-order hours against worked hours: the hours format, the session's comparison rows (one per
// staff member and day, the services of the orders in the analytic kind, the summary per job
// function), only the first row of an order counted, executions past midnight, a malformed
// attendance time, and the layout's headings per kind of row.

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "reports/maintenance/work_order_hours/dvo_compara_os.h"
#include "reports/maintenance/work_order_hours/order_and_worked_hours.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_compara_os {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

// Stores one execution row of a service in an order. Start and end have their own dates, which is
// what lets a row run past midnight; times are HH:MM texts.
void execucao(db::Database& db, qint64 ose, const char* ser, const char* exe, const QDate& din,
              const char* hin, const QDate& dfi, const char* hfi) {
    db::execute(db,
                "INSERT INTO MANEXECU (X_OSE, X_SER, X_EXE, X_DIN, X_HIN, X_DFI, X_HFI) VALUES "
                "(?, ?, ?, ?, ?, ?, ?)",
                {ose, ser, exe, din, hin, dfi, hfi});
}

// Mechanic 000010 with attendance and three order rows on 03/03 (two of order 1, one of order 2
// running past midnight); electrician 000020 with attendance only; a driver and an inactive
// mechanic left out.
void garage(db::Database& db) {
    // The driver's function has F_GR 3 where the two listed ones have 4; that is what keeps 000030
    // out.
    for (const auto& [co, de, gr] :
         {std::tuple{"001", "MECANICO", 4}, std::tuple{"002", "ELETRICISTA", 4},
          std::tuple{"009", "MOTORISTA", 3}})
        db::execute(db, "INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES (?, ?, ?)", {co, de, gr});
    // Condition 002 has C_AT 1, and 000040 is the one staff member who holds it.
    for (const auto& [co, at] : {std::pair{"001", 0}, std::pair{"002", 1}})
        db::execute(db, "INSERT INTO FOLCONDI (C_CO, C_AT) VALUES (?, ?)", {co, at});
    for (const auto& [cod, nom, fun, con] : {std::tuple{"000010", "JOAO DA SILVA", "001", "001"},
                                             std::tuple{"000020", "MARIA SOUZA", "002", "001"},
                                             std::tuple{"000030", "PEDRO MOTORISTA", "009", "001"},
                                             std::tuple{"000040", "ANA AFASTADA", "001", "002"}})
        db::execute(db,
                    "INSERT INTO FOLFUNCI (FP_EMP, FP_COD, FP_NOM, FP_FUN, FP_CON) VALUES ('001', "
                    "?, ?, ?, ?)",
                    {cod, nom, fun, con});
    // The 08:00 of the inactive 000040 is there to be ignored: if it counted, the summary of
    // function 001 would show 15.30 instead of 7.30.
    for (const auto& [cod, dat, cho] : {std::tuple{"000010", QDate(2025, 3, 3), "07:30"},
                                        std::tuple{"000010", QDate(2025, 3, 4), " :  "},
                                        std::tuple{"000020", QDate(2025, 3, 3), "08:00"},
                                        std::tuple{"000040", QDate(2025, 3, 3), "08:00"}})
        db::execute(db, "INSERT INTO FREDIARI (D_EMP, D_DAT, D_COD, D_CHO) VALUES ('001', ?, ?, ?)",
                    {dat, cod, cho});
    for (const auto& [ose, car] : {std::pair{1, "100"}, std::pair{2, "200"}})
        db::execute(db,
                    "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_DFE) VALUES ('001', ?, "
                    "'F', ?, ?)",
                    {ose, QString::fromLatin1(car).leftJustified(8), QDate(2025, 3, 3)});
    // Order 1 has two services, so its second execution row can show that only the first one
    // counts.
    for (const auto& [ose, ser] : {std::pair{1, "001"}, std::pair{1, "002"}, std::pair{2, "001"}})
        db::execute(db, "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_ZKM) VALUES (?, ?, ?, 'N')",
                    {ose, ser, QStringLiteral("SERVICO ") + ser});
    const QDate d(2025, 3, 3);
    execucao(db, 1, "001", "000010", d, "08:00", d, "09:30");
    execucao(db, 1, "002", "000010", d, "10:00", d, "11:00");
    // Starts on 02/03, the day before the period, and still counts in full on 03/03: 23:00 to
    // 01:00 is 120 minutes.
    execucao(db, 2, "001", "000010", d.addDays(-1), "23:00", d, "01:00");
}

// Covers two days, both included, under scratch key S1, which the tests read back through
// stored(). A test that needs another key or end date changes the returned copy.
order_and_worked_hours::Params period(bool analytic) {
    order_and_worked_hours::Params p;
    p.session = fixture::reportSession();
    p.dat = QDate(2025, 3, 3);
    p.dat2 = QDate(2025, 3, 4);
    p.datText = QStringLiteral("03/03/2025");
    p.dat2Text = QStringLiteral("04/03/2025");
    p.analytic = analytic;
    p.scratchKey = QStringLiteral("S1");
    return p;
}

// Each row becomes nine fields joined by bars, and T_GRU tells how to read them. In kind 0, a
// staff member's day, the last three are order hours, attendance and difference. In kind 1, a
// service, they are start, end and counted time, with the vehicle in T_FUN. Kind 2 is the summary
// per function, with the function's name in T_NOM.
QStringList stored(db::Database& db, const QString& scratchKey) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_SEQ, T_GRU, T_COD, T_DAT, T_NOM, T_FUN, T_HOS, T_HFR, T_TOT "
                          "FROM DVOCOMPARA_TEMP WHERE T_SESSAO = ? ORDER BY T_SEQ"),
           {scratchKey});
    QStringList out;
    while (q.next())
        out << QStringList{q.text(0),
                           q.text(1),
                           q.text(2).trimmed(),
                           q.date(3).toString("dd/MM"),
                           q.text(4),
                           q.text(5),
                           q.fixed(6, 2).toString(2),
                           q.fixed(7, 2).toString(2),
                           q.fixed(8, 2).toString(2)}
                   .join(u'|');
    return out;
}

} // namespace

class TestComparaOs : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void hours_data() {
        // The result is hours and minutes around a point, not a decimal fraction: 90 minutes give
        // 1.30, not 1.50, and 450 give 7.30. A negative count gives 0.00.
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("hours");
        QTest::newRow("90") << 90 << "1.30";
        QTest::newRow("60") << 60 << "1.00";
        QTest::newRow("59") << 59 << "0.59";
        QTest::newRow("450") << 450 << "7.30";
        QTest::newRow("0") << 0 << "0.00";
        QTest::newRow("negative") << -5 << "0.00";
    }
    void hours() {
        QFETCH(int, minutes);
        QFETCH(QString, hours);
        QCOMPARE(order_and_worked_hours::hoursOf(minutes).toString(2), hours);
    }

    // 000010 on 03/03: 90 minutes of order 1 (its second row adds nothing) and 120 of order 2
    // across midnight against 450 of attendance; the day without orders shows no difference;
    // the function summary's difference includes attendance alone.
    void rows_data() {
        QTest::addColumn<bool>("analytic");
        QTest::addColumn<QStringList>("rows");
        // On the first row 90 + 120 = 210 minutes give 3.30, and 450 - 210 = 240 give 4.00. 000020
        // has 8.00 of attendance without orders, so the daily difference is 0.00 while the summary
        // of function 002 shows 8.00.
        const QStringList staff = {"0|000010|03/03|JOAO DA SILVA|MECANICO|3.30|7.30|4.00",
                                   "0|000010|04/03|JOAO DA SILVA|MECANICO|0.00|0.00|0.00",
                                   "0|000020|03/03|MARIA SOUZA|ELETRICISTA|0.00|8.00|0.00",
                                   "0|000020|04/03|MARIA SOUZA|ELETRICISTA|0.00|0.00|0.00",
                                   "2|001|12/03|MECANICO||3.30|7.30|4.00",
                                   "2|002|12/03|ELETRICISTA||0.00|8.00|8.00"};
        QStringList synthetic;
        // T_SEQ starts at 1 and runs on through staff rows and summary without a gap.
        for (int i = 0; i < staff.size(); ++i)
            synthetic << QString::number(i + 1) + u'|' + staff.at(i);
        QTest::newRow("sintetico") << false << synthetic;
        // The services come right after the day they belong to and push the later numbers up, so
        // 04/03 moves from 2 to 5. The second service of order 1 keeps its times 10.00 and 11.00
        // but counts 0.00.
        QTest::newRow("analytic") << true
                                  << QStringList{"1|" + staff.at(0),
                                                 "2|1|001|03/03|SERVICO 001|100|8.00|9.30|1.30",
                                                 "3|1|002|03/03|SERVICO 002|100|10.00|11.00|0.00",
                                                 "4|1|001|03/03|SERVICO 001|200|23.00|1.00|2.00",
                                                 "5|" + staff.at(1),
                                                 "6|" + staff.at(2),
                                                 "7|" + staff.at(3),
                                                 "8|" + staff.at(4),
                                                 "9|" + staff.at(5)};
    }
    void rows() {
        QFETCH(bool, analytic);
        QFETCH(QStringList, rows);
        TestDb t;
        garage(t.db());
        order_and_worked_hours::gerarComparativo(t.db(), period(analytic));
        QCOMPARE(stored(t.db(), "S1"), rows);
    }

    // A second run replaces only the session's rows; a malformed attendance time stops the run
    // and leaves them as they were; an end before the start writes only the (empty) summary.
    void runs() {
        TestDb t;
        garage(t.db());
        order_and_worked_hours::Params p = period(false);
        // Session S2 runs first and is checked after two runs of S1, so a delete that ignored the
        // key would show.
        p.scratchKey = QStringLiteral("S2");
        order_and_worked_hours::gerarComparativo(t.db(), p);
        order_and_worked_hours::gerarComparativo(t.db(), period(false));
        order_and_worked_hours::gerarComparativo(t.db(), period(false));
        // Four staff days and two functions make six; a second run that added rows instead of
        // replacing them would give twelve.
        QCOMPARE(stored(t.db(), "S1").size(), 6);
        QCOMPARE(stored(t.db(), "S2").size(), 6);
        db::execute(t.db(), "UPDATE FREDIARI SET D_CHO = '7h:30' WHERE D_COD = '000020'");
        // Runs in the analytic kind on purpose: a complete list would have nine rows, so the six
        // found afterwards are the earlier synthetic ones.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 order_and_worked_hours::gerarComparativo(t.db(), period(true)));
        QCOMPARE(stored(t.db(), "S1").size(), 6);
        // Makes the time readable again, or the next run would stop for the same reason as the
        // last.
        db::execute(t.db(), "UPDATE FREDIARI SET D_CHO = '07:00' WHERE D_COD = '000020'");
        p = period(false);
        // The end lies one day before the start, so there is no day to list. Both functions are
        // still written, with zeros, and replace the six earlier rows.
        p.dat2 = QDate(2025, 3, 2);
        order_and_worked_hours::gerarComparativo(t.db(), p);
        QCOMPARE(stored(t.db(), "S1"), (QStringList{"1|2|001|12/03|MECANICO||0.00|0.00|0.00",
                                                    "2|2|002|12/03|ELETRICISTA||0.00|0.00|0.00"}));
    }

    // An attendance time whose hours or minutes are not digits stops the run, a blank one too;
    // only a bare ":" is skipped. Only the listed staff's times are read: a bad time of an
    // inactive mechanic or of a driver does not stop it.
    void attendanceTimes_data() {
        // Each row replaces one person's attendance with a single time on 03/03; stops tells
        // whether the run must throw.
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("cho");
        QTest::addColumn<bool>("stops");
        QTest::newRow("letters") << "000020"
                                 << "7h:30" << true;
        // Five blanks lack the colon and stop the run, whereas the colon with blanks around it,
        // further down, is taken as a day without a time.
        QTest::newRow("blanks") << "000020"
                                << "     " << true;
        QTest::newRow("empty") << "000020"
                               << "" << true;
        QTest::newRow("colon only") << "000020"
                                    << " :  " << false;
        QTest::newRow("time") << "000020"
                              << "07:00" << false;
        // The same text that stops the run for 000020 has no effect here, because the person is
        // not on the list.
        QTest::newRow("inactive, letters") << "000040"
                                           << "7h:30" << false;
        QTest::newRow("inactive, time") << "000040"
                                        << "07:00" << false;
        QTest::newRow("driver, letters") << "000030"
                                         << "7h:30" << false;
    }
    void attendanceTimes() {
        QFETCH(QString, cod);
        QFETCH(QString, cho);
        QFETCH(bool, stops);
        TestDb t;
        garage(t.db());
        // Removes the attendance garage() stored for this person, so the row under test is the
        // only one left.
        db::execute(t.db(), "DELETE FROM FREDIARI WHERE D_COD = ?", {cod});
        db::execute(t.db(),
                    "INSERT INTO FREDIARI (D_EMP, D_DAT, D_COD, D_CHO) VALUES ('001', ?, ?, ?)",
                    {QDate(2025, 3, 3), cod, cho});
        bool stopped = false;
        try {
            order_and_worked_hours::gerarComparativo(t.db(), period(false));
        } catch (const std::exception&) {
            stopped = true;
        }
        QCOMPARE(stopped, stops);
        // S1 was empty before the run, so a stopped run must leave it empty. A finished one has at
        // least its staff and summary rows.
        QCOMPARE(stored(t.db(), "S1").isEmpty(), stops);
    }

    // An order row counts for the listed staff member whose code it names, blanks aside, and
    // for nobody else: not for an inactive one, a driver or a code on no list.
    void executors_data() {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QStringList>("day"); // 03/03's staff rows: code, orders, difference
        // The added order runs from 13:00 to 14:00, so 000020 gets 1.00 and 8.00 - 1.00 = 7.00,
        // while 000010 stays as in rows_data().
        QTest::newRow("listed") << "000020" << QStringList{"000010|3.30|4.00", "000020|1.00|7.00"};
        QTest::newRow("listed, blank after")
            << "000020  " << QStringList{"000010|3.30|4.00", "000020|1.00|7.00"};
        // No one on the list receives the hour: 000020 remains without orders and so shows 0.00 as
        // difference, despite 8.00 of attendance.
        QTest::newRow("inactive") << "000040"
                                  << QStringList{"000010|3.30|4.00", "000020|0.00|0.00"};
        QTest::newRow("driver") << "000030" << QStringList{"000010|3.30|4.00", "000020|0.00|0.00"};
        QTest::newRow("no one") << "999999" << QStringList{"000010|3.30|4.00", "000020|0.00|0.00"};
    }
    void executors() {
        QFETCH(QString, exe);
        QFETCH(QStringList, day);
        TestDb t;
        garage(t.db());
        // A new order, number 3, keeps the rule about an order's first row out of this test; its
        // one row has to count in full.
        db::execute(t.db(),
                    "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_DFE) VALUES ('001', 3, "
                    "'F', '300     ', ?)",
                    {QDate(2025, 3, 3)});
        db::execute(t.db(), "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_ZKM) VALUES (3, '001', "
                            "'SERVICO 001', 'N')");
        const QDate d(2025, 3, 3);
        // The text behind qPrintable lives until the end of this statement, long enough for
        // execucao() to store it.
        execucao(t.db(), 3, "001", qPrintable(exe), d, "13:00", d, "14:00");
        order_and_worked_hours::gerarComparativo(t.db(), period(false));
        QStringList shown;
        for (const QString& row : stored(t.db(), "S1")) {
            const QStringList f = row.split(u'|');
            // Field 1 is the kind of row and field 3 the day; fields 2, 6 and 8 below are code,
            // order hours and difference. The positions follow the column order in stored().
            if (f.at(1) == u'0' && f.at(3) == QStringLiteral("03/03"))
                shown << f.at(2) + u'|' + f.at(6) + u'|' + f.at(8);
        }
        QCOMPARE(shown, day);
    }

    // The headings follow the kind of row; the difference shows only above 0, red when the
    // attendance is below the orders' hours; a top line where the code changes.
    void layout() {
        TestDb t;
        garage(t.db());
        // Changes both days of 000010, so 04/03, whose time was blank, now has an hour too. On
        // 03/03 the orders' 210 minutes exceed the 60 of attendance, which gives the red
        // difference checked below.
        db::execute(t.db(), "UPDATE FREDIARI SET D_CHO = '01:00' WHERE D_COD = '000010'");
        // The same parameters go to the run and to the layout, which has to find the rows under
        // the key and in the kind they were written.
        const order_and_worked_hours::Params p = period(true);
        order_and_worked_hours::gerarComparativo(t.db(), p);
        const rpt::PageModel m = layOut({order_and_worked_hours::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "subtitulo"),
                 QStringList{"COMPARATIVO ORDEM DE SERVIÇO X HORAS TRABALHADAS (Analítico)"});
        // The staff heading appears twice because the service rows of 000010 interrupt the staff
        // rows; it is set again when they resume.
        QCOMPARE(m.texts(1, "tit0"),
                 (QStringList{"FUNCIONÁRIO", "FUNCIONÁRIO", "RESUMO POR FUNÇÃO"}));
        QCOMPARE(m.texts(1, "tit0a"), QStringList(3, "PERÍODO:  03/03/2025  A  04/03/2025"));
        QCOMPARE(m.texts(1, "tit2"), (QStringList{"NOME", "SERVIÇO EXECUTADO", "NOME", "FUNÇÃO"}));
        QCOMPARE(m.texts(1, "cod"), (QStringList{"000010", "001", "002", "001", "000010", "000020",
                                                 "000020", "001", "002"}));
        // Both attendance days of 000010 hold an hour: 210 minutes of orders against 120.
        QCOMPARE(m.texts(1, "hdi"), (QStringList{"2.30", "1.30", "2.00", "1.30", "8.00"}));
        const QList<rpt::PageItem>& items = m.pages.first().items;
        QColor first;
        // Takes the first difference on the page, the 2.30 of 000010 on 03/03, and stops there;
        // later ones have other reasons for their colour.
        for (const rpt::PageItem& i : items)
            if (i.name() == QStringLiteral("hdi")) {
                first = i.color();
                break;
            }
        QCOMPARE(first, QColor(Qt::red));
        // Nine rows make eight neighbouring pairs, and only the two rows of 000020 repeat the
        // code, which leaves seven lines.
        QCOMPARE(m.pages.first().texts("topo").size(), 7);
    }

    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_compara_os f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* dat = f.findChild<TDataEdit*>("dat");
        auto* dat2 = f.findChild<TDataEdit*>("dat2");
        dat->setText("03/03/2025");
        dat2->setText("04/03/2025");
        // Emits the field's signal directly, since setting the text does not stand for leaving it;
        // the button is checked right after.
        QMetaObject::invokeMethod(dat2, "exited");
        QVERIFY(vis->isEnabled());
        QCOMPARE(f.findChild<QComboBox*>("tipo")->currentText(), QStringLiteral("Sintético"));
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        // Four staff days and two functions: the preview shows the synthetic list that the combo
        // box offers by default; the analytic one would have nine codes.
        QCOMPARE(f.lastPageModel().texts(1, "cod").size(), 6);
    }
};

DARVO_TEST(TestComparaOs)

} // namespace test_compara_os

#include "test_compara_os.moc"
