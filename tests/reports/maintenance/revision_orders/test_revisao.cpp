// Revision due list and pending services: when a km plan row is due (ceilings, multiplier,
// margins), the automatic-execution suppression, the text files 034, the session's scratch rows
// and pending marks written all or nothing, and the form. Revision work orders: the typed set
// written to the session's rows, the three layouts and the work-order page of the form.

#include "../fuel/fuel_fixture.h"
#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "db/insert_rows.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "due_cases.h"
#include "printing/text_report.h"
#include "reports/maintenance/revision_orders/dvo_revisao.h"
#include "reports/maintenance/revision_orders/revision_due.h"
#include "reports/maintenance/revision_orders/revision_work_orders.h"
#include "scripted_dialogs.h"
#include "test_registry.h"
#include "workstations.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace test_revisao {

using namespace reports;
using namespace reports::maintenance;

namespace {

// Filled by position, so the field order is part of every call below. A shorter list such as
// {"010", "M", 10000} leaves the rest at the defaults: no floor 3 or chassis ceiling, a revision
// service that goes into work orders.
struct RevisionService {
    const char* cod;
    // How the ceiling counts executions, as the rows of `due_data` show: "M" multiplies it by
    // them, "S" does not, and "U" is due only until it has been executed once.
    const char* car = "M";
    double tet = 10000;
    double pi3 = 0;
    double te1 = 0; // ceiling of chassis 001 in pair 1
    const char* de = nullptr;
    const char* ose = "S";
    const char* tip = "R";
};

// The chassis of pair 1 is always 001, the one `veiculo` writes, so a `te1` above 0 reaches each
// vehicle made here. A null description becomes "REVISAO " plus the code.
void servico(db::Database& db, const RevisionService& s) {
    db::execute(db,
                "INSERT INTO MANSERVI (S_COD, S_TIP, S_OSE, S_CAR, S_TET, S_PI3, S_CH1, S_TE1, "
                "S_DE1) VALUES (?, ?, ?, ?, ?, ?, '001', ?, ?)",
                {s.cod, s.tip, s.ose, s.car, s.tet, s.pi3, s.te1,
                 s.de ? QString::fromLatin1(s.de) : QStringLiteral("REVISAO ") + s.cod});
}

// Chassis 001 and floor 3 are fixed so that both special ceilings of a service can apply. The code
// is padded to 8 characters to match the key in `plano`.
void veiculo(db::Database& db, const char* emp, const char* cod, const char* con = "A") {
    db::execute(db,
                "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO) VALUES (?, ?, ?, "
                "'001', 3)",
                {emp, QString::fromLatin1(cod).leftJustified(8), con});
}

// No vehicle row is needed for a plan row: the garage uses this for 500 to 800, which exist only
// as pending marks. An invalid date is bound as a typed null, and `pen` decides both the mark and
// its date.
void plano(db::Database& db, const char* emp, const char* car, const char* ser, double km,
           int exe = 0, const QDate& uex = {}, const QDate& pen = {}) {
    db::execute(db,
                "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_EXE, K_UEX, K_PEN, K_DAT) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {emp, QString::fromLatin1(car).leftJustified(8), ser, km, exe,
                 uex.isValid() ? QVariant(uex) : QVariant(QMetaType(QMetaType::QDate)),
                 pen.isValid() ? QStringLiteral("S") : QStringLiteral("N"),
                 pen.isValid() ? QVariant(pen) : QVariant(QMetaType(QMetaType::QDate))});
}

// Vehicles 100 and 200 of company 001, 300 of 002 and inactive 400; service 010 executes 020
// automatically; 030 is no revision, 040 generates no work orders.
void garage(db::Database& db) {
    servico(db, {"010", "S", 10000, 0, 0, "REVISAO DOS 10 MIL"});
    servico(db, {"020", "M", 5000, 0, 0, "TROCA DE FILTRO"});
    servico(db, {"030", "M", 100, 0, 0, nullptr, "S", "N"});
    servico(db, {"040", "M", 100, 0, 0, nullptr, "N"});
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('010', '020')");
    veiculo(db, "001", "100");
    veiculo(db, "001", "200");
    veiculo(db, "002", "300");
    veiculo(db, "001", "400", "I");
    // Past the ceiling of 10,000, so 010 is due and 020 of the same vehicle is left to it,
    // although 6,000 km is over its own ceiling of 5,000.
    plano(db, "001", "100", "010", 10250);
    plano(db, "001", "100", "020", 6000, 1);
    // 030 and 040 are far past their ceiling of 100 km and must still stay off the list, one for
    // its type and the other for generating no work orders.
    plano(db, "001", "100", "030", 9000);
    plano(db, "001", "100", "040", 9000);
    // 0.1 km short of the ceiling. As 010 is not due here, it does not hold back 020, which
    // reaches 2 x 5,000 in the next row.
    plano(db, "001", "200", "010", 9999.9);
    plano(db, "001", "200", "020", 10000, 2);
    // Due, but in company 002: it appears only in a consolidated list.
    plano(db, "002", "300", "010", 12000.5);
    // Five times the ceiling, so only the inactive vehicle keeps it off the list.
    plano(db, "001", "400", "010", 50000);
    // Pending marks for the pending list.
    plano(db, "001", "500", "010", 1234.5, 0, {}, QDate(2025, 3, 2));
    plano(db, "001", "500", "020", 800, 0, {}, QDate(2025, 3, 10));
    plano(db, "001", "600", "020", 900, 0, {}, QDate(2025, 3, 5));
    plano(db, "001", "600", "030", 900, 0, {}, QDate(2025, 3, 5));
    plano(db, "002", "700", "010", 100, 0, {}, QDate(2025, 3, 6));
    plano(db, "001", "800", "010", 100, 0, {}, QDate(2025, 4, 6));
}

// The common parameters of a due list on 12/03/2025 under the scratch key "A". `dat` and `datText`
// hold the same day twice and have to change together; `marks` looks for this very day too.
revision_due::DueParams day() {
    revision_due::DueParams p;
    p.session = fixture::reportSession();
    p.dat = QDate(2025, 3, 12);
    p.datText = QStringLiteral("12/03/2025");
    p.scratchKey = QStringLiteral("A");
    return p;
}

// Gives one text per scratch row of the key, such as "001/100/010/10250.0" for company, vehicle,
// service and km. The order is by vehicle and service without the company, which is unambiguous as
// long as no vehicle code occurs under two companies.
QStringList scratchRows(db::Database& db, const QString& scratchKey) {
    db::Query q(db);
    q.prepare("SELECT T_EMP, T_CAR, T_SER, T_KM FROM MANTEMPO WHERE T_SESSAO = ? ORDER BY T_CAR, "
              "T_SER");
    q.bind(scratchKey);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(0) + u'/' + q.text(1).trimmed() + u'/' + q.text(2) + u'/' +
                   q.fixed(3).toString(1);
    return out;
}

// Reads the marks of 12/03/2025 across all companies and leaves the company out of the text, so
// 300/010 of company 002 appears like the others. The garage's own pending marks have other dates
// and are not counted.
QStringList marks(db::Database& db) {
    db::Query q(db);
    q.prepare("SELECT K_CAR, K_SER FROM MANKMSER WHERE K_PEN = 'S' AND K_DAT = ? ORDER BY K_CAR, "
              "K_SER");
    q.bind(QDate(2025, 3, 12));
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(0).trimmed() + u'/' + q.text(1);
    return out;
}

// Work orders on top of the garage: revision 010 comprises 020 (sector 01, level 3), 030
// (sector 01) and 050 (sector 02, km not shown); mechanic 000007; orders of vehicle 100 executed
// 020 on 10/01 and 20/02 and once more without a closing date.
void workOrders(db::Database& db) {
    // The updates below change services and vehicles that the garage inserts, so it has to run
    // first.
    garage(db);
    servico(db, {"050", "M", 0, 0, 0, "CHECAR FREIOS"});
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('010', '030'), ('010', '050')");
    db::execute(db, "UPDATE MANSERVI SET S_SET = '01', S_NIVEL = '3' WHERE S_COD = '020'");
    db::execute(db, "UPDATE MANSERVI SET S_SET = '01', S_NIVEL = '2', S_OMI = 'N' WHERE S_COD "
                    "IN ('030', '040')");
    db::execute(db, "UPDATE MANSERVI SET S_SET = '02', S_OMI = 'S' WHERE S_COD = '050'");
    db::execute(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MOTOR'), ('02', 'FREIOS')");
    // No condition: each vehicle gets the same plate and the odometer of 123,456.7 that layout 2
    // prints.
    db::execute(db, "UPDATE MANCARRO SET C_PLA = 'ABC1234', C_KM = 123456.7");
    db::execute(db, "INSERT INTO FOLFUNCA (F_CO) VALUES ('0001')");
    db::execute(db, "INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_FUN) VALUES ('001', '000007', "
                    "'JOAO MECANICO', '0001')");
    int n = 0;
    for (const QVariant& day : {QVariant(QDate(2025, 1, 10)), QVariant(QDate(2025, 2, 20)),
                                QVariant(QMetaType(QMetaType::QDate))}) {
        // Order numbers 1, 2 and 3 link each order to its executed service. The last has no
        // closing date and must not win as the latest execution.
        ++n;
        db::execute(db,
                    "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_CAR, M_DFE) VALUES ('001', ?, '100     "
                    "', ?)",
                    {n, day});
        db::execute(db, "INSERT INTO MANSEXEC (E_OSE, E_SER) VALUES (?, '020')", {n});
    }
}

// A sectorised selection without vehicle bounds, reading the rows of key "A" that `typedSet`
// writes by default. The company name is a parameter because layout 1 changes its title, columns
// and paging with it.
revision_work_orders::WorkOrderSelection
selection(const QString& firm = QStringLiteral("VIACAO TESTE")) {
    revision_work_orders::WorkOrderSelection s;
    s.tipo = revision_work_orders::Kind::Sectorised;
    s.session = fixture::reportSession();
    s.session.companyName = firm;
    s.scratchKey = QStringLiteral("A");
    s.obs = QStringList{QString(), QString(), QString()};
    return s;
}

// Stores three entries of company, service, vehicle and mechanic. Vehicle 900 has neither a
// vehicle row nor a plan row and no mechanic, so it exercises the fallbacks when storing and is
// left out of the printed pages.
void typedSet(db::Database& db, bool markPending = false,
              const QString& scratchKey = QStringLiteral("A")) {
    revision_work_orders::storeSectorisedEntries(db,
                                                 {{"001", "010", "100     ", "000007"},
                                                  {"001", "010", "200     ", "000007"},
                                                  {"001", "020", "900     ", ""}},
                                                 markPending, QDate(2025, 3, 12), scratchKey);
}

QStringList trimmed(QStringList texts) {
    for (QString& t : texts)
        t = t.trimmed();
    return texts;
}

} // namespace

// The `_data` slots supply the rows for the test of the same name, which runs once per row. The
// tests build their own database, so rows and marks do not carry over from one to the next.
class TestRevisao : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // One service and one vehicle: is the row listed, and at which current km.
    void due_data() {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("tet");
        QTest::addColumn<double>("pi3");
        QTest::addColumn<double>("te1");
        QTest::addColumn<double>("km");
        QTest::addColumn<int>("exe");
        QTest::addColumn<bool>("executed");
        QTest::addColumn<int>("margem"); // 0 none, 1 km, 2 percentage
        QTest::addColumn<double>("margemValor");
        QTest::addColumn<QString>("listed"); // current km, empty when not listed
        // 3 x 10,000 = 30,000, and reaching the ceiling exactly is enough. The next row is a tenth
        // of a km lower and is not listed.
        QTest::newRow("M, 3 executions, at 3 x ceiling")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 30000.0 << 3 << false << 0 << 0.0 << "30000.0";
        QTest::newRow("M, 3 executions, below 3 x ceiling")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 29999.9 << 3 << false << 0 << 0.0 << "";
        // The same three executions with kind "S" leave the ceiling at 10,000.
        QTest::newRow("S, 3 executions, not multiplied")
            << "C"
            << "S" << 10000.0 << 0.0 << 0.0 << 10000.0 << 3 << false << 0 << 0.0 << "10000.0";
        // Twice the ceiling, yet not due, because kind "U" has already been executed. The row
        // after it differs only in never having been executed and is listed.
        QTest::newRow("U executed once")
            << "C"
            << "U" << 10000.0 << 0.0 << 0.0 << 20000.0 << 1 << true << 0 << 0.0 << "";
        QTest::newRow("U never executed")
            << "C"
            << "U" << 10000.0 << 0.0 << 0.0 << 20000.0 << 0 << false << 0 << 0.0 << "20000.0";
        // A ceiling of 0 means that the service has none, not that it is due at once.
        QTest::newRow("ceiling 0")
            << "C"
            << "M" << 0.0 << 0.0 << 0.0 << 99999.0 << 0 << false << 0 << 0.0 << "";
        // The margin is added to the km: 9,600 + 500 = 10,100, and that sum, not the plan's 9,600,
        // is what the scratch row holds.
        QTest::newRow("margin 500 km")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 9600.0 << 0 << false << 1 << 500.0 << "10100.0";
        // 9,600 x 1.05 = 10,080 passes the ceiling. With 4 % in the next row it is 9,984, which
        // falls short.
        QTest::newRow("margin 5 %")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 9600.0 << 0 << false << 2 << 5.0 << "10080.0";
        QTest::newRow("margin 4 % short")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 9600.0 << 0 << false << 2 << 4.0 << "";
        // The ceiling of the vehicle's chassis, 8,000, replaces the standard 10,000, so 9,000 km
        // is due.
        QTest::newRow("chassis pair lowers the ceiling")
            << "C"
            << "M" << 10000.0 << 0.0 << 8000.0 << 9000.0 << 0 << false << 0 << 0.0 << "9000.0";
        // The same figures in mode "P": the chassis ceiling does not count and 9,000 is below the
        // standard 10,000.
        QTest::newRow("floor mode ignores chassis pairs")
            << "P"
            << "M" << 10000.0 << 0.0 << 8000.0 << 9000.0 << 0 << false << 0 << 0.0 << "";
        // 11,000 km would pass the standard 10,000 but not the 12,000 set for floor 3. With 0 for
        // the floor, as in the next row, the standard ceiling stays and the vehicle is due.
        QTest::newRow("floor 3 ceiling raises it")
            << "P"
            << "M" << 10000.0 << 12000.0 << 0.0 << 11000.0 << 0 << false << 0 << 0.0 << "";
        QTest::newRow("floor 3 ceiling 0 keeps the standard")
            << "P"
            << "M" << 10000.0 << 0.0 << 0.0 << 11000.0 << 0 << false << 0 << 0.0 << "11000.0";
    }
    // The ceiling cases shared with the revision scheduling, under the list's rule.
    void dueSharedCases_data() { addDueCaseRows(); }
    void dueSharedCases() {
        // The row carries only an index into the shared cases; the figures come from `dueCases`,
        // so a case added there must keep the index valid.
        QFETCH(int, caso);
        const DueCase& c = dueCases().at(caso);
        TestDb t;
        db::execute(t.db(), "INSERT INTO MANPARAM (P_EMP, P_TETO) VALUES ('001', ?)",
                    {c.floorMode ? QStringLiteral("P") : QStringLiteral("C")});
        servico(t.db(), {"010", c.kind, c.tet, c.floor3, c.chassis1});
        veiculo(t.db(), "001", "100");
        plano(t.db(), "001", "100", "010", c.km, c.executions,
              c.executed ? QDate(2025, 1, 1) : QDate());
        revision_due::writeDue(t.db(), day(), dir_.filePath("due.txt"));
        // Only whether a row is listed is compared here; the km it shows is covered by `due`.
        QCOMPARE(!scratchRows(t.db(), "A").isEmpty(), c.dueExceptSequential);
    }
    void due() {
        QFETCH(QString, modo);
        QFETCH(QString, kind);
        QFETCH(double, tet);
        QFETCH(double, pi3);
        QFETCH(double, te1);
        QFETCH(double, km);
        QFETCH(int, exe);
        QFETCH(bool, executed);
        QFETCH(int, margem);
        QFETCH(double, margemValor);
        QFETCH(QString, listed);
        TestDb t;
        db::execute(t.db(), "INSERT INTO MANPARAM (P_EMP, P_TETO) VALUES ('001', ?)", {modo});
        // `RevisionService` holds a bare pointer, so the bytes need an owner that lives through
        // the insert.
        const QByteArray k = kind.toLatin1();
        servico(t.db(), {"010", k.constData(), tet, pi3, te1});
        veiculo(t.db(), "001", "100");
        plano(t.db(), "001", "100", "010", km, exe, executed ? QDate(2025, 1, 1) : QDate());
        revision_due::DueParams p = day();
        // Without a margin the kind is km and the value 0, which leaves the plan's km unchanged.
        p.margem = margem == 2 ? revision_due::Margin::Percentage : revision_due::Margin::Km;
        (margem == 2 ? p.margem12 : p.margem11) = margem ? Fixed::fromDouble(margemValor) : Fixed();
        revision_due::writeDue(t.db(), p, dir_.filePath("due.txt"));
        // An empty expectation stands for no row at all; otherwise the fixed company, vehicle and
        // service are put before the expected km.
        QCOMPARE(scratchRows(t.db(), "A"),
                 listed.isEmpty() ? QStringList() : QStringList{"001/100/010/" + listed});
    }

    // The text is always 84 characters: 16 for the consolidation part, then the tolerance, then
    // blanks. In km the tolerance takes 24 characters and 44 blanks follow; as a percentage it
    // takes 21 and 47 follow, so 16 + 24 + 44 and 16 + 21 + 47 both give 84.
    void middlePart_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<int>("margem");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("middle");
        const QString b = QStringLiteral(" ");
        QTest::newRow("one company, no margin") << false << 0 << 0.0 << b.repeated(84);
        QTest::newRow("one company, km")
            << false << 1 << 1500.0 << b.repeated(16) + "(Tolerancia:  1500.0 Km)" + b.repeated(44);
        QTest::newRow("one company, percentage")
            << false << 2 << 7.5 << b.repeated(16) + "(Tolerancia:   7.5 %)" + b.repeated(47);
        // " (CONSOLIDADO)" has 14 characters, so 70 blanks complete the 84. With a tolerance, two
        // blanks bring it to the 16 at which the tolerance begins.
        QTest::newRow("consolidated, no margin")
            << true << 0 << 0.0 << " (CONSOLIDADO)" + b.repeated(70);
        QTest::newRow("consolidated, km")
            << true << 1 << 500.0 << " (CONSOLIDADO)  (Tolerancia:   500.0 Km)" + b.repeated(44);
        QTest::newRow("consolidated, percentage")
            << true << 2 << 10.0 << " (CONSOLIDADO)  (Tolerancia:  10.0 %)" + b.repeated(47);
    }
    void middlePart() {
        QFETCH(bool, consolidar);
        QFETCH(int, margem);
        QFETCH(double, valor);
        QFETCH(QString, middle);
        revision_due::DueParams p = day();
        p.consolidar = consolidar;
        p.margem = margem == 2 ? revision_due::Margin::Percentage : revision_due::Margin::Km;
        (margem == 2 ? p.margem12 : p.margem11) = Fixed::fromDouble(valor);
        QCOMPARE(revision_due::middlePart(p), middle);
        // Checks the expected text itself, so a miscounted blank in the table is noticed too.
        QCOMPARE(middle.size(), 84);
    }

    // The files: the due list by vehicle with a km margin (020 of vehicle 100 left off, since
    // 010 executes it), consolidated by service; the pending list by vehicle and by service.
    void goldenText_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("byService");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("golden");
        QTest::newRow("due by vehicle") << false << false << false << "revisao_veiculo.txt";
        QTest::newRow("due by service, consolidated")
            << false << true << true << "revisao_servico.txt";
        QTest::newRow("pending by vehicle") << true << false << false << "pendentes_veiculo.txt";
        QTest::newRow("pending by service, consolidated")
            << true << true << true << "pendentes_servico.txt";
    }
    void goldenText() {
        QFETCH(bool, pending);
        QFETCH(bool, byService);
        QFETCH(bool, consolidar);
        // Serves both as the name of the file written in the test's directory and as the name of
        // the reference it is compared with.
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        const QString path = dir_.filePath(golden);
        if (pending) {
            revision_due::PendingParams p;
            p.session = fixture::reportSession();
            p.p1 = QDate(2025, 3, 1);
            // The period ends in March, which leaves out vehicle 800, marked on 6 April.
            p.p2 = QDate(2025, 3, 31);
            p.p1Text = QStringLiteral("01/03/2025");
            p.p2Text = QStringLiteral("31/03/2025");
            p.byService = byService;
            p.consolidar = consolidar;
            revision_due::writePending(t.db(), p, path);
        } else {
            revision_due::DueParams p = day();
            // One km lifts 010 of vehicle 200 from 9,999.9 to 10,000.9, so the files include a row
            // that is due only through the margin.
            p.margem11 = Fixed::fromInt(1);
            p.byService = byService;
            p.consolidar = consolidar;
            revision_due::writeDue(t.db(), p, path);
        }
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // Vehicle and service bounds of the pending list.
    void pendingBounds() {
        TestDb t;
        garage(t.db());
        revision_due::PendingParams p;
        p.session = fixture::reportSession();
        p.p1 = QDate(2025, 3, 1);
        p.p2 = QDate(2025, 3, 31);
        // Only the lower vehicle bound and the upper service bound are set. Of the garage's marks,
        // 600/020 meets both, vehicle 500 lies below the first and 600/030 above the second, so
        // each bound is shown to exclude something.
        p.v1 = QStringLiteral("600");
        p.s2 = QStringLiteral("020");
        const QString path = dir_.filePath("bounds.txt");
        revision_due::writePending(t.db(), p, path);
        const QString text = QString::fromLatin1(fixture::readFile(path));
        QVERIFY(text.contains("600      020"));
        QVERIFY(!text.contains("500      "));
        QVERIFY(!text.contains("600      030"));
    }

    // Marks and scratch rows are the session's and go together: a failure midway keeps the
    // session's previous list and sets no mark; another session's rows are never touched.
    void sessions() {
        TestDb t;
        garage(t.db());
        revision_due::DueParams p = day();
        p.gerOs = true;
        p.scratchKey = QStringLiteral("B");
        // Consolidated, so that this session's list differs from the one written under "A" further
        // down and a mix-up would show.
        p.consolidar = true;
        revision_due::writeDue(t.db(), p, dir_.filePath("b.txt"));
        const QStringList b = scratchRows(t.db(), "B");
        // The scratch row of vehicle 300 carries company 001, although the vehicle belongs to 002.
        QCOMPARE(
            b, (QStringList{"001/100/010/10250.0", "001/200/020/10000.0", "001/300/010/12000.5"}));
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/020", "300/010"}));
        // Clears the marks of the whole plan, the garage's earlier ones included, so that the
        // marks seen afterwards come from the next run.
        db::execute(t.db(), "UPDATE MANKMSER SET K_PEN = 'N', K_DAT = NULL");

        p = day();
        p.gerOs = true;
        revision_due::writeDue(t.db(), p, dir_.filePath("a.txt"));
        const QStringList a = scratchRows(t.db(), "A");
        // Without consolidation vehicle 300 of company 002 drops out.
        QCOMPARE(a, (QStringList{"001/100/010/10250.0", "001/200/020/10000.0"}));
        QCOMPARE(scratchRows(t.db(), "B"), b);
        db::execute(t.db(), "UPDATE MANKMSER SET K_PEN = 'N', K_DAT = NULL");

        // Fails as the second page starts, after the first rows were written.
        generic::linhas_por_pagina = 5;
        // A completed run would now add vehicle 300 to the rows of "A", so finding them unchanged
        // below shows that the old list was restored and not merely written again.
        p.consolidar = true;
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            revision_due::writeDue(t.db(), p, dir_.filePath("a.txt"), [](int page) {
                // The callback receives the page number. Throwing on the second page stops the run
                // when part of the list is already out.
                if (page == 2)
                    throw std::runtime_error("disk full");
            }));
        QCOMPARE(scratchRows(t.db(), "A"), a);
        QCOMPARE(scratchRows(t.db(), "B"), b);
        // The marks were cleared just before the failed run, so a single one here would be left
        // over from it.
        QVERIFY(marks(t.db()).isEmpty());
    }

    // Workstations printing the day's due list with its marks at once: each lists the same rows
    // and the marks end on exactly those rows.
    void dueListsAtOnce() {
        TestDb t;
        garage(t.db());
        // The function runs once for each of three stations, with the station's own database
        // object and number, and the failures come back as texts to be reported together.
        const QStringList failures =
            testsupport::onWorkstations(t, 3, [&](db::Database& station, int w) {
                revision_due::DueParams p = day();
                p.gerOs = true;
                p.consolidar = true;
                // Key and file differ per station, while the plan rows to be marked are the same
                // for all. That is where the runs meet.
                p.scratchKey = QStringLiteral("W%1").arg(w);
                revision_due::writeDue(station, p, dir_.filePath(QStringLiteral("w%1.txt").arg(w)));
            });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        for (int w = 0; w < 3; ++w)
            QCOMPARE(
                scratchRows(t.db(), QStringLiteral("W%1").arg(w)),
                (QStringList{"001/100/010/10250.0", "001/200/020/10000.0", "001/300/010/12000.5"}));
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/020", "300/010"}));
    }

    // The pending marks go on exactly the listed plan rows, by company, vehicle and service:
    // rows not due, another company's row of the same vehicle code and service, and an earlier
    // mark keep what they had. Company 001 lists more vehicles of one service than one
    // statement's values hold.
    void marksExactlyListed_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::newRow("company") << false;
        QTest::newRow("consolidated") << true;
    }
    void marksExactlyListed() {
        QFETCH(bool, consolidar);
        TestDb t;
        // No association is inserted in this test, so 010 does not hold back 020 and each service
        // of a vehicle is due by its own km.
        servico(t.db(), {"010", "M", 10000});
        servico(t.db(), {"020", "M", 5000});
        const QDate earlier(2025, 3, 1);
        // Keys of company, vehicle and service. The company is needed because codes divisible by 3
        // exist in both companies.
        QSet<QString> expected;
        int expectedEarlier = 0;
        {
            db::Transaction tx(t.db());
            db::InsertRows cars(t.db(), QStringLiteral("MANCARRO"),
                                {QStringLiteral("C_EMP"), QStringLiteral("C_COD"),
                                 QStringLiteral("C_CON"), QStringLiteral("C_CMA"),
                                 QStringLiteral("C_PISO")});
            db::InsertRows plan(t.db(), QStringLiteral("MANKMSER"),
                                {QStringLiteral("K_EMP"), QStringLiteral("K_CAR"),
                                 QStringLiteral("K_SER"), QStringLiteral("K_KM"),
                                 QStringLiteral("K_EXE"), QStringLiteral("K_PEN"),
                                 QStringLiteral("K_DAT")});
            const QVariant noDate(QMetaType::fromType<QDate>());
            // Company 001 gets all 1,100 codes, of which the 550 even ones are due for 010 and the
            // 220 divisible by 5 are due for 020.
            for (int i = 0; i < 1100; ++i) {
                const QString car = QString::number(i).leftJustified(8);
                for (const QString& emp : {QStringLiteral("001"), QStringLiteral("002")}) {
                    // Company 002 holds every third code, due where 001 is not.
                    if (emp == QLatin1String("002") && i % 3 != 0)
                        continue;
                    cars.add({emp, car, QStringLiteral("A"), QStringLiteral("001"), 3});
                    const bool first = emp == QLatin1String("001");
                    // For the same code 010 is due in one company only: code 6 is due in 001 and
                    // not in 002, code 3 the other way round. Marking by vehicle and service
                    // without the company would therefore hit a row that is not due.
                    const bool due010 = first ? i % 2 == 0 : i % 2 != 0;
                    const bool due020 = first && i % 5 == 0;
                    // An earlier mark on a row that is not due stays as it was; a due row of
                    // 001 marked before (another day, no day, or this very day) ends on the day.
                    const bool marked = !due010 ? i % 7 == 0 : first && (i % 7 == 0 || i % 11 == 0);
                    // Counts the marks that must survive, in both companies, since a row that is
                    // not due is left alone whether or not the list is consolidated.
                    expectedEarlier += marked && !due010 ? 1 : 0;
                    // Read from top to bottom. In company 001, code 7 is not due and keeps the
                    // earlier day; code 22 is due and already marked on the very day; code 42 is
                    // due and marked without a date; code 14 is due and marked on the earlier day.
                    const QVariant markedOn = !due010      ? QVariant(earlier)
                                              : i % 7 != 0 ? QVariant(day().dat)
                                              : i % 3 == 0 ? noDate
                                                           : QVariant(earlier);
                    // No executions, so the ceiling is a plain 10,000: 10,000 + i reaches it from
                    // code 0 on, and 9,000 does not.
                    plan.add({emp, car, QStringLiteral("010"), due010 ? 10000 + i : 9000, 0,
                              marked ? QStringLiteral("S") : QStringLiteral("N"),
                              marked ? markedOn : noDate});
                    plan.add({emp, car, QStringLiteral("020"), due020 ? 5000 : 100, 0,
                              QStringLiteral("N"), noDate});
                    // When only company 001 is listed, the due rows of 002 are not expected. They
                    // carry no earlier mark either, so any mark found on them would come from the
                    // run.
                    if (consolidar || first) {
                        if (due010)
                            expected << emp + u'/' + car.trimmed() + QStringLiteral("/010");
                        if (due020)
                            expected << emp + u'/' + car.trimmed() + QStringLiteral("/020");
                    }
                }
            }
            // Rows may still be waiting in the two inserters, so both are flushed before the
            // commit.
            cars.flush();
            plan.flush();
            tx.commit();
        }
        revision_due::DueParams p = day();
        p.gerOs = true;
        p.consolidar = consolidar;
        revision_due::writeDue(t.db(), p, dir_.filePath("due.txt"));
        // One scratch row per expected key. The marks are then checked against the same set, which
        // ties both results to one list.
        QCOMPARE(scratchRows(t.db(), "A").size(), expected.size());

        db::Query q(t.db());
        q.exec("SELECT K_EMP, K_CAR, K_SER, K_PEN, K_DAT FROM MANKMSER");
        QSet<QString> marked;
        int earlierMarks = 0;
        while (q.next()) {
            const QString key = q.text(0) + u'/' + q.text(1).trimmed() + u'/' + q.text(2);
            if (q.text(3) != QLatin1String("S"))
                continue;
            // A row with the earlier date must not be one of the listed ones; this catches a due
            // row whose old mark was not moved to the day.
            if (q.date(4) == earlier) {
                QVERIFY2(!expected.contains(key), qPrintable(key));
                ++earlierMarks;
            } else {
                // Any other mark has to carry the day of the list. A mark still without a date
                // fails here.
                QCOMPARE(q.date(4), p.dat);
                marked << key;
            }
        }
        // Comparing the sets covers both directions: no listed row without its mark and no mark on
        // a row that was not listed.
        QCOMPARE(marked, expected);
        QCOMPARE(earlierMarks, expectedEarlier);
    }

    // The typed set replaces the session's rows only: km from the plan (0 without a row), the
    // mechanic as a number, and the pending marks on the day when asked.
    void setorizada() {
        TestDb t;
        workOrders(t.db());
        // One old row for each of two sessions, both for vehicle 100 and service 020. Storing
        // under "A" must remove the first and leave the second.
        db::execute(t.db(), "INSERT INTO MANTEMPO (T_EMP, T_CAR, T_SER, T_KM, T_OSE, T_SESSAO) "
                            "VALUES ('001', '100     ', '020', 5, 0, 'A'), ('001', '100     ', "
                            "'020', 5, 0, 'B')");
        typedSet(t.db(), true);
        // The km come from the garage's plan: 10,250 and 9,999.9. Vehicle 900 has no plan row and
        // gets 0.
        QCOMPARE(scratchRows(t.db(), "A"),
                 (QStringList{"001/100/010/10250.0", "001/200/010/9999.9", "001/900/020/0.0"}));
        QCOMPARE(scratchRows(t.db(), "B"), QStringList{"001/100/020/5.0"});
        // Mechanic "000007" is stored as the number 7 in two rows and the third entry has none, so
        // 7 + 7 = 14.
        QCOMPARE(db::scalar(t.db(), "SELECT SUM(T_OSE) FROM MANTEMPO WHERE T_SESSAO = 'A'").toInt(),
                 14);
        // Vehicle 900 has no plan row that could take a mark, so two marks remain from three
        // entries.
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/010"}));
    }

    // Workstations writing typed sets with their pending marks at once: each session keeps its
    // own rows and the marks end on the typed rows.
    void setorizadaEmVariasEstacoes() {
        TestDb t;
        workOrders(t.db());
        const QStringList failures =
            testsupport::onWorkstations(t, 3, [](db::Database& station, int w) {
                // The typed vehicles and services are the same on each station; only the session
                // key differs, so the stations compete for the same plan rows.
                typedSet(station, true, QStringLiteral("W%1").arg(w));
            });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        for (int w = 0; w < 3; ++w)
            QCOMPARE(scratchRows(t.db(), QStringLiteral("W%1").arg(w)),
                     (QStringList{"001/100/010/10250.0", "001/200/010/9999.9", "001/900/020/0.0"}));
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/010"}));
    }

    // Layout 1 by client: the title, where the km column stands, the km headings, the
    // observation box and a page per sector.
    void layout1_data() {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("kmRule");
        QTest::addColumn<bool>("headings");
        // The page count follows from the paging: one page for each of two vehicles gives 2, while
        // a page for each of three sectors gives 2 x 3 = 6.
        QTest::addColumn<int>("pages");
        QTest::newRow("plain") << "VIACAO TESTE"
                               << "O/S PARA REVISÃO (setorizada)" << 547.0 << true << 2;
        QTest::newRow("DORNE") << "TRANSPORTES DORNE"
                               << "O/S PARA REVISÃO (setorizada)" << 475.0 << false << 6;
        QTest::newRow("MIRVA") << "MIRVA LTDA"
                               << "REGISTRO DE OCORRÊNCIA TÉCNICA (REVISÃO)" << 547.0 << true << 2;
    }
    void layout1() {
        QFETCH(QString, firm);
        QFETCH(QString, title);
        QFETCH(double, kmRule);
        QFETCH(bool, headings);
        QFETCH(int, pages);
        TestDb t;
        workOrders(t.db());
        typedSet(t.db());
        revision_work_orders::WorkOrderSelection s = selection(firm);
        // Given sector 03 here, although the table has 040 in sector 01. That makes a third
        // sector, after 01 and 02 of the revision's own services.
        s.complementaryServices << revision_work_orders::ComplementaryService{
            "001", "040", "03", "LAVAGEM", "N", "1", "N"};
        const auto model = layOut({revision_work_orders::layout1(t.db(), s)});
        QCOMPARE(model.pageCount(), pages);
        QCOMPARE(model.texts(1, "nome_relat"), QStringList{title});
        // Vehicle 900 has no vehicle row in the company: left out.
        QCOMPARE(trimmed(model.texts(1, "carro")), QStringList{"100"});
        // The pages are in vehicle order, so the last page belongs to 200 with either page count.
        QCOMPARE(trimmed(model.texts(pages, "carro")), QStringList{"200"});
        QCOMPARE(model.texts(1, "des_rev"), QStringList{"REVISAO DOS 10 MIL"});
        QCOMPARE(model.texts(1, "km"), QStringList{"10,250.0"});
        QCOMPARE(model.texts(1, "exe"), QStringList{"000007"});
        QCOMPARE(model.texts(1, "des_exe"), QStringList{"JOAO MECANICO"});
        // The observation box and the km headings exclude each other: one firm gets the box and no
        // headings, the others the headings and no box.
        QCOMPARE(model.pagesWith("l_obs").isEmpty(), headings);
        QCOMPARE(model.pagesWith("ka0").isEmpty(), !headings);
        const auto* rule = model.pages.at(0).find("km3");
        QVERIFY(rule);
        // The expected position is given in the layout's own units and converted with `px`; the
        // drawn element lies a further 10 to the right.
        QCOMPARE(rule->rect.left(), 10 + printing::report::px(kmRule));

        // Every service of both vehicles, the complementary one once on each.
        QStringList services;
        for (int p = 1; p <= pages; ++p)
            services << trimmed(model.texts(p, "campo1"));
        // Within a vehicle the order is by sector: 020 and 030 in 01, 050 in 02 and the
        // complementary 040 in 03. Joining all pages gives the same list for 2 and for 6 pages.
        QCOMPARE(services, (QStringList{"020", "030", "050", "040", "020", "030", "050", "040"}));
        // The first line is 020, which `workOrders` puts at level 3; it is printed in bold red.
        const auto* first = model.pages.at(0).find("campo1");
        QCOMPARE(first->color(), QColor(Qt::red));
        QVERIFY(first->font().bold());
        // The latest closing date; the order without one is left out.
        QCOMPARE(model.texts(1, "ult_exec").value(0), QStringLiteral("20/02/2025"));
    }

    // What layout 1 shows per service: km and last execution unless S_OMI "S" (without DORNE);
    // the header grows with the observation lines used; no row, no page.
    void layout1Details() {
        TestDb t;
        workOrders(t.db());
        revision_work_orders::WorkOrderSelection s = selection();
        // Checked before `typedSet`, while the session has no rows yet.
        QCOMPARE(layOut({revision_work_orders::layout1(t.db(), s)}).pageCount(), 0);

        typedSet(t.db());
        // Only the second line has text, so the header has to reach that line and not the third.
        s.obs = QStringList{QString(), QStringLiteral("LEVAR AO PATIO"), QString()};
        // Equal bounds select vehicle 100 alone. They are padded to 8 characters like the stored
        // code.
        s.ve1 = s.ve2 = QStringLiteral("100     ");
        const auto model = layOut({revision_work_orders::layout1(t.db(), s)});
        QCOMPARE(model.pageCount(), 1);
        // 020, 030 and not 050.
        QCOMPARE(model.texts(1, "km_ser"), (QStringList{"6,000.0", "9,000.0"}));
        QCOMPARE(model.texts(1, "obs2"), QStringList{"LEVAR AO PATIO"});
        QVERIFY(model.texts(1, "obs3").isEmpty());
        const auto* sector = model.pages.at(0).find("l_setor");
        // The first sector heading is held between two limits, so a header that did not grow, or
        // that made room for more lines than are used, moves it out of the band.
        QVERIFY(sector->rect.top() > 10 + printing::report::px(145));
        QVERIFY(sector->rect.top() < 10 + printing::report::px(160));
        // Both sectors stand on the one page, unlike the layout with a page per sector.
        QCOMPARE(trimmed(model.texts(1, "des_setor")), (QStringList{"MOTOR", "FREIOS"}));
    }

    // The ceiling mode of layout 2: chassis only for "C" or without a parameter row.
    void layout2Ceiling_data() {
        QTest::addColumn<QString>("P_TETO"); // "-": no parameter row
        QTest::addColumn<QString>("teto");
        QTest::newRow("no row") << "-"
                                << "7,000.0";
        QTest::newRow("C") << "C"
                           << "7,000.0";
        QTest::newRow("P") << "P"
                           << "3,000.0";
        // An empty mode gives the floor ceiling like "P"; only a missing parameter row counts like
        // "C".
        QTest::newRow("empty") << ""
                               << "3,000.0";
    }
    void layout2Ceiling() {
        QFETCH(QString, P_TETO);
        QFETCH(QString, teto);
        TestDb t;
        workOrders(t.db());
        // Standard 5,000, floor 3,000 and chassis 7,000 are all different, so the printed figure
        // tells which ceiling was taken.
        servico(t.db(), {"060", "M", 5000, 3000, 7000, "CORREIA"});
        // Layout 2 takes its services from MANASSOCIA, not from the MANASSOC rows of the garage,
        // so 060 is the only one printed and `km1` has a single value.
        db::execute(t.db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('010', '060')");
        db::execute(t.db(), "UPDATE MANSERVI SET S_OMI = 'N' WHERE S_COD = '060'");
        if (P_TETO != u"-")
            db::execute(t.db(), "INSERT INTO MANPARAM (P_EMP, P_TETO) VALUES ('001', ?)", {P_TETO});
        typedSet(t.db());
        revision_work_orders::WorkOrderSelection s = selection();
        s.ve1 = s.ve2 = QStringLiteral("100     ");
        const auto model = layOut({revision_work_orders::layout2(t.db(), s)});
        QCOMPARE(model.texts(1, "km1"), QStringList{teto});
    }

    // Layout 2: page numbers per vehicle, a lower header without the revision line on a
    // vehicle's follow-on pages, day ceilings, the actions and the services that show no km.
    void layout2() {
        TestDb t;
        workOrders(t.db());
        // The days since the last execution are counted up to the clock's date, so it is fixed:
        // from 21/02/2025 to 01/06/2025 are 100 days.
        Clock::setFixed(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
        // 020: 90 days; 050: no ceiling and km not shown; 110..169 fill pages.
        db::execute(t.db(), "UPDATE MANSERVI SET S_DIAS = 90 WHERE S_COD = '020'");
        db::execute(t.db(), "UPDATE MANSERVI SET S_OMI = 'S' WHERE S_COD = '050'");
        db::execute(t.db(),
                    "UPDATE MANKMSER SET K_UEX = ? WHERE K_CAR = '100     ' AND K_SER = "
                    "'020'",
                    {QDate(2025, 2, 21)});
        db::execute(t.db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('010', '020'), ('010', "
                            "'050')");
        // 60 further services which, with 020 and 050, make 62 for each vehicle, enough to run on
        // to a second page.
        for (int i = 110; i < 170; ++i) {
            const QString code = QString::number(i);
            // Each pass inserts one service and the update that follows finds that row and gives
            // it its code, so the two must stay paired within the pass.
            servico(t.db(), {"", "M", 8000});
            db::execute(t.db(),
                        "UPDATE MANSERVI SET S_COD = ?, S_GRU = '09', S_OMI = 'N' WHERE "
                        "S_COD = ''",
                        {code});
            db::execute(t.db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('010', ?)", {code});
        }
        // Runs after the loop so that the fillers keep group 09 and only services still without a
        // group get 02. With 020 moved to 01 below, the printed order is 020, then 050, then the
        // fillers.
        db::execute(t.db(), "UPDATE MANSERVI SET S_GRU = '02' WHERE S_GRU IS NULL");
        // The same two actions for all services: the first is printed once the ceiling is reached,
        // the second below it.
        db::execute(t.db(), "UPDATE MANSERVI SET S_ACAO1 = 'TROCAR', S_ACAO2 = 'VERIFICAR'");
        db::execute(t.db(), "UPDATE MANSERVI SET S_GRU = '01', S_OMI = 'N' WHERE S_COD = '020'");
        db::execute(t.db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('01', 'MOTOR')");
        typedSet(t.db());
        revision_work_orders::WorkOrderSelection s = selection();
        // The same stored rows printed as generated orders: the title lacks the "(setorizada)"
        // that the sectorised kind has in layout 1.
        s.tipo = revision_work_orders::Kind::Generated;
        const auto model = layOut({revision_work_orders::layout2(t.db(), s)});

        QCOMPARE(model.pageCount(), 4);
        QStringList pages;
        for (int p = 1; p <= 4; ++p)
            pages << model.texts(p, "pagina").join(u',') + u'/' +
                         trimmed(model.texts(p, "carro")).join(u',');
        // The page number starts again at 1 with each vehicle.
        QCOMPARE(pages, (QStringList{"1/100", "2/100", "1/200", "2/200"}));
        // The revision line stands only on the first page of each vehicle, which is page 1 and
        // page 3 of the whole print.
        QCOMPARE(model.pagesWith("cod"), (QList<int>{1, 3}));
        QCOMPARE(model.pagesWith("rodape1").size() + model.pagesWith("l_rodape1").size(), 2);
        const auto* t1 = model.pages.at(0).find("t1");
        const auto* t2 = model.pages.at(1).find("t1");
        QCOMPARE(t1->rect.top() - t2->rect.top(), 0.0);
        const double body1 = model.pages.at(0).find("S_GRU")->rect.top();
        const double body2 = model.pages.at(1).find("campo1")->rect.top();
        // Without the revision line the body of a follow-on page begins 17 layout units higher.
        // The small tolerance absorbs floating-point rounding.
        QVERIFY(qAbs(body1 - body2 - printing::report::px(17)) < 0.01);
        QCOMPARE(model.texts(1, "nome_relat"), QStringList{"O/S PARA REVISÃO"});
        QCOMPARE(model.texts(1, "des_grupo").value(0), QStringLiteral("MOTOR "));
        QCOMPARE(model.texts(1, "car1").size(), 1);
        QCOMPARE(model.texts(1, "car3"), QStringList{"123,456.7"});

        // The revision: its ceiling against T_KM (10,250 past 10,000: the first action).
        QCOMPARE(model.texts(1, "s2"), QStringList{"10,000.0"});
        QCOMPARE(model.texts(1, "s4"), QStringList{"TROCAR"});
        QCOMPARE(model.texts(1, "s3"), QStringList{"10,250.0"});

        // 020 first (group 01): 90 days, 100 days since 21/02.
        QCOMPARE(model.texts(1, "campo1").value(0), QStringLiteral("020"));
        // A service with a ceiling in days shows days in both columns instead of km, here 90
        // allowed and 100 passed.
        QCOMPARE(model.texts(1, "km1").value(0), QStringLiteral("90 dias"));
        QCOMPARE(model.texts(1, "km2").value(0), QStringLiteral("100 dias"));
        QCOMPARE(model.texts(1, "km0").value(0), QStringLiteral("21/02/2025"));
        // 050 shows no km but its action: no ceiling, the second action.
        const QStringList codes = trimmed(model.texts(1, "campo1"));
        const QStringList actions = model.texts(1, "km4");
        // Codes and actions are matched by position below, which holds only if each service line
        // prints both.
        QCOMPARE(codes.size(), actions.size());
        QCOMPARE(actions.at(codes.indexOf("050")), QStringLiteral("VERIFICAR"));
        // 110 has a ceiling of 8,000 and no plan row: below the ceiling.
        QCOMPARE(actions.at(codes.indexOf("110")), QStringLiteral("VERIFICAR"));
        // One ceiling fewer than services, because 050 has none and prints nothing in that column.
        QCOMPARE(model.texts(1, "km1").size(), codes.size() - 1);
    }

    // Layout 3 prints the catalogue's sheet for the session's rows of the company.
    void layout3() {
        TestDb t;
        workOrders(t.db());
        db::execute(t.db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('010', '020')");
        typedSet(t.db());
        revision_work_orders::WorkOrderSelection s = selection();
        // This layout returns finished pages itself and does not go through `layOut` like the
        // other two.
        const auto model = revision_work_orders::layout3(t.db(), s);
        // Three entries are stored, but vehicle 900 has no vehicle row, so two sheets remain.
        QCOMPARE(model.pageCount(), 2);
        QCOMPARE(trimmed(model.texts(2, "veiculo")), QStringList{"200"});
        // A session without rows still gets a sheet, with the vehicle field blank, whereas layout
        // 1 gives no page at all.
        s.scratchKey = QStringLiteral("B");
        QCOMPARE(revision_work_orders::layout3(t.db(), s).texts(1, "veiculo"),
                 QStringList{QString()});
    }

    // The buttons wait for the first date and stay enabled; the margin radios switch the fields;
    // the pending page wants its period.
    void form() {
        TestDb t;
        garage(t.db());
        // Collects message texts and opened forms. A refused print is recognised by its message or
        // by the absence of a new form.
        ScriptedDialogs d;
        Tdvo_revisao f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* dat = f.findChild<TDataEdit*>("dat");
        dat->setText("12/03/2025");
        dat->leave();
        QVERIFY(vis->isEnabled());
        dat->setText("  /  /    ");
        dat->leave();
        QVERIFY(vis->isEnabled());
        dat->setText("12/03/2025");
        dat->leave();

        auto* m11 = f.findChild<TCurrencyEdit*>("margem11");
        auto* m12 = f.findChild<TCurrencyEdit*>("margem12");
        // The km margin is filled before the switch to the percentage, so the check for an empty
        // value below has something to lose.
        m11->setValue(Fixed::fromInt(500));
        QTest::mouseClick(f.findChild<QRadioButton*>("margem2"), Qt::LeftButton);
        QVERIFY(!m11->isEnabled());
        QVERIFY(m12->isEnabled());
        QCOMPARE(m11->value(), Fixed());

        f.findChild<QCheckBox*>("ger_os")->setChecked(true);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(34, QStringLiteral("JOSE")));
        // Without a margin 200/010 stays 0.1 km short. Its presence here would mean that the 500
        // km typed before the switch were still in force.
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/020"}));
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});

        f.findChild<QTabWidget*>("Paginas")->setCurrentWidget(f.findChild<QWidget*>("Tela3"));
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.lastText(), QStringLiteral("Informe o período de Competência"));
        // Both ends are set to the day of the due list, so the pending page shows the marks which
        // that list has just written.
        for (const char* name : {"p1", "p2"}) {
            auto* e = f.findChild<TDataEdit*>(name);
            e->setText("12/03/2025");
            e->leave();
        }
        QTest::mouseClick(vis, Qt::LeftButton);
        // The refused click left the count at 1, so this print brings it to 2.
        QCOMPARE(d.modalForms.size(), 2);
        QVERIFY(fixture::readFile(f.lastSpoolPath()).contains("12/03/2025 100      010"));
    }

    // The work-order page: typing a set, taking entries back, complementary services, and the
    // print of the typed set.
    void workOrderPage() {
        TestDb t;
        workOrders(t.db());
        ScriptedDialogs d;
        Tdvo_revisao f(t.db());
        f.show();
        f.findChild<QTabWidget*>("Paginas")->setCurrentWidget(f.findChild<QWidget*>("Tela2"));
        f.findChild<QRadioButton*>("tipo2")->click();
        QVERIFY(!f.findChild<QWidget*>("dat2")->isVisibleTo(&f));
        QVERIFY(f.findChild<QWidget*>("pg2")->isVisibleTo(&f));
        auto* ser = f.findChild<TTextEdit*>("ser");
        auto* car = f.findChild<TTextEdit*>("car");
        auto* exe = f.findChild<TTextEdit*>("exe");
        auto* ser2 = f.findChild<TTextEdit*>("ser2");
        auto* lanca = f.findChild<QTableWidget*>("Lanca");
        auto* lanca2 = f.findChild<QTableWidget*>("Lanca2");
        auto* gb0 = f.findChild<QGroupBox*>("gb0");
        // Sets the text and leaves the field, as a user moving on would; the form's lookups are
        // checked after that.
        const auto type = [](TTextEdit* e, const QString& text) {
            e->setText(text);
            e->leave();
        };
        // Joins the trimmed cells of a row with slashes and takes a missing item as empty, so
        // filled and blank rows can both be compared with a text.
        const auto row = [](QTableWidget* g, int r) {
            QStringList out;
            for (int c = 0; c < g->columnCount(); ++c)
                out << (g->item(r, c) ? g->item(r, c)->text().trimmed() : QString());
            return out.join(u'/');
        };

        type(ser, "999");
        QCOMPARE(d.lastText(), QStringLiteral("Serviço não encontrado"));
        QVERIFY(ser->text().isEmpty());
        type(ser, "030");
        QCOMPARE(d.lastText(), QStringLiteral("Serviço não é de Revisão"));
        // A short code is filled up with zeros to the stored length, "10" to "010".
        type(ser, "10");
        QCOMPARE(ser->text(), QStringLiteral("010"));
        type(car, "555");
        QCOMPARE(d.lastText(), QStringLiteral("Veículo não encontrado"));
        QVERIFY(car->text().isEmpty());
        type(car, "100");
        // The only mechanic in the table is 000007, so 8 fails and no entry may reach the grid.
        type(exe, "8");
        QCOMPARE(d.lastText(), QStringLiteral("Mecânico não encontrado"));
        QVERIFY(lanca->item(0, 0) == nullptr);
        QVERIFY(!gb0->isVisibleTo(&f));
        type(exe, "7");
        QCOMPARE(row(lanca, 0), QStringLiteral("001/010/100/000007"));
        // Keeping the service lets several vehicles be typed for one revision, as the next entry
        // does without typing the service again.
        QCOMPARE(ser->text(), QStringLiteral("010"));
        QVERIFY(car->text().isEmpty());
        QVERIFY(exe->text().isEmpty());
        QVERIFY(gb0->isVisibleTo(&f));
        type(car, "200");
        type(exe, "7");
        QCOMPARE(row(lanca, 1), QStringLiteral("001/010/200/000007"));
        type(ser2, "040");
        // The cells come from the service's row: sector 01, the default description, type "R",
        // level 2 and "N" for S_OMI, as `workOrders` set them.
        QCOMPARE(row(lanca2, 0), QStringLiteral("001/040/01/REVISAO 040/R/2/N"));
        type(ser2, "041");
        QCOMPARE(d.lastText(), QStringLiteral("Serviço não encontrado"));

        // Without a date nothing is printed; with one the set is written, marked and previewed.
        auto* vis = f.findChild<QPushButton*>("visualizar");
        f.findChild<QCheckBox*>("gra_pen")->setChecked(true);
        auto* dat1 = f.findChild<TDataEdit*>("dat1");
        dat1->setText("12/03/2025");
        dat1->leave();
        QVERIFY(vis->isEnabled());
        d.modalForms.clear();
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/010"}));
        // The form writes under the running session's key and not under the "A" of the other
        // tests.
        QCOMPARE(scratchRows(t.db(), db::sessionKey()).size(), 2);
        QStringList services;
        for (int p = 1; p <= f.lastPageModel().pageCount(); ++p)
            services << trimmed(f.lastPageModel().texts(p, "campo1"));
        // The typed complement is not tied to one entry: 040 is printed for vehicle 100 and again
        // for 200.
        QCOMPARE(services.count("040"), 2);
        // The entries survive the preview and an activation, which puts the focus into `dat1`;
        // Enter there goes to the service of a sectorised set.
        f.activateWindow();
        // The window system activates the window later, so the focus is examined only after this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::focusWidget(), dat1);
        QCOMPARE(row(lanca, 1), QStringLiteral("001/010/200/000007"));
        QTest::keyClick(dat1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ser);

        dat1->setText("  /  /    ");
        dat1->leave();
        d.modalForms.clear();
        QTest::mouseClick(vis, Qt::LeftButton);
        QVERIFY(d.modalForms.isEmpty());

        // Taking the first entry back closes the gap; the last one empties the complements.
        emit lanca->cellDoubleClicked(0, 0);
        // Double-clicking an entry puts its values back into the input fields, so it can be
        // corrected and entered again.
        QCOMPARE(car->text(), QStringLiteral("100"));
        QCOMPARE(row(lanca, 0), QStringLiteral("001/010/200/000007"));
        // Taking an entry back moves the contents up and leaves the grid at 6 rows.
        QCOMPARE(lanca->rowCount(), 6);
        QVERIFY(gb0->isVisibleTo(&f));
        emit lanca->cellDoubleClicked(0, 0);
        QVERIFY(!gb0->isVisibleTo(&f));
        // Six slashes between seven empty cells: without an entry left, the complementary services
        // are cleared and their group is hidden.
        QCOMPARE(row(lanca2, 0), QStringLiteral("//////"));
    }
};

DARVO_TEST(TestRevisao)

} // namespace test_revisao

#include "test_revisao.moc"
