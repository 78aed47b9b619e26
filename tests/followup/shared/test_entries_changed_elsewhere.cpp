// An alteration or deletion of a follow-up entry acts on the entry as it is stored now: one that
// another workstation changed, deleted, or deleted and entered again since the form loaded it is
// left as that workstation left it (and what its deletion would move back stays), and the form
// says why.

#include "elsewhere.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include "core/shown_keys.h"
#include "followup/breakdowns/dig_ocor.h"
#include "followup/breakdowns/occurrences.h"
#include "followup/defect_follow_up/dig_acompanhamento.h"
#include "followup/engine_moves/dig_reti.h"
#include "followup/engine_moves/dig_troc.h"
#include "followup/engine_moves/engine_moves.h"
#include "followup/retained_vehicles/dig_retidos.h"
#include "followup/retained_vehicles/retentions.h"
#include "followup/tachograph/dig_taco.h"
#include "followup/tachograph/tachograph.h"
#include "followup/tachograph_occurrences/cad_oco_tacografo.h"
#include "followup/vehicle_impediments/carros_impedidos.h"
#include "followup/vehicle_impediments/impediments.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <functional>
#include <memory>

namespace test_entries_changed_elsewhere {

using namespace followup;
using namespace fixture::drive;
using testsupport::Meanwhile;
using testsupport::written;

namespace {

// Checks that a form holding an outdated copy of an entry writes nothing over it. The tests store
// an entry, load it in its form, let a second database connection change it, then press the form's
// button and compare the rows and the message. kinds() describes the entries that load by typed
// keys, and one table-driven test runs them all; the tachograph list and the answer panel load
// differently and have tests of their own. The day here must agree with the "15/05/2024" typed as
// a key.
const QDate Day(2024, 5, 15);

// A follow-up entry as its form loads it, and how another workstation changes it.
struct EntryKind {
    // Handed back as a plain QWidget: the test reaches fields and buttons by name and needs to
    // know no form's type.
    std::function<std::unique_ptr<QWidget>(db::Database&)> open;
    // Stores the entry (the first workstation's, and the one entered again).
    std::function<void(db::Database&)> store;
    // Types the entry's keys and leaves them.
    std::function<void(QWidget&)> load;
    // `where` must match the stored entry alone, since the test reads it back through this
    // condition before and after the button.
    testsupport::RecordRow row; // the entry's row and a column that tells it apart
    // What taking it back moved back (the engines), put as they stood before it was stored.
    QStringList undo = {};
    // Rows its deletion would move back: they must stay as they are.
    QString moved = {};
    QString editField = {}; // the field "&Alterar" writes; none: the form only deletes
};

// Types the keys in the order given and leaves each field before the next, so the exits run in
// that same order.
void typeKeys(QWidget& form, std::initializer_list<std::pair<const char*, const char*>> keys) {
    for (const auto& [field, text] : keys)
        typeAndLeave(form, QString::fromLatin1(field), QString::fromUtf8(text));
}

// Three engines in the three conditions the moves start from: M1 at the rebuilder for the rebuild,
// M2 on vehicle 100 to be taken off, and M3 in stock to be put on. The `undo` statements in
// kinds() repeat these starting values as literals, so the two must change together.
void engines(db::Database& db) {
    fixture::run(db, "INSERT INTO MANMOTTI (T_CO, T_DE, T_MO) VALUES ('01', 'MOTOR', 'S')");
    fixture::run(db, "INSERT INTO ESTFORNE (F_CO, F_NO) VALUES ('A-0007', 'RETIFICA')");
    for (const auto& [code, condition, vehicle] :
         {std::tuple{"M1", AtRebuilder, "100"}, std::tuple{"M2", OnVehicle, "100"},
          std::tuple{"M3", InStock, "200"}})
        fixture::run(db,
                     "INSERT INTO MANMOTOR (M_EMP, M_COD, M_CON, M_TIP, M_CAR, M_KM, M_KR, M_KT) "
                     "VALUES ('001', ?, ?, '01', ?, 1000, 300, 100)",
                     {QString::fromLatin1(code), int(condition), QString::fromLatin1(vehicle)});
}

// Built at the first call and shared by the data function and the test. QMap keeps its keys
// sorted, so the cases run in alphabetical order of kind and not in the order of insertion.
const QMap<QString, EntryKind>& kinds() {
    static const QMap<QString, EntryKind> all = [] {
        QMap<QString, EntryKind> m;
        // Reads every engine in a fixed order, so that two readings can be compared as lists and a
        // change to any engine shows.
        const QString engineRows =
            QStringLiteral("SELECT M_COD, M_CON, M_CAR, M_KR, M_KT FROM MANMOTOR ORDER BY M_COD");

        // Loaded by its number alone. The key is typed as "12" while the row holds "000012", so
        // the form has to pad it to find the entry.
        EntryKind breakdown;
        breakdown.open = [](db::Database& db) { return std::make_unique<TT_dig_ocor>(db); };
        breakdown.store = [](db::Database& db) {
            Occurrence o;
            o.B_NUM = QStringLiteral("000012");
            o.B_DAT = Day;
            o.B_VEI = QStringLiteral("100");
            o.B_DES = QStringLiteral("MANGUEIRA");
            written(includeOccurrence(db, QStringLiteral("001"), o));
        };
        breakdown.load = [](QWidget& form) { typeKeys(form, {{"cod", "12"}}); };
        breakdown.row.table = QStringLiteral("MANOCORR");
        breakdown.row.where = QStringLiteral("B_EMP = '001' AND B_NUM = '000012'");
        breakdown.row.column = QStringLiteral("B_DES");
        breakdown.editField = QStringLiteral("des");
        m.insert(QStringLiteral("breakdown"), breakdown);

        // Four keys make up this entry. Sector and group are typed as "1" and "3" and stored as
        // "01" and "03", the codes the test seeds in their own tables.
        EntryKind retention;
        retention.open = [](db::Database& db) { return std::make_unique<TT_dig_retidos>(db); };
        retention.store = [](db::Database& db) {
            Retention r;
            r.key = {Day, QStringLiteral("100"), QStringLiteral("01"), QStringLiteral("03")};
            r.T_DES = QStringLiteral("FREIO");
            r.T_GAR = QStringLiteral("1");
            written(includeRetention(db, QStringLiteral("001"), r));
        };
        retention.load = [](QWidget& form) {
            typeKeys(form, {{"dat", "15/05/2024"}, {"car", "100"}, {"setor", "1"}, {"grupo", "3"}});
        };
        retention.row.table = QStringLiteral("MANTECNI");
        // Company and vehicle are enough here, though the key is longer, because the test stores a
        // single retention.
        retention.row.where = QStringLiteral("T_EMP = '001' AND T_CAR = '100'");
        retention.row.column = QStringLiteral("T_DES");
        retention.editField = QStringLiteral("des");
        m.insert(QStringLiteral("retention"), retention);

        // These types belong to no company, so neither the call that stores one nor the condition
        // that finds it names one.
        EntryKind type;
        type.open = [](db::Database& db) { return std::make_unique<TT_cad_oco_tacografo>(db); };
        type.store = [](db::Database& db) {
            includeTachographType(db, {5, QStringLiteral("TACOGRAFO PARADO"), 1});
        };
        type.load = [](QWidget& form) { typeKeys(form, {{"cod", "5"}}); };
        type.row.table = QStringLiteral("MANOCOTACOG");
        type.row.where = QStringLiteral("OT_COD = 5");
        type.row.column = QStringLiteral("OT_DES");
        type.editField = QStringLiteral("des");
        m.insert(QStringLiteral("tachograph occurrence type"), type);

        // Has no `editField`, so it gets the deletion cases alone.
        EntryKind impediment;
        impediment.open = [](db::Database& db) {
            return std::make_unique<TT_carros_impedidos>(db);
        };
        impediment.store = [](db::Database& db) {
            // The clock is fixed by the fixture, so storing the entry a second time gives it the
            // same moment as the first.
            written(includeImpediment(db, QStringLiteral("001"), Day, QStringLiteral("100"),
                                      Priority, QStringLiteral("FREIO"), Clock::now()));
        };
        impediment.load = [](QWidget& form) {
            typeKeys(form, {{"dat", "15/05/2024"}, {"car", "100"}});
        };
        impediment.row.table = QStringLiteral("MANCARROS_IMPEDIDOS");
        impediment.row.where = QStringLiteral("CI_EMP = '001' AND CI_CAR = '100'");
        impediment.row.column = QStringLiteral("CI_MOT");
        m.insert(QStringLiteral("impediment"), impediment);

        // Storing a rebuild also changes engine M1, and deleting it would change M1 back, so this
        // kind needs both `undo` and `moved`.
        EntryKind rebuild;
        rebuild.open = [](db::Database& db) { return std::make_unique<TT_dig_reti>(db); };
        rebuild.store = [](db::Database& db) {
            Rebuild r;
            r.R_DAT = Day;
            r.R_DOC = QStringLiteral("NF123");
            r.R_MOT = QStringLiteral("M1");
            r.R_RET = QStringLiteral("A-0007");
            written(includeRebuild(db, QStringLiteral("001"), r, false));
        };
        rebuild.load = [](QWidget& form) {
            typeKeys(form, {{"dat", "15/05/2024"}, {"doc", "NF123"}});
        };
        rebuild.row.table = QStringLiteral("MANRETIF");
        rebuild.row.where = QStringLiteral("R_EMP = '001' AND R_DOC = 'NF123'");
        rebuild.row.column = QStringLiteral("R_RET");
        // Puts M1 back at the rebuilder with its seeded 300 and 100; the rebuild can then be
        // stored again from the same start as the first time.
        rebuild.undo = {QStringLiteral("UPDATE MANMOTOR SET M_CON = 2, M_KR = 300, M_KT = 100 "
                                       "WHERE M_COD = 'M1'")};
        rebuild.moved = engineRows;
        m.insert(QStringLiteral("engine rebuild"), rebuild);

        // Takes M2 off vehicle 100 and puts M3 on, so two engines move at once. The document is
        // typed as "42" and stored as "0042".
        EntryKind exchange;
        exchange.open = [](db::Database& db) { return std::make_unique<TT_dig_troc>(db); };
        exchange.store = [](db::Database& db) {
            Exchange t;
            t.T_DAT = Day;
            t.T_DOC = QStringLiteral("0042");
            t.T_RET = QStringLiteral("M2");
            t.T_CAR = QStringLiteral("100");
            t.T_COL = QStringLiteral("M3");
            written(includeExchange(db, QStringLiteral("001"), t));
        };
        exchange.load = [](QWidget& form) {
            typeKeys(form, {{"dat", "15/05/2024"}, {"doc", "42"}});
        };
        exchange.row.table = QStringLiteral("MANTROCA");
        exchange.row.where = QStringLiteral("T_EMP = '001' AND T_DOC = '0042'");
        exchange.row.column = QStringLiteral("T_CAR");
        // M3 needs its vehicle restored as well as its condition, because the exchange moved it
        // from 200 to 100.
        exchange.undo = {QStringLiteral("UPDATE MANMOTOR SET M_CON = 1 WHERE M_COD = 'M2'"),
                         QStringLiteral("UPDATE MANMOTOR SET M_CON = 0, M_CAR = '200' WHERE "
                                        "M_COD = 'M3'")};
        exchange.moved = engineRows;
        m.insert(QStringLiteral("engine exchange"), exchange);
        return m;
    }();
    return all;
}

} // namespace

// The functions ending in _data feed the test of the same name; the tachograph test has a single
// case and needs none.
class TestEntriesChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void actsOnTheEntryAsStored_data();
    void actsOnTheEntryAsStored();
    void tachographDeletedOnlyAsListed();
    void answerActsOnTheCommunicationAsOpened_data();
    void answerActsOnTheCommunicationAsOpened();
};

// Every follow-up entry form that alters or deletes an entry loaded by its keys, on each path.
void TestEntriesChangedElsewhere::actsOnTheEntryAsStored_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("deletion");
    // Carried as an int, which Qt's test data holds without the enum being declared as a metatype;
    // the test converts it back.
    QTest::addColumn<int>("meanwhile");
    const auto row = [](const QString& kind, bool deletion, Meanwhile m) {
        QTest::addRow("%s, %s, %s", qPrintable(kind), deletion ? "deleted" : "altered",
                      testsupport::meanwhileName(m))
            << kind << deletion << int(m);
    };
    // Three kinds can be altered and get four cases, and the other three get two, which makes 18.
    // An alteration meets an entry changed or deleted meanwhile; a deletion meets one changed or
    // entered again.
    for (auto it = kinds().cbegin(); it != kinds().cend(); ++it) {
        if (!it.value().editField.isEmpty()) {
            row(it.key(), false, Meanwhile::Changed);
            row(it.key(), false, Meanwhile::Deleted);
        }
        row(it.key(), true, Meanwhile::Changed);
        row(it.key(), true, Meanwhile::EnteredAgain);
    }
}

void TestEntriesChangedElsewhere::actsOnTheEntryAsStored() {
    QFETCH(QString, kind);
    QFETCH(bool, deletion);
    QFETCH(int, meanwhile);
    // value() returns a copy, which this reference keeps alive to the end of the test.
    const EntryKind& k = kinds().value(kind);
    fixture::FollowUp f;
    // The vehicle, sector, group and engines that the entries refer to go in before any entry is
    // stored or loaded.
    fixture::vehicle(f.db(), "001", "100", "A", "ABC-1234");
    fixture::run(f.db(), "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MECANICA')");
    fixture::run(f.db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('03', 'FREIOS')");
    engines(f.db());
    k.store(f.db());
    // Declared after the fixture, so the form is destroyed before the database it was opened on.
    const std::unique_ptr<QWidget> form = k.open(f.db());
    form->show();
    k.load(*form);
    // Shows that the keys found the entry. A disabled button ignores click(), and the rows would
    // then stay unchanged without the form having refused anything.
    QVERIFY(enabled(*form, QStringLiteral("excluir")));

    // Has to fall between the load and the button, so that the form still holds the earlier entry.
    // `undo` goes along for the kinds whose entry is stored again.
    QCOMPARE(testsupport::changeElsewhere(*f.t, Meanwhile(meanwhile), k.row, k.store, k.undo),
             QStringList());
    const QString probe = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(k.row.table, k.row.where);
    // Read after the other workstation's change, since that state is the one to be kept. When the
    // entry was deleted this list is empty, and the comparison below then requires that the
    // alteration does not bring it back.
    const QStringList left = fixture::rows(f.db(), probe);
    const QStringList moved = k.moved.isEmpty() ? QStringList() : fixture::rows(f.db(), k.moved);

    // Forgets earlier messages, so that lastText() below can come only from the button, and
    // readies an Ok in case it asks for confirmation.
    f.d().clear();
    f.d().answer(dialogs::Answer::Ok);
    if (deletion) {
        click(*form, QStringLiteral("excluir"));
    } else {
        // A text the stored entry does not have, so an alteration that got through would show in
        // the row.
        child<QLineEdit>(*form, k.editField)->setText(QStringLiteral("DE A"));
        click(*form, QStringLiteral("alterar"));
    }
    QCOMPARE(fixture::rows(f.db(), probe), left);
    // The kinds that move no engines have no such query to run.
    if (!k.moved.isEmpty())
        QCOMPARE(fixture::rows(f.db(), k.moved), moved);
    // The message depends on what was attempted, so an alteration refused with the deletion's text
    // fails too.
    QCOMPARE(f.d().lastText(),
             changedElsewhere(deletion ? KeyAction::Deletion : KeyAction::Alteration).message);
}

// The tachograph entry deletes the occurrence its list shows: one deleted and typed again at the
// same time at another workstation meanwhile is another occurrence, and stays.
void TestEntriesChangedElsewhere::tachographDeletedOnlyAsListed() {
    fixture::FollowUp f;
    fixture::vehicle(f.db(), "001", "100", "A", "ABC-1234");
    includeTachographType(f.db(), {5, QStringLiteral("PARADO"), 1});
    // Both occurrences share day, vehicle, type and the hour 08:00. Just the observation differs,
    // so the two cannot be told apart by what identifies them on the form.
    const auto occurrence = [](const char* observation) {
        return TachographOccurrence{
            Day,       QStringLiteral("100"),           5, {}, QStringLiteral("08:00"),
            QString(), QString::fromLatin1(observation)};
    };
    written(includeTachograph(f.db(), QStringLiteral("001"), occurrence("PRIMEIRA")));
    TT_dig_taco form(f.db());
    form.show();
    typeKeys(form, {{"dat", "15/05/2024"}, {"car", "100"}});
    // Selects the one listed occurrence, the entry the double click is meant to delete.
    form.list()->setCurrentRow(0);
    QCOMPARE(testsupport::onWorkstations(
                 *f.t, 1,
                 [&](db::Database& other, int) {
                     // Deletes without a condition, as the table holds nothing but the first
                     // occurrence. The list on the form is not reloaded and still shows PRIMEIRA.
                     db::execute(other, QStringLiteral("DELETE FROM MANTACOG"));
                     written(includeTachograph(other, QStringLiteral("001"), occurrence("OUTRA")));
                 }),
             QStringList());
    f.d().clear();
    f.d().answer(dialogs::Answer::Ok);
    // Calls the grid's double-click handler directly, with the Ok already prepared.
    form.DBGrid1DblClick();
    // The row left must be the second one; an empty result would mean that the hour alone had been
    // matched.
    QCOMPARE(fixture::rows(f.db(), "SELECT T_HOR, T_OBS FROM MANTACOG"),
             QStringList{"08:00|OUTRA"});
    QCOMPARE(f.d().lastText(), changedElsewhere(KeyAction::Deletion).message);
}

void TestEntriesChangedElsewhere::answerActsOnTheCommunicationAsOpened_data() {
    // The row names tell the two cases apart in the report, while the column holds the button
    // names that click() looks up.
    QTest::addColumn<QString>("button");
    QTest::newRow("Gravar") << "Fechar";
    QTest::newRow("Desfazer") << "BitBtn1";
}

// The answer panel writes over the communication it opened: one answered at another workstation
// meanwhile keeps that answer, and the panel says why nothing was written.
void TestEntriesChangedElsewhere::answerActsOnTheCommunicationAsOpened() {
    QFETCH(QString, button);
    fixture::FollowUp f;
    // Already in status A but with no order, so the other workstation's answer differs from it in
    // every column compared.
    fixture::run(f.db(),
                 "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_HOR, CD_MOT, "
                 "CD_CAR, CD_VAGO, CD_OK, CD_STA, CD_DE1, CD_OS_NUM) VALUES ('001', 1, ?, "
                 "'07:45:10', '000123', '100', '1', 'N', 'A', '101', 0)",
                 {QDate(2024, 5, 10)});
    TT_dig_acompanhamento form(f.db());
    form.show();
    // Both ends are the communication's own date, so the period holds this one row, and row 0
    // below can be no other.
    typeKeys(form, {{"dat1", "10/05/2024"}, {"dat2", "10/05/2024"}});
    click(form, QStringLiteral("sem"));
    form.consulta2DblClickCell(0);
    // The panel must be open before the other workstation writes; otherwise it would load the new
    // answer and there would be no conflict to report.
    QVERIFY(child<QWidget>(form, QStringLiteral("dig"))->isVisible());
    // Chooses another status on the panel, so there is an answer waiting that must not reach the
    // row.
    child<QAbstractButton>(form, QStringLiteral("sta3"))->setChecked(true);
    const QString answered = QStringLiteral("SELECT CD_STA, CD_OS_NUM, CD_OS_OBS2 FROM "
                                            "COM_DEFEITOS WHERE CD_NUM = 1");
    QCOMPARE(testsupport::onWorkstations(
                 *f.t, 1,
                 [&](db::Database& other, int) {
                     // Changes status, order and text together, so a partial overwrite by the
                     // panel would show in any of the three.
                     db::execute(other, QStringLiteral("UPDATE COM_DEFEITOS SET CD_STA = "
                                                       "'P', CD_OS_NUM = 88, CD_OS_OBS2 = "
                                                       "'OUTRA'"));
                 }),
             QStringList());
    // Clears the earlier messages and prepares no answer, unlike the deletions above.
    f.d().clear();
    click(form, button);
    QCOMPARE(fixture::rows(f.db(), answered), QStringList{"P|88|OUTRA"});
    // Both buttons write to an existing communication, so undoing an answer is refused as an
    // alteration and not as a deletion.
    QCOMPARE(f.d().lastText(), changedElsewhere(KeyAction::Alteration).message);
}

DARVO_TEST(TestEntriesChangedElsewhere)

} // namespace test_entries_changed_elsewhere

#include "test_entries_changed_elsewhere.moc"
