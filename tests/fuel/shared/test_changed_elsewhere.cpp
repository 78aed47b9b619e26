// Two workstations on one database: a record that one form loaded and another workstation then
// changed, deleted, or deleted and entered again under the same key (or a company switched in
// another window) is neither altered, deleted nor taken back by the form: it says why, and every
// row, ledger and counter stays as the other workstation left it. Said before any question when
// the change came first; said by the write when it came while the question was up.

#include "controls/currencyedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/shown_keys.h"
#include "db/query.h"
#include "form_driver.h"
#include "fuel/daily_closing/daily_closing.h"
#include "fuel/daily_closing/fechamento.h"
#include "fuel/fuelling/dig_aba.h"
#include "fuel/fuelling/fuelling_entry.h"
#include "fuel/odometer_replacement/dig_troca_hodometro.h"
#include "fuel/odometer_replacement/odometer_replacement.h"
#include "fuel/prices/cad_precos.h"
#include "fuel/prices/prices.h"
#include "fuel/shared/pump_and_tank_days.h"
#include "fuel/special_km/dig_esp.h"
#include "fuel/special_km/special_km.h"
#include "fuel/stock_issue/i_estoque.h"
#include "fuel/tank_and_pump_moves/dig_mbom.h"
#include "fuel/tank_and_pump_moves/dig_odom.h"
#include "fuel/tanks_and_pumps/cad_bomb.h"
#include "fuel/tanks_and_pumps/cad_tanque.h"
#include "scripted_dialogs.h"
#include "shared/stock_fixture.h"
#include "test_registry.h"

#include <QComboBox>
#include <QFrame>
#include <QSqlRecord>
#include <QTest>
#include <memory>

namespace test_changed_elsewhere {

using fixture::child;
using fixture::fx;
using fixture::typeAndLeave;

namespace {

// Runs one data-driven test whose rows name a form, an outside change, its moment, the button to
// press and the message expected. Data flows from garage, which fills a fresh database for the
// row, through loaded, which opens the form on a record, to change, which alters that record
// through a second connection or switches the global company. The test then presses the button and
// compares a snapshot taken right after the change with the state the form leaves. The form and
// path strings are shared by the table, loaded and change, so a new row needs its branch in both.
const QDate Day(2024, 3, 5);
const QString Company = QStringLiteral("001");

// Every row of the tables the fuel forms write or move, as stored.
QStringList everything(db::Database& db) {
    // One string per table, headed by the table's name, so that a failed comparison shows which
    // table differs. An empty table still gives its name and a colon, and so keeps its place in
    // the list.
    QStringList out;
    for (const char* table : {"MANABAST", "MANMOVTA", "MANMOVBO", "MANCARRO", "MANKMSER",
                              "MANMOTOR", "MANTANQU", "MANBOMBA", "MANPRECOS", "MANFECHAMENTO",
                              "MAN_TROCA_HODOMETRO", "ESTSAIDA", "ESTMOVIM", "ESTITEM"}) {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
        // The width comes from the result itself, so a column added to a table joins the
        // comparison without a change here.
        const int columns = q.raw().record().count();
        QStringList rows;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << q.value(c).toString();
            rows << row.join(u'/');
        }
        // The SELECT has no ORDER BY, so the rows are sorted as text: two snapshots of the same
        // rows must be equal whatever order the database returns them in.
        rows.sort();
        out << QString::fromLatin1(table) + u':' + rows.join(u' ');
    }
    return out;
}

fuel::Fuelling fuelling(const QString& car, int seq, double litres, const QString& tank,
                        const QString& pump) {
    // Company and day are fixed here because the forms are opened on them; only vehicle, sequence,
    // diesel litres, tank and pump vary. Special km rows pass 0 litres with no tank or pump and
    // set A_HKM themselves.
    fuel::Fuelling a;
    a.A_EMP = Company;
    a.A_DAT = Day;
    a.A_CAR = car;
    a.A_SEQ = seq;
    a.A_ODI = fx(litres);
    a.A_DTA = tank;
    a.A_DBO = pump;
    return a;
}

// Vehicles 100 and 101 of company 001 with the stock side (warehouse D01 holding diesel tanks 001
// and 004, L01 the lubricant tank 002), diesel pumps 001 and 003, lubricant pump 002; on the day,
// two fuellings of vehicle 100 from tank and pump 001 (10 and 20 litres), their pump's readings
// 5,000 to 5,100 in company 001 and 7,000 to 7,050 with 20 litres of other uses in company 002,
// and the document "NF1" on tank 001's day.
void garage(db::Database& db) {
    // stockSide comes first: it brings tanks 001 and 002 and the warehouses, which is why only
    // tank 004 is added below.
    fixture::stockSide(db);
    fixture::parameters(db, {});
    // An UPDATE touches only what is there, so the parameter row has to be written before this.
    db::execute(db, "UPDATE MANPARAM SET P_MAT1 = ?, P_MAT2 = ?",
                {fixture::Diesel, fixture::TopUp});
    // The release password that the reopening of a closed day is answered with at the end of the
    // test.
    db::execute(db, "INSERT INTO SEGURANCA (S_EMP, S_COD2) VALUES ('001', 'LIBERA')");
    fixture::company(db, "001", "VIACAO TESTE");
    fixture::company(db, "002", "EXPRESSO OUTRA");
    fixture::chassis(db);
    fixture::vehicle(db, {.cod = "100", .km = 150000});
    fixture::vehicle(db, {.cod = "101", .km = 2000});
    // Without a WHERE it reaches both vehicles, and so has to follow their insertion.
    db::execute(db, "UPDATE MANCARRO SET P_MAT1 = ?", {fixture::Diesel});
    fixture::service(db, "010", "M");
    fixture::planRow(db, "001", "100", "010", 100);
    fixture::component(db, "001", "M1", 1, "100", 50);
    fixture::tank(db, "004", "D", "D01");
    fixture::pump(db, "001", "D");
    fixture::pump(db, "002", "L");
    fixture::pump(db, "003", "D");
    // Both diesel tanks get a movement on the day before, 4 March, so that the fuellings of 5
    // March have stock behind them. Tank 004 has none on the day itself, which leaves that day
    // free for the "included" row of the tank form.
    fixture::tankDay(db, "001", Day.addDays(-1), 0, 1000, 0);
    fixture::tankDay(db, "004", Day.addDays(-1), 0, 1000, 0);
    for (int seq : {1, 2}) {
        fuel::Fuelling a = fuelling("100", seq, 10 * seq, "001", "001");
        // saveFuelling returns something that tests true when it refuses, hence the negation. The
        // loop gives sequence 1 its 10 litres and sequence 2 its 20; the fuelling form loads the
        // second.
        QVERIFY(!fuel::saveFuelling(db, a, {}));
    }
    // Has no WHERE, so it must run before the pump day of company 002 is entered: placed after it,
    // it would overwrite the readings 7,000 and 7,050 with 5,000 and 5,100.
    db::execute(db, "UPDATE MANMOVBO SET M_INI = 5000, M_ENC = 5100");
    fixture::pumpDay(db, "002", "001", Day, 7000, 7050, 0);
    db::execute(db, "UPDATE MANMOVBO SET M_OUT = 20, M_TAN = '001' WHERE M_EMP = '002'");
    db::execute(db, "UPDATE MANMOVTA SET M_DOC = 'NF1' WHERE M_TAN = '001' AND M_DAT = ?", {Day});
}

fuel::ClosingParameters closingOfTheDay() {
    // Both the closing that loaded writes and the one that change writes take their parameters
    // from here, so the second falls on the same company, day and warehouse as the first.
    return {Company, Day, QStringLiteral("D01"), {}, {}, false};
}

} // namespace

// Qt Test calls init and cleanup around every data row, so no row sees what an earlier one wrote,
// and rows can be added or reordered freely.
class TestChangedElsewhere : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // These are process-wide globals that the forms work with, so they are set again for each
        // row; the company above all, since some rows change it.
        generic::cod_empresa = Company;
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
        generic::usa_comboio = QStringLiteral("N");
        generic::cod_usuario = QStringLiteral("ANA");
        generic::arquivo_configuracao = QString();
        // Today is held at 10 March 2024, five days after the day under test, so the result
        // doesn't depend on when the tests run.
        Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(8, 0)));
        t_ = std::make_unique<TestDb>();
        garage(t_->db());
        // A connection of its own name on the same settings: it reaches the same database as the
        // form's connection but shares no connection object with it, as a second workstation
        // would.
        other_ = std::make_unique<db::Database>(QStringLiteral("second_workstation"));
        other_->configure(t_->settings());
        QVERIFY(other_->open());
    }
    void cleanup() {
        // The second connection goes before the TestDb whose database it is open on.
        other_.reset();
        t_.reset();
        Clock::setFixed({});
        // The "company switched" rows leave 002 here; tests that run later in the same process
        // must find 001.
        generic::cod_empresa = Company;
    }

    void actsOnlyOnTheRecordLoaded_data();
    void actsOnlyOnTheRecordLoaded();

private:
    db::Database& db() { return t_->db(); }
    std::unique_ptr<QWidget> loaded(const QString& form, const QString& path);
    void change(const QString& form, const QString& path);

    std::unique_ptr<TestDb> t_;
    // Declared after t_, so it is also destroyed first should cleanup not have run.
    std::unique_ptr<db::Database> other_;
};

void TestChangedElsewhere::actsOnlyOnTheRecordLoaded_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("path");    // what the other workstation (or window) did
    QTest::addColumn<bool>("whileAsked"); // while the form's question was up
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // These three texts are asked of the program and not spelled out, so a new wording there needs
    // no change here. What the rows check is which of the three a form says.
    const QString deleted = changedElsewhere(KeyAction::Deletion).message;
    const QString altered = changedElsewhere(KeyAction::Alteration).message;
    const QString stored = changedElsewhere(KeyAction::Storing).message;
    const QString pumpSaved =
        QStringLiteral("Movimento da bomba já gravado nesta data: nada foi gravado.");
    // Builds the message for a company switched after loading, naming the record by its key and
    // ending in what was not done: "o dia consultado" with "05/03/2024" gives "... o dia
    // consultado (05/03/2024) é da empresa 001. Nada foi gravado." The caller's accented words
    // need fromUtf8.
    const auto switched = [](const char* what, const char* keys, const char* nothing) {
        return QStringLiteral("Atenção !  A empresa mudou para 002: %1 (%2) é da empresa 001. %3")
            .arg(QString::fromUtf8(what), QString::fromLatin1(keys), QString::fromUtf8(nothing));
    };
    // The hardest case for a form: the key (company, day, vehicle, sequence 2) exists again, but
    // with 50 litres from tank 004 in place of 20 from tank 001. Finding the key is not enough;
    // the contents have to be compared with what was loaded.
    QTest::newRow("fuelling deleted, deleted and entered again under its sequence")
        << "TT_dig_aba"
        << "entered again" << false << "excluir" << deleted;
    QTest::newRow("fuelling deleted, entered again while asked")
        << "TT_dig_aba"
        << "entered again" << true << "excluir" << deleted;
    QTest::newRow("fuelling deleted, deleted") << "TT_dig_aba"
                                               << "deleted" << false << "excluir" << deleted;
    QTest::newRow("pump reading altered, company switched")
        << "TT_dig_mbom"
        << "company switched" << false << "alterar"
        << switched("o movimento consultado", "05/03/2024, 001", "Nada foi alterado.");
    QTest::newRow("pump reading altered, end reading changed")
        << "TT_dig_mbom"
        << "changed" << false << "alterar" << altered;
    QTest::newRow("pump reading altered, changed while asked")
        << "TT_dig_mbom"
        << "changed" << true << "alterar" << altered;
    // A reading that has vanished has a message of its own, unlike a tank or pump that has
    // vanished, whose alteration answers with the general text for altered records.
    QTest::newRow("pump reading altered, deleted")
        << "TT_dig_mbom"
        << "deleted" << false << "alterar" << fuel::ReadingNotFound;
    // Inclusion starts from a day without a movement for pump 003; the other workstation enters
    // one first, so the form must not add a second or overwrite it.
    QTest::newRow("pump reading included, included")
        << "TT_dig_mbom"
        << "included" << false << "incluir" << pumpSaved;
    QTest::newRow("pump reading included, included while asked")
        << "TT_dig_mbom"
        << "included" << true << "incluir" << pumpSaved;
    QTest::newRow("tank day altered, document changed")
        << "TT_dig_odom"
        << "changed" << false << "alterar" << altered;
    QTest::newRow("tank day altered, changed while asked")
        << "TT_dig_odom"
        << "changed" << true << "alterar" << altered;
    QTest::newRow("tank day included, entries typed") << "TT_dig_odom"
                                                      << "included" << false << "incluir" << stored;
    QTest::newRow("tank day altered, company switched")
        << "TT_dig_odom"
        << "company switched" << false << "alterar"
        << switched("o movimento consultado", "05/03/2024, 001", "Nada foi alterado.");
    QTest::newRow("tank altered, deleted") << "TT_cad_tanque"
                                           << "deleted" << false << "alterar" << altered;
    QTest::newRow("tank altered, description changed")
        << "TT_cad_tanque"
        << "changed" << false << "alterar" << altered;
    QTest::newRow("tank deleted, entered again as lubricant")
        << "TT_cad_tanque"
        << "entered again" << false << "excluir" << deleted;
    QTest::newRow("tank deleted, entered again while asked")
        << "TT_cad_tanque"
        << "entered again" << true << "excluir" << deleted;
    QTest::newRow("pump altered, deleted") << "TT_cad_bomb"
                                           << "deleted" << false << "alterar" << altered;
    // The change is to the location, which is no part of the key, and still the deletion must be
    // refused: the clerk confirmed the deletion of a pump as it was shown.
    QTest::newRow("pump deleted, location changed while asked")
        << "TT_cad_bomb"
        << "changed" << true << "excluir" << deleted;
    // The button is called Alterar, yet the text expected is the one for a deletion.
    QTest::newRow("special km deleted, entered again with other km")
        << "TT_dig_esp"
        << "entered again" << false << "Alterar" << deleted;
    QTest::newRow("odometer replacement deleted, entered again")
        << "TT_dig_troca_hodometro"
        << "entered again" << false << "Excluir" << deleted;
    QTest::newRow("odometer replacement deleted, entered again while asked")
        << "TT_dig_troca_hodometro"
        << "entered again" << true << "Excluir" << deleted;
    QTest::newRow("prices altered, changed") << "TT_cad_precos"
                                             << "changed" << false << "Gravar" << altered;
    QTest::newRow("prices altered, changed while asked")
        << "TT_cad_precos"
        << "changed" << true << "Gravar" << altered;
    // The loaded period, from 1 January, is no longer the latest once another starts on 1 March,
    // so prices typed over it must not be stored.
    QTest::newRow("prices altered, a new period started")
        << "TT_cad_precos"
        << "new period" << false << "Gravar" << altered;
    QTest::newRow("day reopened, reopened and closed again")
        << "TT_fechamento"
        << "closed again" << false << "reabrir" << altered;
    QTest::newRow("day reopened, company switched")
        << "TT_fechamento"
        << "company switched" << false << "reabrir"
        << switched("o fechamento consultado", "05/03/2024", "Nada foi alterado.");
    // No loaded row is altered here: a fuelling is added to the day. The form has to compare the
    // whole set it would issue, not only the rows it holds.
    QTest::newRow("stock issue, a fuelling saved")
        << "TT_I_estoque"
        << "fuelling saved" << false << "fechar" << stored;
    QTest::newRow("stock issue, company switched")
        << "TT_I_estoque"
        << "company switched" << false << "fechar"
        << switched("o dia consultado", "05/03/2024", "Nada foi gravado.");
}

// The form with its record loaded as the clerk loads it, and whatever the clerk typed over it.
std::unique_ptr<QWidget> TestChangedElsewhere::loaded(const QString& form, const QString& path) {
    std::unique_ptr<QWidget> f;
    if (form == u"TT_dig_aba") {
        f = std::make_unique<fuel::TT_dig_aba>(db());
        f->show();
        typeAndLeave(*f, "dat", "05/03/2024");
        typeAndLeave(*f, "car", "100");
        typeAndLeave(*f, "seq", "2");
    } else if (form == u"TT_dig_mbom") {
        f = std::make_unique<fuel::TT_dig_mbom>(db());
        f->show();
        typeAndLeave(*f, "dat", "05/03/2024");
        // Pump 3 has no reading on the day and is used for inclusion; pump 1 has 5,000 to 5,100.
        // The end typed, 5,200, differs from the stored 5,100 and from the 5,150 written
        // elsewhere, so any write by the form shows in the snapshot.
        typeAndLeave(*f, "bom", path == u"included" ? "3" : "1");
        typeAndLeave(*f, "enc", "5200");
    } else if (form == u"TT_dig_odom") {
        f = std::make_unique<fuel::TT_dig_odom>(db());
        f->show();
        typeAndLeave(*f, "dat", "05/03/2024");
        // Tank 4 has no movement on the day, as inclusion needs; tank 1 has the one with document
        // "NF1".
        typeAndLeave(*f, "tan", path == u"included" ? "4" : "1");
        typeAndLeave(*f, "per", "10");
    } else if (form == u"TT_cad_tanque" || form == u"TT_cad_bomb") {
        if (form == u"TT_cad_tanque")
            f = std::make_unique<fuel::TT_cad_tanque>(db());
        else
            f = std::make_unique<fuel::TT_cad_bomb>(db());
        f->show();
        typeAndLeave(*f, "cod", "1");
        // Typed over the loaded description but not saved, so an alteration would have something
        // to write.
        child<QLineEdit>(*f, "des")->setText("NOVA DESCRICAO");
    } else if (form == u"TT_dig_esp") {
        // The special km row must be stored before the form is opened on it. Its 30 km become 80
        // when it is entered again.
        fuel::Fuelling special = fuelling("100", fuel::SpecialKmSequence, 0, {}, {});
        special.A_HKM = fx(30);
        fuel::insertFuelling(db(), special);
        f = std::make_unique<fuel::TT_dig_esp>(db());
        f->show();
        typeAndLeave(*f, "dat", "05/03/2024");
        typeAndLeave(*f, "car", "100");
    } else if (form == u"TT_dig_troca_hodometro") {
        fuel::OdometerReplacement r{Company, Day, "101", fx(12), 0};
        // A true result means a refusal. qFatal stops the run because QVERIFY can't be used here:
        // on failure it returns without a value, and this method has to return the form.
        if (fuel::addOdometerReplacement(db(), r))
            qFatal("no replacement");
        f = std::make_unique<fuel::TT_dig_troca_hodometro>(db());
        f->show();
        typeAndLeave(*f, "dat", "05/03/2024");
        typeAndLeave(*f, "car", "101");
    } else if (form == u"TT_cad_precos") {
        fuel::PricePeriod v;
        v.P_DAT1 = QDate(2024, 1, 1);
        v.prices[0] = fx(5.5);
        if (fuel::newPricePeriod(db(), v))
            qFatal("no period");
        f = std::make_unique<fuel::TT_cad_precos>(db());
        f->show();
        // Puts the form into alteration before the price is typed; the button under test is
        // Gravar. Three prices keep the cases apart: 5.5 loaded, 5.9 typed, 6.5 written elsewhere.
        fixture::click(*f, "Alterar");
        typeAndLeave(*f, "com1", "5.9");
    } else if (form == u"TT_fechamento") {
        // The closing is written from a review made just before it, since writeClosing takes that
        // review as an argument.
        const fuel::ClosingReview a = fuel::reviewClosing(db(), closingOfTheDay());
        if (fuel::writeClosing(db(), closingOfTheDay(), "000123", "ANA", false, a))
            qFatal("no closing");
        f = std::make_unique<fuel::TT_fechamento>(db());
        f->show();
        typeAndLeave(*f, "dat", "05/03/2024");
    } else {
        // Reached by every form name not matched above, so a new form needs its branch before this
        // one. The day is searched first and the requester typed afterwards: 123 stands for
        // 000123, whom stockSide enters.
        f = std::make_unique<fuel::TT_I_estoque>(db());
        f->show();
        typeAndLeave(*f, "dat", "05/03/2024");
        child<QComboBox>(*f, "todos_os_almox")->setCurrentIndex(0);
        fixture::click(*f, "procurar");
        typeAndLeave(*f, "fun", "123");
    }
    return f;
}

// What the other workstation does meanwhile, on its own connection; or the company switched in
// another window of this one.
void TestChangedElsewhere::change(const QString& form, const QString& path) {
    db::Database& b = *other_;
    // Tested before the form names because it applies to several of them. Nothing is written to
    // the database, so the snapshot equals the state before the change.
    if (path == u"company switched") {
        generic::cod_empresa = QStringLiteral("002");
    } else if (form == u"TT_dig_aba") {
        // The fuelling of sequence 2 deleted there, and (entered again) another one of 50 litres
        // from tank 004 and pump 003 saved, which takes sequence 2 again.
        const fuel::Fuelling stored = *fuel::readFuelling(b, Company, Day, "100", 2);
        // Unlike the save, deleteFuelling tests true when it has succeeded.
        if (!fuel::deleteFuelling(b, stored, {}))
            qFatal("not deleted");
        if (path == u"entered again") {
            fuel::Fuelling a = fuelling("100", 2, 50, "004", "003");
            // The sequence is checked after the save because the row would prove nothing if the
            // new fuelling had landed under another key than the one the form holds.
            if (fuel::saveFuelling(b, a, {}, true) || a.A_SEQ != 2)
                qFatal("not saved under sequence 2");
        }
    } else if (form == u"TT_dig_mbom") {
        if (path == u"changed")
            db::execute(b,
                        "UPDATE MANMOVBO SET M_ENC = 5150 WHERE M_EMP = '001' AND M_BOM = '001'");
        else if (path == u"deleted")
            db::execute(b, "DELETE FROM MANMOVBO WHERE M_EMP = '001' AND M_BOM = '001'");
        else
            fixture::pumpDay(b, "001", "003", Day, 100, 200, 0);
    } else if (form == u"TT_dig_odom") {
        if (path == u"changed")
            db::execute(b, "UPDATE MANMOVTA SET M_DOC = 'NF9' WHERE M_TAN = '001' AND M_DAT = ?",
                        {Day});
        else
            db::execute(b,
                        "INSERT INTO MANMOVTA (M_EMP, M_TAN, M_DAT, M_SIN, M_DOC, M_ENT, M_CAR, "
                        "M_OUT, M_PER, M_SFI, M_ORI, M_DOC2, M_ENT2) VALUES ('001', '004', ?, "
                        "1000, 'NF2', 300, 0, 0, 0, 1300, 'A', '', 0)",
                        {Day});
    } else if (form == u"TT_cad_tanque" || form == u"TT_cad_bomb") {
        const bool tank = form == u"TT_cad_tanque";
        if (path == u"changed") {
            db::execute(b, tank ? "UPDATE MANTANQU SET T_DES = 'OUTRO' WHERE T_COD = '001'"
                                : "UPDATE MANBOMBA SET B_LOC = 'OFICINA' WHERE B_COD = '001'");
        } else {
            db::execute(b, tank ? "DELETE FROM MANTANQU WHERE T_COD = '001'"
                                : "DELETE FROM MANBOMBA WHERE B_COD = '001'");
            // Only rows of the tank form use this path. The tank returns under code 001 but as
            // lubricant in L01, so code alone can't tell it from the one loaded.
            if (path == u"entered again")
                fixture::tank(b, "001", "L", "L01");
        }
    } else if (form == u"TT_dig_esp") {
        // The 9 must stay equal to fuel::SpecialKmSequence, under which the row is entered:
        // otherwise the loaded row would not be the one removed.
        db::execute(b, "DELETE FROM MANABAST WHERE A_SEQ = 9");
        fuel::Fuelling special = fuelling("100", fuel::SpecialKmSequence, 0, {}, {});
        special.A_HKM = fx(80);
        fuel::insertFuelling(b, special);
    } else if (form == u"TT_dig_troca_hodometro") {
        db::execute(b, "DELETE FROM MAN_TROCA_HODOMETRO");
        // garage enters no fuelling for vehicle 101, so this can only remove what the replacement
        // itself put among the fuellings. The new replacement then starts from a clean vehicle,
        // with 99 in place of 12.
        db::execute(b, "DELETE FROM MANABAST WHERE A_CAR = '101'");
        fuel::OdometerReplacement r{Company, Day, "101", fx(99), 0};
        if (fuel::addOdometerReplacement(b, r))
            qFatal("not entered again");
    } else if (form == u"TT_cad_precos") {
        if (path == u"changed") {
            db::execute(b, "UPDATE MANPRECOS SET P_ODI = 6.5");
        } else {
            fuel::PricePeriod v;
            v.P_DAT1 = QDate(2024, 3, 1);
            v.prices[0] = fx(6);
            if (fuel::newPricePeriod(b, v))
                qFatal("no new period");
        }
    } else if (form == u"TT_fechamento") {
        // Reopened and closed again there by another clerk, with the release password: another
        // closing of the day (its first document left as it was: what matters here is the row).
        db::execute(b, "DELETE FROM MANFECHAMENTO");
        const fuel::ClosingReview a = fuel::reviewClosing(b, closingOfTheDay());
        if (fuel::writeClosing(b, closingOfTheDay(), "000123", "BETO", true, a))
            qFatal("not closed again");
    } else {
        // Qualified because the helper of the same name above builds a record without storing it,
        // while this one inserts the row.
        fixture::fuelling(b, Day, {.car = "101", .odi = 30});
    }
}

void TestChangedElsewhere::actsOnlyOnTheRecordLoaded() {
    QFETCH(QString, form);
    QFETCH(QString, path);
    QFETCH(bool, whileAsked);
    QFETCH(QString, button);
    QFETCH(QString, message);
    ScriptedDialogs d;
    const std::unique_ptr<QWidget> f = loaded(form, path);
    // The form must offer the button and have said nothing while loading; otherwise a later
    // refusal could come from the setup and not from the change.
    QVERIFY(fixture::enabled(*f, button));
    QCOMPARE(d.texts(), QStringList());
    QStringList after;
    bool changed = false;
    const auto changeNow = [&] {
        // The hook may run for more than one dialog, the final message included. The change must
        // happen once only: a repeat would alter the database after the snapshot.
        if (changed)
            return;
        changed = true;
        change(form, path);
        // Taken straight after the change and before the form goes on, so it holds the other
        // workstation's work and nothing of the form's.
        after = everything(db());
    };
    if (whileAsked)
        d.whileShown = changeNow;
    else
        changeNow();
    // Queued before the click, because click() runs the form's handler to its end, dialogs
    // included. Ok goes to the question as well, so the form is told to proceed and only its own
    // check can stop it.
    for (int i = 0; i < 3; ++i)
        d.answer(dialogs::Answer::Ok);
    child<QPushButton>(*f, button)->click();
    // The reopening's password panel is its question.
    if (auto* panel = f->findChild<QFrame*>("reabertura"); panel && panel->isVisible()) {
        child<QLineEdit>(*f, "sen2")->setText("LIBERA");
        fixture::click(*f, "reabrir_senha");
    }
    // For the rows that change while asked, this proves that a question did come up; without one
    // the hook would never have run.
    QVERIFY(changed);
    QCOMPARE(everything(db()), after);
    QCOMPARE(fixture::ledgerBreaks(db()), QString());
    // When the change came during the question, the question's text comes before the refusal, so
    // only the last text is compared. When it came first, the refusal must be the sole text: no
    // question may be asked about a record already out of date.
    QCOMPARE(d.lastText(), message);
    if (!whileAsked)
        QCOMPARE(d.texts(), QStringList{message});
}

DARVO_TEST(TestChangedElsewhere)

} // namespace test_changed_elsewhere

#include "test_changed_elsewhere.moc"
