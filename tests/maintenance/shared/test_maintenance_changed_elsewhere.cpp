// Two workstations on one database: A shows a record in a maintenance form, B changes it, deletes
// it, or deletes it and enters another under its keys; then A alters, deletes or takes back what
// it shows. Nothing is written, the km plan and the oil counters stay as B left them, and A's
// form says why. B works on a connection of its own.

#include "controls/dataedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "core/shown_keys.h"
#include "count_query.h"
#include "db/query.h"
#include "maintenance/closed_work_orders/dig_serv3.h"
#include "maintenance/km_adjustments/km_adjustment.h"
#include "maintenance/km_plan/cad_km.h"
#include "maintenance/service_catalogue/cad_serv.h"
#include "maintenance/service_grouping/ass_servicos.h"
#include "maintenance/service_requests/dig_serv.h"
#include "maintenance/work_orders/dig_serv2a.h"
#include "scripted_dialogs.h"
#include "shared/maintenance_form_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace test_maintenance_changed_elsewhere {

using namespace maintenance;

namespace {

using fixture::child;
using fixture::click;
using fixture::typeAndLeave;

// Another workstation: a connection of its own to the test's database.
struct OtherWorkstation {
    // A named connection separate from the one the form uses, so a change made here reaches the
    // form only through the database.
    db::Database db{QStringLiteral("workstation_b")};
    // It connects with the settings of the test's own database, so both workstations see the same
    // tables. A failed connection ends the whole run with qFatal, because every later check would
    // be meaningless without B.
    explicit OtherWorkstation(TestDb& t) {
        db.configure(t.settings());
        if (!db.open())
            qFatal("the second workstation could not connect");
    }
    // Runs the statements in list order on B's connection, with no bound values. That is why the
    // dates inside the change lists are written as ISO text, while ordem9 binds QDate values.
    void run(const QStringList& statements) {
        for (const QString& sql : statements)
            db::execute(db, sql);
    }
};

// Every row of the tables a maintenance write touches, as text: what must not move when a write
// is refused.
QStringList stored(db::Database& db) {
    // Two snapshots are compared as plain lists, so each SELECT has an ORDER BY: without it the
    // same rows could come back in another order and look like a change. Only the columns named
    // here are compared, so a test that must rule out a write to another column has to add it to
    // its SELECT.
    QStringList out;
    for (const char* sql :
         {"SELECT M_EMP, M_OSE, M_SIT, M_DAB, M_CAR, M_MOT, M_DFE, M_HFE FROM MANMOVIM ORDER BY "
          "M_OSE",
          "SELECT D_OSE, D_SEQ, D_SET, D_GRU, D_DES, D_NAT FROM MANDEFEI ORDER BY D_OSE, D_SEQ",
          "SELECT E_OSE, E_SER, E_DFI, E_HKM, E_HEX FROM MANSEXEC ORDER BY E_OSE, E_SER",
          "SELECT X_OSE, X_SER, X_EXE FROM MANEXECU ORDER BY X_OSE, X_SER, X_EXE",
          "SELECT K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, K_DAT, K_UEX FROM MANKMSER ORDER BY "
          "K_EMP, K_CAR, K_SER",
          "SELECT C_EMP, C_COD, C_MCA, C_MME FROM MANCARRO ORDER BY C_EMP, C_COD",
          "SELECT S_COD, S_SET, S_GRU, S_DE1, S_DE2 FROM MANSERVI ORDER BY S_COD",
          "SELECT A_COD, A_CODA, A_SETA, A_GRUA FROM MANASSOC ORDER BY A_COD, A_CODA",
          "SELECT A_COD, A_ASS FROM MANASSOCIA ORDER BY A_COD, A_ASS"}) {
        out << fixture::rowTexts(db, QString::fromLatin1(sql), u'|');
    }
    return out;
}

// The expected text is taken from changedElsewhere itself, so the tests check which kind of action
// was refused and not the wording. Rewording the message needs no change here.
QString nothing(KeyAction action) {
    return changedElsewhere(action).message;
}

// Work order 9 of vehicle 100 in status `sit`, opened on 01/03/2024: its defect 1, service 010
// executed on 04/03/2024 by 000010 (its km plan row zeroed by the execution), and the oil
// counters of the vehicle.
void ordem9(db::Database& db, const QString& sit) {
    // The three placeholders are filled in the order M_SIT, M_DAB, M_DFE. The closing date is
    // stored whatever `sit` is, so open and partially closed orders carry it too.
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, M_HAB, M_TIP, M_REV, "
                "M_CAR, M_CHA, M_DFE, M_HFE) VALUES ('001', 9, ?, 'P', ?, '07:00', 3, '000010', "
                "'100', 5000, ?, '17:00')",
                {sit, QDate(2024, 3, 1), QDate(2024, 3, 4)});
    db::execute(db, "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, "
                    "D_DEF) VALUES (9, 1, '01', '02', 3, 'FREIO', 'P', 0)");
    db::execute(db,
                "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_HIN, E_DFI, E_HFI, "
                "E_HKM, E_HEX, E_ZER, E_TOL, E_COM, E_REP, E_ZKM) VALUES (9, '010', "
                "'SERVICO 010', 3, ?, '08:00', ?, '10:00', 9000, 0, 'S', 'N', 0, 0, 'S')",
                {QDate(2024, 3, 4), QDate(2024, 3, 4)});
    db::execute(db,
                "INSERT INTO MANEXECU (X_OSE, X_SER, X_EXE, X_DIN, X_HIN, X_DFI, X_HFI) VALUES "
                "(9, '010', '000010', ?, '08:00', ?, '10:00')",
                {QDate(2024, 3, 4), QDate(2024, 3, 4)});
    // An UPDATE, not an INSERT: the km plan row of service 010 must already exist, so oficina has
    // to run before this function. Otherwise the statement would change nothing and the plan would
    // hold no figures to protect.
    db::execute(db, "UPDATE MANKMSER SET K_KM = 300, K_EXE = 0, K_UEX = ? WHERE K_SER = '010'",
                {QDate(2024, 3, 4)});
    // There is no WHERE, so every vehicle gets 320 and 4.5. The values are not zero, so a refused
    // write that reset them would show in stored().
    db::execute(db, "UPDATE MANCARRO SET C_MCA = 320, C_MME = 4.5");
}

// What B does to order 9, as its forms would store it.
QStringList orderChange(const QString& change) {
    // The new defect has the same key as the old one, order 9 and sequence 1, and differs only in
    // D_DES, PORTA in place of FREIO. A check by key alone would find a row and take it for the
    // one A shows.
    if (change == u"defect entered again")
        return {"DELETE FROM MANDEFEI WHERE D_OSE = 9 AND D_SEQ = 1",
                "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, D_DEF) "
                "VALUES (9, 1, '01', '02', 3, 'PORTA', 'P', 0)"};
    // Same order and service as before, but executed on 06/03/2024 instead of 04/03/2024 and with
    // E_HKM 200 instead of 9000. The km plan row moves along with it, from 300 to 100, so taking
    // back the old execution would overwrite B's figures.
    if (change == u"service executed again")
        return {"DELETE FROM MANSEXEC WHERE E_OSE = 9",
                "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_HIN, E_DFI, E_HFI, "
                "E_HKM, E_HEX, E_ZER, E_TOL, E_COM, E_REP, E_ZKM) VALUES (9, '010', "
                "'SERVICO 010', 3, '2024-03-06', '08:00', '2024-03-06', '10:00', 200, 0, 'S', "
                "'N', 0, 0, 'S')",
                "UPDATE MANKMSER SET K_KM = 100, K_UEX = '2024-03-06' WHERE K_SER = '010'"};
    // Only the employee differs, 000020 in place of 000010; the order, the service and the times
    // are the same.
    if (change == u"executor entered again")
        return {"DELETE FROM MANEXECU WHERE X_OSE = 9",
                "INSERT INTO MANEXECU (X_OSE, X_SER, X_EXE, X_DIN, X_HIN, X_DFI, X_HFI) VALUES "
                "(9, '010', '000020', '2024-03-04', '08:00', '2024-03-04', '10:00')"};
    // Touches the order's own row and none of its lines.
    if (change == u"driver changed")
        return {"UPDATE MANMOVIM SET M_MOT = '000020' WHERE M_OSE = 9"};
    // Adds sequence 2 and leaves defect 1 as it was, so every row A has read is still there
    // unchanged. Only the number of defects tells the difference.
    if (change == u"defect added")
        return {"INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, D_DEF) "
                "VALUES (9, 2, '01', '02', 3, 'PORTA', 'P', 0)"};
    // The new order is represented by its result: number 9 stays, and the opening moves from
    // 01/03/2024 07:00 to 02/03/2024 06:00. The defects and services are not touched.
    if (change == u"order entered again")
        return {"UPDATE MANMOVIM SET M_DAB = '2024-03-02', M_HAB = '06:00' WHERE M_OSE = 9"};
    if (change == u"closed partially")
        return {"UPDATE MANMOVIM SET M_SIT = 'P' WHERE M_OSE = 9"};
    // Leaves the order in status P with services 010 and 020 both executed. The new execution
    // carries 320 and 4.5, the very counters ordem9 gave the vehicles, and the counters themselves
    // go to 0, so a cancellation based on A's old view would work from the wrong figures.
    if (change == u"reopened and executed again")
        return {"UPDATE MANMOVIM SET M_SIT = 'P' WHERE M_OSE = 9",
                "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_HIN, E_DFI, E_HFI, "
                "E_HKM, E_HEX, E_ZER, E_TOL, E_COM, E_REP, E_ZKM) VALUES (9, '020', "
                "'SERVICO 020', 3, '2024-03-06', '08:00', '2024-03-06', '10:00', 700, 0, 'S', "
                "'S', 320, 4.5, 'S')",
                "UPDATE MANKMSER SET K_KM = 0, K_UEX = '2024-03-06' WHERE K_SER = '020'",
                "UPDATE MANCARRO SET C_MCA = 0, C_MME = 0"};
    // Reached only when a data row names a change that no branch above knows. Stopping here keeps
    // a misspelt name from running a test in which B does nothing.
    qFatal("unknown change");
}

} // namespace

class TestMaintenanceChangedElsewhere : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::TwoCompanyDb> g_;
    // Declared after g_, so it is also destroyed before it: B's connection must not outlive the
    // database it is connected to.
    std::unique_ptr<OtherWorkstation> b_;
    // Workstation A's connection, the one handed to the forms and used for the snapshots.
    db::Database& db() { return g_->db(); }

    // The workshop of the orders: vehicle 100, employees 000010 and 000020, sector 01, group 02
    // and services 010 and 020 with their km plan rows, the parameters of `infe`.
    void oficina(const QString& infe) {
        fixture::workshopMorning(db());
        // P_INFE is the only parameter that varies between tests: the row that takes back an
        // executor passes N, and the other callers pass S.
        fixture::setParameters(db(), {{"P_DIGS", "N"},
                                      {"P_NUMA", "S"},
                                      {"P_DIGD", "S"},
                                      {"P_INFE", infe},
                                      {"P_TAN", "S"},
                                      {"P_OSS", "S"},
                                      {"P_IMPS", "N"},
                                      {"P_ZER", "N"},
                                      {"P_TETO", "C"}});
        // incluiServico must give a result that tests false, which is what counts as success here.
        // Both services are needed because some of B's changes execute or associate 020.
        for (const char* s : {"010", "020"})
            QVERIFY(!fixture::incluiServico(db(), fixture::servico(QString::fromLatin1(s))));
    }

private slots:
    void init() {
        // The database comes first, since B's connection is configured from its settings. Both are
        // new for every data row, so no row sees what another one wrote.
        g_ = std::make_unique<fixture::TwoCompanyDb>();
        b_ = std::make_unique<OtherWorkstation>(g_->t);
    }
    void cleanup() {
        // Reverse order of init: B disconnects before the database is given up.
        b_.reset();
        g_.reset();
        // Lets go of any fixed time the test ran under, so that it cannot reach the next one. Qt
        // Test calls cleanup after a failed test too.
        Clock::setFixed({});
    }

    // The work order entry: a stored line taken back or judged, a defect added, the order
    // closed.
    void workOrder_data() {
        // workOrder compares this text with the actions it knows and treats anything else as
        // "defect added", so a new action needs a branch of its own there.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("infe");
        QTest::addColumn<QString>("sit");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        // The refusal follows from what A attempts and not from what B did: taking a line back is
        // refused as a deletion, judging and closing as an alteration, adding a defect as a
        // storing.
        const QString deleted = nothing(KeyAction::Deletion);
        const QString altered = nothing(KeyAction::Alteration);
        QTest::newRow("defect taken back, B deleted it and entered another under its number")
            << "defect taken back"
            << "S"
            << "P"
            << "defect entered again" << deleted;
        QTest::newRow("defect judged, B deleted it and entered another under its number")
            << "defect judged"
            << "S"
            << "P"
            << "defect entered again" << altered;
        QTest::newRow("service taken back, B took it back and executed it again")
            << "service taken back"
            << "S"
            << "P"
            << "service executed again" << deleted;
        // The execution A takes back is exactly as A read it; only the order's row has changed.
        // The refusal shows that the order is compared as well as the line.
        QTest::newRow("service taken back, B changed the order's driver")
            << "service taken back"
            << "S"
            << "P"
            << "driver changed" << deleted;
        QTest::newRow("executor taken back, B deleted it and entered another for the service")
            << "executor taken back"
            << "N"
            << "P"
            << "executor entered again" << deleted;
        QTest::newRow("defect taken back, B deleted the order and entered another under its number")
            << "defect taken back"
            << "S"
            << "P"
            << "order entered again" << deleted;
        // Nothing A shows was altered or deleted here, there is just one defect more. Closing must
        // still be refused, or the order would be closed with a defect A never saw.
        QTest::newRow("closing, B stored a defect into the order") << "closed"
                                                                   << "S"
                                                                   << "P"
                                                                   << "defect added" << altered;
        QTest::newRow("closing, B deleted the order and entered another under its number")
            << "closed"
            << "S"
            << "P"
            << "order entered again" << altered;
        // The order starts in status A because B's change sets P. Starting from P, the update
        // would leave the row as it was and there would be nothing to refuse.
        QTest::newRow("defect added, B closed the order partially")
            << "defect added"
            << "S"
            << "A"
            << "closed partially" << nothing(KeyAction::Storing);
    }
    void workOrder() {
        QFETCH(QString, action);
        QFETCH(QString, infe);
        QFETCH(QString, sit);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        // The workshop must exist before the order, since ordem9 updates the km plan rows that the
        // services created here bring with them.
        oficina(infe);
        ordem9(db(), sit);
        // Set up before the form, so that it is already in place for a dialog raised while the
        // form opens or loads the order.
        ScriptedDialogs d;
        TT_dig_serv2a f(db());
        f.show();
        typeAndLeave(f, "ose", "9");
        // Shows that A has read the order with its one defect before B acts. Without this, a form
        // that loaded nothing could not be told from one that noticed the change.
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca")->rowCount(), 1);
        b_->run(orderChange(change));
        // Taken after B's change, because what must survive is B's state and not the one A loaded.
        const QStringList before = stored(db());
        // Created only now, so that what the form told while loading does not count against the
        // check at the end.
        fixture::StatusBar status;
        d.clear();
        d.answer(dialogs::Answer::Ok);
        if (action == u"defect taken back") {
            // The first argument is the kind of line, 0 for defects, 1 for services and 2 for
            // executors; the second is the row, here the first and only one.
            f.removeLine(0, 0);
        } else if (action == u"defect judged") {
            f.judgeDefect(0, QStringLiteral("I"));
        } else if (action == u"service taken back") {
            f.removeLine(1, 0);
        } else if (action == u"executor taken back") {
            child<QTabWidget>(f, "Paginas")->setCurrentIndex(2);
            f.removeLine(2, 0);
        } else if (action == u"closed") {
            // Closing takes two clicks: fechar, then BitBtn6.
            click(f, "fechar");
            click(f, "BitBtn6");
        } else {
            child<QTabWidget>(f, "Paginas")->setCurrentIndex(0);
            // The sector and group are those of defect 1, 01 and 02, typed without the leading
            // zero. The entry is otherwise complete, so that the refusal comes from the order's
            // changed status and not from a missing field.
            typeAndLeave(f, "setor", "1");
            typeAndLeave(f, "grupo", "2");
            child<QComboBox>(f, "tip2")->setCurrentIndex(4);
            click(f, "incluir");
        }
        // Three checks together make a refusal: the last dialog gives the reason, the tables are
        // as B left them, and the status bar was told nothing, so the form did not report a
        // success.
        QCOMPARE(d.lastText(), refusal);
        QCOMPARE(stored(db()), before);
        QCOMPARE(status.told, QStringList());
    }

    // The work order maintenance: a closed order cancelled (its executions given back) or
    // reopened after B changed it.
    void closedOrder_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("change");
        // A loaded order 9 as closed, with service 010 executed. B leaves it in status P with 010
        // and 020 executed and the oil counters at 0, so both the status and the executions differ
        // from what A shows.
        QTest::newRow("cancelled, B reopened it and executed another service")
            << true << "reopened and executed again";
        QTest::newRow("reopened, B reopened it and executed another service")
            << false << "reopened and executed again";
        QTest::newRow("cancelled, B deleted it and entered another under its number")
            << true << "order entered again";
        // The order itself stays closed here; only its execution was replaced. The status alone
        // would let the cancellation through, so the executions have to be compared too.
        QTest::newRow("cancelled, B took its service back and executed it again")
            << true << "service executed again";
    }
    void closedOrder() {
        QFETCH(bool, cancel);
        QFETCH(QString, change);
        oficina("S");
        // Status F, because the form under test works on closed orders.
        ordem9(db(), "F");
        ScriptedDialogs d;
        TT_dig_serv3 f(db());
        f.show();
        typeAndLeave(f, "ose", "9");
        // Loading must raise no dialog. That also means the text checked below can only come from
        // the cancellation or the reopening, without clearing the list first.
        QVERIFY(d.shown.isEmpty());
        b_->run(orderChange(change));
        const QStringList before = stored(db());
        fixture::StatusBar status;
        d.answer(dialogs::Answer::Ok);
        cancel ? f.cancelamentoClick() : f.reaberturaClick();
        QCOMPARE(d.lastText(), nothing(KeyAction::Alteration));
        QCOMPARE(stored(db()), before);
        QCOMPARE(status.told, QStringList());
    }

    // The service request entry: the request deleted after B changed it.
    void request_data() {
        QTest::addColumn<QString>("change");
        // The three rows cover one line more, a different order row, and a line replaced under the
        // same key.
        QTest::newRow("B stored a defect into it") << "defect added";
        QTest::newRow("B deleted it and entered another under its number") << "order entered again";
        QTest::newRow("B deleted its defect and entered another under its number")
            << "defect entered again";
    }
    void request() {
        QFETCH(QString, change);
        oficina("S");
        ordem9(db(), "A");
        // ordem9 also stores an execution with its executor. Without them order 9 is a plain
        // request with one defect, which the request entry lets A delete.
        db::execute(db(), "DELETE FROM MANSEXEC");
        db::execute(db(), "DELETE FROM MANEXECU");
        ScriptedDialogs d;
        maintenance::TT_dig_serv f(db());
        f.show();
        typeAndLeave(f, "ose", "9");
        // A click on a disabled button does nothing, so this makes sure that the deletion is
        // really attempted below.
        QVERIFY(child<QWidget>(f, "excluir")->isEnabled());
        b_->run(orderChange(change));
        const QStringList before = stored(db());
        d.clear();
        d.answer(dialogs::Answer::Ok);
        click(f, "excluir");
        QCOMPARE(d.lastText(), nothing(KeyAction::Deletion));
        QCOMPARE(stored(db()), before);
    }

    // The service catalogue: a service altered or deleted, an association taken back, after B
    // changed or deleted them.
    void serviceCatalogue_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QString>("refusal");
        const QString altered = nothing(KeyAction::Alteration);
        const QString deleted = nothing(KeyAction::Deletion);
        // B changes S_DE1 while A types into des2. The alteration is refused although the two did
        // not touch the same field.
        QTest::newRow("altered, B changed its description")
            << "altered" << QStringList{"UPDATE MANSERVI SET S_DE1 = 'OUTRA' WHERE S_COD = '010'"}
            << altered;
        // The km plan rows of the service go first and then the service, so an alteration that got
        // through could not find either of them.
        QTest::newRow("altered, B deleted it")
            << "altered"
            << QStringList{"DELETE FROM MANKMSER WHERE K_SER = '010'",
                           "DELETE FROM MANSERVI WHERE S_COD = '010'"}
            << altered;
        // The code 010 is in the table again, but with sector 03. Deleting by code alone would
        // remove the service B has just included.
        QTest::newRow("deleted, B deleted it and included it again in another sector")
            << "deleted"
            << QStringList{"DELETE FROM MANSERVI WHERE S_COD = '010'",
                           "INSERT INTO MANSERVI (S_COD, S_SET, S_GRU, S_DE1, S_TIP) VALUES "
                           "('010', '03', '02', 'SERVICO 010', 'N')"}
            << deleted;
        QTest::newRow("association taken back, B took it back")
            << "dissociated" << QStringList{"DELETE FROM MANASSOC"} << deleted;
        // The pair 010 and 020 is the same again and only the row's sector, 03, tells it apart, so
        // the association must be compared by more than its two codes.
        QTest::newRow("association taken back, B took it back and made it again")
            << "dissociated"
            << QStringList{"DELETE FROM MANASSOC",
                           "INSERT INTO MANASSOC (A_COD, A_SETA, A_GRUA, A_CODA) VALUES ('010', "
                           "'03', '02', '020')"}
            << deleted;
    }
    void serviceCatalogue() {
        QFETCH(QString, action);
        QFETCH(QStringList, change);
        QFETCH(QString, refusal);
        oficina("S");
        // Adds sector 03, which B's changes in the data rows refer to.
        fixture::classificacoes(db(), {"03"}, {});
        QVERIFY(associateService(db(), "010", "020"));
        ScriptedDialogs d;
        TT_cad_serv f(db());
        f.show();
        typeAndLeave(f, "cod", "010");
        // The association must be on screen before B removes it, as A can take back only what the
        // grid lists.
        QCOMPARE(child<ui::RowsGrid>(f, "DBGrid2")->columnTexts(2), QStringList{"020"});
        b_->run(change);
        const QStringList before = stored(db());
        fixture::StatusBar status;
        d.clear();
        d.answer(dialogs::Answer::Ok);
        if (action == u"altered") {
            child<QLineEdit>(f, "des2")->setText(QStringLiteral("NOVA"));
            click(f, "alterar");
        } else if (action == u"deleted") {
            click(f, "excluir");
        } else {
            // The handler is called directly, so the row a real double click would have selected
            // has to be made current first.
            child<ui::RowsGrid>(f, "DBGrid2")->setCurrentRow(0);
            f.associadosDblClick();
        }
        QCOMPARE(d.lastText(), refusal);
        QCOMPARE(stored(db()), before);
        QCOMPARE(status.told, QStringList());
    }

    // The revision grouping: a grouped service taken back after B took it back.
    void grouping() {
        fixture::classificacoes(db());
        fixture::serviceRow(db(), "R01", "R", "2");
        fixture::serviceRow(db(), "N01", "N", "2");
        // The one grouping of the test: N01 under the revision R01.
        db::execute(db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('R01', 'N01')");
        ScriptedDialogs d;
        Tass_servicos f(db());
        f.show();
        typeAndLeave(f, "cod", "R01");
        QCOMPARE(child<ui::RowsGrid>(f, "DBGrid2")->columnTexts(0), QStringList{"N01"});
        // No snapshot is taken here: once the row is gone, deleting it again would change nothing
        // in the table. Only the refusal and the silent status bar can show that the form noticed.
        b_->run({"DELETE FROM MANASSOCIA"});
        fixture::StatusBar status;
        child<ui::RowsGrid>(f, "DBGrid2")->setCurrentRow(0);
        f.agrupadosDblClick();
        QCOMPARE(d.lastText(), nothing(KeyAction::Deletion));
        QCOMPARE(status.told, QStringList());
    }

    // The km plan registry: a row altered after B changed what it shows or moved it to another
    // company.
    void kmPlan_data() {
        QTest::addColumn<QStringList>("change");
        // The UPDATE has no WHERE because kmPlan leaves only rows of service 010 in the plan.
        QTest::newRow("B's closing executed the service")
            << QStringList{"UPDATE MANKMSER SET K_KM = 0, K_PEN = 'N', K_UEX = '2024-03-08'"};
        // The km, the pending mark and the date keep the values A shows; only the company differs.
        // The vehicle and its plan row move together.
        QTest::newRow("B moved the vehicle to company 002")
            << QStringList{"UPDATE MANCARRO SET C_EMP = '002' WHERE C_COD = '100'",
                           "UPDATE MANKMSER SET K_EMP = '002' WHERE K_CAR = '100'"};
        // The new inclusion is represented by its result, a plan row with 0 km and no last
        // execution.
        QTest::newRow("B deleted the service and included it again")
            << QStringList{"UPDATE MANKMSER SET K_KM = 0, K_PEN = 'N', K_UEX = NULL"};
    }
    void kmPlan() {
        QFETCH(QStringList, change);
        oficina("S");
        // Gives the row 4000 km, a pending mark and a last execution on 15/01/2024, so that each
        // change of figures in the data rows differs from what A has on screen.
        db::execute(db(),
                    "UPDATE MANKMSER SET K_KM = 4000, K_PEN = 'S', K_UEX = ? WHERE K_SER = '010'",
                    {QDate(2024, 1, 15)});
        db::execute(db(), "DELETE FROM MANKMSER WHERE K_SER <> '010'");
        ScriptedDialogs d;
        TT_cad_km f(db());
        f.show();
        typeAndLeave(f, "cod", "010");
        typeAndLeave(f, "car", "100");
        QVERIFY(child<QWidget>(f, "alterar")->isEnabled());
        b_->run(change);
        const QStringList before = stored(db());
        // Typed after B's change, so that A has something of its own to write when alterar is
        // clicked.
        child<TDataEdit>(f, "dat")->setText(QStringLiteral("05/03/2024"));
        fixture::StatusBar status;
        click(f, "alterar");
        QCOMPARE(d.lastText(), nothing(KeyAction::Alteration));
        QCOMPARE(stored(db()), before);
        QCOMPARE(status.told, QStringList());
    }

    // The definitive deletion of executed services lists the rows it deleted: a row deleted
    // meanwhile (here through this connection, as the job holds the rows it read) is not listed.
    void executedServicesDeletionListsWhatItDeleted() {
        oficina("S");
        ordem9(db(), "F");
        // A second execution on order 9, so that the job reads two rows, 010 and 020, and one of
        // them can vanish before it is deleted.
        db::execute(db(),
                    "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_DFI) VALUES (9, '020', "
                    "'SERVICO 020', ?)",
                    {QDate(2024, 3, 4)});
        ServiceDeletion request;
        request.company = QStringLiteral("001");
        request.firstService = QStringLiteral("010");
        request.lastService = QStringLiteral("020");
        const ServiceDeletionResult r = deleteExecutedServices(
            db(), request, [&](const QString& step, const QList<DeletionLine>&) {
                // The callback gets the job's progress texts, and this step comes after the rows
                // were read and before they are deleted. The test depends on the text: if the
                // wording changed, 020 would not be removed here and would be listed, and the
                // comparison below would fail.
                if (step.startsWith(QStringLiteral("Excluindo Serviços Executados")))
                    db::execute(db(), "DELETE FROM MANSEXEC WHERE E_SER = '020'");
            });
        QStringList listed;
        for (const DeletionLine& l : r.lines)
            listed << l.E_SER;
        QCOMPARE(listed, QStringList{"010"});
        // Both rows are gone, 010 deleted by the job and 020 by the callback, yet only the first
        // was listed.
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 0);
    }

    // The orders left without executed services go with their defects, each only as read: B
    // deleted order 9 meanwhile and entered another request of vehicle 200 under its number,
    // which stays with its defect.
    void emptiedOrderGoesOnlyAsRead() {
        oficina("S");
        ordem9(db(), "F");
        ServiceDeletion request;
        request.company = QStringLiteral("001");
        // 010 is the only service executed on order 9, so deleting it leaves the order without
        // executions and makes the order itself due for deletion.
        request.firstService = request.lastService = QStringLiteral("010");
        const ServiceDeletionResult r = deleteExecutedServices(
            db(), request, [&](const QString& step, const QList<DeletionLine>&) {
                // B steps in just before the order is deleted, on its own connection. Should the
                // step be announced more than once, the same statements leave the same rows: order
                // 9 of vehicle 200 in status A, with the single defect PORTA.
                if (step.startsWith(QStringLiteral("Excluindo Ordem de Serviço")))
                    b_->run({"DELETE FROM MANDEFEI WHERE D_OSE = 9",
                             "UPDATE MANMOVIM SET M_CAR = '200', M_SIT = 'A' WHERE M_OSE = 9",
                             "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, "
                             "D_NAT, D_DEF) VALUES (9, 1, '01', '02', 3, 'PORTA', 'P', 0)"});
            });
        QCOMPARE(r.lines.size(), 1);
        // The deleted execution is still reported, but its line must not claim that the order went
        // with it.
        QVERIFY(!r.lines.first().orderDeleted);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANMOVIM WHERE M_CAR = '200'"), 1);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANDEFEI WHERE D_DES = 'PORTA'"), 1);
    }
};

DARVO_TEST(TestMaintenanceChangedElsewhere)

} // namespace test_maintenance_changed_elsewhere

#include "test_maintenance_changed_elsewhere.moc"
