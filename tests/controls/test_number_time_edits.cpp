/*
 * Takes the currency, integer, time and text edits through whole visits: a value is set, keys are
 * sent, the focus moves on, and the checks look at what is shown, stored and reported. Data
 * functions fill a table, and the function of the same name without _data runs once for each row.
 * ScriptedDialogs records beeps and messages, while EditForm holds the edit and a next field and
 * records what the form hears on exit. Format, length, tag and starting value are set before the
 * field is entered, since the exit is judged by them.
 */
#include "controls/currencyedit.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "core/number_format.h"
#include "edit_fixture.h"
#include "test_registry.h"

#include <QtTest>

// Qt Test finds the tests through the private slots and pairs each with its _data slot by name. A
// function declared outside that section compiles but does not run as a test.
class TestNumberTimeEdits : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each row, not once per table, and cleanup after it even when a
    // check failed. Each row therefore starts from the same clock, and the pinned time does not
    // reach whatever test runs next.
    void init() { pinClock(); }
    void cleanup() { Clock::setFixed({}); }

    void displayMasks_data();
    void displayMasks();
    void currencyStartsAtZero();
    void currencyExit_data();
    void currencyExit();
    void currencyLengthLimitsTypingOnly_data();
    void currencyLengthLimitsTypingOnly();
    void valueWriteRedrawsOnlyWhenChanged();
    void displayFormatWriteRedraws();
    void intExit_data();
    void intExit();
    void negativeRefused_data();
    void negativeRefused();
    void digitsBeyondTheFieldRefused_data();
    void digitsBeyondTheFieldRefused();
    void timeExit_data();
    void timeExit();
};

// A mask holds up to three sections split by semicolons, for positive, negative and zero values.
// The value is rounded to the places of the mask first, halves away from zero, and sign and
// grouping are worked out from the result. Numbers are kept as text in the table, because a double
// could not hold the last digits of the largest row.
void TestNumberTimeEdits::displayMasks_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");

    QTest::newRow("default positive") << "1234.5"
                                      << ",0.00;(,0.00)"
                                      << "1,234.50";
    QTest::newRow("default negative") << "-1234.5"
                                      << ",0.00;(,0.00)"
                                      << "(1,234.50)";
    QTest::newRow("default zero") << "0"
                                  << ",0.00;(,0.00)"
                                  << "0.00";
    QTest::newRow("below one") << "0.5"
                               << ",0.00;(,0.00)"
                               << "0.50";
    QTest::newRow("millions one decimal") << "1234567.89"
                                          << ",0.0;(,0.0)"
                                          << "1,234,567.9";
    // 999.95 becomes 1000.0 at one place, so the thousands separator has to be placed after
    // rounding: grouping the unrounded 999 would leave it out.
    QTest::newRow("rounds up a thousand") << "999.95"
                                          << ",0.0;(,0.0)"
                                          << "1,000.0";
    // -0.04 rounds to zero at one place, and the result is shown as a plain 0.0. Choosing the
    // section from the unrounded value would give (0.0).
    QTest::newRow("negative rounding to zero") << "-0.04"
                                               << ",0.0;(,0.0)"
                                               << "0.0";
    QTest::newRow("leading blank kept") << "12.5"
                                        << " ,0.0;(,0.0)"
                                        << " 12.5";
    QTest::newRow("leading blank, negative") << "-12.5"
                                             << " ,0.0;(,0.0)"
                                             << "(12.5)";
    QTest::newRow("three decimals") << "1.2345"
                                    << ",0.000;(,0.000)"
                                    << "1.235";
    QTest::newRow("three decimals negative") << "-1234.5"
                                             << ",0.000;(,0.000)"
                                             << "(1,234.500)";
    QTest::newRow("whole, half away from zero") << "1234.5"
                                                << ",0"
                                                << "1,235";
    QTest::newRow("whole, no negative section") << "-1234.5"
                                                << ",0"
                                                << "-1,235";
    QTest::newRow("no grouping") << "1234.5"
                                 << "0.00;(0.00)"
                                 << "1234.50";
    QTest::newRow("no grouping negative") << "-1234.5"
                                          << "0.00;(0.00)"
                                          << "(1234.50)";
    // The semicolon opens a negative section but leaves it empty. It counts as if it were absent,
    // so -3 keeps its digits and gets a minus rather than showing nothing.
    QTest::newRow("empty negative section") << "-3"
                                            << "0;"
                                            << "-3";
    QTest::newRow("empty negative section, rounding") << "7.5"
                                                      << "0;"
                                                      << "8";
    QTest::newRow("whole in parentheses") << "-1234"
                                          << ",0;(,0)"
                                          << "(1,234)";
    // This negative section carries no sign; the "-" keeps the field from reading back positive.
    QTest::newRow("negative section without sign") << "-5"
                                                   << ",0.0;,0.0"
                                                   << "-5.0";
    QTest::newRow("same section, positive") << "5"
                                            << ",0.0;,0.0"
                                            << "5.0";
    QTest::newRow("optional digits") << "0.5"
                                     << "#.##"
                                     << ".5";
    QTest::newRow("zero section") << "0"
                                  << "0.0;(0.0);'nada'"
                                  << "nada";
    QTest::newRow("padded whole digits grouped") << "12"
                                                 << ",00000"
                                                 << "00,012";
    QTest::newRow("more places than kept") << "1.5"
                                           << "0.000000"
                                           << "1.500000";
    QTest::newRow("optional places trimmed") << "2.5"
                                             << "0.####"
                                             << "2.5";
    QTest::newRow("optional places, whole") << "3"
                                            << "0.##"
                                            << "3";
    QTest::newRow("one place required") << "1"
                                        << "0.0#"
                                        << "1.0";
    // Without the point these are the digits of 9223372036854775807, the largest signed 64-bit
    // integer. Digits built through a double, or a scaling step that overflows, would change the
    // last places or the sign.
    QTest::newRow("largest grouped") << "922337203685477.5807"
                                     << ",0.0000"
                                     << "922,337,203,685,477.5807";
}

void TestNumberTimeEdits::displayMasks() {
    QFETCH(QString, value);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    Fixed v;
    QVERIFY(Fixed::parse(value, &v));
    QCOMPARE(controls::formatNumber(v, mask), expected);
    // Put at the end of a line being built, right-aligned in a width (a longer text kept whole):
    // the same text after what the line held.
    const controls::NumberMask parsed(mask);
    // Width 0 and a width one short of the text both give no padding; three more gives three
    // blanks in front. For 0.00 the widths are 0, 3 and 7, and the last line is ab|, three blanks
    // and 0.00.
    for (const qsizetype width : {qsizetype(0), expected.size() - 1, expected.size() + 3}) {
        QString line = QStringLiteral("ab|");
        parsed.appendTo(line, v, int(width));
        QCOMPARE(line, QStringLiteral("ab|") +
                           QString(std::max<qsizetype>(0, width - expected.size()), u' ') +
                           expected);
    }
}

void TestNumberTimeEdits::currencyStartsAtZero() {
    TCurrencyEdit edit;
    QCOMPARE(edit.text(), QStringLiteral("0.00"));
    QCOMPARE(edit.displayFormat(), QStringLiteral(",0.00;(,0.00)"));
    QVERIFY(edit.alignment() & Qt::AlignRight);
}

// Each row is one visit to a field: the stored value, the keys, and then the text, value and
// number of beeps after leaving. Refused input brings the stored value back and beeps once. In the
// last row, 922337203685477.5 fits as a number, but at no decimal places it rounds to
// 922337203685478, and that times 10000 is past the signed 64-bit range.
void TestNumberTimeEdits::currencyExit_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed"); // "<untouched>" leaves the shown text as it is
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("mask"); // empty: the default

    QTest::newRow("comma is the decimal point") << "0"
                                                << "1234,5"
                                                << "1,234.50"
                                                << "1234.5" << 0 << QString();
    QTest::newRow("minus shows parentheses") << "0"
                                             << "-12"
                                             << "(12.00)"
                                             << "-12" << 0 << QString();
    QTest::newRow("minus anywhere") << "0"
                                    << "12-"
                                    << "(12.00)"
                                    << "-12" << 0 << QString();
    // Leaving an untouched field must not change it, so the control has to cope with its own
    // output: (12.00) has to come out as -12, not as 12 and not as a refusal.
    QTest::newRow("shown negative kept") << "-12"
                                         << "<untouched>"
                                         << "(12.00)"
                                         << "-12" << 0 << QString();
    QTest::newRow("shown thousands kept") << "1234.5"
                                          << "<untouched>"
                                          << "1,234.50"
                                          << "1234.5" << 0 << QString();
    // One Backspace has to empty the field, so the whole text must be selected on entry. With just
    // the cursor at the end it would leave 7.0, a valid number, and there would be no beep.
    QTest::newRow("emptied brings back value") << "7"
                                               << "\b"
                                               << "7.00"
                                               << "7" << 1 << QString();
    QTest::newRow("two decimal points") << "7"
                                        << "1.2.3"
                                        << "7.00"
                                        << "7" << 1 << QString();
    // These characters are dropped while typing, so the text stays at 7.00 and there is nothing to
    // refuse on exit: no beep, unlike the two rows above.
    QTest::newRow("letters and parenthesis discarded") << "7"
                                                       << "a(b"
                                                       << "7.00"
                                                       << "7" << 0 << QString();
    QTest::newRow("only a point") << "7"
                                  << "."
                                  << "7.00"
                                  << "7" << 1 << QString();
    // The display rounds, the value does not: 1.005 is shown as 1.01 at two places and stored with
    // its third decimal.
    QTest::newRow("more decimals than shown") << "0"
                                              << "1.005"
                                              << "1.01"
                                              << "1.005" << 0 << QString();
    // A number the display cannot round to its places is refused like one that does not
    // convert, instead of being shown with the other sign.
    QTest::newRow("past what the display can round") << "7"
                                                     << "922337203685477.5"
                                                     << "7"
                                                     << "7" << 1 << ",0";
}

void TestNumberTimeEdits::currencyExit() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(int, beeps);
    QFETCH(QString, mask);

    ScriptedDialogs dialogs;
    auto* edit = new TCurrencyEdit;
    if (!mask.isEmpty())
        edit->setDisplayFormat(mask);
    Fixed start;
    QVERIFY(Fixed::parse(stored, &start));
    edit->setValue(start);
    EditForm form(edit);
    // The row stops here unless the form reports itself active. Qt gives the keyboard focus to
    // widgets of the active window, and the checks below depend on focus entering and leaving the
    // edit; in an inactive window the exit would not run.
    QVERIFY(form.active);
    form.enter();
    if (typed == QStringLiteral("\b"))
        QTest::keyClick(edit, Qt::Key_Backspace);
    else if (typed != QStringLiteral("<untouched>"))
        form.type(typed);
    // value() follows the text only once the field is left.
    QCOMPARE(edit->value(), start);
    form.next->setFocus(Qt::TabFocusReason);

    Fixed expected;
    QVERIFY(Fixed::parse(value, &expected));
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->value(), expected);
    QCOMPARE(dialogs.beeps, beeps);
    // One entry in the list means the form heard one exit, and the text in it shows that the field
    // was already reformatted by then. The control has to finish its own exit work before it tells
    // the form.
    QCOMPARE(form.seenOnExit, QStringList{text});
    QVERIFY(dialogs.shown.isEmpty());
}

// The limit of eight counts typed characters. 128152.5 just fits, while 1281525.55 stops with the
// point as its eighth character, and the exit reads what is left as 1281525.
void TestNumberTimeEdits::currencyLengthLimitsTypingOnly_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed"); // "<untouched>" leaves the shown text as it is
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // A pump reading: eight characters typed, shown with its thousands separator.
    QTest::newRow("typed in full") << "0"
                                   << "128152.5"
                                   << "128,152.5"
                                   << "128152.5";
    QTest::newRow("shown and left again") << "128152.5"
                                          << "<untouched>"
                                          << "128,152.5"
                                          << "128152.5";
    QTest::newRow("typing stops at the length") << "0"
                                                << "1281525.55"
                                                << "1,281,525.0"
                                                << "1281525";
}

void TestNumberTimeEdits::currencyLengthLimitsTypingOnly() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, value);
    ScriptedDialogs dialogs;
    auto* edit = new TCurrencyEdit;
    edit->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    edit->setMaxLength(8);
    Fixed start;
    QVERIFY(Fixed::parse(stored, &start));
    edit->setValue(start);
    EditForm form(edit);
    QVERIFY(form.active);
    // Before entry the field already shows nine characters for 128152.5, so text written by the
    // control is not cut to the length of eight. A stored zero shows 0.0 here, since the text
    // column holds the result after typing.
    QCOMPARE(edit->text(), start == Fixed() ? QStringLiteral("0.0") : text);
    form.enter();
    if (typed != QStringLiteral("<untouched>"))
        form.type(typed);
    form.next->setFocus(Qt::TabFocusReason);
    Fixed expected;
    QVERIFY(Fixed::parse(value, &expected));
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->value(), expected);
    QVERIFY(dialogs.shown.isEmpty());
}

// A value write compares with the stored value, not with the text being edited. Zero is stored
// when 5 is typed, so writing zero changes nothing and the typing survives. Once 3 is stored,
// writing zero is a change and replaces a typed 5 with 0.00.
void TestNumberTimeEdits::valueWriteRedrawsOnlyWhenChanged() {
    auto* edit = new TCurrencyEdit;
    EditForm form(edit);
    QVERIFY(form.active);
    form.enter();
    form.type(QStringLiteral("5"));
    edit->setValue(Fixed::fromDouble(0.0));
    QCOMPARE(edit->text(), QStringLiteral("5"));

    edit->setValue(Fixed::fromDouble(3.0));
    QCOMPARE(edit->text(), QStringLiteral("3.00"));
    edit->selectAll();
    form.type(QStringLiteral("5"));
    edit->setValue(Fixed::fromDouble(0.0));
    QCOMPARE(edit->text(), QStringLiteral("0.00"));

    TIntEdit number;
    number.setText(QStringLiteral("9"));
    number.setValue(0);
    QCOMPARE(number.text(), QStringLiteral("9"));
    number.setValue(4);
    QCOMPARE(number.text(), QStringLiteral("4"));
}

void TestNumberTimeEdits::displayFormatWriteRedraws() {
    TCurrencyEdit edit;
    edit.setValue(Fixed::fromDouble(-1234.56));
    QCOMPARE(edit.text(), QStringLiteral("(1,234.56)"));
    edit.setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    QCOMPARE(edit.text(), QStringLiteral("(1,234.6)"));
    // The x marks the text: a redraw would replace it with (1,234.6). It survives, so writing a
    // format equal to the current one does not touch the field.
    edit.setText(QStringLiteral("x"));
    edit.setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    QCOMPARE(edit.text(), QStringLiteral("x"));
}

// Key presses are filtered, while setText skips that filter. Typed, 1.5 loses its point and
// becomes 15; written from code, it reaches the exit whole and fails to convert. Failed rows
// return to 3 with one beep. 2147483647 is the last value a 32-bit int holds, and one more is
// refused rather than wrapped round.
void TestNumberTimeEdits::intExit_data() {
    QTest::addColumn<bool>("fromCode"); // written with setText instead of typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("beeps");

    // The field starts holding 3.
    QTest::newRow("a point fails") << true << "1.5" << 3 << 1;
    QTest::newRow("a typed point is discarded") << false << "1.5" << 15 << 0;
    QTest::newRow("negative") << false << "-7" << -7 << 0;
    QTest::newRow("leading zeros") << false << "0012" << 12 << 0;
    QTest::newRow("minus behind fails") << false << "7-" << 3 << 1;
    QTest::newRow("two minus signs fail") << false << "--7" << 3 << 1;
    QTest::newRow("emptied fails") << false << "\b" << 3 << 1;
    QTest::newRow("letters discarded") << false << "4x2" << 42 << 0;
    QTest::newRow("beyond 32 bits fails") << false << "2147483648" << 3 << 1;
    QTest::newRow("largest") << false << "2147483647" << 2147483647 << 0;
}

void TestNumberTimeEdits::intExit() {
    QFETCH(bool, fromCode);
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(int, beeps);

    ScriptedDialogs dialogs;
    auto* edit = new TIntEdit;
    edit->setValue(3);
    EditForm form(edit);
    QVERIFY(form.active);
    form.enter();
    if (fromCode)
        edit->setText(typed);
    else if (typed == QStringLiteral("\b"))
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        form.type(typed);
    form.next->setFocus(Qt::TabFocusReason);

    QCOMPARE(edit->value(), value);
    QCOMPARE(edit->text(), QString::number(value));
    QCOMPARE(dialogs.beeps, beeps);
    // A beep does not stop the exit: the form hears of it once in the failed rows too. The
    // refusals with a message in the next two tests do keep it back.
    QCOMPARE(form.exits, 1);
}

void TestNumberTimeEdits::negativeRefused_data() {
    QTest::addColumn<bool>("integer"); // TIntEdit, else TCurrencyEdit with ",0.0;(,0.0)"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");

    // The field starts holding 3 and takes no negative value.
    QTest::newRow("integer minus") << true << "-7"
                                   << "3" << true;
    QTest::newRow("integer zero") << true << "0"
                                  << "0" << false;
    QTest::newRow("integer positive") << true << "12"
                                      << "12" << false;
    // A fraction below zero counts as negative. Were the value cut to a whole number before the
    // check, -0.5 would become 0 and pass like the zero in the next row.
    QTest::newRow("decimal minus") << false << "-0.5"
                                   << "3.0" << true;
    QTest::newRow("decimal zero") << false << "0"
                                  << "0.0" << false;
    QTest::newRow("decimal positive") << false << "1250.5"
                                      << "1,250.5" << false;
}

// A field of a count or quantity: a negative value is refused with a message, the previous value
// comes back, the focus stays and the form does not hear of the exit.
void TestNumberTimeEdits::negativeRefused() {
    QFETCH(bool, integer);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, refused);

    ScriptedDialogs dialogs;
    EditControl* edit = nullptr;
    if (integer) {
        auto* e = new TIntEdit;
        e->setValue(3);
        edit = e;
    } else {
        auto* e = new TCurrencyEdit;
        e->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
        e->setValue(Fixed::fromInt(3));
        edit = e;
    }
    edit->setAcceptsNegative(false);
    EditForm form(edit);
    QVERIFY(form.active);
    form.fill(typed);

    QCOMPARE(edit->text(), text);
    QCOMPARE(dialogs.texts(), refused ? QStringList{EditControl::NegativeRefused} : QStringList{});
    QCOMPARE(edit->hasFocus(), refused);
    QCOMPARE(form.exits, refused ? 0 : 1);
}

// The limit counts digits, not characters: -15 passes in two digits, although it is three
// characters long. Rows with an empty message are the accepted ones. A code text is filled with
// leading zeros up to its length, so 5 becomes 05, while a whole number gets no padding.
void TestNumberTimeEdits::digitsBeyondTheFieldRefused_data() {
    QTest::addColumn<int>("kind"); // 0 whole number, 1 integer code, 2 numeric code text
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");    // after the exit
    QTest::addColumn<QString>("message"); // the refusal shown, if any

    // A whole number starts holding 3, a code text "07".
    const QString two = QStringLiteral("O campo aceita no máximo 2 dígitos.");
    const QString negative = QStringLiteral("O valor não pode ser negativo.");
    QTest::newRow("150 in two digits") << 0 << 2 << "150"
                                       << "3" << two;
    QTest::newRow("15 in two digits") << 0 << 2 << "15"
                                      << "15" << QString();
    QTest::newRow("a sign is no digit") << 0 << 2 << "-15"
                                        << "-15" << QString();
    QTest::newRow("one digit") << 0 << 1 << "12"
                               << "3" << QStringLiteral("O campo aceita no máximo 1 dígito.");
    QTest::newRow("code: 150 in two digits") << 1 << 2 << "150"
                                             << "3" << two;
    QTest::newRow("code: -5") << 1 << 2 << "-5"
                              << "3" << negative;
    QTest::newRow("code: 42") << 1 << 2 << "42"
                              << "42" << QString();
    QTest::newRow("code text: 150 in two digits") << 2 << 2 << "150"
                                                  << "07" << two;
    QTest::newRow("code text: 5 in two digits") << 2 << 2 << "5"
                                                << "05" << QString();
}

// A number or code field of a few digits: more digits than it holds are refused with a message,
// never cut to fit (150 is not code 15), and an integer code takes no sign; the previous value
// comes back, the focus stays and the form does not hear of the exit.
void TestNumberTimeEdits::digitsBeyondTheFieldRefused() {
    QFETCH(int, kind);
    QFETCH(int, digits);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, message);

    ScriptedDialogs dialogs;
    EditControl* edit = nullptr;
    if (kind == 2) {
        auto* e = new TTextEdit;
        e->setMaxLength(digits);
        e->setText(QStringLiteral("07"));
        edit = e;
    } else {
        auto* e = new TIntEdit;
        e->setMaxLength(digits);
        e->setValue(3);
        if (kind == 1)
            e->setAcceptsNegative(false);
        edit = e;
    }
    EditForm form(edit);
    QVERIFY(form.active);
    // The extra digit must not vanish while typing. Were the third digit of 150 dropped, like the
    // ninth character in TCurrencyEdit, the field would hold 15, a valid entry, and no refusal
    // would come.
    form.fill(typed);

    const bool refused = !message.isEmpty();
    QCOMPARE(edit->text(), text);
    QCOMPARE(dialogs.texts(), refused ? QStringList{message} : QStringList{});
    QCOMPARE(edit->hasFocus(), refused);
    QCOMPARE(form.exits, refused ? 0 : 1);
}

// The tag picks the rule. Tag 0 takes times up to 23:59 or an empty field. Tag 1 allows more
// hours, as in 35:20, but still refuses minute 60. Tag 2 refuses an empty field and hour 24, yet
// takes 99:99 as a special entry. Tag 5 takes 99:59 as a duration. A refused or empty field reads
// as two blanks, a colon and two blanks.
void TestNumberTimeEdits::timeExit_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // the field's text after the exit
    QTest::addColumn<bool>("refused");

    QTest::newRow("0: 07:30 stays") << 0 << ""
                                    << "0730"
                                    << "07:30" << false;
    QTest::newRow("0: 23:59") << 0 << ""
                              << "2359"
                              << "23:59" << false;
    QTest::newRow("0: 24:00 refused") << 0 << ""
                                      << "2400"
                                      << "  :  " << true;
    QTest::newRow("0: 12:60 refused") << 0 << ""
                                      << "1260"
                                      << "  :  " << true;
    // A blank behind the digit counts as zero, so 7 and a blank make hour 70 and are refused. A
    // blank in front does too, which turns the next row into 07:30. The position of the blank
    // decides, so the text must not be trimmed before it is read.
    QTest::newRow("0: 7 then blank reads 70") << 0 << "7 :30"
                                              << ""
                                              << "  :  " << true;
    QTest::newRow("0: blank then 7 reads 07") << 0 << " 7:30"
                                              << ""
                                              << "07:30" << false;
    QTest::newRow("0: hour only") << 0 << ""
                                  << "12"
                                  << "12:00" << false;
    QTest::newRow("0: empty passes") << 0 << ""
                                     << ""
                                     << "  :  " << false;
    QTest::newRow("0: 99:99 refused") << 0 << ""
                                      << "9999"
                                      << "  :  " << true;
    QTest::newRow("1: 35:20 accepted") << 1 << ""
                                       << "3520"
                                       << "35:20" << false;
    QTest::newRow("1: 35:60 refused") << 1 << ""
                                      << "3560"
                                      << "  :  " << true;
    QTest::newRow("1: empty passes") << 1 << ""
                                     << ""
                                     << "  :  " << false;
    QTest::newRow("2: empty refused") << 2 << ""
                                      << ""
                                      << "  :  " << true;
    QTest::newRow("2: 99:99 accepted") << 2 << ""
                                       << "9999"
                                       << "99:99" << false;
    QTest::newRow("2: 23:59 accepted") << 2 << ""
                                       << "2359"
                                       << "23:59" << false;
    QTest::newRow("2: 24:00 refused") << 2 << ""
                                      << "2400"
                                      << "  :  " << true;
    QTest::newRow("5: 99:59 duration") << 5 << ""
                                       << "9959"
                                       << "99:59" << false;
}

void TestNumberTimeEdits::timeExit() {
    QFETCH(int, tag);
    QFETCH(QString, preset);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, refused);

    ScriptedDialogs dialogs;
    auto* edit = new THoraEdit;
    edit->setTag(tag);
    edit->setText(preset);
    EditForm form(edit);
    QVERIFY(form.active);
    form.fill(typed);

    QCOMPARE(edit->text(), expected);
    QCOMPARE(dialogs.beeps, refused ? 1 : 0);
    // A refused time says why: the clerk sees the field emptied and knows what to type.
    QCOMPARE(dialogs.texts(), refused ? QStringList{QStringLiteral("Hora informada, incoerente...")}
                                      : QStringList{});
    QCOMPARE(edit->hasFocus(), refused);
    // The form hears of the exit also after a refusal, and sees the emptied field.
    QCOMPARE(form.seenOnExit, QStringList{expected});
    // After a refusal the focus comes back to this edit, and that must not be reported as an exit
    // of the next field.
    QCOMPARE(form.nextExits, 0);
}

// The .moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header. It has to follow the class, and without it the meta-object code would be missing at
// link time.
DARVO_TEST(TestNumberTimeEdits)
#include "test_number_time_edits.moc"
