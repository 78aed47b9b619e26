// Breakdown occurrences: the rows the entry writes, its field look-ups and button states, and the
// look-up's filters and orderings.

#include "controls/intedit.h"
#include "followup/breakdowns/con_ocor.h"
#include "followup/breakdowns/dig_ocor.h"
#include "followup/breakdowns/occurrences.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QRadioButton>

// Checks how breakdown occurrences are stored, entered and looked up, partly by calling the
// functions directly and partly by driving the entry and look-up windows. Cases that need a
// database build their own fixture, fill it through seed or stored, and compare the resulting rows
// as text. Message boxes go through the fixture: an answer is queued before the click that asks,
// and the texts shown are read afterwards. Cases about another workstation or company depend on
// order: the form reads a record, the table or session changes behind it, and only then is the
// button pressed. The filter is declared to Qt's meta-type system so that it can be a column of a
// data-driven test.
Q_DECLARE_METATYPE(followup::OccurrenceFilter)

namespace test_occurrences {

using namespace followup;
using namespace fixture::drive;

namespace {

// Sorting by company and then number makes the row positions predictable: with the same number
// stored in 001 and 002, the first row is the one of 001. A change to the column list shifts the
// fields of every expected string built on it.
const QString AllColumns = QStringLiteral(
    "SELECT B_EMP, B_NUM, B_DAT, B_TUR, B_GUI, B_SIT, B_VEI, B_ENT, B_MOT, B_LOC, B_TIP, B_TEM, "
    "B_POL, B_PAR, B_HOD, B_EXT, B_MT1, B_MT2, B_MT3, B_MT4, B_DES, B_MEC, B_LIB, B_EVE "
    "FROM MANOCORR ORDER BY B_EMP, B_NUM");

// Gives company 001 one vehicle the entry accepts (100) and one it refuses as not active (101),
// while vehicle 200 belongs to 002 only. Type 300 is refused as a heading and 301 is accepted. The
// refusal cases rely on these differences, so a new row here can turn an unknown code into a known
// one.
void seed(db::Database& db) {
    fixture::vehicle(db, "001", "100", "A", "ABC-1234");
    fixture::vehicle(db, "001", "101", "S", "OLD-0001");
    fixture::vehicle(db, "002", "200", "A", "XYZ-9999");
    fixture::employee(db, "001", "000007", "JOAO MOTORISTA");
    fixture::employee(db, "001", "000009", "PEDRO MECANICO", 4);
    fixture::breakdownType(db, "300", "MOTOR");
    fixture::breakdownType(db, "301", "SUPERAQUECIMENTO");
}

// Builds an occurrence with distinct values in its fields, so that two columns swapped in a write
// would show up in the compared row. The vehicle carries trailing blanks on purpose: it is
// expected back as "100". The further types are left unset and must come out empty.
Occurrence sample(const QString& number) {
    Occurrence o;
    o.B_NUM = number;
    o.B_DAT = QDate(2024, 5, 14);
    o.B_TUR = 2;
    o.B_GUI = 123456789;
    o.B_VEI = QStringLiteral("100     ");
    o.B_ENT = QStringLiteral("07:45");
    o.B_MOT = QStringLiteral("7");
    o.B_LOC = QStringLiteral("TERMINAL CENTRO");
    o.B_TIP = 2;
    o.B_TEM = 95;
    o.B_POL = 3;
    o.B_PAR = 8;
    o.B_HOD = 152340;
    o.B_EXT = 0;
    o.B_MT1 = QStringLiteral("301");
    o.B_DES = QStringLiteral("TROCA DA MANGUEIRA");
    o.B_MEC = QStringLiteral("000009");
    o.B_LIB = QStringLiteral("09:10");
    o.B_EVE = QStringLiteral("I");
    return o;
}

// An occurrence written straight into the table, for the look-up cases.
void stored(db::Database& db, const QString& emp, const QString& num, const QDate& dat, int tur,
            const QString& vei, const QString& ent, const QString& mot, const QString& mt1,
            const QString& eve, int tip) {
    // Going round includeOccurrence lets a case store what the entry would refuse, such as the
    // inactive vehicle 101 or a blank driver. Columns not named here, the status among them, get
    // whatever the table gives them by default.
    fixture::run(db,
                 "INSERT INTO MANOCORR (B_EMP, B_NUM, B_DAT, B_TUR, B_VEI, B_ENT, B_MOT, B_MT1, "
                 "B_EVE, B_TIP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {emp, num, dat, tur, vei, ent, mot, mt1, eve, tip});
}

// Returns the occurrence numbers in the order the query yields them, so one comparison covers both
// filter and ordering. The result of occurrenceList is dereferenced unchecked: pass only a column
// that has an ordering, since the others yield an empty result.
QStringList numbers(db::Database& db, const OccurrenceFilter& f, int column) {
    QStringList out;
    for (const QVariantList& row : db::fetch(db, *occurrenceList(f, column)))
        out << db::toText(row.at(0));
    return out;
}

} // namespace

// Qt Test runs the private slots, and a slot whose name ends in _data supplies the rows for the
// slot of the same name without that ending. The database cases create their fixture inside the
// slot, so none depends on rows left by another.
class TestOccurrences : public QObject {
    Q_OBJECT

private slots:
    // Inclusion writes the 24 columns in the table's order (status "A", the further types
    // empty, the driver fitted to six); alteration rewrites all but the key and the status;
    // deletion removes the row of that company only.
    void writesExactRows() {
        fixture::FollowUp f;
        seed(f.db());
        // The same sample is written for both companies, so its vehicle and employees have to
        // exist in each. The driver is added as "7" because the sample holds that code without
        // leading zeros, unlike the "000007" of seed.
        fixture::vehicle(f.db(), "002", "100");
        for (const char* emp : {"001", "002"})
            fixture::employee(f.db(), emp, "7", "JOAO");
        fixture::employee(f.db(), "002", "000009", "PEDRO");
        // The write functions return something only when they refuse, so a negated result means
        // the write went through. Using one number in two companies prepares the later checks that
        // company is part of the key.
        QVERIFY(!includeOccurrence(f.db(), "001", sample("000012")));
        QVERIFY(!includeOccurrence(f.db(), "002", sample("000012")));
        // The three empty fields after 301 are B_MT2 to B_MT4, and the A after 123456789 is the
        // status, which the inclusion sets by itself.
        const QString expected =
            "001|000012|2024-05-14|2|123456789|A|100|07:45|7|TERMINAL CENTRO|2|95|3|8|152340|0|"
            "301||||TROCA DA MANGUEIRA|000009|09:10|I";
        QCOMPARE(fixture::rows(f.db(), AllColumns).first(), expected);
        // Reading back gives the vehicle without its padding, so the expected record is the sample
        // with that one field shortened.
        QCOMPARE(*findOccurrence(f.db(), "001", "000012"), [] {
            Occurrence o = sample("000012");
            o.B_VEI = "100";
            return o;
        }());

        // Puts a mark in both rows that the sample does not have. After the alteration of 001 the
        // type 302 must be gone there, since the further types are rewritten as empty, while
        // status X must remain. The row of 002 has to keep both marks.
        fixture::run(f.db(), "UPDATE MANOCORR SET B_MT2 = '302', B_SIT = 'X'");
        Occurrence o = sample("000012");
        o.B_DAT = QDate(2024, 5, 1);
        o.B_TUR = 1;
        o.B_TIP = 3;
        o.B_EXT = 1;
        o.B_EVE = "S";
        o.B_DES = "NADA";
        // The alteration takes two records: the one read from the table just before, and the one
        // with the new values.
        QVERIFY(!alterOccurrence(f.db(), "001", *findOccurrence(f.db(), "001", "000012"), o));
        // Both rows are compared, not only the altered one. The second still shows the date of the
        // 14th, 302 and type 2, which proves that the update was limited to company 001.
        QCOMPARE(fixture::rows(f.db(), AllColumns),
                 QStringList({"001|000012|2024-05-01|1|123456789|X|100|07:45|7|TERMINAL CENTRO|3|"
                              "95|3|8|152340|1|301||||NADA|000009|09:10|S",
                              "002|000012|2024-05-14|2|123456789|X|100|07:45|7|TERMINAL CENTRO|2|"
                              "95|3|8|152340|0|301|302|||TROCA DA MANGUEIRA|000009|09:10|I"}));

        // Read again because the alteration changed the row, and the deletion is given the record
        // as it now stands. The same record is used a second time below, when its row no longer
        // exists.
        const Occurrence altered = *findOccurrence(f.db(), "001", "000012");
        QVERIFY(!deleteOccurrence(f.db(), "001", altered));
        QCOMPARE(fixture::rows(f.db(), "SELECT B_EMP, B_NUM FROM MANOCORR"),
                 QStringList{"002|000012"});
        // A second deletion finds no row to remove. It has to be reported as a change made
        // elsewhere and not pass as a success.
        QCOMPARE(fixture::refusalText(deleteOccurrence(f.db(), "001", altered)),
                 changedElsewhere(KeyAction::Deletion, "cod").message);
    }

    // The number is zero-filled and looked up; a new number enables only "&Incluir", and the
    // inclusion from the form writes what was typed and clears the form.
    void includesFromTheForm() {
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_ocor form(f.db());
        form.show();
        // Before a number has been looked up the form cannot know whether the record is new or
        // stored, so neither write is offered.
        QVERIFY(!enabled(form, "incluir") && !enabled(form, "alterar"));
        // Leaving the field is what triggers the look-up. The typed 12 is filled to six digits
        // first, and as no row has 000012 the form goes into inclusion.
        typeAndLeave(form, "cod", "12");
        QCOMPARE(text(form, "cod"), QStringLiteral("000012"));
        QVERIFY(enabled(form, "incluir"));
        QVERIFY(!enabled(form, "alterar") && !enabled(form, "excluir"));
        typeAndLeave(form, "dat", "14/05/2024");
        // Leaving a code field also fills the panel beside it, here with the plate of vehicle 100.
        // An empty panel would mean that the code had been refused.
        typeAndLeave(form, "car", "100");
        QCOMPARE(text(form, "car_des1"), QStringLiteral("ABC-1234"));
        // Typed without the colon; the row compared at the end holds 07:45.
        typeAndLeave(form, "hor1", "0745");
        typeAndLeave(form, "mot", "7");
        QCOMPARE(text(form, "mot"), QStringLiteral("000007"));
        QCOMPARE(text(form, "des_mot"), QStringLiteral("JOAO MOTORISTA"));
        // The box and the column run opposite ways: a ticked box is stored as 0 in B_EXT, and a
        // stored 1 loads as unticked.
        fixture::child<QCheckBox>(form, "ext")->setChecked(true);
        click(form, "b3");
        click(form, "p2");
        typeAndLeave(form, "mti", "301");
        QCOMPARE(text(form, "des_mti"), QStringLiteral("SUPERAQUECIMENTO"));
        typeAndLeave(form, "mec", "9");
        QCOMPARE(text(form, "des_mec"), QStringLiteral("PEDRO MECANICO"));
        // No message so far shows that the codes typed above were all accepted, which the panels
        // alone would not prove for the other fields.
        QVERIFY(f.d().shown.isEmpty());

        click(form, "incluir"); // Cancel: nothing written, nothing cleared
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Inclusão ?"});
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANOCORR"), QStringList{"0"});
        QCOMPARE(text(form, "cod"), QStringLiteral("000012"));
        // The earlier click had no answer queued and counted as a cancel. With Ok queued, the same
        // click on the same unchanged form goes through.
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        // The codes appear in their filled form, 000007 and 000009, although 7 and 9 were typed.
        // The closing A is the status, for which nothing was typed.
        QCOMPARE(fixture::rows(f.db(), "SELECT B_NUM, B_DAT, B_VEI, B_ENT, B_MOT, B_TIP, B_EXT, "
                                       "B_MT1, B_MEC, B_EVE, B_SIT FROM MANOCORR"),
                 QStringList{"000012|2024-05-14|100|07:45|000007|2|0|301|000009|I|A"});
        // After a successful inclusion the form returns to its starting state: no number, no write
        // offered, and the first option of each button group selected again.
        QCOMPARE(text(form, "cod"), QString());
        QVERIFY(!enabled(form, "incluir"));
        QVERIFY(fixture::checked(form, "p1") && fixture::checked(form, "t1"));
    }

    // A stored occurrence fills the form; type 3 selects the hidden "Revisão" and is kept by the
    // alteration; an unloaded extinguisher leaves the box unticked.
    void loadsAndAlters() {
        fixture::FollowUp f;
        seed(f.db());
        // Type and extinguisher are set to values the later checks depend on: 3 belongs to a
        // button the user cannot see, and 1 means an unticked box. The driver takes the filled
        // code because seed registers only that one for company 001.
        Occurrence o = sample("000005");
        o.B_TIP = 3;
        o.B_EXT = 1;
        o.B_MOT = "000007";
        includeOccurrence(f.db(), "001", o);
        TT_dig_ocor form(f.db());
        form.show();
        typeAndLeave(form, "cod", "5");
        QVERIFY(f.d().shown.isEmpty());
        // The number exists, so the buttons are the reverse of those for a new one: alteration and
        // deletion are offered and inclusion is not.
        QVERIFY(enabled(form, "alterar") && enabled(form, "excluir") && !enabled(form, "incluir"));
        QCOMPARE(text(form, "dat"), QStringLiteral("14/05/2024"));
        QVERIFY(fixture::checked(form, "t2"));
        QVERIFY(fixture::checked(form, "b4"));
        // The button is selected and yet hidden. That lets an old type 3 survive in the form
        // without being offered as a choice.
        QVERIFY(!fixture::child<QRadioButton>(form, "b4")->isVisibleTo(&form));
        QVERIFY(!fixture::child<QCheckBox>(form, "ext")->isChecked());
        QVERIFY(fixture::checked(form, "p2"));
        QCOMPARE(text(form, "car_des1"), QStringLiteral("ABC-1234"));
        QCOMPARE(text(form, "des_mti"), QStringLiteral("SUPERAQUECIMENTO"));
        QCOMPARE(fixture::child<TIntEdit>(form, "hod")->value(), 152340);

        // Only the place is changed, so the type and the extinguisher in the row below must come
        // from what the form loaded. Losing the hidden button's selection would show as a type
        // other than 3.
        fixture::child<QLineEdit>(form, "loc")->setText("GARAGEM");
        f.d().answer(dialogs::Answer::Ok);
        click(form, "alterar");
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Alteração ?"});
        QCOMPARE(fixture::rows(f.db(), "SELECT B_TIP, B_LOC, B_EXT FROM MANOCORR"),
                 QStringList{"3|GARAGEM|1"});
        // The hidden type is not left selected for the next occurrence.
        QVERIFY(fixture::checked(form, "b1"));

        // The alteration cleared the form, so the number has to be looked up again before deletion
        // is enabled. The recorded messages are dropped so that the next comparison sees only the
        // deletion's own question.
        typeAndLeave(form, "cod", "5");
        f.d().clear();
        f.d().answer(dialogs::Answer::Ok);
        click(form, "excluir");
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Exclusão ?"});
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANOCORR"), QStringList{"0"});

        // Deleted meanwhile at another workstation: said so, not passed off as deleted here.
        includeOccurrence(f.db(), "001", o);
        typeAndLeave(form, "cod", "5");
        // The row vanishes after the form has loaded it, so the excluir button is still enabled
        // and the form still shows the old record.
        fixture::run(f.db(), "DELETE FROM MANOCORR");
        f.d().clear();
        f.d().answer(dialogs::Answer::Ok);
        click(form, "excluir");
        // Two texts are expected in this order: the question comes first, and only the attempted
        // deletion discovers that the row is gone.
        QCOMPARE(f.d().texts(), (QStringList{"Você Confirma a Exclusão ?",
                                             changedElsewhere(KeyAction::Deletion).message}));
    }

    // Each row names the field, the code typed and the message expected. Codes that exist but are
    // unsuitable (300, 101, 200) stand beside codes that do not exist (999, 555, 8), since the two
    // kinds can fail at different points of the look-up.
    void refusesCodes_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("heading breakdown type") << "mti"
                                                << "300" << BreakdownHeading;
        QTest::newRow("unknown breakdown type") << "mti"
                                                << "999" << BreakdownTypeNotFound;
        QTest::newRow("vehicle not active") << "car"
                                            << "101" << VehicleNotFound;
        // Vehicle 200 is registered, but for company 002. The form works for 001 and must answer
        // as if the code did not exist.
        QTest::newRow("vehicle of another company") << "car"
                                                    << "200" << VehicleNotFound;
        QTest::newRow("unknown vehicle") << "car"
                                         << "555" << VehicleNotFound;
        QTest::newRow("driver of no one") << "mot"
                                          << "8" << EmployeeNotFound;
        QTest::newRow("mechanic of no one") << "mec"
                                            << "8" << EmployeeNotFound;
    }
    // A refused code is warned, emptied and keeps the focus; its panel stays empty.
    void refusesCodes() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_ocor form(f.db());
        form.show();
        form.activateWindow();
        typeAndLeave(form, field, typed);
        // The whole list is compared, so a refusal that warned twice would fail as well as one
        // with the wrong words.
        QCOMPARE(f.d().texts(), QStringList{message});
        QCOMPARE(text(form, field), QString());
    }

    // An occurrence whose vehicle is no longer active loads with the field refused, and the
    // alteration keeps the stored vehicle rather than writing a blank one.
    void alterationKeepsARefusedVehicle() {
        fixture::FollowUp f;
        seed(f.db());
        // Written straight into the table because the form refuses vehicle 101. This gives an
        // occurrence recorded before its vehicle went out of use.
        stored(f.db(), "001", "000001", QDate(2024, 5, 14), 1, "101", "07:45", "000007", "301", "P",
               0);
        TT_dig_ocor form(f.db());
        form.show();
        typeAndLeave(form, "cod", "1");
        // Loading runs the same check as typing, so the stored code is refused and its field
        // emptied. From here the form shows a blank vehicle while the table still holds 101.
        QCOMPARE(f.d().texts(), QStringList{VehicleNotFound});
        QCOMPARE(text(form, "car"), QString());
        f.d().answer(dialogs::Answer::Ok);
        click(form, "alterar");
        // The blank came from the refusal and not from the user, so it must not overwrite the
        // stored code.
        QCOMPARE(fixture::rows(f.db(), "SELECT B_VEI FROM MANOCORR"), QStringList{"101"});
    }

    // A number stored meanwhile on another workstation: the guard message, nothing cleared.
    void numberTakenMeanwhile() {
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_ocor form(f.db());
        form.show();
        typeAndLeave(form, "cod", "7");
        typeAndLeave(form, "dat", "14/05/2024");
        // The row is inserted after the form has found number 7 free. The form still offers
        // inclusion, and the clash only appears when it writes.
        stored(f.db(), "001", "000007", QDate(2024, 5, 14), 1, "100", "07:45", "", "", "P", 0);
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        // The last text is compared because the confirmation question is shown before it. The
        // typed number and date stay, so the user can go on with another number.
        QCOMPARE(f.d().lastText(), QStringLiteral("Tentativa de violação de Chave Primária !\r\n"
                                                  "Digitação de Ocorrências de Pane. Tabela "
                                                  "MANOCORR"));
        QCOMPARE(text(form, "cod"), QStringLiteral("000007"));
        QCOMPARE(text(form, "dat"), QStringLiteral("14/05/2024"));
    }

    // The first column chooses between inclusion and alteration. The rest mirror the refusals met
    // on leaving a field, because both routes must give the same words for the same code.
    void writeChecksWhatItWrites_data() {
        QTest::addColumn<bool>("alter");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("vehicle not active") << false << "car"
                                            << "101" << VehicleNotFound;
        QTest::newRow("vehicle of another company") << false << "car"
                                                    << "200" << VehicleNotFound;
        QTest::newRow("driver of no one") << false << "mot"
                                          << "000099" << EmployeeNotFound;
        QTest::newRow("mechanic of no one") << false << "mec"
                                            << "000099" << EmployeeNotFound;
        QTest::newRow("heading breakdown type") << false << "mti"
                                                << "300" << BreakdownHeading;
        QTest::newRow("unknown breakdown type") << false << "mti"
                                                << "999" << BreakdownTypeNotFound;
        QTest::newRow("altered: vehicle not active") << true << "car"
                                                     << "101" << VehicleNotFound;
        QTest::newRow("altered: mechanic of no one") << true << "mec"
                                                     << "8" << EmployeeNotFound;
    }
    // A code typed and the action pressed by its Alt letter from the field: its exit never ran,
    // and the write refuses with the exit's words, writing nothing and keeping what was typed.
    void writeChecksWhatItWrites() {
        QFETCH(bool, alter);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        fixture::FollowUp f;
        seed(f.db());
        // A stored row makes number 12 load for alteration; without it the same number is new and
        // the form is ready to include. The rest of the case is shared by both routes.
        if (alter)
            stored(f.db(), "001", "000012", QDate(2024, 5, 14), 1, "100", "07:00", "000007", "301",
                   "P", 0);
        const QStringList before = fixture::rows(f.db(), AllColumns);
        TT_dig_ocor form(f.db());
        form.show();
        typeAndLeave(form, "cod", "12");
        typeAndLeave(form, "dat", "14/05/2024");
        // Setting the text directly skips the field's exit, as happens when an Alt letter fires
        // the button while the cursor is still in the field. Using typeAndLeave here would have
        // the code refused too early.
        fixture::child<QLineEdit>(form, field)->setText(typed);
        f.d().clear();
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(form, alter ? "alterar" : "incluir");
        // The snapshot was taken before the form opened, so equality proves that neither an
        // insertion nor a partial update happened.
        QCOMPARE(fixture::rows(f.db(), AllColumns), before);
        // Unlike the refusal on leaving a field, which empties it, a refusal at the write keeps
        // the typed code so that it can be corrected.
        QCOMPARE(text(form, field), typed);
        QCOMPARE(f.d().lastText(), message);
    }

    void actsOnTheCompanyItRead_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("nothingDone");
        QTest::newRow("deletion") << "excluir"
                                  << "Nada foi excluído.";
        QTest::newRow("alteration") << "alterar"
                                    << "Nada foi alterado.";
    }
    // The company switched on another window while an occurrence of the first is shown: its
    // number in the second company is not the record shown, and neither is touched.
    void actsOnTheCompanyItRead() {
        QFETCH(QString, button);
        QFETCH(QString, nothingDone);
        fixture::FollowUp f;
        seed(f.db());
        // The same number exists in both companies with different contents. If the form used the
        // current company with the number on screen, it would hit the row of 002 without any sign
        // that it was the wrong one.
        stored(f.db(), "001", "000012", QDate(2024, 5, 14), 1, "100", "07:00", "000007", "301", "P",
               0);
        stored(f.db(), "002", "000012", QDate(2024, 5, 10), 2, "200", "08:00", "", "", "I", 1);
        const QStringList before = fixture::rows(f.db(), AllColumns);
        TT_dig_ocor form(f.db());
        form.show();
        typeAndLeave(form, "cod", "12");
        // The switch comes after the record was read and before the button is pressed, which
        // leaves the form showing 001 while the session says 002.
        QVERIFY(Session::instance().switchCompany("002"));
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(form, button);
        QCOMPARE(fixture::rows(f.db(), AllColumns), before);
        // The message names the new company, the number shown and the company it came from, and
        // its ending depends on the button pressed.
        QCOMPARE(f.d().lastText(), "Atenção !  A empresa mudou para 002: a ocorrência consultada "
                                   "(000012) é da empresa 001. " +
                                       nothingDone);
    }

    // The expected lists follow from the rows stored in lookUpList. Setting only the company
    // already leaves out 000003, whose event is I, so the filter starts out restricted to P.
    void lookUpList_data() {
        QTest::addColumn<OccurrenceFilter>("filter");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        OccurrenceFilter all;
        all.company = "001";
        QTest::newRow("number order, procedent")
            << all << 0 << QStringList{"000001", "000002", "000004", "000005"};
        QTest::newRow("date order")
            << all << 1 << QStringList{"000005", "000002", "000004", "000001"};
        // Shift 1 holds 000005, 000002 and 000001, dated the 1st, 2nd and 4th, so equal shifts
        // come out by date. Then follows 000004, the only one of shift 2.
        QTest::newRow("shift order")
            << all << 2 << QStringList{"000005", "000002", "000001", "000004"};
        QTest::newRow("vehicle order")
            << all << 4 << QStringList{"000002", "000004", "000005", "000001"};
        QTest::newRow("time order")
            << all << 5 << QStringList{"000004", "000001", "000002", "000005"};
        QTest::newRow("driver order")
            << all << 6 << QStringList{"000005", "000001", "000002", "000004"};
        // Both limits are inclusive: the 2nd and the 3rd are wanted, and 000002 and 000004 lie
        // exactly on them.
        OccurrenceFilter dates = all;
        dates.dat1 = QDate(2024, 5, 2);
        dates.dat2 = QDate(2024, 5, 3);
        QTest::newRow("date range") << dates << 0 << QStringList{"000002", "000004"};
        OccurrenceFilter from = all;
        from.car1 = "200";
        QTest::newRow("vehicle from") << from << 0 << QStringList{"000001", "000005"};
        // Combines an upper limit on one field with a lower limit on another. Drivers up to 000002
        // are those of 000001 and 000005, and their types 303 and 302 both reach 302, the latter
        // exactly.
        OccurrenceFilter upTo = all;
        upTo.mot2 = "000002";
        upTo.oco1 = "302";
        QTest::newRow("driver up to, type from") << upTo << 0 << QStringList{"000001", "000005"};
        OccurrenceFilter improcedent = all;
        improcedent.event = "I";
        QTest::newRow("improcedent") << improcedent << 0 << QStringList{"000003"};
        OccurrenceFilter rescue = all;
        rescue.type = 2;
        QTest::newRow("rescue") << rescue << 0 << QStringList{"000004"};
    }
    // Filters bound only when filled; the clicked column picks the ordering from its map.
    void lookUpList() {
        QFETCH(OccurrenceFilter, filter);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        fixture::FollowUp f;
        stored(f.db(), "001", "000001", QDate(2024, 5, 4), 1, "300", "07:00", "000002", "303", "P",
               0);
        stored(f.db(), "001", "000002", QDate(2024, 5, 2), 1, "100", "08:00", "000003", "301", "P",
               1);
        // Equal to 000002 but for the event, so only the event filter can tell the two apart.
        stored(f.db(), "001", "000003", QDate(2024, 5, 2), 1, "100", "08:00", "000003", "301", "I",
               1);
        stored(f.db(), "001", "000004", QDate(2024, 5, 3), 2, "100", "06:00", "000004", "301", "P",
               2);
        stored(f.db(), "001", "000005", QDate(2024, 5, 1), 1, "200", "09:00", "000001", "302", "P",
               0);
        // Fits most of the filters, yet belongs to company 002 and must not appear in any result.
        stored(f.db(), "002", "000006", QDate(2024, 5, 2), 1, "100", "08:00", "000003", "301", "P",
               0);
        QCOMPARE(numbers(f.db(), filter, column), expected);
    }

    // The columns after "MOTORISTA" do not reorder.
    void columnsBeyondDriverDoNothing() {
        // An empty result tells the caller to leave the order alone. The check needs no fixture,
        // as the result is inspected without running a query. The -1 covers a column below the
        // first.
        OccurrenceFilter f;
        for (int column : {7, 8, 9, 10, -1})
            QVERIFY(!occurrenceList(f, column));
    }

    // From the menu: today's procedent occurrences, "&Ok" returns nothing; a title click then a
    // filter change goes back to number order.
    void lookUpFromTheMenu() {
        fixture::FollowUp f;
        // Two rows are of the day the picker proposes, with vehicles in the reverse order of their
        // numbers. The third is a day older and the fourth has event S, so each is held back by a
        // different filter.
        stored(f.db(), "001", "000001", QDate(2024, 5, 15), 1, "300", "07:00", "", "", "P", 0);
        stored(f.db(), "001", "000002", QDate(2024, 5, 15), 1, "100", "08:00", "", "", "P", 0);
        stored(f.db(), "001", "000003", QDate(2024, 5, 14), 1, "100", "08:00", "", "", "P", 0);
        stored(f.db(), "001", "000004", QDate(2024, 5, 15), 1, "100", "08:00", "", "", "S", 0);
        // This value is shared outside the form and is set before the picker is created, since it
        // tells the picker where it was opened from.
        generic::origem_consulta = QStringLiteral("Z");
        TT_con_ocor picker(f.db());
        picker.show();
        QCOMPARE(text(picker, "dat1"), QStringLiteral("15/05/2024"));
        QCOMPARE(fixture::column(picker.grid(), 0), QStringList({"000001", "000002"}));
        // Column 4 sorts by vehicle, so 000002 with vehicle 100 moves ahead of 000001 with 300.
        picker.TitleClick(4);
        QCOMPARE(fixture::column(picker.grid(), 0), QStringList({"000002", "000001"}));
        QCOMPARE(picker.orderedColumn(), 4);
        // Widening the start date brings in 000003. Its vehicle is 100, so a kept vehicle order
        // would have put it before 000001; the plain number order proves the reset.
        typeAndLeave(picker, "dat1", "14/05/2024");
        QCOMPARE(picker.orderedColumn(), 0);
        QCOMPARE(fixture::column(picker.grid(), 0), QStringList({"000001", "000002", "000003"}));
        // Selects event S while the date range stays as widened, which leaves only 000004.
        click(picker, "p3");
        QCOMPARE(fixture::column(picker.grid(), 0), QStringList{"000004"});
        QVERIFY(picker.okButton()->isEnabled());
        picker.OkClick();
        QVERIFY(f.d().shown.isEmpty());
    }

    // From the entry's number button: the chosen number goes into the entry, which looks it
    // up.
    void lookUpReturnsToTheEntry() {
        fixture::FollowUp f;
        seed(f.db());
        // Dated on the day the picker proposes when it opens and given event P, so it is listed
        // without touching a filter.
        stored(f.db(), "001", "000031", QDate(2024, 5, 15), 1, "100", "07:45", "000007", "301", "P",
               0);
        TT_dig_ocor form(f.db());
        form.show();
        // Takes the place of the modal loop, which would otherwise wait for a user. It shows the
        // picker so that its list is filled, presses Ok on the current row and reports acceptance;
        // another kind of dialog would be rejected.
        f.d().onModal = [](QDialog* dialog) {
            auto* picker = qobject_cast<TT_con_ocor*>(dialog);
            if (!picker)
                return int(QDialog::Rejected);
            picker->show();
            picker->OkClick();
            return int(QDialog::Accepted);
        };
        click(form, "consulta_ocor");
        QCOMPARE(f.d().modalForms, QStringList{"TT_con_ocor"});
        // The description and the enabled alteration show that the returned number was also looked
        // up and not merely written into the field.
        QCOMPARE(text(form, "cod"), QStringLiteral("000031"));
        QCOMPARE(text(form, "des_mti"), QStringLiteral("SUPERAQUECIMENTO"));
        QVERIFY(enabled(form, "alterar"));
    }
};

DARVO_TEST(TestOccurrences)

} // namespace test_occurrences

#include "test_occurrences.moc"
