/*
 * Checks how code fields and date fields take typed text and what they make of it on being left.
 * Where an exit is tested, the field gets its tag and starting text first, then an EditForm, whose
 * fill() types and moves on; the field's text is compared with what the form's exit handler saw. A
 * few tests call a control or the date rule directly, without a form. Missing date parts come from
 * a pinned clock, so the expected dates can be written out. Messages and beeps are read from a
 * ScriptedDialogs created ahead of the form.
 */
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/generic.h"
#include "edit_fixture.h"
#include "test_registry.h"

#include <QtTest>

// QtTest finds the tests through the private slots. A slot ending in _data supplies the rows for
// the slot of the same name, which then runs once for each row, so a renamed test must take its
// _data slot along.
class TestCodeDateEdits : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and again before each data row. The rows below count on the pinned day
    // being 13/12/2026; another day would change the dates completed from it.
    void init() { pinClock(); }
    // QtTest calls this after a failed test too, so the clock is reset whatever the result.
    void cleanup() { Clock::setFixed({}); }

    void codeFieldZeroFillsOnExit_data();
    void codeFieldZeroFillsOnExit();
    void codeTextFromCodeIsNotNormalised();
    void focusMakesBoldAndSelectsAll();
    void leaveRunsTheExitOnce();

    void dateStartsAsBlankMask();
    void dateExit_data();
    void dateExit();
    void refusedDateKeepsFocusWithoutExit();
    void maskedTyping_data();
    void maskedTyping();
    void dateRuleAsFunction_data();
    void dateRuleAsFunction();
    void typedValueUnderEachDisplayFormat_data();
    void typedValueUnderEachDisplayFormat();
};

// Tag 0 makes a code of digits, tag 1 free text, and a negative tag puts the zeros behind. The
// preset is set by code before the form is built, while typed goes through the keyboard, so a row
// can test either path on its own.
void TestCodeDateEdits::codeFieldZeroFillsOnExit_data() {
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("7 becomes 007") << 3 << 0 << ""
                                   << "7"
                                   << "007";
    // Trimmed to 12 first, then filled to three places: 012.
    QTest::newRow("blank then 12") << 3 << 0 << " 12"
                                   << ""
                                   << "012";
    QTest::newRow("empty stays empty") << 3 << 0 << ""
                                       << ""
                                       << "";
    // Trimming comes before the check for empty, so a field of blanks does not turn into 000.
    QTest::newRow("blanks only become empty") << 3 << 0 << "   "
                                              << ""
                                              << "";
    // The filter drops a and b as they are typed, which leaves 1 to be filled.
    QTest::newRow("letters never taken") << 3 << 0 << ""
                                         << "a1b"
                                         << "001";
    QTest::newRow("full length unchanged") << 3 << 0 << ""
                                           << "123"
                                           << "123";
    // A free-text code stops taking keys at its length; a code of digits refuses more on exit.
    QTest::newRow("free text: typing stops at maxLength") << 3 << 1 << ""
                                                          << "ABCDE"
                                                          << "ABC";
    // Six places less two letters gives four zeros.
    QTest::newRow("free text filled in front") << 6 << 1 << ""
                                               << "AB"
                                               << "0000AB";
    // Four places less two digits gives two zeros, and they go behind: 1200, not 0012.
    QTest::newRow("negative tag fills behind") << 4 << -1 << ""
                                               << "12"
                                               << "1200";
    // With maxLength 0 there is no length to fill to. The outer blanks go, the one between x and y
    // stays.
    QTest::newRow("no maxLength only trims") << 0 << 1 << "  x y  "
                                             << ""
                                             << "x y";
    QTest::newRow("no maxLength digits") << 0 << 0 << ""
                                         << "42"
                                         << "42";
}

void TestCodeDateEdits::codeFieldZeroFillsOnExit() {
    QFETCH(int, maxLength);
    QFETCH(int, tag);
    QFETCH(QString, preset);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    auto* edit = new TTextEdit;
    // Length and tag are set before the form exists, so both are in force when the first key
    // arrives.
    edit->setMaxLength(maxLength);
    edit->setTag(tag);
    edit->setText(preset);
    EditForm form(edit);
    QVERIFY(form.active);
    form.fill(typed);

    QCOMPARE(edit->text(), expected);
    // The form's handler runs once, after the filling.
    QCOMPARE(form.seenOnExit, QStringList{expected});
}

// Text set by code stays as given until leave() runs. That call needs neither a form nor the focus
// to turn 7 into 007.
void TestCodeDateEdits::codeTextFromCodeIsNotNormalised() {
    TTextEdit edit;
    edit.setMaxLength(3);
    edit.setText(QStringLiteral("7"));
    QCOMPARE(edit.text(), QStringLiteral("7"));
    edit.leave();
    QCOMPARE(edit.text(), QStringLiteral("007"));
}

// Bold follows the focus from one field to the other. Coming back also selects the whole date, so
// that the next key replaces it.
void TestCodeDateEdits::focusMakesBoldAndSelectsAll() {
    auto* edit = new TDataEdit;
    edit->setText(QStringLiteral("01/02/2026"));
    EditForm form(edit);
    QVERIFY(form.active);
    // The first field of a form shown is entered.
    QVERIFY(edit->font().bold());
    form.next->setFocus(Qt::TabFocusReason);
    QVERIFY(!edit->font().bold());
    form.enter();
    QVERIFY(edit->font().bold());
    QCOMPARE(edit->selectedText(), QStringLiteral("01/02/2026"));
    form.next->setFocus(Qt::TabFocusReason);
    QVERIFY(!edit->font().bold());
    QVERIFY(form.next->font().bold());
}

void TestCodeDateEdits::leaveRunsTheExitOnce() {
    // A look-up writes the field and runs its exit while the field may still hold the focus;
    // the later real focus change must not run the exit a second time.
    auto* edit = new TTextEdit;
    edit->setMaxLength(3);
    EditForm form(edit);
    QVERIFY(form.active);
    form.enter();
    edit->setText(QStringLiteral("5"));
    edit->leave();
    // The direct call has already filled 5 to 005 and run the form's handler, although the focus
    // has not been moved.
    QCOMPARE(form.seenOnExit, QStringList{QStringLiteral("005")});
    form.next->setFocus(Qt::TabFocusReason);
    QCOMPARE(form.exits, 1);
}

// An empty date is not an empty string but the ten-character mask with its two slashes. Code that
// asks whether a date is empty has to compare with the mask.
void TestCodeDateEdits::dateStartsAsBlankMask() {
    TDataEdit edit;
    QCOMPARE(edit.text(), QStringLiteral("  /  /    "));
    edit.setText(QString());
    QCOMPARE(edit.text(), QStringLiteral("  /  /    "));
    edit.setText(QStringLiteral("05/03/2026"));
    QCOMPARE(edit.text(), QStringLiteral("05/03/2026"));
}

// Missing parts are taken from the pinned 13/12/2026. The century of a two-digit year changes
// between 50, which gives 2050, and 51, which gives 1951.
void TestCodeDateEdits::dateExit_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("year completed") << 0 << ""
                                    << "0503"
                                    << "05/03/2026";
    QTest::newRow("month and year completed") << 0 << ""
                                              << "05"
                                              << "05/12/2026";
    QTest::newRow("one-digit day completed") << 0 << ""
                                             << "3"
                                             << "03/12/2026";
    QTest::newRow("23 is 2023") << 0 << ""
                                << "050323"
                                << "05/03/2023";
    QTest::newRow("51 is 1951") << 0 << ""
                                << "050351"
                                << "05/03/1951";
    QTest::newRow("50 is 2050") << 0 << ""
                                << "050350"
                                << "05/03/2050";
    // 1900 had no 29 February, so the century has to be settled before the day is checked.
    QTest::newRow("00 is 2000, a leap year") << 0 << ""
                                             << "290200"
                                             << "29/02/2000";
    QTest::newRow("four-digit year unchanged") << 0 << ""
                                               << "05031999"
                                               << "05/03/1999";
    // Without x and a the digits are 050301, read as day 05, month 03 and year 01.
    QTest::newRow("letters discarded") << 0 << ""
                                       << "0x5a0301"
                                       << "05/03/2001";
    // The tag decides what an empty date becomes on exit: today with 0, still empty with 1 or 2.
    QTest::newRow("empty tag 0 is today") << 0 << ""
                                          << ""
                                          << "13/12/2026";
    QTest::newRow("empty tag 1 stays empty") << 1 << ""
                                             << ""
                                             << "  /  /    ";
    QTest::newRow("empty tag 2 stays empty") << 2 << ""
                                             << ""
                                             << "  /  /    ";
    QTest::newRow("untouched date kept") << 0 << "28/02/2025"
                                         << ""
                                         << "28/02/2025";
}

void TestCodeDateEdits::dateExit() {
    QFETCH(int, tag);
    QFETCH(QString, preset);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    // Declared before the form, so it is destroyed after it.
    ScriptedDialogs dialogs;
    auto* edit = new TDataEdit;
    edit->setTag(tag);
    edit->setText(preset);
    EditForm form(edit);
    QVERIFY(form.active);
    form.fill(typed);

    QCOMPARE(edit->text(), expected);
    QCOMPARE(form.seenOnExit, QStringList{expected});
    // An accepted date is quiet, even where parts of it had to be completed.
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(dialogs.beeps, 0);
}

void TestCodeDateEdits::refusedDateKeepsFocusWithoutExit() {
    const QList<std::pair<QString, QString>> cases{
        {QString(), QStringLiteral("31022024")},   // no 31 February
        {QString(), QStringLiteral("99")},         // no day 99
        {QString(), QStringLiteral("05032")},      // a one-digit year
        {QStringLiteral("  /03/2026"), QString()}, // month and year without a day
        {QStringLiteral("05/13/    "), QString()}, // no month 13, after completing the year
        {QStringLiteral("290201"), QString()},     // 2001 is no leap year
    };
    // Each case gets its own form and dialogs, since messages, beeps and exits are counted from
    // zero. The cases with nothing typed show that a wrong date set by code is caught on exit as
    // well.
    for (const auto& [preset, typed] : cases) {
        ScriptedDialogs dialogs;
        auto* edit = new TDataEdit;
        edit->setText(preset);
        EditForm form(edit);
        QVERIFY(form.active);
        form.fill(typed);

        // All cases share one test function, so the label, such as "|31022024", tells which of
        // them failed.
        const QString label = preset + u'|' + typed;
        QVERIFY2(dialogs.texts() == QStringList{QStringLiteral("Data informada, incoerente...")},
                 qPrintable(label));
        // One refusal makes one message and one beep; handing the focus back must not count as a
        // second exit.
        QCOMPARE(dialogs.beeps, 1);
        QCOMPARE(edit->text(), TDataEdit::Blank);
        QCOMPARE(form.exits, 0);
        QVERIFY2(edit->hasFocus(), qPrintable(label));
        QVERIFY(edit->font().bold());
        // The field that was about to get the focus never ran its exit.
        QCOMPARE(form.nextExits, 0);
        QVERIFY(!form.next->font().bold());

        // Leaving the emptied field again is a normal exit: today's date this time.
        form.next->setFocus(Qt::TabFocusReason);
        // The list holds this single entry, so the refused attempt never reached the form's
        // handler.
        QCOMPARE(form.seenOnExit, QStringList{QStringLiteral("13/12/2026")});
    }
}

void TestCodeDateEdits::maskedTyping_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("cursor"); // -1: the whole text is selected on entry
    QTest::addColumn<QString>("expected");

    // The digits go to positions 0, 1, 3, 4, 6 and 7, passing over the slashes at 2 and 5. The
    // year stays short because this test does not leave the field.
    QTest::newRow("over the separators") << ""
                                         << "050326" << -1 << "05/03/26  ";
    // One key over a selected date clears all of it; no old digit survives behind the 1.
    QTest::newRow("overwrites the selection") << "01/01/2020"
                                              << "1" << -1 << "1 /  /    ";
    // Eight digits fill the mask, and the remaining 9012 is dropped.
    QTest::newRow("stops at the end") << ""
                                      << "123456789012" << -1 << "12/34/5678";
    // From position 10 the first four keys blank 2026. The fifth passes over the slash at 5 and
    // blanks the 3 at position 4.
    QTest::newRow("backspace blanks behind") << "05/03/2026"
                                             << "\b\b\b\b\b" << 10 << "05/0 /    ";
    // The 9 replaces the 0 at position 3 and nothing shifts. Month 93 stands, since a date is
    // judged on exit and not while it is typed.
    QTest::newRow("overwrite in the middle") << "05/03/2026"
                                             << "9" << 3 << "05/93/2026";
}

void TestCodeDateEdits::maskedTyping() {
    QFETCH(QString, preset);
    QFETCH(QString, keys);
    QFETCH(int, cursor);
    QFETCH(QString, expected);

    auto* edit = new TDataEdit;
    edit->setText(preset);
    EditForm form(edit);
    QVERIFY(form.active);
    form.enter();
    // Placing the cursor gives up the selection made on entry; with it, the first key would clear
    // the whole date.
    if (cursor >= 0)
        edit->setCursorPosition(cursor);
    // A \b in the row means the Backspace key, so keys are sent one at a time and the two sorts
    // can be mixed.
    for (QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(c));
    }
    QCOMPARE(edit->text(), expected);
}

void TestCodeDateEdits::dateRuleAsFunction_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "refused" when refused

    QTest::newRow("blank day with space") << " 5/03/2026"
                                          << "05/03/2026";
    QTest::newRow("year 0023 is 2023") << "05/03/0023"
                                       << "05/03/2023";
    QTest::newRow("year blank-padded") << "05/03/ 23 "
                                       << "05/03/2023";
    QTest::newRow("three-digit year") << "05/03/202 "
                                      << "refused";
    // Blanks around a part are dropped, but "0 5" has one inside and is not read as 05.
    QTest::newRow("digits split by a blank") << "0 5/03/2026"
                                             << "refused";
}

void TestCodeDateEdits::dateRuleAsFunction() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A refused date comes back without a value, which value_or turns into the word used in the
    // rows. No row lacks a part, so the day passed in does not show in the results.
    const auto done = TDataEdit::completed(text, 0, QDate(2026, 12, 13));
    QCOMPARE(done.value_or(QStringLiteral("refused")), expected);
}

// The parts are typed in the display format's order and the form gets the QDate, never text.
void TestCodeDateEdits::typedValueUnderEachDisplayFormat_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");
    QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                << "05032024"
                                << "05/03/2024" << QDate(2024, 3, 5);
    // Read the wrong way round, 03 and 05 would still make a valid date, 3 May. Comparing the
    // QDate is what catches swapped parts.
    QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy"
                                << "03052024"
                                << "03/05/2024" << QDate(2024, 3, 5);
    // Taken day first, 25 would be the month and the date would be refused.
    QTest::newRow("MM/dd/yyyy, day over 12") << "MM/dd/yyyy"
                                             << "12252024"
                                             << "12/25/2024" << QDate(2024, 12, 25);
    // The text keeps the ten places of the mask, so a two-digit year leaves two blanks at the end.
    QTest::newRow("dd/MM/yy") << "dd/MM/yy"
                              << "050324"
                              << "05/03/24  " << QDate(2024, 3, 5);
    QTest::newRow("dd/MM/yy, year completed") << "dd/MM/yy"
                                              << "0503"
                                              << "05/03/26  " << QDate(2026, 3, 5);
}

void TestCodeDateEdits::typedValueUnderEachDisplayFormat() {
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    const QString kept = generic::formato_data;
    // The format is shared by all date fields, so it is set before the field is built.
    generic::formato_data = format;
    ScriptedDialogs dialogs;
    auto* edit = new TDataEdit;
    // With tag 1 a field that lost its typing stays blank instead of showing today. The year is
    // completed under this tag too, as the last row shows.
    edit->setTag(1);
    EditForm form(edit);
    form.fill(typed);
    const QString text = edit->text();
    const QDate value = edit->date();
    // Written back from a record, the same date shows the same way.
    edit->setDate(date);
    const QString again = edit->text();
    // Put back before the first QCOMPARE, because a failing one returns at once and would leave
    // the changed format to later tests.
    generic::formato_data = kept;
    QCOMPARE(text, shown);
    QCOMPARE(value, date);
    QCOMPARE(again, shown);
    QVERIFY(dialogs.shown.isEmpty());
}

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
DARVO_TEST(TestCodeDateEdits)
#include "test_code_date_edits.moc"
