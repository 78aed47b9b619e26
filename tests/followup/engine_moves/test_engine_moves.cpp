// Engine rebuilds, ring changes and exchanges: the engines' rows after recording and after
// deleting, the deletions refused once the engines have moved on, the entries' checks, and the
// look-ups.

#include "controls/currencyedit.h"
#include "followup/engine_moves/con_reti.h"
#include "followup/engine_moves/dig_reti.h"
#include "followup/engine_moves/dig_troc.h"
#include "followup/engine_moves/engine_moves.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QStandardItemModel>

// Drives the engine records from two sides: by calling the include and delete functions directly,
// and through the entry forms with typed fields, clicked buttons and prepared dialog replies. The
// test slots fill the tables, act, then read the rows back as text joined by "|", so a wrong
// condition, vehicle or counter shows up in one comparison. Refusals are compared by their
// wording, mostly together with a check that the rows stayed as they were. Replies and modal
// handlers must be set before the click that opens the dialog. The metatype declaration lets a
// RebuildFilter travel as a QTest data column, and it has to stand outside the namespaces.
Q_DECLARE_METATYPE(followup::RebuildFilter)

namespace test_engine_moves {

using namespace followup;
using namespace fixture::drive;

namespace {

const QDate Day(2024, 5, 15);

// The company is fixed at 001, which is also the one engineRow reads. The type defaults to 01, the
// one seed marks as an engine; pass 02 to get a component that the engine checks must turn down.
void engine(db::Database& db, const QString& cod, int con, const QString& car, double km, double kr,
            double kt, const QString& tip = "01") {
    fixture::run(db,
                 "INSERT INTO MANMOTOR (M_EMP, M_COD, M_CON, M_TIP, M_CAR, M_KM, M_KR, M_KT) "
                 "VALUES ('001', ?, ?, ?, ?, ?, ?, ?)",
                 {cod, con, tip, car, km, kr, kt});
}

// Gives one engine per starting condition: M1 at the rebuilder (2), M2 on vehicle 100 (1), M3 in
// stock (0). C1 is at the rebuilder too, but its type 02 has T_MO 'N', so it has the right
// condition and still is no engine. Many expected rows below are these figures, so a change here
// moves them.
void seed(db::Database& db) {
    fixture::run(db, "INSERT INTO MANMOTTI (T_CO, T_DE, T_MO) VALUES ('01', 'MOTOR', 'S')");
    fixture::run(db, "INSERT INTO MANMOTTI (T_CO, T_DE, T_MO) VALUES ('02', 'CAIXA', 'N')");
    fixture::run(db, "INSERT INTO ESTFORNE (F_CO, F_NO) VALUES ('A-0007', 'RETIFICA PAULISTA')");
    engine(db, "M1", AtRebuilder, "100", 100000, 30000, 12000);
    engine(db, "M2", OnVehicle, "100", 250000, 50000, 20000);
    engine(db, "M3", InStock, "200", 5000, 0, 0);
    engine(db, "C1", AtRebuilder, "", 1000, 0, 0, "02");
}

// "code|condition|vehicle|km|kr|kt" of an engine.
QString engineRow(db::Database& db, const QString& code) {
    // value(0) gives an empty string when no row matches, so an absent engine fails the comparison
    // instead of reading past the end of the list.
    return fixture::rows(db,
                         "SELECT M_COD, M_CON, M_CAR, M_KM, M_KR, M_KT FROM MANMOTOR WHERE "
                         "M_EMP = '001' AND M_COD = ?",
                         {code})
        .value(0);
}

// The document has leading spaces and the engine code is in lower case on purpose: the stored row
// is expected to hold NF123 and M1. The counters are left unset, since the recorded ones must come
// from the engine's own row.
Rebuild rebuild(const QString& tip) {
    Rebuild r;
    r.R_DAT = Day;
    r.R_DOC = "  NF123";
    r.R_MOT = "m1";
    r.R_TIP = tip;
    r.R_RET = "A-0007";
    r.R_VLR = Fixed::fromDouble(1234.56);
    return r;
}

// The fitted engine is given in lower case and no counters are filled in. The stored row must show
// M3 and both engines' counters as read from the engine table.
Exchange exchange() {
    Exchange t;
    t.T_DAT = Day;
    t.T_DOC = "0042";
    t.T_RET = "M2";
    t.T_CAR = "100";
    t.T_COL = "m3";
    return t;
}

} // namespace

class TestEngineMoves : public QObject {
    Q_OBJECT

private slots:
    // The condition becomes 0 without scrap and 3 with it. Type R takes 30000 and 12000 to zero,
    // while type T takes just the 12000 and leaves 30000. Kilometres and vehicle stay put, and the
    // row after deletion is the seeded one in all four cases.
    void rebuildMovesTheEngine_data() {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("scrap");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("deleted");
        QTest::newRow("rebuild to stock") << "R" << false << "M1|0|100|100000|0|0"
                                          << "M1|2|100|100000|30000|12000";
        QTest::newRow("rebuild to scrap") << "R" << true << "M1|3|100|100000|0|0"
                                          << "M1|2|100|100000|30000|12000";
        QTest::newRow("ring change to stock") << "T" << false << "M1|0|100|100000|30000|0"
                                              << "M1|2|100|100000|30000|12000";
        QTest::newRow("ring change to scrap") << "T" << true << "M1|3|100|100000|30000|0"
                                              << "M1|2|100|100000|30000|12000";
    }
    // The record keeps the counters as they stood; the engine leaves the rebuilder with its
    // counters zeroed (the rebuild counter only by a rebuild); deleting adds them back.
    void rebuildMovesTheEngine() {
        QFETCH(QString, tip);
        QFETCH(bool, scrap);
        QFETCH(QString, recorded);
        QFETCH(QString, deleted);
        fixture::FollowUp f;
        seed(f.db());
        // The call returns a refusal when it fails, so a false result means the rebuild was
        // recorded.
        QVERIFY(!includeRebuild(f.db(), "001", rebuild(tip), scrap));
        QCOMPARE(engineRow(f.db(), "M1"), recorded);
        QCOMPARE(
            fixture::rows(f.db(), "SELECT R_EMP, R_DAT, R_DOC, R_MOT, R_TIP, R_RET, R_VLR, "
                                  "R_KM, R_KR, R_KT FROM MANRETIF"),
            QStringList{"001|2024-05-15|NF123|M1|" + tip + "|A-0007|1234.56|100000|30000|12000"});
        // The look-up takes the bare number and returns the ten-character form: five characters
        // and five spaces. Code that compares documents has to allow for that padding.
        QCOMPARE(findRebuild(f.db(), "001", Day, "NF123")->R_DOC, QStringLiteral("NF123     "));
        // Taken as a copy before the deletion, because the same record is used again below, once
        // its row no longer exists.
        const Rebuild loaded = *findRebuild(f.db(), "001", Day, "NF123");
        QVERIFY(!deleteRebuild(f.db(), "001", loaded));
        QCOMPARE(engineRow(f.db(), "M1"), deleted);
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANRETIF"), QStringList{"0"});
        // Gone already: said, the engine left as it is.
        QCOMPARE(fixture::refusalText(deleteRebuild(f.db(), "001", loaded)),
                 changedElsewhere(KeyAction::Deletion).message);
        // Guards against restoring twice: for a rebuild, adding the recorded 30000 and 12000 again
        // would give 60000 and 24000.
        QCOMPARE(engineRow(f.db(), "M1"), deleted);
    }

    // Once the engine was mounted, the rebuild's deletion is refused and nothing changes; an
    // engine taken from the rebuilder meanwhile cannot be recorded twice.
    void rebuildRefusals() {
        fixture::FollowUp f;
        seed(f.db());
        QVERIFY(!includeRebuild(f.db(), "001", rebuild("R"), false));
        // The first rebuild left M1 in stock, so its condition no longer fits. The second record
        // has its own document number, which keeps a repeated date and document from being the
        // cause of the refusal.
        QCOMPARE(fixture::refusalText(includeRebuild(
                     f.db(), "001",
                     [] {
                         Rebuild r = rebuild("T");
                         r.R_DOC = "NF124";
                         return r;
                     }(),
                     false)),
                 EngineNotAtRebuilder);
        // Stands for 500 km run on vehicle 300 since the rebuild: 100000 becomes 100500, and the
        // two zeroed counters become 500.
        fixture::run(f.db(), "UPDATE MANMOTOR SET M_CON = 1, M_CAR = '300', M_KM = 100500, "
                             "M_KR = 500, M_KT = 500 WHERE M_COD = 'M1'");
        QCOMPARE(fixture::refusalText(
                     deleteRebuild(f.db(), "001", *findRebuild(f.db(), "001", Day, "NF123"))),
                 EnginesMovedSince);
        // Had the deletion added the recorded counters back before refusing, the last two figures
        // would read 30500 and 12500.
        QCOMPARE(engineRow(f.db(), "M1"), QStringLiteral("M1|1|300|100500|500|500"));
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANRETIF"), QStringList{"1"});
    }

    // The exchange: the removed engine to stock keeping its vehicle, the fitted one onto the
    // vehicle; counters untouched; deleting moves both back.
    void exchangeMovesBothEngines() {
        fixture::FollowUp f;
        seed(f.db());
        QVERIFY(!includeExchange(f.db(), "001", exchange()));
        QCOMPARE(engineRow(f.db(), "M2"), QStringLiteral("M2|0|100|250000|50000|20000"));
        QCOMPARE(engineRow(f.db(), "M3"), QStringLiteral("M3|1|100|5000|0|0"));
        // The first three counters belong to the removed engine M2 and the last three to the
        // fitted M3. Swapping the two groups would show here, since all of M2's figures differ
        // from M3's.
        QCOMPARE(fixture::rows(f.db(), "SELECT T_EMP, T_DAT, T_DOC, T_RET, T_CON, T_CAR, T_KM, "
                                       "T_KR, T_KT, T_COL, T_KM2, T_KR2, T_KT2 FROM MANTROCA"),
                 QStringList{"001|2024-05-15|0042|M2|A|100|250000|50000|20000|M3|5000|0|0"});
        const Exchange loaded = *findExchange(f.db(), "001", Day, "0042");
        QVERIFY(!deleteExchange(f.db(), "001", loaded));
        QCOMPARE(engineRow(f.db(), "M2"), QStringLiteral("M2|1|100|250000|50000|20000"));
        // M3 goes back to stock but keeps vehicle 100 from the exchange, not the 200 it was seeded
        // with.
        QCOMPARE(engineRow(f.db(), "M3"), QStringLiteral("M3|0|100|5000|0|0"));
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTROCA"), QStringList{"0"});
        QCOMPARE(fixture::refusalText(deleteExchange(f.db(), "001", loaded)),
                 changedElsewhere(KeyAction::Deletion).message);
    }

    void exchangeRefusals_data() {
        // After the exchange M2 stands at condition 0 on vehicle 100 and M3 at condition 1 on
        // vehicle 100. Each row upsets one of these facts, so the deletion has to check both
        // engines, and the vehicle as well as the condition.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("removed engine mounted again")
            << "UPDATE MANMOTOR SET M_CON = 1 WHERE M_COD = 'M2'" << EnginesMovedSince;
        QTest::newRow("fitted engine taken to the rebuilder")
            << "UPDATE MANMOTOR SET M_CON = 2 WHERE M_COD = 'M3'" << EnginesMovedSince;
        QTest::newRow("fitted engine moved to another vehicle")
            << "UPDATE MANMOTOR SET M_CAR = '300' WHERE M_COD = 'M3'" << EnginesMovedSince;
    }
    // A deletion is refused, changing nothing, once either engine has moved on.
    void exchangeRefusals() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        fixture::FollowUp f;
        seed(f.db());
        QVERIFY(!includeExchange(f.db(), "001", exchange()));
        fixture::run(f.db(), meanwhile);
        // Read after the outside change and before the deletion, so the later comparison shows
        // what the refused deletion did and not what the update did.
        const QString m2 = engineRow(f.db(), "M2");
        const QString m3 = engineRow(f.db(), "M3");
        QCOMPARE(fixture::refusalText(
                     deleteExchange(f.db(), "001", *findExchange(f.db(), "001", Day, "0042"))),
                 refusal);
        QCOMPARE(engineRow(f.db(), "M2"), m2);
        QCOMPARE(engineRow(f.db(), "M3"), m3);
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTROCA"), QStringList{"1"});
    }

    // An exchange whose engines moved after they were shown is refused whole.
    void exchangeInclusionRefused() {
        fixture::FollowUp f;
        seed(f.db());
        // M3 is now mounted on vehicle 300, while M2 still fits the exchange. The refusal
        // therefore hangs on the fitted engine alone.
        fixture::run(f.db(), "UPDATE MANMOTOR SET M_CON = 1, M_CAR = '300' WHERE M_COD = 'M3'");
        QCOMPARE(fixture::refusalText(includeExchange(f.db(), "001", exchange())),
                 EngineNotInStock);
        // M2 passes its own check, so moving it before M3 was checked would leave it in stock
        // here. Both engines must be accepted before either change is kept.
        QCOMPARE(engineRow(f.db(), "M2"), QStringLiteral("M2|1|100|250000|50000|20000"));
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTROCA"), QStringList{"0"});
    }

    // The "wrong" column is the caller's text for an engine in another condition; the last column
    // is what must come back. An empty refusal means accepted. C1 has the wanted condition and X9
    // does not exist, and both must give their own message in place of the caller's.
    void engineChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("at the rebuilder") << "m1" << int(AtRebuilder) << EngineNotAtRebuilder << "";
        QTest::newRow("in stock, wanted at the rebuilder")
            << "M3" << int(AtRebuilder) << EngineNotAtRebuilder << EngineNotAtRebuilder;
        QTest::newRow("in stock, wanted on a vehicle")
            << "M3" << int(OnVehicle) << EngineNotOnVehicle << EngineNotOnVehicle;
        QTest::newRow("on a vehicle, wanted in stock")
            << "M2" << int(InStock) << EngineNotInStock << EngineNotInStock;
        QTest::newRow("not an engine")
            << "C1" << int(AtRebuilder) << EngineNotAtRebuilder << NotAnEngine;
        QTest::newRow("unknown") << "X9" << int(AtRebuilder) << EngineNotAtRebuilder
                                 << EngineNotFound;
    }
    void engineChecks() {
        QFETCH(QString, code);
        QFETCH(int, condition);
        QFETCH(QString, wrong);
        QFETCH(QString, refusal);
        fixture::FollowUp f;
        seed(f.db());
        const EngineLookUp e = engineIn(f.db(), "001", code, condition, wrong);
        QCOMPARE(e.refusal, refusal);
        // The result holds an engine exactly when it has no refusal, so callers can test either
        // one.
        QCOMPARE(bool(e.engine), refusal.isEmpty());
    }

    // The rebuild entry: the engine's counters, the rebuilder zero-filled, the document padded;
    // the record shown locks the groups and offers only "&Excluir"; No to the exclusion keeps
    // the form.
    void rebuildEntry() {
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_reti form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "doc", "  NF9");
        // The leading spaces go and the rest is filled on the right to ten characters: three
        // letters and digits, then seven spaces.
        QCOMPARE(text(form, "doc"), QStringLiteral("NF9       "));
        // No record exists yet for this date and document, so the form offers inclusion and not
        // deletion.
        QVERIFY(enabled(form, "incluir") && !enabled(form, "excluir"));
        typeAndLeave(form, "mot", "m1");
        QCOMPARE(text(form, "mot"), QStringLiteral("M1"));
        QCOMPARE(fixture::child<TCurrencyEdit>(form, "kr")->value(), Fixed::fromInt(30000));
        auto* ret = fixture::child<QLineEdit>(form, "ret");
        ret->setText("a7");
        // setText does not emit editingFinished, so the signal is raised by hand to run the
        // field's exit check. That check turns a7 into A-0007, filling the number to four digits.
        ret->editingFinished();
        QCOMPARE(ret->text(), QStringLiteral("A-0007"));
        QCOMPARE(text(form, "des_ret"), QStringLiteral("RETIFICA PAULISTA"));
        // These two choices are what make the stored type T and the engine's condition 3 in the
        // checks below.
        click(form, "t2");
        click(form, "des2");
        // The reply must be in place before the click, because the confirmation is asked while the
        // click is still being handled.
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        QCOMPARE(engineRow(f.db(), "M1"), QStringLiteral("M1|3|100|100000|30000|0"));
        QCOMPARE(fixture::rows(f.db(), "SELECT R_DOC, R_TIP FROM MANRETIF"), QStringList{"NF9|T"});
        // A successful inclusion empties the form and puts the choice back on des1, so the next
        // record does not inherit the scrap choice.
        QCOMPARE(text(form, "mot"), QString());
        QVERIFY(fixture::checked(form, "des1"));

        // Date and document together identify the record, and leaving the document field with both
        // filled brings it in.
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "doc", "NF9");
        QVERIFY(!enabled(form, "incluir") && enabled(form, "excluir"));
        QVERIFY(fixture::checked(form, "t2"));
        QCOMPARE(text(form, "mot"), QStringLiteral("M1"));
        // The 12000 comes from the record: the engine's own counter has been zero since the
        // inclusion. Reading the engine here would show 0.
        QCOMPARE(fixture::child<TCurrencyEdit>(form, "kt")->value(), Fixed::fromInt(12000));
        QVERIFY(!fixture::child<QGroupBox>(form, "des")->isEnabled());
        // Drops what earlier steps left behind, so the list below holds just this question. With
        // no reply prepared, the confirmation counts as No.
        f.d().clear();
        click(form, "excluir"); // No: nothing changes and the form stays
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Exclusão ?"});
        QCOMPARE(text(form, "mot"), QStringLiteral("M1"));
        f.d().answer(dialogs::Answer::Ok);
        click(form, "excluir");
        // The ring change is undone from scrap as well: condition 3 returns to 2 and 0 + 12000
        // gives 12000, while 30000 had not been touched.
        QCOMPARE(engineRow(f.db(), "M1"), QStringLiteral("M1|2|100|100000|30000|12000"));
        QCOMPARE(text(form, "mot"), QString());
    }

    // The entry's refusals: an engine in stock, a missing rebuilder, and No to the inclusion,
    // which clears the form.
    void rebuildEntryRefusals() {
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_reti form(f.db());
        form.show();
        typeAndLeave(form, "mot", "M3");
        // The condition is checked on leaving the field, before any date or document is typed, and
        // the refused code is wiped from it.
        QCOMPARE(f.d().texts(), QStringList{EngineNotAtRebuilder});
        QCOMPARE(text(form, "mot"), QString());
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "doc", "1");
        f.d().clear();
        // Engine and rebuilder are both missing at this point, and just the engine is reported:
        // the write stops at the first field that fails.
        click(form, "incluir");
        QCOMPARE(f.d().texts(), QStringList{"Atenção !  Obrigatória a identificação do Motor"});
        typeAndLeave(form, "mot", "M1");
        auto* ret = fixture::child<QLineEdit>(form, "ret");
        ret->setText("B9");
        f.d().clear();
        ret->editingFinished();
        QCOMPARE(f.d().texts(), QStringList{RebuilderNotFound});
        QCOMPARE(text(form, "des_ret"), QString());
        f.d().clear();
        // After the failed look-up the write reports the rebuilder as missing, not as unknown,
        // although B9 had been typed.
        click(form, "incluir");
        QCOMPARE(f.d().texts(),
                 QStringList{"Atenção !  Obrigatória a identificação do Retificador"});
        ret->setText("A7");
        ret->editingFinished();
        f.d().clear();
        click(form, "incluir"); // No
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Inclusão ?"});
        QCOMPARE(text(form, "mot"), QString());
        QCOMPARE(engineRow(f.db(), "M1"), QStringLiteral("M1|2|100|100000|30000|12000"));
    }

    // The exchange entry: the removed engine shows its vehicle; the engines' conditions are
    // checked; No to the exclusion still clears the form.
    void exchangeEntry() {
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_troc form(f.db());
        form.show();
        typeAndLeave(form, "ret", "M3");
        // M3 is in stock, and an engine can be removed only from a vehicle.
        QCOMPARE(f.d().texts(), QStringList{EngineNotOnVehicle});
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "doc", "42");
        // Exchange documents are filled with zeros on the left to four characters, unlike the
        // rebuild's, which are filled with spaces on the right.
        QCOMPARE(text(form, "doc"), QStringLiteral("0042"));
        typeAndLeave(form, "ret", "m2");
        QCOMPARE(text(form, "car"), QStringLiteral("100"));
        QCOMPARE(fixture::child<TCurrencyEdit>(form, "ro")->value(), Fixed::fromInt(50000));
        f.d().clear();
        typeAndLeave(form, "col", "M2");
        // M2 is on a vehicle, so it cannot be fitted; it is also the very engine being removed.
        QCOMPARE(f.d().texts(), QStringList{EngineNotInStock});
        typeAndLeave(form, "col", "M3");
        QCOMPARE(fixture::child<TCurrencyEdit>(form, "km2")->value(), Fixed::fromInt(5000));
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        QCOMPARE(engineRow(f.db(), "M3"), QStringLiteral("M3|1|100|5000|0|0"));

        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "doc", "42");
        QCOMPARE(text(form, "col"), QStringLiteral("M3"));
        QVERIFY(!fixture::child<QWidget>(form, "col")->isEnabled());
        QVERIFY(enabled(form, "excluir") && !enabled(form, "incluir"));
        f.d().clear();
        // The prepared Ok was dropped by the clear above. The record must survive although the
        // form is emptied.
        click(form, "excluir"); // No
        QCOMPARE(text(form, "col"), QString());
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTROCA"), QStringList{"1"});
    }

    // The typed values fail for different reasons. C1 is at the rebuilder like M1, so a write that
    // checked the condition alone would let it through.
    void rebuildWriteChecks_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("rebuilder typed over the one found") << "ret"
                                                            << "B9" << RebuilderNotFound;
        QTest::newRow("component that is no engine") << "mot"
                                                     << "C1" << NotAnEngine;
        QTest::newRow("unknown engine") << "mot"
                                        << "X9" << EngineNotFound;
    }
    // A field typed over after its exit had passed another value, and "&Incluir" pressed by its
    // Alt letter from the field: the write refuses with the exit's words and writes nothing.
    void rebuildWriteChecks() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_reti form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "doc", "NF9");
        typeAndLeave(form, "mot", "M1");
        auto* ret = fixture::child<QLineEdit>(form, "ret");
        ret->setText("A7");
        ret->editingFinished();
        QCOMPARE(text(form, "des_ret"), QStringLiteral("RETIFICA PAULISTA"));
        // The new text goes in without the exit signal, so the form still holds the result of the
        // earlier, valid value.
        fixture::child<QLineEdit>(form, field)->setText(typed);
        f.d().clear();
        // With Ok ready, a write that reached the confirmation would go through. The empty table
        // therefore shows that the value was checked again.
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(form, "incluir");
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANRETIF"), QStringList{"0"});
        QCOMPARE(engineRow(f.db(), "M1"), QStringLiteral("M1|2|100|100000|30000|12000"));
        QCOMPARE(engineRow(f.db(), "C1"), QStringLiteral("C1|2||1000|0|0"));
        QCOMPARE(f.d().lastText(), message);
    }

    void exchangeWriteChecks_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("removed: a component that is no engine") << "ret"
                                                                << "C2" << NotAnEngine;
        QTest::newRow("fitted: a component that is no engine") << "col"
                                                               << "C3" << NotAnEngine;
        QTest::newRow("fitted: unknown engine") << "col"
                                                << "X9" << EngineNotFound;
    }
    // The same for the exchange: an engine typed over the one its exit passed.
    void exchangeWriteChecks() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        fixture::FollowUp f;
        seed(f.db());
        // Each component gets the condition its field asks for, C2 on a vehicle and C3 in stock,
        // so that the type is the one thing wrong with it.
        engine(f.db(), "C2", OnVehicle, "100", 1000, 0, 0, "02");
        engine(f.db(), "C3", InStock, "", 1000, 0, 0, "02");
        const QString engines = QStringLiteral("SELECT M_COD, M_CON, M_CAR FROM MANMOTOR ORDER BY "
                                               "M_COD");
        // Taken after the two components are added and before the form is used, and it covers the
        // whole engine table, so a change to any engine's condition or vehicle would show.
        const QStringList before = fixture::rows(f.db(), engines);
        TT_dig_troc form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "doc", "42");
        typeAndLeave(form, "ret", "M2");
        typeAndLeave(form, "col", "M3");
        fixture::child<QLineEdit>(form, field)->setText(typed);
        f.d().clear();
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(form, "incluir");
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTROCA"), QStringList{"0"});
        QCOMPARE(fixture::rows(f.db(), engines), before);
        QCOMPARE(f.d().lastText(), message);
    }

    void deletesInTheCompanyItRead_data() {
        QTest::addColumn<bool>("exchange");
        QTest::newRow("rebuild") << false;
        QTest::newRow("exchange") << true;
    }
    // A record of the first company shown, then the company switched on another window: the
    // record of the same date and document in the second company is not the one shown, and
    // neither it nor its engines are touched.
    void deletesInTheCompanyItRead() {
        QFETCH(bool, exchange);
        fixture::FollowUp f;
        seed(f.db());
        // Both companies get the same documents, dates and engine codes. M5 and M6 stand in stock
        // and M7 on vehicle 100, just as a rebuild and an exchange leave them, so the engines'
        // state would not stop a deletion. The company is the one obstacle left.
        for (const char* emp : {"001", "002"}) {
            fixture::run(f.db(),
                         "INSERT INTO MANRETIF (R_EMP, R_DAT, R_DOC, R_MOT, R_TIP, R_RET, R_VLR, "
                         "R_KM, R_KR, R_KT) VALUES (?, ?, 'NF1', 'M5', 'R', 'A-0007', 0, 9000, "
                         "900, 90)",
                         {emp, Day});
            fixture::run(f.db(),
                         "INSERT INTO MANTROCA (T_EMP, T_DAT, T_DOC, T_RET, T_CON, T_CAR, T_KM, "
                         "T_KR, T_KT, T_COL, T_KM2, T_KR2, T_KT2) VALUES (?, ?, '0001', 'M6', "
                         "'A', '100', 0, 0, 0, 'M7', 0, 0, 0)",
                         {emp, Day});
            fixture::run(f.db(),
                         "INSERT INTO MANMOTOR (M_EMP, M_COD, M_CON, M_TIP, M_CAR, M_KM, M_KR, "
                         "M_KT) VALUES (?, 'M5', 0, '01', '', 9000, 0, 0), (?, 'M6', 0, '01', "
                         "'100', 0, 0, 0), (?, 'M7', 1, '01', '100', 0, 0, 0)",
                         {emp, emp, emp});
        }
        // Reads both companies at once. M_KR is included because undoing the rebuild would turn
        // M5's 0 into 900, and the condition and vehicle because undoing the exchange would move
        // M6 and M7.
        const auto all = [&] {
            return fixture::rows(f.db(), "SELECT R_EMP, R_DOC FROM MANRETIF ORDER BY R_EMP") +
                   fixture::rows(f.db(), "SELECT T_EMP, T_DOC FROM MANTROCA ORDER BY T_EMP") +
                   fixture::rows(f.db(), "SELECT M_EMP, M_COD, M_CON, M_CAR, M_KR FROM MANMOTOR "
                                         "ORDER BY M_EMP, M_COD");
        };
        const QStringList before = all();
        std::unique_ptr<EngineEntryForm> form;
        if (exchange)
            form = std::make_unique<TT_dig_troc>(f.db());
        else
            form = std::make_unique<TT_dig_reti>(f.db());
        form->show();
        typeAndLeave(*form, "dat", "15/05/2024");
        typeAndLeave(*form, "doc", exchange ? "1" : "NF1");
        QVERIFY(enabled(*form, "excluir"));
        // The form already shows the record of 001. From here the session says 002, where a record
        // with the same key exists, so a deletion that took the company from the session would hit
        // the wrong one.
        QVERIFY(Session::instance().switchCompany("002"));
        f.d().clear();
        // Ok is ready, so a deletion that merely asked for confirmation would go ahead and change
        // the snapshot.
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(*form, "excluir");
        QCOMPARE(all(), before);
        QCOMPARE(
            f.d().lastText(),
            "Atenção !  A empresa mudou para 002: o movimento de motor consultado (15/05/2024, " +
                QString(exchange ? "0001" : "NF1") + ") é da empresa 001. Nada foi excluído.");
    }

    void rebuildList_data() {
        // The filter is filled by position: company first, then the dates, the engine range, the
        // type, and whether to order by engine. Empty fields set no limit. By engine the order is
        // M1, M5, M9, hence D2, D1, D3; a final engine of m1 leaves D2; and starting at Day keeps
        // D2, which falls on that day.
        QTest::addColumn<RebuildFilter>("filter");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("by date") << RebuildFilter{"001", {}, {}, {}, {}, {}, false}
                                 << QStringList{"D1", "D2", "D3"};
        QTest::newRow("by engine")
            << RebuildFilter{"001", {}, {}, {}, {}, {}, true} << QStringList{"D2", "D1", "D3"};
        QTest::newRow("only the final engine")
            << RebuildFilter{"001", {}, {}, {}, "m1", {}, false} << QStringList{"D2"};
        QTest::newRow("ring changes")
            << RebuildFilter{"001", {}, {}, {}, {}, "T", false} << QStringList{"D3"};
        QTest::newRow("from a date")
            << RebuildFilter{"001", Day, {}, {}, {}, {}, false} << QStringList{"D2", "D3"};
    }
    void rebuildList() {
        QFETCH(RebuildFilter, filter);
        QFETCH(QStringList, documents);
        fixture::FollowUp f;
        // The three tuples need identical types to form one list, so the texts stay plain literals
        // here and are turned into QString below. The engine codes are out of step with the dates,
        // so the two orders give different results.
        for (const auto& [date, doc, mot, tip] :
             {std::tuple{Day.addDays(-1), "D1", "M5", "R"}, std::tuple{Day, "D2", "M1", "R"},
              std::tuple{Day.addDays(1), "D3", "M9", "T"}})
            fixture::run(f.db(),
                         "INSERT INTO MANRETIF (R_EMP, R_DAT, R_DOC, R_MOT, R_TIP) VALUES "
                         "('001', ?, ?, ?, ?)",
                         {date, QString::fromLatin1(doc), QString::fromLatin1(mot),
                          QString::fromLatin1(tip)});
        QStringList got;
        // The namespace must be written out: inside the class, the plain name finds the test slot
        // of the same name. Column 1 of the result holds the document.
        for (const QVariantList& row : db::fetch(f.db(), followup::rebuildList(filter)))
            got << db::toText(row.at(1));
        QCOMPARE(got, documents);
    }

    // The exchanges whose removed engine lies in the range.
    void exchangeList() {
        fixture::FollowUp f;
        seed(f.db());
        QVERIFY(!includeExchange(f.db(), "001", exchange()));
        // The removed engine M2 is the upper end of the range, so the limit itself counts as
        // inside.
        QCOMPARE(
            db::fetch(f.db(), followup::exchangeList({"001", {}, {}, "M1", "M2", false})).size(),
            1);
        // M3 was the fitted engine of this same exchange, and an empty final engine leaves the
        // range open. Zero rows shows that the range looks at the removed engine and not at the
        // fitted one.
        QCOMPARE(db::fetch(f.db(), followup::exchangeList({"001", {}, {}, "M3", "", false})).size(),
                 0);
    }

    // The look-up from the entry takes its date; "&Ok" brings the record in.
    void lookUpReturnsTheRecord() {
        fixture::FollowUp f;
        seed(f.db());
        QVERIFY(!includeRebuild(f.db(), "001", rebuild("R"), false));
        TT_dig_reti form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        // Takes the place of the user in the modal window, so it has to be set before the click
        // that opens it.
        f.d().onModal = [&](QDialog* dialog) {
            auto* picker = qobject_cast<TT_con_reti*>(dialog);
            picker->show();
            // QVERIFY expands to a bare return and cannot be used in a lambda that returns int. A
            // wrong row count comes back as Rejected instead, and the checks after the click then
            // fail.
            if (picker->model()->rowCount() != 1)
                return int(QDialog::Rejected);
            picker->OkClick();
            return int(QDialog::Accepted);
        };
        click(form, "consulta_reti");
        // The document was not typed in this form, so the engine can appear only if the look-up
        // passed the chosen record back.
        QCOMPARE(text(form, "mot"), QStringLiteral("M1"));
        QVERIFY(enabled(form, "excluir"));
    }
};

DARVO_TEST(TestEngineMoves)

} // namespace test_engine_moves

#include "test_engine_moves.moc"
