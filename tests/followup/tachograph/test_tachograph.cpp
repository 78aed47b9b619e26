// Tachograph occurrences: the type registry, the proposal of driver and line, the entry's day
// list with its two-stage clearing, and the look-up.

#include "controls/intedit.h"
#include "controls/typed_guard.h"
#include "followup/tachograph/con_taco.h"
#include "followup/tachograph/dig_taco.h"
#include "followup/tachograph/tachograph.h"
#include "followup/tachograph_occurrences/cad_oco_tacografo.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QComboBox>
#include <QLineEdit>

// Drives the tachograph forms and queries through Qt Test against a fixture database. Most tests
// seed rows, type into a form's fields as a user would, and then compare widget texts, recorded
// dialog messages and table contents. Dialog answers are queued before the action that asks,
// because the question is put while that action is still running. The recorder behind f.d() keeps
// its messages until cleared, so a test that compares the message list clears it between steps.
// The two metatype declarations let QTest columns and QFETCH carry the project's own types.
Q_DECLARE_METATYPE(QList<followup::Shift>)
Q_DECLARE_METATYPE(followup::TachographFilter)

namespace test_tachograph {

using namespace followup;
using namespace fixture::drive;

namespace {

// Company 001 owns vehicle 100, driver 7 and employee 8, who is no driver; vehicle 200 and
// employee 9 belong to company 002. The driver tests rest on these differences. Types 1 and 7 have
// kinds 0 and 1, and the gap between their codes tells a type's code from its position in the
// combo.
void seed(db::Database& db) {
    fixture::vehicle(db, "001", "100", "A", "ABC-1234", "CH100");
    fixture::vehicle(db, "002", "200", "A", "XYZ-9999", "CH200");
    fixture::run(db, "INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES ('001', 'MOTORISTA', 2)");
    fixture::employee(db, "001", "000007", "JOAO MOTORISTA", 2);
    fixture::employee(db, "001", "000008", "PEDRO FISCAL", 1);
    fixture::employee(db, "002", "000009", "ANA OUTRA", 2);
    fixture::run(db, "INSERT INTO RECLINHA (L_EMP, L_COD, L_DES, L_ATIVA) VALUES ('001', '010', "
                     "'CENTRO / BAIRRO', 'S')");
    includeTachographType(db, {1, "EXCESSO DE VELOCIDADE", 0});
    includeTachographType(db, {7, "DISCO RASGADO", 1});
}

void shift(db::Database& db, const QString& car, const QDate& dat, const QString& hin,
           const QString& hfi, const QString& mot, const QString& lin) {
    // The company is fixed to 001. The values are bound in column order, with driver and line
    // ahead of the two times, unlike the order of the parameters.
    fixture::run(db,
                 "INSERT INTO RECTROCA (T_EMP, T_DAT, T_CAR, T_MOT, T_LIN, T_HIN, T_HFI) VALUES "
                 "('001', ?, ?, ?, ?, ?, ?)",
                 {dat, car, mot, lin, hin, hfi});
}

// The default driver and line are the ones seed creates, so a test names them only where they
// matter. The observation is built from the time, for example "OBS 08:30", which tells the rows
// apart.
TachographOccurrence occurrence(const QString& car, const QDate& dat, const QString& hor, int oco,
                                const QString& mot = "000007", const QString& lin = "010") {
    TachographOccurrence o;
    o.T_DAT = dat;
    o.T_CAR = car;
    o.T_HOR = hor;
    o.T_OCO = oco;
    o.T_MOT = mot;
    o.T_LIN = lin;
    o.T_OBS = "OBS " + hor;
    return o;
}

// An occurrence written straight into the table.
void stored(db::Database& db, const QString& emp, const TachographOccurrence& o) {
    // No form check runs here and the type need not exist, which typeRegistry uses to store an
    // occurrence of type 5 before that type is included. The fixed 0 and 'A' are the values the
    // entry form itself writes, as entryIncludesAndClearsInTwoStages checks.
    fixture::run(db,
                 "INSERT INTO MANTACOG (T_EMP, T_DAT, T_TUR, T_SIT, T_CAR, T_OCO, T_MOT, T_HOR, "
                 "T_LIN, T_OBS) VALUES (?, ?, 0, 'A', ?, ?, ?, ?, ?, ?)",
                 {emp, o.T_DAT, o.T_CAR, o.T_OCO, o.T_MOT, o.T_HOR, o.T_LIN, o.T_OBS});
}

// The form tests type this same day as "15/05/2024", and writeChecksWhatItWrites passes it as
// "2024-05-15". Change them together.
const QDate Day(2024, 5, 15);

} // namespace

// The test runner calls the private slots, and a slot with the suffix _data supplies the rows for
// the slot of the same name. As the Q_OBJECT class lives in a .cpp file, the generated moc source
// has to be included at the end.
class TestTachograph : public QObject {
    Q_OBJECT

private slots:
    void proposal_data() {
        QTest::addColumn<QList<Shift>>("rows");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("driver");
        // The members are start, end, driver and line. This span and the next share 13:00, so the
        // overlap row can show which of them wins.
        const Shift morning{"05:00", "13:00", "000001", "010"};
        const Shift afternoon{"13:00", "21:30", "000002", "020"};
        // The start, minute 1320, lies after the end, minute 360, so no time falls between the
        // two.
        const Shift overnight{"22:00", "06:00", "000003", "030"};
        // The blank parts make this 00:30 to 10:00, and the typed 00:30 then equals the start.
        const Shift blankParts{"  :30", "10:  ", "000004", "040"};
        QTest::newRow("inside a span") << QList<Shift>{morning, afternoon} << "08:15"
                                       << "000001";
        QTest::newRow("equal to the start") << QList<Shift>{morning} << "05:00"
                                            << "000001";
        QTest::newRow("equal to the end") << QList<Shift>{afternoon} << "21:30"
                                          << "000002";
        QTest::newRow("overlapping: the first row wins")
            << QList<Shift>{morning, afternoon} << "13:00"
            << "000001";
        QTest::newRow("overnight rows never propose") << QList<Shift>{overnight} << "23:00"
                                                      << "";
        // A row that cannot match must be passed over and not end the search: 05:30 is found in
        // the second row.
        QTest::newRow("overnight skipped, the next one taken")
            << QList<Shift>{overnight, morning} << "05:30"
            << "000001";
        // One minute before the start, the counterpart of the "equal to the start" row.
        QTest::newRow("no row covers the time") << QList<Shift>{morning} << "04:59"
                                                << "";
        QTest::newRow("no rows") << QList<Shift>{} << "10:00"
                                 << "";
        QTest::newRow("blank hour or minute parts count as zero")
            << QList<Shift>{blankParts} << "00:30"
            << "000004";
    }
    // The first row whose span holds the typed time, ends included.
    void proposal() {
        QFETCH(QList<Shift>, rows);
        QFETCH(QString, time);
        QFETCH(QString, driver);
        const std::optional<Shift> s = proposeShift(rows, minutesOf(time));
        // No proposal gives a null QString, which compares equal to the "" of the data rows.
        QCOMPARE(s ? s->T_MOT : QString(), driver);
    }

    // The shift rows come in start order whatever order they were written in, so the proposal
    // is the same on every server.
    void shiftsInAFixedOrder() {
        fixture::FollowUp f;
        // The later shift is written first, so rows returned in order of insertion would fail the
        // checks below.
        shift(f.db(), "100", Day, "13:00", "21:00", "000002", "020");
        shift(f.db(), "100", Day, "05:00", "13:00", "000001", "010");
        // This shift covers the whole of the next day. It would make a third row if the query did
        // not limit the date.
        shift(f.db(), "100", Day.addDays(1), "00:00", "23:59", "000009", "090");
        // The vehicle code is passed padded with blanks and must still find the rows stored as
        // "100".
        const QList<Shift> rows = shiftsOf(f.db(), "100     ", Day);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).T_MOT, QStringLiteral("000001"));
        QCOMPARE(proposeShift(rows, minutesOf("13:00"))->T_LIN, QStringLiteral("010"));
    }

    // The type registry: a new code offers "&Incluir" (asked), a stored one fills the form;
    // "&Alterar" writes without a question; "&Excluir" asks, also for a type in use.
    void typeRegistry() {
        fixture::FollowUp f;
        // An occurrence of type 5 exists before the type does. It serves the end of the test,
        // where the type is deleted while still in use.
        stored(f.db(), "001", occurrence("100", Day, "08:00", 5));
        TT_cad_oco_tacografo form(f.db());
        form.show();
        typeAndLeave(form, "cod", "5");
        QVERIFY(enabled(form, "incluir") && !enabled(form, "alterar"));
        fixture::child<QLineEdit>(form, "des")->setText("TACOGRAFO PARADO");
        fixture::child<QComboBox>(form, "tip")->setCurrentIndex(1);
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Inclusão ?"});
        // The inclusion clears the form, and an empty code reads as 0.
        QCOMPARE(fixture::child<TIntEdit>(form, "cod")->value(), 0);
        // The kind keeps its choice.
        QCOMPARE(fixture::child<QComboBox>(form, "tip")->currentIndex(), 1);
        QCOMPARE(*findTachographType(f.db(), 5), (TachographType{5, "TACOGRAFO PARADO", 1}));

        // A kind chosen over the cleared form goes when the stored type is shown, asked first.
        fixture::child<QComboBox>(form, "tip")->setCurrentIndex(0);
        // Dropping the recorded inclusion question lets the comparison below prove that exactly
        // one new question was asked.
        f.d().clear();
        f.d().answer(dialogs::Answer::Yes);
        typeAndLeave(form, "cod", "5");
        QCOMPARE(f.d().texts(), QStringList{formrules::DiscardTyped});
        QCOMPARE(text(form, "des"), QStringLiteral("TACOGRAFO PARADO"));
        // The stored kind replaces the index 0 chosen just before, so nothing of the discarded
        // input is left over.
        QCOMPARE(fixture::child<QComboBox>(form, "tip")->currentIndex(), 1);
        fixture::child<QLineEdit>(form, "des")->setText("PARADO");
        f.d().clear();
        click(form, "alterar");
        QVERIFY(f.d().shown.isEmpty());
        QCOMPARE(findTachographType(f.db(), 5)->OT_DES, QStringLiteral("PARADO"));

        // The stored type is loaded again before the deletion. The message list was empty before
        // this step and holds only the deletion question afterwards, so this load asks nothing.
        typeAndLeave(form, "cod", "5");
        f.d().answer(dialogs::Answer::Ok);
        click(form, "excluir");
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Exclusão ?"});
        QVERIFY(!findTachographType(f.db(), 5));
        // The record is passed with the values it last had. As its row is already gone, the
        // deletion is refused with the message for a record changed elsewhere instead of passing
        // silently.
        QCOMPARE(fixture::refusalText(deleteTachographType(f.db(), {5, "PARADO", 1})),
                 changedElsewhere(KeyAction::Deletion, "cod").message);
        // The occurrence stays, out of every list that joins on its type.
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTACOG"), QStringList{"1"});
        // The row counted above is missing here because the day's query joins on the type, which
        // no longer exists.
        QCOMPARE(db::fetch(f.db(), tachographDay("001", Day, "100")).size(), 0);
    }

    // A type code typed past its two digits, or below zero, is refused with a message: 150 does
    // not become 15, and the buttons stay as they were.
    void typeCodeTooLongOrNegative_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("150") << "150"
                             << "O campo aceita no máximo 2 dígitos.";
        QTest::newRow("-5") << "-5"
                            << "O valor não pode ser negativo.";
    }
    void typeCodeTooLongOrNegative() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        fixture::FollowUp f;
        // Type 15 is what 150 would become if its last digit were dropped. With it stored, such a
        // cut would fill the description and change the buttons, and the checks below would
        // notice.
        includeTachographType(f.db(), {15, "FREADA BRUSCA", 0});
        TT_cad_oco_tacografo form(f.db());
        QVERIFY(opened(form));
        // The carriage return stands for Enter, so the value is submitted from within the field
        // and the focus check can show that the cursor did not move on.
        typeInto(form, "cod", typed + u'\r');
        QCOMPARE(f.d().texts(), QStringList{message});
        QCOMPARE(focusName(), QStringLiteral("cod"));
        QCOMPARE(fixture::child<TIntEdit>(form, "cod")->value(), 0);
        QCOMPARE(text(form, "des"), QString());
        QCOMPARE(buttons(form), QStringLiteral("000"));
    }

    void typeList_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code") << 0 << QStringList{"1", "2", "3"};
        // ACELERACAO, FREADA BRUSCA and PORTA ABERTA have the codes 3, 1 and 2.
        QTest::newRow("description") << 1 << QStringList{"3", "1", "2"};
        // Types 1 and 3 share kind 0 and come in code order; sorting the tie by description would
        // put 3 first.
        QTest::newRow("kind") << 2 << QStringList{"1", "3", "2"};
    }
    void typeList() {
        QFETCH(int, column);
        QFETCH(QStringList, codes);
        fixture::FollowUp f;
        // Written out of code order, so the order of insertion matches none of the expected lists.
        includeTachographType(f.db(), {2, "PORTA ABERTA", 1});
        includeTachographType(f.db(), {1, "FREADA BRUSCA", 0});
        includeTachographType(f.db(), {3, "ACELERACAO", 0});
        QStringList got;
        for (const QVariantList& row : db::fetch(f.db(), *tachographTypeList(column)))
            got << QString::number(db::toInteger(row.at(0)));
        QCOMPARE(got, codes);
        // The list has the columns 0 to 2 to sort by. For a column outside them there is no query,
        // so a caller must test the result before dereferencing it.
        QVERIFY(!tachographTypeList(3));
    }

    // The day's list shows every column whole, the occurrence ("3 DISCO ...") too; only the
    // longest observation gives way where the window is short of room.
    void dayListShowsItsColumnsWhole() {
        fixture::FollowUp f;
        seed(f.db());
        includeTachographType(f.db(), {3, "DISCO DANIFICADO PELA UMIDADE", 1});
        TachographOccurrence o = occurrence("100", Day, "08:15", 3);
        o.T_OBS = QStringLiteral("DISCO TROCADO NA GARAGEM APOS A VIAGEM");
        stored(f.db(), "001", o);
        TT_dig_taco form(f.db());
        QVERIFY(opened(form));
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "car", "100");
        QCOMPARE(form.list()->rowCount(), 1);
        // Pending layout events have to run before the column widths are measured, or the widths
        // could still be those from before the row was shown.
        QCoreApplication::processEvents();
        QCOMPARE(fixture::cutColumns(form.list(), 4), QStringList());
    }

    // The entry lists the types as "01 DESCRIPTION" with their kind beside; a new time
    // proposes driver and line; "&Incluir" writes the row; "&Limpar" first clears the time,
    // then the vehicle.
    void entryIncludesAndClearsInTwoStages() {
        fixture::FollowUp f;
        seed(f.db());
        shift(f.db(), "100", Day, "05:00", "13:00", "000007", "010");
        TT_dig_taco form(f.db());
        form.show();
        auto* oco = fixture::child<QComboBox>(form, "oco");
        QCOMPARE(oco->itemText(0), QStringLiteral("01 EXCESSO DE VELOCIDADE"));
        QCOMPARE(oco->itemText(1), QStringLiteral("07 DISCO RASGADO"));
        oco->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, the signal of a user's choice, so the handler
        // is called directly. It shows the kind of the chosen type 7, which is 1.
        form.ocoClick();
        QCOMPARE(fixture::child<QComboBox>(form, "oco2")->currentText(),
                 QStringLiteral("Manutenção"));
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "car", "100");
        QCOMPARE(text(form, "car_des1"), QStringLiteral("ABC-1234"));
        QCOMPARE(text(form, "car_des2"), QStringLiteral("CH100"));
        QVERIFY(form.list()->isOpen());
        // Date and vehicle alone open the list but do not allow an inclusion; that takes a time
        // not yet listed.
        QVERIFY(!enabled(form, "incluir"));
        typeAndLeave(form, "hor", "0830");
        QVERIFY(f.d().shown.isEmpty());
        QVERIFY(enabled(form, "incluir"));
        QCOMPARE(text(form, "mot"), QStringLiteral("000007"));
        QCOMPARE(text(form, "des_mot"), QStringLiteral("JOAO MOTORISTA"));
        QCOMPARE(text(form, "lin"), QStringLiteral("010"));
        QCOMPARE(text(form, "des_lin"), QStringLiteral("CENTRO / BAIRRO"));
        fixture::child<QLineEdit>(form, "obs")->setText("DISCO AMASSADO");
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        // The whole row is compared, including the fields the user never sees typed: the company,
        // the 0 and the 'A'. The type is stored as the number 7, although the combo shows "07".
        QCOMPARE(fixture::rows(f.db(), "SELECT T_EMP, T_DAT, T_TUR, T_SIT, T_CAR, T_OCO, T_MOT, "
                                       "T_HOR, T_LIN, T_OBS FROM MANTACOG"),
                 QStringList{"001|2024-05-15|0|A|100|7|000007|08:30|010|DISCO AMASSADO"});
        // First stage: the time goes, the day, vehicle and list stay.
        QCOMPARE(text(form, "hor"), QStringLiteral("  :  "));
        QCOMPARE(text(form, "car"), QStringLiteral("100"));
        QCOMPARE(form.list()->rowCount(), 1);
        // The list writes the code without the leading zero that the combo puts before it.
        QCOMPARE(form.list()->rowsModel()->data(form.list()->model()->index(0, 3), Qt::DisplayRole),
                 QVariant(QStringLiteral("7 DISCO RASGADO")));
        QCOMPARE(text(form, "mot"), QString());
        // Second stage: the vehicle and the list.
        click(form, "limpar");
        QCOMPARE(text(form, "car"), QString());
        QVERIFY(!form.list()->isOpen());
        // The date outlives both stages, so another vehicle of the same day can be entered without
        // retyping it.
        QCOMPARE(text(form, "dat"), QStringLiteral("15/05/2024"));
    }

    // A time already listed offers its deletion: Cancel keeps everything and offers no
    // inclusion; OK deletes it.
    void listedTimeOffersDeletion() {
        fixture::FollowUp f;
        seed(f.db());
        // Two occurrences of the same vehicle and day differ only in their time, so the deletion
        // below must pick its row by the time.
        stored(f.db(), "001", occurrence("100", Day, "08:30", 1));
        stored(f.db(), "001", occurrence("100", Day, "09:00", 1));
        TT_dig_taco form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "car", "100");
        QCOMPARE(form.list()->rowCount(), 2);
        // No answer is queued for this question, and it then counts as cancelled: both rows are
        // still there afterwards.
        typeAndLeave(form, "hor", "09:00");
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Exclusão ?"});
        QVERIFY(!enabled(form, "incluir"));
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTACOG"), QStringList{"2"});
        f.d().answer(dialogs::Answer::Ok);
        typeAndLeave(form, "hor", "09:00");
        // Only the 09:00 row is gone. The list is refreshed and the time cleared, ready for the
        // next entry.
        QCOMPARE(fixture::rows(f.db(), "SELECT T_HOR FROM MANTACOG"), QStringList{"08:30"});
        QCOMPARE(form.list()->rowCount(), 1);
        QCOMPARE(text(form, "hor"), QStringLiteral("  :  "));
    }

    void writeChecksWhatItWrites_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("line typed") << "lin"
                                    << "999" << LineNotFound;
        QTest::newRow("driver typed") << "mot"
                                      << "999999" << DriverNotFound;
        QTest::newRow("vehicle refused by the look-up's return") << "car"
                                                                 << "101" << VehicleNotFound;
    }
    // A new time accepted, then a line or a driver typed and "&Incluir" pressed by its Alt letter
    // from the field, whose exit never ran; or the look-up bringing back an occurrence whose
    // vehicle its exit now refuses and empties. The write refuses with the exit's words and
    // writes nothing.
    void writeChecksWhatItWrites() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        fixture::FollowUp f;
        seed(f.db());
        // Vehicle 101 exists in the company but carries "V" where the accepted vehicles carry "A".
        // The refusal therefore comes from that mark and not from a missing row.
        fixture::vehicle(f.db(), "001", "101", "V", "OLD-0001");
        TT_dig_taco form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "car", "100");
        typeAndLeave(form, "hor", "0830");
        // The accepted time has already enabled the button, so its state alone cannot stop what
        // follows; the write has to check the values again.
        QVERIFY(enabled(form, "incluir"));
        f.d().clear();
        // The vehicle case goes through returned, with date, time and vehicle in the order the
        // look-up delivers them. The other cases set the text in code, which does not run the
        // field's exit.
        if (field == u"car")
            form.returned({"2024-05-15", "08:30", typed});
        else
            fixture::child<QLineEdit>(form, field)->setText(typed);
        // The answer is queued so that a confirmation, if asked, would be accepted. The empty
        // table then proves a refusal and not a cancelled question.
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(form, "incluir");
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANTACOG"), QStringList{"0"});
        // Only the last message is compared, so any shown before it do not matter.
        QCOMPARE(f.d().lastText(), message);
    }

    void driverExit_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<dialogs::Answer>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("kept");
        using A = dialogs::Answer;
        // The typed 7 is filled up with zeros to the six digits of the stored code.
        QTest::newRow("driver of the company") << "7" << QList<A>{} << QStringList{} << "000007";
        QTest::newRow("not a driver, confirmed")
            << "8" << QList<A>{A::Ok} << QStringList{NotADriver} << "000008";
        QTest::newRow("not a driver, cancelled")
            << "8" << QList<A>{A::Cancel} << QStringList{NotADriver} << "";
        // The question names company 002, the owner of employee 9. Cancelling it empties the
        // field.
        QTest::newRow("driver of another company, cancelled")
            << "9" << QList<A>{A::Cancel} << QStringList{driverCompanyQuestion("002")} << "";
        QTest::newRow("unknown") << "5" << QList<A>{} << QStringList{DriverNotFound} << "";
    }
    // The driver: a function outside the drivers' group and another company are asked about;
    // the program's company never changes for a driver.
    void driverExit() {
        QFETCH(QString, code);
        QFETCH(QList<dialogs::Answer>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, kept);
        fixture::FollowUp f;
        seed(f.db());
        TT_dig_taco form(f.db());
        form.show();
        for (dialogs::Answer a : answers)
            f.d().answer(a);
        typeAndLeave(form, "mot", code);
        // The full list is compared, so a question too many fails as surely as a missing one:
        // driver 7 must pass without any.
        QCOMPARE(f.d().texts(), messages);
        QCOMPARE(text(form, "mot"), kept);
        // The company code is global state that other forms read as well. It is trimmed because it
        // may carry padding blanks.
        QCOMPARE(generic::cod_empresa.trimmed(), QStringLiteral("001"));
    }

    void lookUpList_data() {
        QTest::addColumn<TachographFilter>("filter");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        // The base of the other filters: company 001, kind -1 for no limit on the kind, and the
        // remaining ends left unfilled, so they bind nothing.
        TachographFilter all;
        all.company = "001";
        all.kind = -1;
        // Rows are ordered by day and then time: 09:00 of the 14th comes before 08:00 of the 15th.
        QTest::newRow("date order, every kind")
            << all << 0 << QStringList{"100 07:00", "200 09:00", "100 08:00", "100 10:00"};
        QTest::newRow("vehicle order")
            << all << 2 << QStringList{"100 07:00", "100 08:00", "100 10:00", "200 09:00"};
        // Types 1, 1, 2 and 10 in numeric order. As text, 10 would come before 2 and the 10:00 row
        // would move ahead of the 09:00 one.
        QTest::newRow("type order")
            << all << 3 << QStringList{"100 07:00", "100 08:00", "200 09:00", "100 10:00"};
        QTest::newRow("line order")
            << all << 5 << QStringList{"100 07:00", "100 08:00", "100 10:00", "200 09:00"};
        QTest::newRow("driver order")
            << all << 6 << QStringList{"200 09:00", "100 07:00", "100 08:00", "100 10:00"};
        TachographFilter operational = all;
        operational.kind = 0;
        // The 10:00 row drops out because its type 10 has kind 1. The kind is read from the type
        // and is not stored in the occurrence.
        QTest::newRow("operational types")
            << operational << 0 << QStringList{"100 07:00", "200 09:00", "100 08:00"};
        TachographFilter oneDay = all;
        oneDay.dat1 = Day;
        oneDay.dat2 = Day;
        // Both ends are the same day and count as included, so the two rows of the 15th remain.
        QTest::newRow("one day") << oneDay << 0 << QStringList{"100 08:00", "100 10:00"};
        TachographFilter types = all;
        types.oco1 = 9;
        types.oco2 = 10;
        // Compared as text, "9" to "10" would be an empty range; as numbers it holds type 10.
        QTest::newRow("type range, numeric") << types << 0 << QStringList{"100 10:00"};
        TachographFilter drivers = all;
        drivers.ser2 = "000005";
        drivers.lin1 = "011";
        QTest::newRow("driver up to, line from") << drivers << 0 << QStringList{"200 09:00"};
    }
    // Each filter end bound only when filled; the type range numeric; the kind of the type.
    void lookUpList() {
        QFETCH(TachographFilter, filter);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        fixture::FollowUp f;
        includeTachographType(f.db(), {1, "VELOCIDADE", 0});
        includeTachographType(f.db(), {2, "FREADA", 0});
        includeTachographType(f.db(), {10, "DISCO", 1});
        stored(f.db(), "001", occurrence("100", Day.addDays(-1), "07:00", 1));
        stored(f.db(), "001", occurrence("100", Day, "08:00", 1));
        stored(f.db(), "001", occurrence("200", Day.addDays(-1), "09:00", 2, "000001", "020"));
        stored(f.db(), "001", occurrence("100", Day, "10:00", 10));
        // The same vehicle and day under company 002. Its 11:00 appears in none of the expected
        // lists, so a query that ignored the company would fail.
        stored(f.db(), "002", occurrence("100", Day, "11:00", 1));
        QStringList got;
        for (const QVariantList& row : db::fetch(f.db(), *tachographList(filter, column)))
            got << db::toText(row.at(2)) + u' ' + db::toText(row.at(1));
        QCOMPARE(got, expected);
        // Columns 4 and 7 cannot be sorted by and give no query, whatever the filter.
        QVERIFY(!tachographList(filter, 4));
        QVERIFY(!tachographList(filter, 7));
    }

    // The look-up from the entry starts on the entry's date; "&Ok" brings date, time and
    // vehicle back, and the vehicle's exit lists the day.
    void lookUpReturnsToTheEntry() {
        fixture::FollowUp f;
        seed(f.db());
        stored(f.db(), "001", occurrence("100", Day, "08:30", 1));
        TT_dig_taco form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        // This handler stands in for the user while the look-up is open, and its result becomes
        // the dialog's. It must be set before the click that opens the look-up.
        f.d().onModal = [&](QDialog* dialog) {
            auto* picker = qobject_cast<TT_con_taco*>(dialog);
            picker->show();
            // QVERIFY returns without a value and cannot be used in a lambda that returns int.
            // Rejecting instead leaves the entry's vehicle empty, so the checks after the click
            // fail.
            if (picker->model()->rowCount() != 1)
                return int(QDialog::Rejected);
            picker->OkClick();
            return int(QDialog::Accepted);
        };
        click(form, "consulta_taco");
        QCOMPARE(text(form, "car"), QStringLiteral("100"));
        QCOMPARE(text(form, "hor"), QStringLiteral("08:30"));
        QCOMPARE(text(form, "car_des1"), QStringLiteral("ABC-1234"));
        // The time brought back is one already listed, yet its row is still there: returning from
        // the look-up must not delete it.
        QCOMPARE(form.list()->rowCount(), 1);
    }

    // From the menu: operational types, no period.
    void lookUpFromTheMenu() {
        fixture::FollowUp f;
        // The origin is a global and has to be set before the picker is built, so that the form
        // starts as it does from the menu.
        generic::origem_consulta = QStringLiteral("Z");
        TT_con_taco picker(f.db());
        picker.show();
        QCOMPARE(text(picker, "dat1"), QStringLiteral("  /  /    "));
        QCOMPARE(fixture::child<QComboBox>(picker, "tip")->currentText(),
                 QStringLiteral("Operacional"));
        QCOMPARE(picker.filter().kind, 0);
        // A blank date mask reads as an invalid date, which the query takes as an end left open.
        QVERIFY(!picker.filter().dat1.isValid());
    }
};

DARVO_TEST(TestTachograph)

} // namespace test_tachograph

#include "test_tachograph.moc"
