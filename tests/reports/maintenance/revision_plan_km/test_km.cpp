// Revision-plan km report and km projection: the session's MANTEMPO rows (ceilings per chassis,
// the multiplier rules of each report, margins, time ceilings, single executions, associations,
// "V" in the first vehicle bound), the text report 009, the layouts and the walk over the
// timetable.

#include "../fuel/fuel_fixture.h"
#include "controls/currencyedit.h"
#include "core/clock.h"
#include "printing/text_report.h"
#include "reports/maintenance/km_projection/ceiling_projection.h"
#include "reports/maintenance/revision_plan_km/dvo_km.h"
#include "reports/maintenance/revision_plan_km/km_plan_standing.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace test_km {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

// Fields are filled by position in garage(), so their order matters: {"040", "N", "M", 0, 30} is a
// service with no km ceiling and 30 days. Leaving te1 and te2 at zero keeps tet in force for
// chassis 001 too, as the expected 2 x 10 000 for service 020 on vehicle 100 shows.
struct CeilingService {
    const char* cod;
    const char* tip = "R";
    const char* car = "M";
    double tet = 10000;
    int dias = 0;
    double te1 = 0, te2 = 0; // ceilings of chassis 001 listed twice
};

// Both chassis slots of the row are bound to '001', so a service can carry two competing ceilings
// for one chassis. With 12 000 in the first and 15 000 in the second, the expected rows take 15
// 000.
void servico(db::Database& db, const CeilingService& s) {
    db::execute(
        db,
        "INSERT INTO MANSERVI (S_COD, S_TIP, S_CAR, S_TET, S_DIAS, S_CH1, S_TE1, S_CH2, "
        "S_TE2, S_SET, S_GRU, S_DE1) VALUES (?, ?, ?, ?, ?, '001', ?, '001', ?, '01', "
        "'02', ?)",
        {s.cod, s.tip, s.car, s.tet, s.dias, s.te1, s.te2, QStringLiteral("SERVICO ") + s.cod});
}

// Adds one plan row: the km run since the service, its execution count, last execution date and
// pending flag. The vehicle code is padded to eight characters, as in the MANCARRO rows, so that
// the two tables match.
void plano(db::Database& db, const char* car, const char* ser, double km, int exe = 0,
           const QDate& uex = {}, const char* pen = "N") {
    // An omitted date is bound as a null that still has the QDate type, which leaves K_UEX empty
    // rather than storing an invalid date.
    db::execute(db,
                "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_EXE, K_UEX, K_PEN) VALUES "
                "('001', ?, ?, ?, ?, ?, ?)",
                {QString::fromLatin1(car).leftJustified(8), ser, km, exe,
                 uex.isValid() ? QVariant(uex) : QVariant(QMetaType(QMetaType::QDate)), pen});
}

// 010 takes 15 000 on chassis 001 (its last listing) and executes 020 with it; 020 is sequential
// with two executions; 030 a single execution already done; 040 a time ceiling of 30 days; 050
// has no ceiling. 300 is sold.
void garage(db::Database& db) {
    // The form test expects this date, as 10/03/2025, in its data_km field after activation.
    db::execute(db, "INSERT INTO MANPARAM (P_EMP, P_TETO, P_DATA_KM) VALUES ('001', 'C', ?)",
                {QDate(2025, 3, 10)});
    servico(db, {"010", "R", "M", 10000, 0, 12000, 15000});
    servico(db, {"020", "R", "S", 10000});
    servico(db, {"030", "R", "U", 5000});
    // The "N" type would keep this service out of the default run, as it does 060, but its time
    // ceiling brings it in: the expected rows list 040 even when the kind is not All.
    servico(db, {"040", "N", "M", 0, 30});
    servico(db, {"050", "R", "M", 0});
    servico(db, {"060", "N", "M", 9999.96});
    // The association has a direction: 010 is the service that carries, 020 the one carried. Only
    // 020 disappears when associated services are grouped.
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('010', '020')");
    db::execute(db, "INSERT INTO MANCHASS (C_CO, C_MO) VALUES ('001', 'OF1721 MERCEDES BENZ')");
    db::execute(db, "INSERT INTO MANCHASS (C_CO, C_MO) VALUES ('002', 'B270F')");
    db::execute(db, "INSERT INTO MANCARCE (A_CO, A_MO) VALUES ('010', 'CAIO APACHE')");
    // Vehicles 100 and 200 differ in chassis so that service 010 meets both kinds of ceiling: 15
    // 000 from the chassis 001 entry, and the general 10 000 on chassis 002, which has no entry of
    // its own.
    for (const auto& [cod, con, cma] :
         {std::tuple{"100", "A", "001"}, std::tuple{"200", "A", "002"},
          std::tuple{"300", "V", "002"}})
        db::execute(db,
                    "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_AMA, C_PISO) VALUES "
                    "('001', ?, ?, ?, '010', 1)",
                    {QString::fromLatin1(cod).leftJustified(8), con, cma});
    plano(db, "100", "010", 9200, 0, QDate(2024, 11, 5));
    // Two executions of a sequential service raise the plan report's ceiling to 2 x 10 000, so 15
    // 000 km is still 5 000 short. The projection leaves the ceiling at 10 000, and there the same
    // row is already past it.
    plano(db, "100", "020", 15000, 2);
    plano(db, "100", "030", 9000, 0, QDate(2024, 1, 1));
    plano(db, "100", "040", 45, 0, QDate(2025, 2, 1));
    // The only plan row flagged "S" in K_PEN, hence the only one left by the pending filter.
    plano(db, "200", "010", 10500, 0, {}, "S");
    plano(db, "200", "050", 300);
    // Both this km and the ceiling of 060 end in .96, so the difference is a clean 10 000.0 in the
    // plan report, while the projection has to round each of them to reach 20 000.
    plano(db, "200", "060", 19999.96, 2);
    plano(db, "300", "010", 20000);
}

// Returns one session's rows as "company|vehicle|service|km|ceiling" strings. Ordering by T_CAR
// puts time-ceiling rows first, because their leading "." sorts before digits. What T_KM holds
// depends on which fill wrote the row: the distance from the ceiling in the plan report, the km
// run in the projection.
QStringList scratch(db::Database& db, const QString& scratchKey) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_EMP, T_CAR, T_SER, T_KM, T_OSE FROM MANTEMPO WHERE T_SESSAO = "
                          "? ORDER BY T_CAR, T_SER"),
           {scratchKey});
    QStringList out;
    while (q.next())
        out << QStringList{q.text(0), q.text(1).trimmed(), q.text(2), q.fixed(3).toString(1),
                           q.text(4)}
                   .join(u'|');
    return out;
}

// The baseline run: no margin, no vehicle or service bounds, and the default kind. The key "S1" is
// the one the tests pass to scratch(), so a test that changes it must read back under the new key.
km_plan_standing::Params kmParams() {
    km_plan_standing::Params p;
    p.session = fixture::reportSession();
    p.scratchKey = QStringLiteral("S1");
    return p;
}

} // namespace

// Every test builds its own TestDb, so rows never carry over from one to another. The expected
// ages and projected dates hold only while Clock::today() is 12/03/2025: service 040, last done on
// 01/02/2025, is then 39 days old.
class TestKm : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // Each row names an option that fill() turns into parameters, with the session rows it must
    // leave. The fourth field is km plus margin minus ceiling: 9 200 - 15 000 = -5 800 for service
    // 010 on vehicle 100. For 040 it is 45 - 30 = 15, and no margin changes it.
    void fill_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("rows");
        // The sequential service compared with 2 x 10 000; the time-ceiling row marked; the
        // single execution done and the service without ceiling left out.
        QTest::newRow("revisao") << ""
                                 << QStringList{"001|.100|040|15.0|30", "001|100|010|-5800.0|15000",
                                                "001|100|020|-5000.0|20000",
                                                "001|200|010|500.0|10000"};
        // With 1 000 km of margin only what passes its ceiling; the time row is 39 days old.
        QTest::newRow("vencidas, km margin")
            << "vencidas" << QStringList{"001|.100|040|15.0|30", "001|200|010|1500.0|10000"};
        // Ten percent is taken of the km run, not of the ceiling: 9 200 becomes 10 120, and less
        // 15 000 that gives -4 880. Likewise 10 500 becomes 11 550, which is 1 550 past 10 000.
        QTest::newRow("percentual")
            << "percentual"
            << QStringList{"001|.100|040|15.0|30", "001|100|010|-4880.0|15000",
                           "001|100|020|-3500.0|20000", "001|200|010|1550.0|10000"};
        // 020 goes with 010, written before it for the same vehicle.
        QTest::newRow("agregados")
            << "agregados"
            << QStringList{"001|.100|040|15.0|30", "001|100|010|-5800.0|15000",
                           "001|200|010|500.0|10000"};
        // "V" admits the sold vehicle; the bound still applies to the text typed.
        QTest::newRow("V") << "V" << QStringList{"001|300|010|10000.0|10000"};
        // Service 010 on vehicle 200 is the one row flagged as pending; the time-ceiling row is
        // filtered out like the others.
        QTest::newRow("pendentes") << "pendentes" << QStringList{"001|200|010|500.0|10000"};
        // The range 020 to 030 covers two services of vehicle 100, but 030 is a single execution
        // with a date already recorded, so only 020 is left.
        QTest::newRow("service range") << "range" << QStringList{"001|100|020|-5000.0|20000"};
        // The codes are given out of order and the rows still come back sorted by the query.
        // Service 050 appears despite its zero ceiling because this option also sets the kind to
        // All; its full 300 km then count as excess.
        QTest::newRow("interleaved codes")
            << "list" << QStringList{"001|.100|040|15.0|30", "001|200|050|300.0|0"};
        // "Todos" keeps the service without ceiling; the multiple service is not multiplied.
        QTest::newRow("todos") << "todos"
                               << QStringList{
                                      "001|.100|040|15.0|30",      "001|100|010|-5800.0|15000",
                                      "001|100|020|-5000.0|20000", "001|200|010|500.0|10000",
                                      "001|200|050|300.0|0",       "001|200|060|10000.0|9999"};
    }
    // Runs one option against a fresh garage. An option that matches no branch leaves the baseline
    // parameters untouched, which is what the empty "revisao" option relies on, so a misspelt name
    // would silently test the baseline.
    void fill() {
        QFETCH(QString, option);
        QFETCH(QStringList, rows);
        TestDb t;
        garage(t.db());
        km_plan_standing::Params p = kmParams();
        if (option == "vencidas") {
            p.vencidas = true;
            // With 1 000 km added, 10 500 on vehicle 200 passes 10 000 by 1 500, while 9 200 and
            // 15 000 on vehicle 100 stay below 15 000 and 20 000 and drop out.
            p.margem11 = Fixed::fromInt(1000);
        } else if (option == "percentual") {
            p.margem = km_plan_standing::Margin::Percentage;
            p.margem12 = Fixed::fromInt(10);
        } else if (option == "agregados") {
            p.agregados = true;
        } else if (option == "V") {
            // The whole text "2V" acts as the lower bound. Compared as text, "200" sorts before it
            // and "300" after it, so the sold vehicle is the only one left.
            p.car1 = "2V";
        } else if (option == "pendentes") {
            p.pendentes = true;
        } else if (option == "range") {
            p.servico1 = "020";
            p.servico2 = "030";
        } else if (option == "list") {
            p.tipo = km_plan_standing::Kind::All;
            p.selectedServices = QStringList{"050", "040"};
        } else if (option == "todos") {
            p.tipo = km_plan_standing::Kind::All;
        }
        km_plan_standing::fill(t.db(), p);
        QCOMPARE(scratch(t.db(), "S1"), rows);
    }

    // A run replaces its own session's rows only.
    void sessions() {
        TestDb t;
        garage(t.db());
        km_plan_standing::Params other = kmParams();
        other.scratchKey = "S2";
        // Session S2 is filled first so that the two later S1 runs have foreign rows they could
        // damage. Running S1 twice shows that a repeat replaces its rows: four remain, not eight.
        km_plan_standing::fill(t.db(), other);
        km_plan_standing::fill(t.db(), kmParams());
        km_plan_standing::fill(t.db(), kmParams());
        QCOMPARE(scratch(t.db(), "S1").size(), 4);
        QCOMPARE(scratch(t.db(), "S2").size(), 4);
    }

    // The margin column carries two settings in one number: above zero it is a margin in km, below
    // zero a percentage with the sign dropped, and zero means no margin. So -5 stands for 5
    // percent.
    void golden_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<int>("margem");
        QTest::addColumn<QString>("golden");
        QTest::newRow("por veiculo, km margin")
            << int(km_plan_standing::SortOrder::Vehicle) << 500 << "km_veiculo.txt";
        QTest::newRow("por servico, percentage")
            << int(km_plan_standing::SortOrder::Service) << -5 << "km_servico.txt";
        QTest::newRow("por km excedida")
            << int(km_plan_standing::SortOrder::Exceeded) << 0 << "km_excedida.txt";
    }
    void golden() {
        QFETCH(int, ordem);
        QFETCH(int, margem);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        km_plan_standing::Params p = kmParams();
        p.ordem = km_plan_standing::SortOrder(ordem);
        if (margem > 0)
            p.margem11 = Fixed::fromInt(margem);
        if (margem < 0) {
            p.margem = km_plan_standing::Margin::Percentage;
            p.margem12 = Fixed::fromInt(-margem);
        }
        // The same parameters go to both calls: fill() stores the rows under the scratch key, and
        // writeText() then reports on that session.
        km_plan_standing::fill(t.db(), p);
        const QString path = dir_.filePath(golden);
        km_plan_standing::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // The marked row shows days; the others their km; the date column the body model on request.
    void layout() {
        TestDb t;
        garage(t.db());
        km_plan_standing::Params p = kmParams();
        p.dataKm = "10/03/2025";
        km_plan_standing::fill(t.db(), p);
        // The km columns must agree with each other: km2 is the km run and km3 is km2 less km1, as
        // in 9,200.0 - 15,000.0 = -5,800.0. The time row shows the days since 01/02/2025 against
        // 30, not the 45 and 15 stored as km.
        rpt::PageModel m = layOut({km_plan_standing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "car"), (QStringList{"100", "100", "100", "200"}));
        QCOMPARE(m.texts(1, "km1"), (QStringList{"30 dias", "15,000.0", "20,000.0", "10,000.0"}));
        QCOMPARE(m.texts(1, "km2"), (QStringList{"39 dias", "9,200.0", "15,000.0", "10,500.0"}));
        // The km figures are padded on the left to nine characters, so the leading spaces are part
        // of the expected text; the days are not padded.
        QCOMPARE(m.texts(1, "km3"), (QStringList{"9 dias", " -5,800.0", " -5,000.0", "    500.0"}));
        // The chassis model is cut to 18 characters, so "OF1721 MERCEDES BENZ" loses its last two
        // letters.
        QCOMPARE(m.texts(1, "cha").at(1), QStringLiteral("OF1721 MERCEDES BE"));
        QCOMPARE(m.texts(1, "uex").at(1), QStringLiteral("05/11/2024"));
        QCOMPARE(m.texts(1, "ultima"), QStringList{"ÚLTIMA ATUALIZAÇÃO DE KM: 10/03/2025"});
        QCOMPARE(m.texts(1, "c1"), QStringList{"ULT EXECUÇÃO"});
        // Only the layout is built again, from the rows already in the session. The option swaps
        // the content of the date column and its heading together.
        p.bodyModel = true;
        m = layOut({km_plan_standing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "uex").at(1), QStringLiteral("CAIO APACHE"));
        QCOMPARE(m.texts(1, "c1"), QStringList{"CARROCERIA"});
    }

    // A time-ceiling row of an eight-character vehicle: the layout drops the marker only, and the
    // marked row hides no service associated with it, since its stored code is not the vehicle's.
    void markedEightCharacters() {
        TestDb t;
        garage(t.db());
        // Service 070 is tied to 040, whose row for this vehicle is stored as ".12345678".
        // Grouping compares vehicle codes as stored, so 070 under "12345678" finds no carrier and
        // stays in the result.
        servico(t.db(), {"070", "R", "M", 10000});
        db::execute(t.db(), "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('040', '070')");
        db::execute(t.db(),
                    "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_AMA, C_PISO) VALUES "
                    "('001', '12345678', 'A', '001', '010', 1)");
        // The code already fills all eight characters, so the marker makes the stored value nine
        // long. The layout must remove just the leading "." and keep the final 8.
        plano(t.db(), "12345678", "040", 45, 0, QDate(2025, 2, 1));
        plano(t.db(), "12345678", "070", 500);
        km_plan_standing::Params p = kmParams();
        p.agregados = true;
        // The range keeps 010 and 020 out, so the expected rows concern only the two services
        // under test and the 040 row of vehicle 100.
        p.servico1 = "040";
        p.servico2 = "070";
        km_plan_standing::fill(t.db(), p);
        QCOMPARE(scratch(t.db(), "S1"),
                 (QStringList{"001|.100|040|15.0|30", "001|.12345678|040|15.0|30",
                              "001|12345678|070|-9500.0|10000"}));
        const rpt::PageModel m = layOut({km_plan_standing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "car"), (QStringList{"100", "12345678", "12345678"}));
    }
    // The margins reset each other; an interleaved code goes into the list and the field empties.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_km f(t.db());
        f.show();
        // The activation event is sent directly, so the check of data_km does not depend on the
        // window system really giving the window focus.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        QCOMPARE(f.findChild<QLineEdit*>("data_km")->text(), QStringLiteral("10/03/2025"));
        auto* m11 = f.findChild<TCurrencyEdit*>("margem11");
        auto* m12 = f.findChild<TCurrencyEdit*>("margem12");
        m11->setValue(Fixed::fromInt(100));
        // click() is used rather than setChecked() because it also emits clicked(), as a user's
        // press would. Choosing the percentage must clear the 100 km typed before, so that a
        // margin from the disabled field cannot linger.
        f.findChild<QRadioButton*>("margem2")->click();
        QCOMPARE(m11->value(), Fixed());
        QVERIFY(!m11->isEnabled());
        QVERIFY(m12->isEnabled());
        auto* sel = f.findChild<QLineEdit*>("sel_cod");
        sel->setText("040");
        // The field's "exited" member is invoked by name, standing in for the user leaving the
        // field; setText() alone would not move the code into the list.
        QMetaObject::invokeMethod(sel, "exited");
        QVERIFY(sel->text().isEmpty());
        QCOMPARE(f.findChild<QListWidget*>("sel_servicos")->count(), 1);
        QCOMPARE(f.params().selectedServices, QStringList{"040"});
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        f.findChild<QCheckBox*>("impressao")->setChecked(false);
        f.findChild<QRadioButton*>("s4")->setChecked(true);
        // The selection made above still holds here, so the run is limited to service 040. Its row
        // for vehicle 100 is therefore the one looked for in the spool file, where, unlike in the
        // layout, the "." marker is kept.
        QTest::mouseClick(f.findChild<QPushButton*>("visualizar"), Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(9, QStringLiteral("JOSE")));
        QVERIFY(generic::impressao_condensada);
        QVERIFY(fixture::readFile(f.lastSpoolPath()).contains(".100"));
    }

    // The projection: a ceiling of 9 999.96 taken as 10 000; multiple services multiplied,
    // sequential ones not; the walk over alternating trips of 30 and 28 km; a reached ceiling
    // projects today; a vehicle whose timetable runs out prints nothing.
    void projection() {
        TestDb t;
        garage(t.db());
        const QDate today(2025, 3, 12);
        db::execute(t.db(), "INSERT INTO RECLINHA (L_EMP, L_COD, L_KMR, L_KMB) VALUES ('001', "
                            "'010', 30, 28)");
        // Vehicle 200: four trips from yesterday on, alternating directions.
        for (int i = -1; i < 3; ++i)
            db::execute(t.db(),
                        "INSERT INTO BILHORAR (H_EMP, H_CAR, H_DAT, H_LIN, H_SEN) VALUES ('001', "
                        "'200     ', ?, '010', ?)",
                        {today.addDays(i), i % 2 == 0 ? "I" : "V"});
        // The garage puts this row at 10 500, already past its ceiling. At 9 950 it is 50 km
        // short, which takes two trips: 9 950 + 30 + 28 = 10 008, reached on 13/03/2025.
        db::execute(t.db(), "UPDATE MANKMSER SET K_KM = 9950 WHERE K_CAR = '200' AND K_SER = "
                            "'010'");
        ceiling_projection::Params p;
        p.session = fixture::reportSession();
        p.scratchKey = "S1";
        ceiling_projection::fill(t.db(), p);
        // The session holds more than the report prints. Services 040 and 050 are stored with a
        // zero ceiling, and 010 on vehicle 100 has km left but no trips to cover it; none of the
        // three reaches the layout.
        QCOMPARE(scratch(t.db(), "S1"),
                 (QStringList{"001|100|010|9200.0|15000", "001|100|020|15000.0|10000",
                              "001|100|040|45.0|0", "001|200|010|9950.0|10000",
                              "001|200|050|300.0|0", "001|200|060|20000.0|20000"}));
        const rpt::PageModel m = layOut({ceiling_projection::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "cod"), (QStringList{"100", "200", "200"}));
        QCOMPARE(m.texts(1, "ser"), (QStringList{"020", "010", "060"}));
        // Service 020, well past its ceiling, keeps its 15,000.0 with no trip added. Service 060
        // stands exactly at 20 000 and still takes today's trip, giving 20,030.0: being equal to
        // the ceiling does not count as having passed it.
        QCOMPARE(m.texts(1, "km3"), (QStringList{" 15,000.0", " 10,008.0", " 20,030.0"}));
        QCOMPARE(m.texts(1, "dat"), (QStringList{"12/03/2025", "13/03/2025", "12/03/2025"}));
        QCOMPARE(m.texts(1, "km1"), (QStringList{"10,000.0", "10,000.0", "20,000.0"}));
    }

    // The projection's rows over pages: every cell of every row, on whatever page it falls,
    // in vehicle or in service order; a row with its last execution, one without.
    void projectionPages_data() {
        // One vehicle gives two rows, which must fit on a single page; sixty give 120, which must
        // spill over. The two orders use the same data.
        QTest::addColumn<bool>("byService");
        QTest::addColumn<int>("vehicles");
        QTest::newRow("one vehicle") << false << 1;
        QTest::newRow("by vehicle, over pages") << false << 60;
        QTest::newRow("by service, over pages") << true << 60;
    }
    void projectionPages() {
        QFETCH(bool, byService);
        QFETCH(int, vehicles);
        TestDb t;
        db::execute(t.db(),
                    "INSERT INTO MANPARAM (P_EMP, P_TETO, P_DATA_KM) VALUES ('001', 'C', ?)",
                    {QDate(2025, 3, 10)});
        servico(t.db(), {"010", "R", "M", 10000, 0, 12000, 15000});
        servico(t.db(), {"060", "N", "M", 9999.96});
        db::execute(t.db(), "INSERT INTO MANCHASS (C_CO, C_MO) VALUES ('001', 'OF1721 MERCEDES')");
        // Holds the expected cells of one printed row. The chassis model and the projected date
        // are the same for every row, so they are compared directly in the final loop.
        struct Expected {
            QString cod, ser, desc, uex, km1;
        };
        QList<Expected> expected;
        for (int i = 0; i < vehicles; ++i) {
            // The codes run from 500 to 559, all three digits long, so their text order matches
            // the order in which they are added here.
            const QByteArray cod = QByteArray::number(500 + i);
            db::execute(t.db(),
                        "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_AMA, C_PISO) VALUES "
                        "('001', ?, 'A', '001', '010', 1)",
                        {QString::fromLatin1(cod).leftJustified(8)});
            // Past both ceilings: each row projects today.
            const QDate uex(2024, 11, 1 + i % 28);
            // At 20 000 km neither service needs a trip to reach its ceiling, so this test adds no
            // timetable or line rows. Service 060 is given no date and must print an empty cell.
            plano(t.db(), cod.constData(), "010", 20000, 0, uex);
            plano(t.db(), cod.constData(), "060", 20000);
            expected.append({QString::fromLatin1(cod), QStringLiteral("010"),
                             QStringLiteral("SERVICO 010"), uex.toString("dd/MM/yyyy"),
                             QStringLiteral("15,000.0")});
            expected.append({QString::fromLatin1(cod), QStringLiteral("060"),
                             QStringLiteral("SERVICO 060"), QString(), QStringLiteral("10,000.0")});
        }
        if (byService)
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Expected& a, const Expected& b) { return a.ser < b.ser; });
        ceiling_projection::Params p;
        p.session = fixture::reportSession();
        p.scratchKey = "S1";
        p.byService = byService;
        ceiling_projection::fill(t.db(), p);
        const rpt::PageModel m = layOut({ceiling_projection::layout(t.db(), p)});
        QCOMPARE(m.pageCount() > 1, vehicles > 1);
        QStringList cod, cha, ser, desc, uex, dat, km1;
        for (int page = 1; page <= m.pageCount(); ++page) {
            // Each column is joined across the pages in page order, so a row lost, repeated or
            // moved at a page break shifts everything after it and fails the comparison.
            cod << m.texts(page, "cod");
            cha << m.texts(page, "cha");
            ser << m.texts(page, "ser");
            desc << m.texts(page, "desc");
            uex << m.texts(page, "uex");
            dat << m.texts(page, "dat");
            km1 << m.texts(page, "km1");
        }
        // Checked before the loop, since the loop indexes the collected lists by the expected
        // count.
        QCOMPARE(cod.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Expected& e = expected.at(i);
            QCOMPARE(cod.at(i), e.cod);
            QCOMPARE(cha.at(i), QStringLiteral("OF1721 MERCEDES"));
            QCOMPARE(ser.at(i), e.ser);
            QCOMPARE(desc.at(i), e.desc);
            QCOMPARE(uex.at(i), e.uex);
            QCOMPARE(dat.at(i), Clock::today().toString("dd/MM/yyyy"));
            QCOMPARE(km1.at(i), e.km1);
        }
    }
};

// The class declares Q_OBJECT in a .cpp file, so test_km.moc is included below, after the full
// definition that its generated code needs.
DARVO_TEST(TestKm)

} // namespace test_km

#include "test_km.moc"
