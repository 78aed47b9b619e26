/*
 * Checks what the edit controls have in common: which keys and pasted characters they let through,
 * the letters that open the author's note, and where typing goes in an emptied mask. The tables
 * name a control by a string, makeControl() builds it, and an EditForm gives it a window and a
 * neighbour to pass the focus to. Modal dialogs go to ScriptedDialogs, which lists them or hands
 * them to a callback. One test builds a plain dialog instead, to see how grids place fields beside
 * their captions.
 */
#include "controls/author_note.h"
#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/horaedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "edit_fixture.h"
#include "test_registry.h"

#include <QClipboard>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Names are matched exactly and whatever is left over becomes a THoraEdit, so a new kind needs its
// own branch before the last return. The control has no parent yet; the callers hand it to an
// EditForm.
EditControl* makeControl(const QString& kind) {
    if (kind == QStringLiteral("TTextEdit")) {
        auto* e = new TTextEdit;
        e->setMaxLength(6);
        return e;
    }
    // Tag 1 lets letters and blanks through, where the plain TTextEdit above takes digits.
    if (kind == QStringLiteral("TTextEdit tag 1")) {
        auto* e = new TTextEdit;
        e->setTag(1);
        return e;
    }
    if (kind == QStringLiteral("TDataEdit"))
        return new TDataEdit;
    if (kind == QStringLiteral("TCurrencyEdit"))
        return new TCurrencyEdit;
    if (kind == QStringLiteral("TIntEdit"))
        return new TIntEdit;
    return new THoraEdit;
}

// The free-text variant is not in this list, so tables built from it do not cover that one.
const QStringList allKinds{QStringLiteral("TTextEdit"), QStringLiteral("TDataEdit"),
                           QStringLiteral("TCurrencyEdit"), QStringLiteral("TIntEdit"),
                           QStringLiteral("THoraEdit")};

} // namespace

class TestEditTraits : public QObject {
    Q_OBJECT

private slots:
    void init() { pinClock(); }
    void cleanup() { Clock::setFixed({}); }

    void keyFilter_data();
    void keyFilter();
    void pasteIsFiltered();
    void authorNoteKeys_data();
    void authorNoteKeys();
    void authorNoteAfterRefocus_data();
    void authorNoteAfterRefocus();
    void authorNoteWindow_data();
    void authorNoteWindow();
    void fieldsStayByTheirCaptions();
    void emptiedMaskTakesTypingFromItsStart_data();
    void emptiedMaskTakesTypingFromItsStart();
};

// The passed column is what the form is told, which need not be the key pressed: a currency field
// reports a comma as a point.
void TestEditTraits::keyFilter_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("passed"); // empty: the form sees the null character

    QTest::newRow("code digit") << "TTextEdit"
                                << "5"
                                << "5";
    QTest::newRow("code letter") << "TTextEdit"
                                 << "a"
                                 << "";
    QTest::newRow("code blank") << "TTextEdit"
                                << " "
                                << "";
    // Enter is no digit, yet the filter has to let it by, and the same goes for Backspace.
    QTest::newRow("code enter") << "TTextEdit"
                                << "\r"
                                << "\r";
    QTest::newRow("code backspace") << "TTextEdit"
                                    << "\b"
                                    << "\b";
    QTest::newRow("free text letter") << "TTextEdit tag 1"
                                      << "a"
                                      << "a";
    QTest::newRow("free text blank") << "TTextEdit tag 1"
                                     << " "
                                     << " ";
    QTest::newRow("date digit") << "TDataEdit"
                                << "3"
                                << "3";
    // The slashes belong to the mask, so a typed one is refused.
    QTest::newRow("date slash") << "TDataEdit"
                                << "/"
                                << "";
    QTest::newRow("date enter") << "TDataEdit"
                                << "\r"
                                << "\r";
    QTest::newRow("currency comma") << "TCurrencyEdit"
                                    << ","
                                    << ".";
    QTest::newRow("currency point") << "TCurrencyEdit"
                                    << "."
                                    << ".";
    QTest::newRow("currency minus") << "TCurrencyEdit"
                                    << "-"
                                    << "-";
    QTest::newRow("currency parenthesis") << "TCurrencyEdit"
                                          << "("
                                          << "";
    QTest::newRow("currency letter") << "TCurrencyEdit"
                                     << "e"
                                     << "";
    QTest::newRow("integer minus") << "TIntEdit"
                                   << "-"
                                   << "-";
    QTest::newRow("integer point") << "TIntEdit"
                                   << "."
                                   << "";
    QTest::newRow("time colon") << "THoraEdit"
                                << ":"
                                << "";
    QTest::newRow("time digit") << "THoraEdit"
                                << "0"
                                << "0";
    QTest::newRow("time backspace") << "THoraEdit"
                                    << "\b"
                                    << "\b";
}

void TestEditTraits::keyFilter() {
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, passed);

    EditForm form(makeControl(kind));
    QVERIFY(form.active);
    form.enter();
    QList<QChar> seen;
    // Connected after entering, so that just the key under test is recorded. The list is compared
    // whole: one key gives one signal, and a refused key still gives one, carrying the null
    // character.
    connect(form.edit, &EditControl::keyTyped, form.edit, [&seen](QChar c) { seen << c; });
    if (key == QStringLiteral("\r"))
        QTest::keyClick(form.edit, Qt::Key_Return);
    else if (key == QStringLiteral("\b"))
        QTest::keyClick(form.edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(form.edit, key);
    QCOMPARE(seen, QList<QChar>{passed.isEmpty() ? QChar() : passed.at(0)});
    // A refused key, Enter and Backspace leave no character to look for in the text.
    if (passed.isEmpty() || passed == QStringLiteral("\r") || passed == QStringLiteral("\b"))
        return;
    // The text is searched and not compared, as a masked field shows blanks and separators around
    // the digit.
    QVERIFY2(form.edit->text().contains(passed), qPrintable(form.edit->text()));
}

void TestEditTraits::pasteIsFiltered() {
    // What cannot be typed cannot be pasted either.
    QGuiApplication::clipboard()->setText(QStringLiteral("a1-b2"));
    // From a1-b2 the code field keeps 12, and the date puts the same digits in its first two
    // places. The integer field keeps 1-2, because the filter looks at each character by itself
    // and not at where the minus stands.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("TTextEdit"), QStringLiteral("12")},
        {QStringLiteral("TDataEdit"), QStringLiteral("12/  /    ")},
        {QStringLiteral("TIntEdit"), QStringLiteral("1-2")},
    };
    for (const auto& [kind, expected] : cases) {
        EditForm form(makeControl(kind));
        QVERIFY(form.active);
        form.enter();
        form.edit->paste();
        QCOMPARE(form.edit->text(), expected);
    }
}

// The letters work as a set: order and repeats do not matter, but a foreign key empties it. In
// KV1TKV the 1 throws away K and V, then T, K and V complete a new set. The set stays full after
// opening, so the last K of KVTK opens the note again.
void TestEditTraits::authorNoteKeys_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("opened");

    for (const QString& kind : allKinds) {
        const QByteArray k = kind.toLatin1();
        QTest::newRow(k + " KVT") << kind << "KVT" << 1;
        QTest::newRow(k + " TVK") << kind << "TVK" << 1;
        QTest::newRow(k + " VKT") << kind << "VKT" << 1;
        QTest::newRow(k + " repeated letter") << kind << "KKVVT" << 1;
        QTest::newRow(k + " again while complete") << kind << "KVTK" << 2;
        QTest::newRow(k + " lower case") << kind << "kvt" << 0;
        QTest::newRow(k + " broken by another key") << kind << "KV1T" << 0;
        QTest::newRow(k + " broken, then complete") << kind << "KV1TKV" << 1;
        QTest::newRow(k + " two letters") << kind << "KV" << 0;
    }
}

// Fields that take digits refuse these letters as text, yet the letters count: the set follows the
// keys pressed, not what the field holds.
void TestEditTraits::authorNoteKeys() {
    QFETCH(QString, kind);
    QFETCH(QString, keys);
    QFETCH(int, opened);

    ScriptedDialogs dialogs;
    EditForm form(makeControl(kind));
    QVERIFY(form.active);
    form.enter();
    form.type(keys);
    // The expected list holds the name as many times as the note should open, so with 0 no modal
    // form may appear at all.
    QCOMPARE(dialogs.modalForms, QStringList(opened, QStringLiteral("Nota_do_Autor")));
    // Never an error message.
    QVERIFY(dialogs.shown.isEmpty());
}

void TestEditTraits::authorNoteAfterRefocus_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("opened");

    // Leaving and entering again empties a complete state, except in the time field.
    QTest::newRow("TTextEdit") << "TTextEdit" << 1;
    QTest::newRow("TDataEdit") << "TDataEdit" << 1;
    QTest::newRow("TCurrencyEdit") << "TCurrencyEdit" << 1;
    QTest::newRow("TIntEdit") << "TIntEdit" << 1;
    QTest::newRow("THoraEdit") << "THoraEdit" << 2;
}

void TestEditTraits::authorNoteAfterRefocus() {
    QFETCH(QString, kind);
    QFETCH(int, opened);

    ScriptedDialogs dialogs;
    auto* edit = makeControl(kind);
    // With tag 1 the date stays empty when it is left, instead of being filled with today.
    edit->setTag(kind == QStringLiteral("TDataEdit") ? 1 : 0);
    EditForm form(edit);
    QVERIFY(form.active);
    form.enter();
    form.type(QStringLiteral("KVT"));
    form.next->setFocus(Qt::TabFocusReason);
    form.enter();
    // In a field that emptied its set this K is the first letter of a new one, and the total stays
    // 1. The time field still has its full set, so the same K opens the note a second time.
    form.type(QStringLiteral("K"));
    QCOMPARE(dialogs.modalForms.size(), opened);
}

// The wrapAt column is the furthest scroll position reached before the text starts again from the
// top. The note opened from a TTextEdit runs 80 further than the other two.
void TestEditTraits::authorNoteWindow_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("wrapAt");

    QTest::newRow("TTextEdit") << "TTextEdit" << 632;
    QTest::newRow("TDataEdit") << "TDataEdit" << 552;
    QTest::newRow("THoraEdit") << "THoraEdit" << 552;
}

void TestEditTraits::authorNoteWindow() {
    QFETCH(QString, kind);
    QFETCH(int, wrapAt);

    ScriptedDialogs dialogs;
    QString caption;
    QStringList lines;
    bool picture = false;
    int interval = 0;
    int highest = 0;
    bool backToTop = false;
    bool closedByClick = false;
    // Called while form.type() below is still running. What it finds is copied into locals,
    // because the comparisons come afterwards, when the dialog may no longer exist.
    dialogs.onModal = [&](QDialog* dialog) {
        auto* note = qobject_cast<AuthorNote*>(dialog);
        if (!note)
            return int(QDialog::Rejected);
        caption = note->windowTitle();
        for (QLabel* label : note->findChildren<QLabel*>()) {
            lines << label->text();
            picture = picture || !label->pixmap().isNull();
        }
        // A stopped timer is noted as 0, so the later comparison with 100 also proves that it
        // runs.
        interval = note->timer()->isActive() ? note->timer()->interval() : 0;
        note->show();
        QScrollBar* bar = note->box()->verticalScrollBar();
        // Stepping by hand avoids the wait: at 100 ms each, 400 steps would take 40 seconds. The
        // limit ends the loop if the text never wraps, and the check of backToTop then fails. The
        // bar starts at 0, so a 0 counts as a return only once highest has risen above it.
        for (int i = 0; i < 400 && !backToTop; ++i) {
            note->scrollStep();
            highest = std::max(highest, bar->value());
            backToTop = highest > 0 && bar->value() == 0;
        }
        // A scroll area receives its mouse events on the viewport, so the click has to go there.
        QTest::mouseClick(note->box()->viewport(), Qt::LeftButton);
        closedByClick = !note->isVisible();
        return int(QDialog::Rejected);
    };
    EditForm form(makeControl(kind));
    QVERIFY(form.active);
    form.enter();
    form.type(QStringLiteral("KVT"));

    QCOMPARE(caption, QStringLiteral("Nota do Autor"));
    QVERIFY(lines.contains(QStringLiteral("Darvo")));
    QVERIFY(lines.contains(QStringLiteral("Este Sistema foi desenvolvido integralmente por:")));
    QVERIFY(lines.contains(QStringLiteral("Qt e C++")));
    QVERIFY(lines.contains(QStringLiteral("Versão: 2.4")));
    QVERIFY(!picture);
    QCOMPARE(interval, 100);
    QVERIFY(backToTop);
    QCOMPARE(highest, wrapAt);
    QVERIFY(closedByClick);
}

void TestEditTraits::emptiedMaskTakesTypingFromItsStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // 14/12/2026 is neither the pinned today, 13/12/2026, nor the date the field held before, so
    // neither can pass for what was typed.
    const QList<std::pair<QString, QString>> typed{
        {QStringLiteral("TDataEdit"), QStringLiteral("14/12/2026")},
        {QStringLiteral("THoraEdit"), QStringLiteral("09:30")},
    };
    for (const auto& [kind, expected] : typed) {
        // The keys are the expected text without its separators, 14122026 or 0930; the mask
        // supplies those itself.
        QString keys = expected;
        keys.remove(u'/').remove(u':');
        const QByteArray k = kind.toLatin1();
        // A form's "Limpar" empties the field it leaves the keyboard in.
        QTest::newRow(k + " emptied by code") << kind << "clear" << keys << expected;
        QTest::newRow(k + " emptied by code to its mask") << kind << "mask" << keys << expected;
        QTest::newRow(k + " cursor sent to the end") << kind << "end" << keys << expected;
    }
}

// However an empty masked field came to have the keyboard, what is typed next fills it from its
// first position and is what the form sees on exit (an empty date would become today's).
void TestEditTraits::emptiedMaskTakesTypingFromItsStart() {
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    ScriptedDialogs dialogs;
    auto* edit = makeControl(kind);
    edit->setText(kind == QStringLiteral("TDataEdit") ? QStringLiteral("05/03/2026")
                                                      : QStringLiteral("07:15"));
    EditForm form(edit);
    QVERIFY(form.active);
    form.enter();
    // The field is emptied while it has the focus. QLineEdit's own setText leaves the cursor
    // behind the last character, which in a mask is after all the blanks, so typing has to be
    // brought back to the first place.
    if (how == QStringLiteral("mask"))
        edit->setText(edit->maskTemplate());
    else
        edit->setText(QString());
    // Here the user moves the cursor behind the blanks, and typing must still begin at the front.
    if (how == QStringLiteral("end")) {
        QTest::keyClick(edit, Qt::Key_End);
    }
    form.type(keys);
    // Compared before Tab as well, because the exit may rewrite the text and hide digits that went
    // to the wrong place.
    QCOMPARE(edit->text(), expected);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(form.seenOnExit, QStringList{expected});
    QVERIFY(dialogs.shown.isEmpty());
}

// moc works from the class declaration, so the test defined after this include is found like the
// others.
DARVO_TEST(TestEditTraits)
#include "test_edit_traits.moc"

// A wide window does not push short fields away from their captions, while a grid holding a list
// still gives the list the whole width.
void TestEditTraits::fieldsStayByTheirCaptions() {
    // No stretch, alignment or field width is set in this test, so the placement checked at the
    // end has to come about without the window asking for it.
    QDialog window;
    auto* v = new QVBoxLayout(&window);
    auto* fields = new QWidget(&window);
    auto* g = new QGridLayout(fields);
    auto* brand = new QLabel(QStringLiteral("Marca:"));
    auto* number = new QLabel(QStringLiteral("Número do chassi:"));
    auto* code = new TTextEdit;
    code->setMaxLength(3);
    auto* chassis = new TTextEdit;
    chassis->setMaxLength(20);
    g->addWidget(brand, 0, 0);
    g->addWidget(code, 0, 1);
    g->addWidget(number, 1, 0);
    g->addWidget(chassis, 1, 1);
    auto* listPage = new QWidget(&window);
    auto* lg = new QGridLayout(listPage);
    auto* list = new QTableView;
    lg->addWidget(new QLabel(QStringLiteral("Itens:")), 0, 0);
    // The list spans both columns, so anything that kept the columns narrow would narrow the list
    // too.
    lg->addWidget(list, 1, 0, 1, 2);
    v->addWidget(fields);
    v->addWidget(listPage);
    window.resize(1000, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // If the window did not get its full width, the limits below would prove nothing about wide
    // windows.
    QCOMPARE(window.width(), 1000);
    const int captions = std::max(brand->sizeHint().width(), number->sizeHint().width());
    // With a widest caption of 110 and a spacing of 6, the field may start at most 122 to the
    // right of the captions. Columns sharing the spare width would put it far beyond that.
    QVERIFY2(code->x() - brand->x() <= captions + 2 * g->horizontalSpacing(),
             qPrintable(QString::number(code->x())));
    QCOMPARE(chassis->x(), code->x());
    // The margins and frames may take less than 100 of the window's 1000.
    QVERIFY(list->width() > 900);
}
