/*
 * Checks the transfer of a vehicle to another fleet number or company, both as a database
 * operation and through its form. Two kinds of database are used: one is seeded in every listed
 * table and transferred once in initTestCase, and the row checks only read its result; the other
 * tests get a new session each, holding vehicles 100 and OUTRO of company 002. The usual move is
 * 100 of company 002 to 200 of company 003, with 001 and 004 as bystanders. The current company
 * and the session settings are global, so allowCompanies must run before a transfer or a form.
 */
#include "scripted_dialogs.h"
#include "shared/form_fixture.h"
#include "shared/registry_fixture.h"
#include "shared/rows_fixture.h"
#include "test_db.h"
#include "test_registry.h"

#include "controls/textedit.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "registry/renumbering/i_troca.h"
#include "registry/renumbering/renumbering.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace test_renumbering {

using namespace registry;

namespace {

// The source and target companies and the old and new numbers are the defaults of request(). OUTRO
// is a second vehicle of the source company, whose rows must come through a transfer unchanged.
const QString Source = QStringLiteral("002");
const QString Target = QStringLiteral("003");
const QString OldCode = QStringLiteral("100");
const QString NewCode = QStringLiteral("200");
const QString OtherCode = QStringLiteral("OUTRO");
// Companies whose rows of the old number are seeded in every table that has a company column.
const QStringList SeededCompanies = {QStringLiteral("001"), Source, QStringLiteral("004")};

// Names a table and the columns the checks filter on. An empty company or condition means the
// table is handled without such a column, and seedTable and companiesOf both branch on that.
struct Seeded {
    QString table, vehicle, company, condition;
};

// The tables the transfer touches, and two it must not: seeded with rows of the old number in
// three companies (a tyre or battery table also with a row in another condition) and a row of
// another vehicle.
const QList<Seeded>& seededTables() {
    // Built on first use and kept until the program ends, so the references handed out by seeded()
    // stay valid.
    static const QList<Seeded> tables = [] {
        QList<Seeded> t;
        auto add = [&](const char* table, const char* vehicle, const char* company,
                       const char* condition = "") {
            t.append({QString::fromLatin1(table), QString::fromLatin1(vehicle),
                      QString::fromLatin1(company), QString::fromLatin1(condition)});
        };
        add("MANTROCA", "T_CAR", "T_EMP");
        add("MANABAST", "A_CAR", "A_EMP");
        add("MANOCORR", "B_VEI", "B_EMP");
        add("MANMOVIM", "M_CAR", "M_EMP");
        add("MANTACOG", "T_CAR", "T_EMP");
        add("PNEMOVTR", "MT_CAR", "MT_EMP");
        add("BATMOVTR", "MT_CAR", "MT_EMP");
        add("ESTMOVIM", "M_CAR", "M_EMP");
        add("ESTSAIDA", "S_CAR", "S_EMP");
        // Only this table and BATERIAS name a condition column, so only they receive the extra row
        // in condition 2.
        add("PNEPNEU", "P_CA", "P_EM", "P_CO");
        add("BATERIAS", "P_CA", "P_EM", "P_CO");
        add("MANKMSER", "K_CAR", "K_EMP");
        add("MANBATER", "B_CA", "B_EM");
        add("RECAVARI", "A_CAR", "A_EMP");
        add("RECESPEC", "E_CAR", "E_EMP");
        add("RECINFMO", "I_CAR", "I_EMP");
        add("RECMULTA", "M_NUM", "M_EMP");
        add("RECVIAGE", "V_VEI", "V_EMP");
        add("RECTROCA", "T_CAR", "T_EMP");
        add("RECRECEI", "R_CAR", "R_EMP");
        add("RECGUIAS", "G_CAR", "G_EMP");
        add("MANODOME", "O_CAR", "O_EMP");
        // From here to MANMOVBRELUM no company column is given. Such a table gets one row for the
        // old number instead of three, and the checks can only count its rows.
        add("MANCADEXT", "E_CAR", "");
        add("MANMOVEXT", "EX_CAR", "");
        add("MANCADGPS", "G_CAR", "");
        add("MANMOVGPS", "MG_CAR", "");
        add("MANCADCAM", "C_CAR", "");
        add("MANMOVCAM", "MC_CAR", "");
        add("MANCADDVR", "D_CAR", "");
        add("MANMOVDVR", "MD_CAR", "");
        add("MANCADBRELUM", "C_CAR", "");
        add("MANMOVBRELUM", "MC_CAR", "");
        add("MANMOTOR", "M_CAR", "M_EMP");
        add("MANIMAGE_DOC", "ID_COD", "ID_EMP");
        return t;
    }();
    return tables;
}

// Finds the column names for a table named in a data row. A name missing from the list ends the
// program through qFatal, so a new row needs its table in seededTables first.
const Seeded& seeded(const QString& table) {
    for (const Seeded& s : seededTables())
        if (s.table == table)
            return s;
    qFatal("table %s not seeded", qPrintable(table));
}

// Writes the starting rows of one table. PNEPNEU, for example, gets five: number 100 in companies
// 001, 002 and 004, OUTRO in 002, and number 100 in 001 once more with condition 2. A table
// without a company column gets just two, 100 and OUTRO.
void seedTable(db::Database& db, const Seeded& s) {
    auto row = [&](const QString& vehicle, const QString& company, const QString& condition) {
        // Only the columns named for the table are set, so the same lambda serves tables with and
        // without company and condition.
        QVariantMap v{{s.vehicle, vehicle}};
        if (!s.company.isEmpty())
            v.insert(s.company, company);
        if (!s.condition.isEmpty())
            v.insert(s.condition, condition);
        fixture::insertRow(db, s.table, v);
    };
    const QStringList companies = s.company.isEmpty() ? QStringList{Source} : SeededCompanies;
    for (const QString& company : companies)
        row(OldCode, company, QStringLiteral("1"));
    row(OtherCode, Source, QStringLiteral("1"));
    // Same number and company as an ordinary row but another condition, so if it moves, the
    // transfer has ignored the condition.
    if (!s.condition.isEmpty())
        row(OldCode, QStringLiteral("001"), QStringLiteral("2"));
}

// Companies of the rows of `vehicle` in a seeded table (the table's only row when it has no
// company column counts as the source's).
QStringList companiesOf(db::Database& db, const Seeded& s, const QString& vehicle,
                        const QString& condition = QStringLiteral("1")) {
    // The vehicle number is bound as a parameter, while the condition is written into the text.
    // Condition 1 is the default, so the rows in condition 2 appear only when asked for.
    QString where = s.vehicle + QStringLiteral(" = ?");
    if (!s.condition.isEmpty())
        where += QStringLiteral(" AND %1 = '%2'").arg(s.condition, condition);
    // Each matching row is counted as one entry of the source. One row gives a list holding 002
    // once, and a duplicated row would give it twice and fail the comparison.
    if (s.company.isEmpty()) {
        const int n = int(fixture::columnValues(db, s.table, s.vehicle, where, {vehicle}).size());
        return QStringList(n, Source);
    }
    return fixture::columnValues(db, s.table, s.company, where, {vehicle});
}

// Includes a valid vehicle and then sets its condition. The update matches the number alone, so
// the same number must not be added in two companies with different conditions. The chassis
// contains the number, which makes the vehicle recognisable after it has been renumbered.
void addVehicle(db::Database& db, const QString& company, const QString& code,
                const QString& condition = QStringLiteral("A")) {
    registry::Vehicle v = fixture::validVehicle(code);
    v.C_CNU = QStringLiteral("CHASSI-") + code;
    QCOMPARE(includeVehicle(db, v, company), std::nullopt);
    db::execute(db, QStringLiteral("UPDATE MANCARRO SET C_CON = ? WHERE C_COD = ?"),
                {condition, code});
}

// Makes 002 the current company and allows four companies; 009 is left out and serves as the
// forbidden one. The list entries begin with the company code, which the form tests use to find
// the target.
void allowCompanies() {
    generic::cod_empresa = Source;
    Session& s = Session::instance();
    s.setAllowedCompanies({QStringLiteral("001"), Source, Target, QStringLiteral("004")});
    s.setCompanyList({QStringLiteral("001 PRIMEIRA"), Source + QStringLiteral(" SEGUNDA"),
                      Target + QStringLiteral(" TERCEIRA"), QStringLiteral("004 QUARTA")});
    // A company switch through the session ends here: the selector accepts any code and makes it
    // current.
    s.setSelector([](const QString& code) {
        generic::cod_empresa = code;
        return true;
    });
}

// The helper takes the new number first because the tests vary it most, while the request itself
// is ordered source, old number, target, new number.
TransferRequest request(const QString& newCode = NewCode, const QString& target = Target) {
    return {Source, OldCode, target, newCode};
}

// The transfer of the vehicle as a look-up finds it now.
TransferResult transfer(db::Database& db, const TransferRequest& r,
                        const TransferProgress& progress = {}) {
    // The transfer wants the identity of the vehicle as it was looked up. For a number that does
    // not exist an empty identity is passed, which leads to the refusal expected for vehicle 999.
    return transferVehicle(
        db, r, findVehicleIdentity(db, r.sourceCompany, r.oldCode).value_or(VehicleIdentity{}),
        Session::instance().allowedCompanies(), progress);
}

} // namespace

// The change of fleet number or company: which rows follow the vehicle, what is refused, how a
// failing statement is handled, and the form.
class TestRenumbering : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rowsFollowTheVehicle_data();
    void rowsFollowTheVehicle();
    void vehicleRowCopied();

    void newNumberChecks_data();
    void newNumberChecks();
    void refusedBeforeWriting_data();
    void refusedBeforeWriting();
    void failingStatements_data();
    void failingStatements();

    void formFlow();
    void formRefusesTakenNumber();
    void formActsOnTheVehicleLookedUp_data();
    void formActsOnTheVehicleLookedUp();

private:
    // One transfer over every seeded table, shared by the row checks.
    std::unique_ptr<TestDb> world_;
    // The result, steps and stages of the single transfer are filled in initTestCase and only read
    // afterwards, so the row checks do not depend on each other.
    TransferResult worldResult_;
    QList<int> worldSteps_;
    QStringList worldStages_;

    // Stays null during the row checks, which work on world_. Calling db() there would dereference
    // a null pointer.
    std::unique_ptr<fixture::FormSession> session_;
    db::Database& db() { return session_->t->db(); }
    // Vehicle 100 starts in condition V so that its change to A in the copied row can be seen.
    // These two are the only vehicles the seeding adds.
    void seedVehicle(db::Database& db) {
        addVehicle(db, Source, OldCode, QStringLiteral("V"));
        addVehicle(db, Source, OtherCode);
    }
};

void TestRenumbering::initTestCase() {
    // A notice raised while seeding or transferring counts as a failure, since the shared result
    // would be worthless for every row check.
    db::ErrorPolicy::setNotice([](db::Database&, const QString& m) { QFAIL(qPrintable(m)); });
    world_ = std::make_unique<TestDb>();
    db::Database& db = world_->db();
    fixture::seedCatalogues(db);
    allowCompanies();
    seedVehicle(db);
    // Emptied before the transfer so that vehicleRowCopied can check that a null date is copied as
    // null and not as some default date.
    db::execute(db, QStringLiteral("UPDATE MANCARRO SET C_VSE = NULL WHERE C_COD = ?"), {OldCode});
    // Every table must be filled before the transfer below, because it runs only once and later
    // rows would never be moved.
    for (const Seeded& s : seededTables())
        seedTable(db, s);
    // The step is recorded on each call, but the stage only when it has text, because a call may
    // advance the progress without announcing a new stage.
    worldResult_ = transfer(db, request(), [this](const QString& stage, int step) {
        worldSteps_ << step;
        if (!stage.isEmpty())
            worldStages_ << stage;
    });
}

void TestRenumbering::cleanupTestCase() {
    // The shared database is released here, after the last row check. The notice, selector and
    // company list are static or belong to the singleton session, so they are emptied explicitly.
    world_.reset();
    db::ErrorPolicy::setNotice({});
    Session::instance().setSelector({});
    Session::instance().setCompanyList({});
}

void TestRenumbering::init() {
    // The row checks read the shared database, so a session for each of their many data rows would
    // be wasted work. A new test that uses world_ has to be added to this condition, or it will
    // get a session too.
    if (QString::fromLatin1(QTest::currentTestFunction()).startsWith(u"rowsFollow") ||
        QString::fromLatin1(QTest::currentTestFunction()) == u"vehicleRowCopied")
        return;
    session_ = std::make_unique<fixture::FormSession>();
    allowCompanies();
    seedVehicle(db());
}

void TestRenumbering::cleanup() {
    // Does nothing after the row checks, where no session was created.
    session_.reset();
}

// Which of the old number's rows (companies 001, 002 = source, 004) carry the new number after
// the transfer, and in which company.
void TestRenumbering::rowsFollowTheVehicle_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("moved");  // companies of the rows now under the new number
    QTest::addColumn<QStringList>("stayed"); // companies of the rows still under the old one
    const QStringList none;
    const QStringList seededAll = SeededCompanies;
    // Three times 003: the rows of all three companies take the new number and end up in the
    // target company, whatever company they had before.
    const QStringList toTarget(3, Target);
    const QStringList sourceOnly{Source};
    const QStringList othersOnly{QStringLiteral("001"), QStringLiteral("004")};
    const QStringList only001{QStringLiteral("001")};
    const QStringList not001{Source, QStringLiteral("004")};

    // These tables follow the number across all companies and the company is rewritten, so 001,
    // 002 and 004 all become 003.
    for (const char* t : {"MANABAST", "MANMOVIM", "MANTACOG", "ESTSAIDA", "MANKMSER", "RECESPEC",
                          "RECINFMO", "RECMULTA", "RECVIAGE"})
        QTest::newRow(t) << t << toTarget << none;
    // Here too every company's row takes the new number, but each keeps its own company, so the
    // list is the seeded one.
    for (const char* t : {"MANTROCA", "MANBATER", "RECAVARI", "RECTROCA", "RECRECEI", "RECGUIAS",
                          "MANODOME", "BATERIAS"})
        QTest::newRow(t) << t << seededAll << none;
    // The single row of each of these takes the new number. The 002 expected is what companiesOf
    // reports for a table without a company column, not a stored value.
    for (const char* t : {"MANCADEXT", "MANMOVEXT", "MANCADGPS", "MANMOVGPS", "MANCADCAM",
                          "MANMOVCAM", "MANCADDVR", "MANMOVDVR", "MANCADBRELUM"})
        QTest::newRow(t) << t << sourceOnly << none;
    // The breakdowns of the current company follow under the new number but stay in it.
    QTest::newRow("MANOCORR") << "MANOCORR" << sourceOnly << othersOnly;
    // Only the source company's row moves, and it changes to 003. The rows of 001 and 004 keep the
    // old number.
    for (const char* t : {"ESTMOVIM", "MANMOTOR", "MANIMAGE_DOC"})
        QTest::newRow(t) << t << QStringList{Target} << othersOnly;
    // Only the row of company 001 takes the new number, and it stays in 001. The rows of 002 and
    // 004 keep the old number, although 002 is the source.
    for (const char* t : {"PNEMOVTR", "BATMOVTR", "PNEPNEU"})
        QTest::newRow(t) << t << only001 << not001;
    // This table is expected to stay as seeded: no row under the new number, one still under the
    // old.
    QTest::newRow("MANMOVBRELUM") << "MANMOVBRELUM" << none << sourceOnly;
}

void TestRenumbering::rowsFollowTheVehicle() {
    QFETCH(QString, table);
    QFETCH(QStringList, moved);
    QFETCH(QStringList, stayed);
    // If the shared transfer failed, each row stops here with its message instead of reporting a
    // misleading difference in some table.
    QVERIFY2(worldResult_.done, qPrintable(worldResult_.message));
    db::Database& db = world_->db();
    const Seeded& s = seeded(table);
    // The three comparisons cover the whole table: what moved, what stayed, and the other vehicle
    // untouched. For a table with a condition they look at condition 1 only.
    QCOMPARE(companiesOf(db, s, NewCode), moved);
    QCOMPARE(companiesOf(db, s, OldCode), stayed);
    QCOMPARE(companiesOf(db, s, OtherCode), QStringList{Source});
    if (!s.condition.isEmpty()) // a tyre or battery in another condition stays
        QCOMPARE(companiesOf(db, s, OldCode, QStringLiteral("2")), QStringList{"001"});
}

// The vehicle row under the new company and number: active again, the old number kept as the
// previous one, null dates still null; the old row is gone; the progress went through every step.
void TestRenumbering::vehicleRowCopied() {
    QCOMPARE(worldResult_.message, TransferDone);
    QVERIFY(worldResult_.skipped.isEmpty());
    db::Database& db = world_->db();
    // The search has no company filter, so an old row left in any company would be found.
    QCOMPARE(fixture::columnValues(db, QStringLiteral("MANCARRO"), QStringLiteral("C_EMP"),
                                   QStringLiteral("C_COD = ?"), {OldCode}),
             QStringList());
    db::Query q(db);
    // Covers what the transfer sets (company, condition, previous number) as well as what it must
    // carry over unchanged: a date, the chassis, the km with its decimals and C_FIL, which stays
    // 001 although the company becomes 003.
    q.exec(QStringLiteral("SELECT C_EMP, C_CON, C_ANTERIOR, C_VSE, C_DCE, C_CNU, C_KM, C_FIL "
                          "FROM MANCARRO WHERE C_COD = ?"),
           {NewCode});
    QVERIFY(q.next());
    QCOMPARE(q.text(0), Target);
    QCOMPARE(q.text(1), QStringLiteral("A"));
    QCOMPARE(q.text(2), OldCode);
    QVERIFY(q.isNull(3));
    QCOMPARE(q.date(4), QDate(2024, 3, 15));
    QCOMPARE(q.text(5), QStringLiteral("CHASSI-100"));
    QCOMPARE(q.fixed(6), Fixed::fromDouble(1234.5));
    QCOMPARE(q.text(7), QStringLiteral("001"));
    // A second row would mean that the number had been created twice.
    QVERIFY(!q.next());

    // The last step reported must equal the announced total, or a progress bar scaled to
    // transferSteps() would stop short of its end.
    QCOMPARE(worldSteps_.last(), transferSteps());
    QCOMPARE(worldStages_.first(), QStringLiteral(" Criando novo Número de Ordem..."));
    QCOMPARE(worldStages_.last(), QStringLiteral(" Excluindo veículo anterior..."));
    QVERIFY(
        worldStages_.contains(QStringLiteral(" Transferindo Multas de Transito (RECMULTA)...")));
}

// The new number is refused where the target company or any third company has it; the vehicle
// may keep its own number when it changes company.
void TestRenumbering::newNumberChecks_data() {
    // The first column holds company and number in one text, so 004 200 adds vehicle 200 to
    // company 004. An empty text adds nothing beyond the two vehicles from init.
    QTest::addColumn<QString>("existing"); // "company code" of a vehicle added first, or empty
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("free number") << ""
                                 << "200" << Target << "";
    QTest::newRow("taken in the target company") << "003 200"
                                                 << "200" << Target << TransferNumberTaken;
    QTest::newRow("taken in a third company")
        << "004 200"
        << "200" << Target << transferNumberTakenElsewhere(QStringLiteral("004"));
    // The vehicle itself holds number 100 in 002, yet this is no clash, because the old row goes
    // away with the transfer. With 002 as the target as well, the next row, nothing would change
    // and the number counts as taken.
    QTest::newRow("own number, other company") << ""
                                               << "100" << Target << "";
    QTest::newRow("own number, same company") << ""
                                              << "100" << Source << TransferNumberTaken;
    // Nothing has to be added because init already put OUTRO into 002. With 003 as the target,
    // that company counts as a third one, so the refusal names it.
    QTest::newRow("another vehicle of the source company")
        << "" << OtherCode << Target << transferNumberTakenElsewhere(Source);
}

void TestRenumbering::newNumberChecks() {
    QFETCH(QString, existing);
    QFETCH(QString, newCode);
    QFETCH(QString, target);
    QFETCH(QString, refusal);
    if (!existing.isEmpty())
        addVehicle(db(), existing.left(3), existing.mid(4));
    const TransferRequest r = request(newCode, target);
    // An accepted number returns no refusal; the default Refusal turns that into an empty message,
    // so one comparison serves both outcomes.
    QCOMPARE(checkNewNumber(db(), r).value_or(Refusal{}).message, refusal);
    // The transfer itself checks again and writes nothing when refused.
    const TransferResult result = transfer(db(), r);
    // Success is expected exactly when the check gave no message. Otherwise the same text comes
    // back, and the old row must still be in company 002.
    QCOMPARE(result.done, refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(result.message, refusal);
        QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_EMP"),
                                       QStringLiteral("C_COD = ?"), {OldCode}),
                 QStringList{Source});
    }
}

void TestRenumbering::refusedBeforeWriting_data() {
    QTest::addColumn<QString>("oldCode");
    QTest::addColumn<QString>("newCode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    // Two blanks count as no number at all, so the field is not judged by its length alone.
    QTest::newRow("blank new number") << "100"
                                      << "  " << Target << TransferNumberMissing;
    // Company 009 is not among those set by allowCompanies, so the transfer is refused although
    // the number is free.
    QTest::newRow("company the user may not enter") << "100"
                                                    << "200"
                                                    << "009" << Session::refusedMessage();
    // Number 999 was never included, which stands for a vehicle deleted between look-up and
    // transfer. The result is the same text as for a record changed elsewhere.
    QTest::newRow("vehicle gone") << "999"
                                  << "200" << Target
                                  << changedElsewhere(KeyAction::Alteration).message;
}

void TestRenumbering::refusedBeforeWriting() {
    QFETCH(QString, oldCode);
    QFETCH(QString, newCode);
    QFETCH(QString, target);
    QFETCH(QString, message);
    const TransferResult r = transfer(db(), {Source, oldCode, target, newCode});
    QVERIFY(!r.done);
    QCOMPARE(r.message, message);
    // Still the two vehicles from init: no copy was left under the new number, and none was
    // removed.
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO")), 2);
}

// A clash in a "continue" table skips that table alone and lists it in place of the success
// text; a clash in a "stop" table (also the carried components and documents) undoes everything.
void TestRenumbering::failingStatements_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("vehicleColumn");
    QTest::addColumn<QVariantMap>("clash"); // a row of the target company that the move hits
    QTest::addColumn<QVariantMap>("moving");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("message");
    // Turns pairs of column name and value into the map that insertRow takes, which keeps the rows
    // below readable.
    auto map = [](std::initializer_list<std::pair<const char*, QVariant>> l) {
        QVariantMap m;
        for (const auto& p : l)
            m.insert(QString::fromLatin1(p.first), p.second);
        return m;
    };
    // The same document in two companies: A, X, 7 exists in 002 for vehicle 100 and in 003 for
    // OUTRO. Changing the company of the first to 003 makes the keys equal and the statement
    // fails.
    const QVariantMap doc = map({{"S_ALM", "A"}, {"S_TIP", "X"}, {"S_DOC", "7"}});
    QVariantMap exit = doc, exitClash = doc;
    exit.insert(QStringLiteral("S_EMP"), Source);
    exit.insert(QStringLiteral("S_CAR"), OldCode);
    exitClash.insert(QStringLiteral("S_EMP"), Target);
    exitClash.insert(QStringLiteral("S_CAR"), OtherCode);
    QTest::newRow("stock exit: continue")
        << "ESTSAIDA"
        << "S_CAR" << exitClash << exit << true
        << QStringLiteral("Mudança de Número de Ordem realizada, exceto nas tabelas abaixo, que "
                          "continuam com o número anterior:\r\n- Movimento de Saída de Estoque. "
                          "Tabela ESTSAIDA");
    // The moving row 002, 100, 001 would become 003, 200, 001, which is exactly the row already
    // there. This failure ends the whole transfer.
    QTest::newRow("km plan: stop")
        << "MANKMSER"
        << "K_CAR" << map({{"K_EMP", Target}, {"K_CAR", NewCode}, {"K_SER", "001"}})
        << map({{"K_EMP", Source}, {"K_CAR", OldCode}, {"K_SER", "001"}}) << false
        << QStringLiteral("Tentativa de violação de Chave Primária !\r\nMovimento de Km e "
                          "Serviços. Tabela MANKMSER");
    // The vehicle number plays no part in this clash: component 000777 already exists in 003, so
    // the change of company alone is enough.
    QTest::newRow("mounted component: stop")
        << "MANMOTOR"
        << "M_CAR" << map({{"M_EMP", Target}, {"M_COD", "000777"}})
        << map({{"M_EMP", Source}, {"M_COD", "000777"}, {"M_CAR", OldCode}}) << false
        << QStringLiteral("Tentativa de violação de Chave Primária !\r\nComponentes montados no "
                          "Veículo. Tabela MANMOTOR");
    // Document 1 of vehicle 100 would become document 1 of 200 in company 003, which is already
    // taken.
    QTest::newRow("document: stop")
        << "MANIMAGE_DOC"
        << "ID_COD" << map({{"ID_EMP", Target}, {"ID_COD", NewCode}, {"ID_SEQ", 1}})
        << map({{"ID_EMP", Source}, {"ID_COD", OldCode}, {"ID_SEQ", 1}}) << false
        << QStringLiteral("Tentativa de violação de Chave Primária !\r\nDocumentos do Veículo. "
                          "Tabela MANIMAGE_DOC");
}

void TestRenumbering::failingStatements() {
    QFETCH(QString, table);
    QFETCH(QString, vehicleColumn);
    QFETCH(QVariantMap, clash);
    QFETCH(QVariantMap, moving);
    QFETCH(bool, done);
    QFETCH(QString, message);
    // The clash must come back in the result's message. If it reached the user through the notice
    // instead, the test would fail.
    db::ErrorPolicy::setNotice([](db::Database&, const QString& m) { QFAIL(qPrintable(m)); });
    // The two rows can coexist because they still differ in company; they collide only once the
    // transfer rewrites the moving one.
    fixture::insertRow(db(), table, clash);
    fixture::insertRow(db(), table, moving);
    // Rows before and after the failing statement.
    fixture::insertRow(db(), QStringLiteral("MANABAST"),
                       {{QStringLiteral("A_EMP"), Source}, {QStringLiteral("A_CAR"), OldCode}});
    fixture::insertRow(db(), QStringLiteral("RECGUIAS"), {{QStringLiteral("G_CAR"), OldCode}});

    const TransferResult r = transfer(db(), request());
    QCOMPARE(r.done, done);
    QCOMPARE(r.message, message);
    // The number that the vehicle and the unrelated rows must carry. If the transfer went on it is
    // 200 everywhere except in the skipped table; if it stopped, everything is back at 100, even
    // what had been moved before the failure.
    const QString after = done ? NewCode : OldCode;
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_EMP"),
                                   QStringLiteral("C_COD = ?"), {after}),
             QStringList{done ? Target : Source});
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANABAST"), QStringLiteral("A_CAR")),
             QStringList{after});
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("RECGUIAS"), QStringLiteral("G_CAR")),
             QStringList{after});
    // The row that clashed keeps the old number.
    QVERIFY(fixture::columnValues(db(), table, vehicleColumn).contains(OldCode));
    db::ErrorPolicy::setNotice({});
}

// The form: the vehicle of the current company is looked up and shown, the new number checked on
// exit, "&Transferir" enabled with both numbers, the stages shown, the success said and the form
// cleared.
void TestRenumbering::formFlow() {
    ScriptedDialogs& d = *session_->dialogs;
    TT_i_troca form(db());
    form.show();
    // Within this test the name means the button and hides the helper function transfer().
    auto* transfer = fixture::child<QPushButton>(form, "incluir");
    QVERIFY(!transfer->isEnabled());

    fixture::typeAndLeave(form, "car", QStringLiteral("999"));
    QCOMPARE(d.lastText(), TransferVehicleNotFound);
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QString());

    // The typed number is normalised on exit: the leading blank goes and blanks are filled in on
    // the right. The look-up then fills plate and chassis, but one number alone does not enable
    // the button.
    fixture::typeAndLeave(form, "car", QStringLiteral(" 100"));
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QStringLiteral("100     "));
    QCOMPARE(fixture::child<QLabel>(form, "placa")->text(), QStringLiteral("ABC1234"));
    QCOMPARE(fixture::child<QLabel>(form, "chassi")->text(), QStringLiteral("CHASSI-100"));
    QVERIFY(!transfer->isEnabled());

    auto* todas2 = fixture::child<QComboBox>(form, "todas2");
    // The target starts on the current company, 002, and must be changed before the new number is
    // typed, as the number is checked against the chosen company.
    QCOMPARE(todas2->currentText().left(3), Source);
    // Changing the index from code does not emit activated, which Qt keeps for a user's choice.
    // The reaction to a new target is therefore triggered by hand further down.
    todas2->setCurrentIndex(todas2->findText(Target, Qt::MatchStartsWith));
    fixture::typeAndLeave(form, "car2", QStringLiteral("200"));
    QVERIFY(transfer->isEnabled());

    // Another target company empties the new number.
    emit todas2->activated(todas2->currentIndex());
    QVERIFY(!transfer->isEnabled());
    QCOMPARE(fixture::child<QLineEdit>(form, "car2")->text(), QString());
    // The number has to be typed again, because choosing a company emptied it and disabled the
    // button.
    fixture::typeAndLeave(form, "car2", QStringLiteral("200"));

    d.clear();
    transfer->click();
    QCOMPARE(d.texts(), QStringList{TransferDone});
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_EMP"),
                                   QStringLiteral("C_COD = '200'")),
             QStringList{Target});
    // After the success message the form is back at its start: no number, no stage text, the
    // progress at zero and the button disabled.
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QString());
    QCOMPARE(fixture::child<QLabel>(form, "status")->text(), QString());
    QCOMPARE(fixture::child<QProgressBar>(form, "status2")->value(), 0);
    QVERIFY(!transfer->isEnabled());
}

// A number the target company has is refused on exit and leaves "&Transferir" as it was: pressed,
// it says the number is missing and keeps what the form shows.
void TestRenumbering::formRefusesTakenNumber() {
    ScriptedDialogs& d = *session_->dialogs;
    // Number 200 now exists in the target company, so it is refused, whereas 777 is free.
    addVehicle(db(), Target, NewCode);
    TT_i_troca form(db());
    form.show();
    auto* transfer = fixture::child<QPushButton>(form, "incluir");
    fixture::typeAndLeave(form, "car", OldCode);
    auto* todas2 = fixture::child<QComboBox>(form, "todas2");
    todas2->setCurrentIndex(todas2->findText(Target, Qt::MatchStartsWith));
    // A free number first enables the button, so the refusal that follows can be seen to leave it
    // enabled.
    fixture::typeAndLeave(form, "car2", QStringLiteral("777"));
    QVERIFY(transfer->isEnabled());
    fixture::typeAndLeave(form, "car2", NewCode);
    QCOMPARE(d.lastText(), TransferNumberTaken);
    QCOMPARE(fixture::child<QLineEdit>(form, "car2")->text(), QString());
    QVERIFY(transfer->isEnabled());
    d.clear();
    // The refused number was emptied, so the click finds none and says so. The plate stays, and
    // the user can go on with another number.
    transfer->click();
    QCOMPARE(d.texts(), QStringList{TransferNumberMissing});
    QCOMPARE(fixture::child<QLabel>(form, "placa")->text(), QStringLiteral("ABC1234"));
}

// The transfer moves the vehicle the old number's exit looked up, whose plate and chassis the
// panels show: an old number typed over without leaving the field, emptied, or the company
// switched elsewhere since, moves nothing and says why.
void TestRenumbering::formActsOnTheVehicleLookedUp_data() {
    QTest::addColumn<QString>("shown"); // the number typed over; "001": the company switched
    QTest::addColumn<QString>("message");
    const QString notShown = "Atenção !  A tela não mostra o veículo consultado (" +
                             OldCode.trimmed() + "). Nada foi alterado.";
    // Typing over or emptying the number gives the same message, because both are judged by the
    // vehicle looked up and not by the text in the field.
    QTest::newRow("another number") << "300" << notShown;
    QTest::newRow("number emptied") << "" << notShown;
    QTest::newRow("company switched")
        << "001"
        << "Atenção !  A empresa mudou para 001: o veículo consultado (" + OldCode.trimmed() +
               ") é da empresa " + Source + ". Nada foi alterado.";
}

void TestRenumbering::formActsOnTheVehicleLookedUp() {
    QFETCH(QString, shown);
    QFETCH(QString, message);
    ScriptedDialogs& d = *session_->dialogs;
    // Vehicle 300 exists in the source company, so a transfer that went by the typed number would
    // find it and move the wrong vehicle to 777.
    addVehicle(db(), Source, QStringLiteral("300"));
    TT_i_troca form(db());
    form.show();
    fixture::typeAndLeave(form, "car", OldCode);
    auto* todas2 = fixture::child<QComboBox>(form, "todas2");
    todas2->setCurrentIndex(todas2->findText(Target, Qt::MatchStartsWith));
    fixture::typeAndLeave(form, "car2", QStringLiteral("777"));
    // The value 001 is no number to type but the sign to switch the company through the session.
    // The field then still shows 100, and only the current company no longer matches.
    if (shown == u"001")
        QVERIFY(Session::instance().switchCompany(shown));
    else
        fixture::child<QLineEdit>(form, "car")->setText(shown);
    // Only the texts raised by the click are compared, so the refusal must be the sole message and
    // no success may follow it.
    d.clear();
    fixture::child<QPushButton>(form, "incluir")->click();
    QCOMPARE(d.texts(), QStringList{message});
    // Number 777 must not exist in any company, which covers both vehicle 100 and vehicle 300
    // having been moved.
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_EMP"),
                                   QStringLiteral("C_COD = '777'")),
             QStringList());
}

DARVO_TEST(TestRenumbering)

} // namespace test_renumbering

#include "test_renumbering.moc"
