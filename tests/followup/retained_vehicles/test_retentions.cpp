// Technically retained vehicles: the rows written, the vehicle that leads into its company, the
// garages, the look-up's filters and its return to the entry.

#include "controls/typed_guard.h"
#include "followup/retained_vehicles/con_retidos.h"
#include "followup/retained_vehicles/dig_retidos.h"
#include "followup/retained_vehicles/retentions.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"

#include <QLineEdit>

// Drives the retention functions and both screens against a fixture database and compares the rows
// left in MANTECNI, the fields shown and the messages asked. Seeded vehicles, sectors and a group
// come first; retentions then arrive through includeRetention or a plain insert, and the forms are
// worked by typing, leaving fields and pressing buttons. Dialog answers are queued before the
// action that asks for them, and the texts are read afterwards. The company in session is shared
// state: a vehicle of another company can switch it, so a test expects to start in company 001.
// The metatype lets a RetentionFilter travel as a column of test data.
Q_DECLARE_METATYPE(followup::RetentionFilter)

namespace test_retentions {

using namespace followup;
using namespace fixture::drive;

namespace {

// The text ends inside its ORDER BY, so a test can append ", T_SET" or ", T_DAT" to extend the
// sort. Company and vehicle alone leave the order open when one vehicle has two rows.
const QString AllColumns = QStringLiteral("SELECT T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES, T_GAR, "
                                          "T_TUR, T_ARE FROM MANTECNI ORDER BY T_EMP, T_CAR");

// Spreads the vehicles over three companies: 100 and 101 in 001, 200 in 002 and 300 in 003. 101 is
// the one that is not active. Sectors 01 and 02 and group 03 are the codes the tests can resolve
// to a name.
void seed(db::Database& db) {
    fixture::vehicle(db, "001", "100", "A", "ABC-1234", "9BM0001");
    fixture::vehicle(db, "001", "101", "V", "OLD-0001");
    fixture::vehicle(db, "002", "200", "A", "XYZ-9999", "9BM0002");
    fixture::vehicle(db, "003", "300", "A", "QQQ-0003");
    fixture::run(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MECANICA')");
    fixture::run(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('02', 'ELETRICA')");
    fixture::run(db, "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('03', 'FREIOS')");
}

// The group is fixed at "03" and the description follows from the vehicle: "100" gives "RETIDO
// 100". Nothing here pads the sector, so callers pass it as stored, "01" and not "1".
Retention retention(const QString& car, const QDate& dat, const QString& set, const QString& gar,
                    const QString& tur, const QString& are) {
    Retention r;
    // The key is filled by position as date, vehicle, sector and group. The last three are all
    // strings, so a changed order of its fields would still compile and mix them up.
    r.key = {dat, car, set, QStringLiteral("03")};
    r.T_DES = QStringLiteral("RETIDO ") + car.trimmed();
    r.T_GAR = gar;
    r.T_TUR = tur;
    r.T_ARE = are;
    return r;
}

// A retention written straight into the table.
void stored(db::Database& db, const QString& emp, const Retention& r) {
    // Goes round includeRetention and its rules, so a test can have a row the entry would not
    // take, such as one in garage "2". The values are bound by position and must keep the order of
    // the column list.
    fixture::run(db,
                 "INSERT INTO MANTECNI (T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES, T_GAR, T_TUR, "
                 "T_ARE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {emp, r.key.T_DAT, r.key.T_CAR, r.key.T_SET, r.key.T_GRU, r.T_DES, r.T_GAR,
                  r.T_TUR, r.T_ARE});
}

// Fills the key and leaves each field.
void typeKey(QWidget& form, const QString& car) {
    // Typed "1" and "3" must end up as sector "01" and group "03". The key is complete only when
    // the group is left, so whatever the record look-up shows or asks has happened by the time
    // this returns.
    typeAndLeave(form, "dat", "15/05/2024");
    typeAndLeave(form, "car", car);
    typeAndLeave(form, "setor", "1");
    typeAndLeave(form, "grupo", "3");
}

} // namespace

// Tests that touch data build their own fixture, so rows of one do not reach the next. A slot
// ending in _data supplies the rows for the slot of the same name, which then runs once per row.
// The class declares Q_OBJECT in a source file, which is why the generated .moc is included after
// it, outside the namespace.
class TestRetentions : public QObject {
    Q_OBJECT

private slots:
    // The rows: the vehicle padded, the alteration rewriting four columns, the deletion by the
    // whole key.
    void writesExactRows() {
        fixture::FollowUp f;
        seed(f.db());
        // The write functions return a refusal, so an empty result means the row was written.
        QVERIFY(!includeRetention(f.db(), "001",
                                  retention("100", QDate(2024, 5, 15), "01", "1", "2", "T")));
        QVERIFY(!includeRetention(f.db(), "001",
                                  retention("100", QDate(2024, 5, 15), "02", "1", "1", "M")));
        // Both rows share company and vehicle; the appended T_SET is what puts sector 01 before
        // 02.
        QCOMPARE(fixture::rows(f.db(), AllColumns + ", T_SET"),
                 QStringList({"001|2024-05-15|100|01|03|RETIDO 100|1|2|T",
                              "001|2024-05-15|100|02|03|RETIDO 100|1|1|M"}));
        // Same key as the first row with other values: the shift goes from 2 to 3, the area from T
        // to A and the description to "OUTRA". The row of sector 02 must stay as it is.
        Retention r = retention("100", QDate(2024, 5, 15), "01", "1", "3", "A");
        r.T_DES = "OUTRA";
        // The alteration takes the row as it was read as well as the one to write, so the stored
        // row is looked up first.
        QVERIFY(!alterRetention(f.db(), "001", *findRetention(f.db(), "001", r.key), r));
        // The search uses the key alone, which is why garage, shift and area are left empty here.
        // The row found is kept, to be deleted twice below.
        const Retention gone = *findRetention(
            f.db(), "001", retention("100", QDate(2024, 5, 15), "02", "", "", "").key);
        QVERIFY(!deleteRetention(f.db(), "001", gone));
        // The second deletion brings a row that is already gone and must be refused as changed
        // elsewhere, not pass as done.
        QCOMPARE(fixture::refusalText(deleteRetention(f.db(), "001", gone)),
                 changedElsewhere(KeyAction::Deletion, "dat").message);
        QCOMPARE(fixture::rows(f.db(), AllColumns),
                 QStringList{"001|2024-05-15|100|01|03|OUTRA|1|3|A"});
        QVERIFY(findRetention(f.db(), "001", r.key));
        // The same key under company 002 finds nothing: the company is part of the search.
        QVERIFY(!findRetention(f.db(), "002", r.key));
    }

    // The entry: a new key offers "&Incluir", which asks; the stored key fills the form and
    // offers "&Alterar" (no question) and "&Excluir" (asks).
    void entryCycle() {
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_retidos form(f.db());
        form.show();
        typeKey(form, "100");
        QVERIFY(f.d().shown.isEmpty());
        QCOMPARE(text(form, "des_cha1"), QStringLiteral("ABC-1234"));
        QCOMPARE(text(form, "des_cha2"), QStringLiteral("9BM0001"));
        QCOMPARE(text(form, "des_setor"), QStringLiteral("MECANICA"));
        QCOMPARE(text(form, "des_grupo"), QStringLiteral("FREIOS"));
        // The key is not stored yet, so inclusion is offered and alteration is not.
        QVERIFY(enabled(form, "incluir") && !enabled(form, "alterar"));
        fixture::child<QLineEdit>(form, "des")->setText("SEM FREIO");
        typeAndLeave(form, "gar", "1");
        QCOMPARE(text(form, "des_gar"), QStringLiteral("Garagem"));
        // Button tur3 is stored as shift "3" and set2 as area "T", as the row read after the
        // inclusion shows.
        click(form, "tur3");
        click(form, "set2");
        // The answer is queued first because the question is asked during the click.
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Inclusão ?"});
        QCOMPARE(fixture::rows(f.db(), AllColumns),
                 QStringList{"001|2024-05-15|100|01|03|SEM FREIO|1|3|T"});
        // The emptied vehicle shows that the form cleared itself after writing, ready for the next
        // key.
        QCOMPARE(text(form, "car"), QString());
        // Shift and area keep their choice after clearing.
        QVERIFY(fixture::checked(form, "tur3") && fixture::checked(form, "set2"));

        // The choices made over them go when the stored retention is shown, asked first.
        click(form, "tur1");
        click(form, "set1");
        // Forgets the inclusion question, so that the texts compared below hold only what the
        // second typing of the key asks.
        f.d().clear();
        f.d().answer(dialogs::Answer::Yes);
        typeKey(form, "100");
        QCOMPARE(f.d().texts(), QStringList{formrules::DiscardTyped});
        QVERIFY(enabled(form, "alterar") && enabled(form, "excluir") && !enabled(form, "incluir"));
        QCOMPARE(text(form, "des"), QStringLiteral("SEM FREIO"));
        // The buttons come back from the stored row, shift 3 and area T, replacing the tur1 and
        // set1 clicked just before.
        QVERIFY(fixture::checked(form, "tur3") && fixture::checked(form, "set2"));
        fixture::child<QLineEdit>(form, "des")->setText("FREIO REVISTO");
        f.d().clear();
        // No answer is queued, since an alteration writes without asking; the check that follows
        // requires that nothing was shown.
        click(form, "alterar");
        QVERIFY(f.d().shown.isEmpty());
        QCOMPARE(fixture::rows(f.db(), "SELECT T_DES FROM MANTECNI"), QStringList{"FREIO REVISTO"});
        // The texts compared after the deletion hold its question alone, so typing the key here
        // must not raise the discard question: nothing was left typed after the alteration.
        typeKey(form, "100");
        f.d().answer(dialogs::Answer::Ok);
        click(form, "excluir");
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Exclusão ?"});
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTECNI"), QStringList{"0"});
    }

    // The columns are the vehicle typed, the answers queued, the messages expected in order, the
    // company in session afterwards and whether the vehicle stays in the field.
    void vehicleExit_data() {
        QTest::addColumn<QString>("car");
        QTest::addColumn<QList<dialogs::Answer>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("kept");
        using A = dialogs::Answer;
        QTest::newRow("own company") << "100" << QList<A>{} << QStringList{} << "001" << true;
        QTest::newRow("not active")
            << "101" << QList<A>{} << QStringList{VehicleNotActive} << "001" << false;
        QTest::newRow("unknown") << "999" << QList<A>{} << QStringList{VehicleNotFound} << "001"
                                 << false;
        QTest::newRow("other company, confirmed")
            << "200" << QList<A>{A::Ok} << QStringList{Session::vehicleQuestion("002")} << "002"
            << true;
        QTest::newRow("other company, cancelled")
            << "200" << QList<A>{A::Cancel} << QStringList{Session::vehicleQuestion("002")} << "001"
            << false;
        // Two messages in a row: the question is answered Ok, then the switch itself is refused.
        // The company therefore stays 001 although the user agreed.
        QTest::newRow("company the user may not enter")
            << "300" << QList<A>{A::Ok}
            << QStringList{Session::vehicleQuestion("003"), Session::refusedMessage()} << "001"
            << false;
    }
    // The vehicle leads into its company only where the user may go; refused vehicles are
    // emptied and nothing is offered.
    void vehicleExit() {
        QFETCH(QString, car);
        QFETCH(QList<dialogs::Answer>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, company);
        QFETCH(bool, kept);
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_retidos form(f.db());
        form.show();
        // The vehicle is left for last, so that its exit completes the key and the state of the
        // buttons afterwards is the result of that exit.
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "setor", "1");
        typeAndLeave(form, "grupo", "3");
        for (dialogs::Answer a : answers)
            f.d().answer(a);
        typeAndLeave(form, "car", car);
        QCOMPARE(f.d().texts(), messages);
        QCOMPARE(generic::cod_empresa.trimmed(), company);
        QCOMPARE(!text(form, "car").trimmed().isEmpty(), kept);
        // No retention is stored in this test, so a vehicle that is kept always means a new key,
        // and one that is refused means no inclusion.
        QCOMPARE(enabled(form, "incluir"), kept);
    }

    // A confirmed switch happens before the record look-up: the retention of the vehicle's
    // company is found and shown.
    void switchBeforeLookUp() {
        fixture::FollowUp f;
        seed(f.db());
        // The retention belongs to company 002 while the session is still in 001. A look-up made
        // before the switch would search 001, find nothing and offer an inclusion instead.
        includeRetention(f.db(), "002", retention("200", QDate(2024, 5, 15), "01", "1", "2", "A"));
        TT_dig_retidos form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "setor", "1");
        typeAndLeave(form, "grupo", "3");
        f.d().answer(dialogs::Answer::Ok);
        typeAndLeave(form, "car", "200");
        QCOMPARE(generic::cod_empresa.trimmed(), QStringLiteral("002"));
        QVERIFY(enabled(form, "alterar"));
        QCOMPARE(text(form, "des"), QStringLiteral("RETIDO 200"));
        // Area "A" of the stored row is shown by button set3.
        QVERIFY(fixture::checked(form, "set3"));
    }

    // The flag picks the rule: false for the entry, which takes garage 1, and true for the
    // look-up, which takes 1 to 3. An empty name stands for a refused code.
    void garages_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("lookUp");
        QTest::addColumn<QString>("name");
        QTest::newRow("entry, 1") << "1" << false << "Garagem";
        QTest::newRow("entry, 2 refused") << "2" << false << "";
        QTest::newRow("look-up, 2") << "2" << true << "Garagem 2";
        QTest::newRow("look-up, 3") << "3" << true << "Garagem 3";
        QTest::newRow("look-up, 4 refused") << "4" << true << "";
    }
    void garages() {
        QFETCH(QString, code);
        QFETCH(bool, lookUp);
        QFETCH(QString, name);
        // A refused code gives no value, which is turned into an empty string to match the data
        // rows.
        QCOMPARE(garageName(code, lookUp).value_or(QString()), name);
    }

    // Garage "2" is refused by the entry with the message, and the field emptied.
    void entryRefusesGarageTwo() {
        // Nothing is seeded: the garage name depends on the code and the screen, and garageName is
        // not even given a database.
        fixture::FollowUp f;
        TT_dig_retidos form(f.db());
        form.show();
        typeAndLeave(form, "gar", "2");
        QCOMPARE(f.d().texts(), QStringList{GarageNotFound});
        QCOMPARE(text(form, "gar"), QString());
    }

    // An empty switchTo selects the garage case; otherwise it is the company to switch to once the
    // key has been typed.
    void writeChecksWhatItWrites_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("switchTo");
        QTest::addColumn<QString>("message");
        QTest::newRow("garage typed, included") << "incluir"
                                                << "" << GarageNotFound;
        QTest::newRow("garage typed, altered") << "alterar"
                                               << "" << GarageNotFound;
        QTest::newRow("company switched after the vehicle was checked")
            << "incluir"
            << "002"
            << "Veículo pertence a empresa 001";
    }
    // Garage "2" typed and the action pressed by its Alt letter from the field, so its exit never
    // ran; or the company switched on another window after the vehicle was checked in the first.
    // The write refuses with the exit's words and writes nothing.
    void writeChecksWhatItWrites() {
        QFETCH(QString, button);
        QFETCH(QString, switchTo);
        QFETCH(QString, message);
        fixture::FollowUp f;
        seed(f.db());
        // Alteration is offered only for a stored key, so its row must be there before the form
        // looks it up. For an inclusion the table stays empty.
        if (button == u"alterar")
            stored(f.db(), "001", retention("100", QDate(2024, 5, 15), "01", "1", "1", "M"));
        const QStringList before = fixture::rows(f.db(), AllColumns);
        TT_dig_retidos form(f.db());
        form.show();
        typeKey(form, "100");
        QVERIFY(enabled(form, button));
        // Setting the text does not leave the field, so the garage is not checked on exit and only
        // the check made by the write can catch it.
        if (switchTo.isEmpty())
            fixture::child<QLineEdit>(form, "gar")->setText("2");
        else
            QVERIFY(Session::instance().switchCompany(switchTo));
        // Drops what was said while the key was typed, then queues an Ok, so that a confirmation
        // cannot be what stops the write.
        f.d().clear();
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(form, button);
        QCOMPARE(fixture::rows(f.db(), AllColumns), before);
        // Just the last text is compared, because the inclusion asks its question before the
        // refusal appears and the alteration does not.
        QCOMPARE(f.d().lastText(), message);
    }

    // 31/02/2026 is no calendar day, so the date control refuses it. 16/05/2024 is a valid day and
    // even has a retention of its own, which makes it the riskier case.
    void actsOnTheKeysShown_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("nothingDone");
        QTest::newRow("deleting after a refused date") << "excluir"
                                                       << "31/02/2026"
                                                       << "Nada foi excluído.";
        QTest::newRow("deleting after another day typed") << "excluir"
                                                          << "16/05/2024"
                                                          << "Nada foi excluído.";
        QTest::newRow("altering after a refused date") << "alterar"
                                                       << "31/02/2026"
                                                       << "Nada foi alterado.";
        QTest::newRow("altering after another day typed") << "alterar"
                                                          << "16/05/2024"
                                                          << "Nada foi alterado.";
    }
    // A retention is shown; then its date is typed over, refused by the date control (which
    // empties the field) or another day left unchecked in the field, and the action pressed by
    // its Alt letter. The screen no longer names the retention shown: nothing is written, and the
    // retention of the other day is not touched.
    void actsOnTheKeysShown() {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, nothingDone);
        fixture::FollowUp f;
        seed(f.db());
        stored(f.db(), "001", retention("100", QDate(2024, 5, 15), "01", "1", "1", "M"));
        // Differs from the first row's key in the day alone, so an action that read the key again
        // from the screen would find this one and change the wrong retention.
        stored(f.db(), "001", retention("100", QDate(2024, 5, 16), "01", "1", "2", "T"));
        // Both rows have the same company and vehicle; the added T_DAT keeps their order fixed
        // between the two readings.
        const QStringList before = fixture::rows(f.db(), AllColumns + ", T_DAT");
        TT_dig_retidos form(f.db());
        form.show();
        typeKey(form, "100");
        QVERIFY(enabled(form, button));
        // Gives the alteration something to write, so that a write that wrongly went through would
        // show up in the rows as "OUTRA".
        fixture::child<QLineEdit>(form, "des")->setText("OUTRA");
        fixture::typeOverDate(form, typed);
        f.d().clear();
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(form, button);
        QCOMPARE(fixture::rows(f.db(), AllColumns + ", T_DAT"), before);
        // The message names the key that was looked up, 15/05/2024, and not the date typed over
        // it.
        QCOMPARE(f.d().lastText(),
                 "Atenção !  A tela não mostra a retenção consultada (15/05/2024, 100, 01, 03). " +
                     nothingDone);
    }

    // The filter is filled by position: garage, first date, last date, shift and area, where an
    // empty value does not filter. Expected rows read vehicle|company.
    void lookUpList_data() {
        QTest::addColumn<RetentionFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        // Garage 1 comes first with its row of 14/05, then 15/05 in shift 1 (200) and shift 2
        // (100). Garage 2 (300) closes the list although its date is not later.
        QTest::newRow("everything, every company")
            << RetentionFilter{} << QStringList{"100|001", "200|002", "100|001", "300|003"};
        QTest::newRow("traffic only")
            << RetentionFilter{{}, {}, {}, {}, "T"} << QStringList{"200|002"};
        QTest::newRow("night shift")
            << RetentionFilter{{}, {}, {}, "3", {}} << QStringList{"300|003"};
        QTest::newRow("garage 2") << RetentionFilter{"2", {}, {}, {}, {}} << QStringList{"300|003"};
        QTest::newRow("from a date") << RetentionFilter{{}, QDate(2024, 5, 15), {}, {}, {}}
                                     << QStringList{"200|002", "100|001", "300|003"};
        // The last date is included: 14/05 as the limit keeps the row of 14/05 and drops the three
        // of the 15th.
        QTest::newRow("up to a date")
            << RetentionFilter{{}, {}, QDate(2024, 5, 14), {}, {}} << QStringList{"100|001"};
    }
    // Every company, filtered by garage, dates, shift and area, in garage, date, shift order.
    void lookUpList() {
        QFETCH(RetentionFilter, filter);
        QFETCH(QStringList, expected);
        fixture::FollowUp f;
        seed(f.db());
        includeRetention(f.db(), "001", retention("100", QDate(2024, 5, 14), "01", "1", "1", "M"));
        includeRetention(f.db(), "002", retention("200", QDate(2024, 5, 15), "01", "1", "1", "T"));
        includeRetention(f.db(), "001", retention("100", QDate(2024, 5, 15), "02", "1", "2", "M"));
        // Garage "2" comes from elsewhere: the entry takes garage "1" only.
        stored(f.db(), "003", retention("300", QDate(2024, 5, 15), "01", "2", "3", "A"));
        QStringList got;
        // Column 1 of the list is the vehicle and column 9 its company.
        for (const QVariantList& row : db::fetch(f.db(), retentionList(filter)))
            got << db::toText(row.at(1)) + u'|' + db::toText(row.at(9));
        QCOMPARE(got, expected);
    }

    // The look-up takes the entry's date and garage; returning a retention of another company
    // asks for the vehicle's company and shows the stored retention (over the garage typed,
    // asked too); cancelled, nothing is offered.
    void lookUpReturnsAcrossCompanies() {
        // A new fixture per answer keeps the switch to 002 made in the Ok round out of the Cancel
        // round.
        for (const dialogs::Answer answer : {dialogs::Answer::Ok, dialogs::Answer::Cancel}) {
            fixture::FollowUp f;
            seed(f.db());
            // This is the only retention stored, so accepting the look-up at once can return no
            // other.
            includeRetention(f.db(), "002",
                             retention("200", QDate(2024, 5, 15), "01", "1", "2", "T"));
            TT_dig_retidos form(f.db());
            form.show();
            typeAndLeave(form, "dat", "15/05/2024");
            typeAndLeave(form, "gar", "1");
            QString presetDate;
            // Stands in for the modal run of the look-up: it reads the preset date before
            // accepting, then reports the dialog as accepted so that the entry takes the row. The
            // captured locals outlive it because the click runs it.
            f.d().onModal = [&](QDialog* dialog) {
                auto* picker = qobject_cast<TT_con_retidos*>(dialog);
                picker->show();
                presetDate = text(*picker, "dat1");
                picker->OkClick();
                return int(QDialog::Accepted);
            };
            // The first answer goes to the company question and the second to the discard
            // question. When the first is Cancel the second question is never asked, and the
            // expected texts hold one entry instead of two.
            f.d().answer(answer);
            f.d().answer(dialogs::Answer::Yes);
            click(form, "consulta_retidos");
            QCOMPARE(presetDate, QStringLiteral("15/05/2024"));
            QStringList asked{Session::vehicleQuestion("002")};
            if (answer == dialogs::Answer::Ok)
                asked << formrules::DiscardTyped;
            QCOMPARE(f.d().texts(), asked);
            // True in both rounds: after Ok a stored retention is on screen, and after Cancel
            // there is no vehicle to include.
            QVERIFY(!enabled(form, "incluir"));
            if (answer == dialogs::Answer::Ok) {
                QCOMPARE(generic::cod_empresa.trimmed(), QStringLiteral("002"));
                QVERIFY(enabled(form, "alterar"));
                QCOMPARE(text(form, "des"), QStringLiteral("RETIDO 200"));
                QCOMPARE(text(form, "des_setor"), QStringLiteral("MECANICA"));
            } else {
                QCOMPARE(generic::cod_empresa.trimmed(), QStringLiteral("001"));
                QVERIFY(!enabled(form, "alterar"));
            }
        }
    }
};

DARVO_TEST(TestRetentions)

} // namespace test_retentions

#include "test_retentions.moc"
