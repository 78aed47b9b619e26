// What every entry form does by being one, walked over every registered form: an action pressed
// by its Alt letter acts on what the field in hand shows; the program's end and the form's close
// ask over typed values, and only then; "&Limpar" empties them; Enter walks the fields and opens
// nothing.

#include "app/main_menu.h"
#include "app/menu_princ.h"
#include "app_fixture.h"
#include "controls/dataedit.h"
#include "controls/edit_control.h"
#include "controls/form_windows.h"
#include "controls/horaedit.h"
#include "controls/keyboard_rules.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "form_window.h"
#include "lookups/picker.h"
#include "test_registry.h"
#include "ui/outcome.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace test_entry_forms {

namespace {

using fixture::settle;

using fixture::nameOf;

// A registered form open as the menu opens it, company 001 current on 16/12/2026, over a main
// window that `makeOwner` makes (a plain one when not given).
struct EntryWindow : fixture::OpenWindow {
    EntryWindow(const QString& name, TestDb& garage, const QStringList& rows = {},
                const std::function<QMainWindow*()>& makeOwner = {})
        : OpenWindow(
              name, garage, rows,
              [] {
                  fixture::resetState();
                  fixture::companyChosen();
                  Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
              },
              makeOwner) {}
};

using fixture::typeInto;
using fixture::typeKey;

// What a clerk types into a field of its kind: a day for a date, a time for a time, a digit
// elsewhere (numbers and codes alike).
QString typedFor(const QLineEdit* field) {
    if (qobject_cast<const TDataEdit*>(field))
        return QStringLiteral("15122026");
    if (qobject_cast<const THoraEdit*>(field))
        return QStringLiteral("1030");
    return QStringLiteral("7");
}

// A field the clerk types into: a line of the form's own, not a combo's.
QLineEdit* typedField(QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    return e && !qobject_cast<QComboBox*>(e->parentWidget()) && keyboardrules::takesInput(e)
               ? e
               : nullptr;
}

// The field the clerk types into first: the one the form opens in, else the first of its tab
// order that takes typing.
QLineEdit* fieldInHand(QWidget* form) {
    if (QLineEdit* at = typedField(QApplication::focusWidget()); at && at->window() == form)
        return at;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (QLineEdit* e = typedField(w))
            return e;
    return nullptr;
}

// A control Enter moves on from, to walk: one to type or choose in, not a list that answers Enter
// (an action of its own), a text box (whose Enter makes a new line) or the company chooser.
bool walkedByEnter(const QWidget* c) {
    return keyboardrules::takesInput(c) && !formrules::notTyped(c) &&
           !keyboardrules::answersEnter(c) && !qobject_cast<const QPlainTextEdit*>(c) &&
           !qobject_cast<const QTextEdit*>(c) && !qobject_cast<const QTabBar*>(c) &&
           !qobject_cast<const QTabWidget*>(c);
}

// Sees whether the field's exit ran when an action's Alt letter reaches its button, and keeps the
// action from running: the exit is what is watched here.
class ActionWatch : public QObject {
public:
    ActionWatch(QPushButton* action, QSignalSpy& exits)
        : action_(action)
        , exits_(exits) {
        action->installEventFilter(this);
    }
    ~ActionWatch() override { action_->removeEventFilter(this); }
    ActionWatch(const ActionWatch&) = delete;
    ActionWatch& operator=(const ActionWatch&) = delete;
    int reached = 0;
    qsizetype exitsThen = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != action_ || event->type() != QEvent::Shortcut)
            return false;
        ++reached;
        exitsThen = exits_.count();
        return true;
    }

private:
    QPushButton* action_;
    QSignalSpy& exits_;
};

} // namespace

class TestEntryForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { garage_ = fixture::formsGarage(); }
    void cleanupTestCase() { garage_.reset(); }
    void cleanup() { Clock::setFixed({}); }

    void everyForm_data() { fixture::everyRegisteredForm(); }

    // An action pressed by its Alt letter while a number is typed and not left stores the number
    // typed: the field is taken as if left first. `keys` are typed and left to show a record,
    // `typed` typed over its value without leaving; `questions` are answered OK.
    void altLetterStoresWhatWasTyped_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("letter");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("stored"); // a query of one value
        QTest::addColumn<double>("value");
        const auto vehicle = [](const QString& code) {
            return QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CNU, C_CON, C_KM) "
                                  "VALUES ('001', '%1', 'PLA0000', 'CHASSI', 'A', 1000)")
                .arg(code.leftJustified(8));
        };
        QTest::newRow("odometer replacement, Alt+I")
            << "TT_dig_troca_hodometro" << QStringList{vehicle("9761")}
            << QStringList{"dat=23042024", "car=9761"} << "hod=500" << int(Qt::Key_I) << 1
            << "SELECT TH_HOD FROM MAN_TROCA_HODOMETRO WHERE TH_CAR = '9761'" << 500.0;
        QTest::newRow("km plan, Alt+A")
            << "TT_cad_km"
            << QStringList{vehicle("V62"),
                           "INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('062', 'SERVICO')",
                           "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) VALUES "
                           "('001', 'V62     ', '062', 6318.3)"}
            << QStringList{"cod=062", "car=V62"} << "km=7000" << int(Qt::Key_A) << 0
            << "SELECT K_KM FROM MANKMSER WHERE K_SER = '062'" << 7000.0;
        QTest::newRow("special km, Alt+I")
            << "TT_dig_esp" << QStringList{vehicle("V63")} << QStringList{"dat=21042024", "car=V63"}
            << "od=25" << int(Qt::Key_I) << 1 << "SELECT C_KM FROM MANCARRO WHERE C_COD = 'V63'"
            << 1025.0;
        // The prices shown are altered ("&Alterar" puts the keyboard on the diesel), then saved.
        QTest::newRow("fuel prices, Alt+G")
            << "TT_cad_precos"
            << QStringList{"INSERT INTO MANPRECOS (P_EMP, P_DAT1, P_ODI) VALUES "
                           "('001', '2024-01-01', 5.99)"}
            << QStringList{} << "com1=6,49" << int(Qt::Key_G) << 1
            << "SELECT P_ODI FROM MANPRECOS WHERE P_DAT1 = '2024-01-01'" << 6.49;
    }
    void altLetterStoresWhatWasTyped() {
        QFETCH(QString, form);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, keys);
        QFETCH(QString, typed);
        QFETCH(int, letter);
        QFETCH(int, questions);
        QFETCH(QString, stored);
        QFETCH(double, value);
        EntryWindow f(form, *garage_, rows);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        for (const QString& k : keys)
            typeKey(*w, k);
        if (auto* alterar = w->findChild<QPushButton*>(QStringLiteral("Alterar"));
            alterar && form == u"TT_cad_precos") {
            alterar->click();
            settle();
        }
        QCOMPARE(f.dialogs.texts().join(u'|'), QString());

        auto* field = fixture::child<QLineEdit>(*w, typed.section(u'=', 0, 0));
        typeInto(field, typed.section(u'=', 1));
        for (int i = 0; i < questions; ++i)
            f.dialogs.answer(dialogs::Answer::Ok);
        QTest::keyClick(field, Qt::Key(letter), Qt::AltModifier);
        // A mnemonic presses its button as a click seen on the screen, a moment later.
        QTRY_COMPARE(f.dialogs.shown.size(), questions);
        QTRY_COMPARE(db::scalar(f.t.db(), stored).toDouble(), value);
    }

    // A field whose exit refuses what was typed keeps the action from running, pressed by its
    // letter or with the mouse: the refusal is said, the action asks nothing and stores nothing.
    void refusedExitKeepsTheAction_data() {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("Alt letter") << false;
        QTest::newRow("mouse") << true;
    }
    void refusedExitKeepsTheAction() {
        QFETCH(bool, mouse);
        const QString car = mouse ? QStringLiteral("V65") : QStringLiteral("V64");
        EntryWindow f(
            QStringLiteral("TT_dig_esp"), *garage_,
            {QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_PLA, C_CON, C_KM) VALUES "
                            "('001', '%1', 'PLA0000', 'A', 1000)")
                 .arg(car)});
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        typeKey(*w, QStringLiteral("dat=21042024"));
        typeKey(*w, QStringLiteral("car=") + car);
        typeInto(fixture::child<QLineEdit>(*w, QStringLiteral("od")), QStringLiteral("25"));
        auto* incluir = fixture::child<QPushButton>(*w, QStringLiteral("incluir"));
        QVERIFY(incluir->isEnabled());
        QSignalSpy pressed(incluir, &QAbstractButton::clicked);
        auto* dat = fixture::child<QLineEdit>(*w, QStringLiteral("dat"));
        typeInto(dat, QStringLiteral("99999999"));
        f.dialogs.clear();
        f.dialogs.answer(dialogs::Answer::Ok);
        if (mouse)
            QTest::mouseClick(incluir, Qt::LeftButton);
        else
            QTest::keyClick(dat, Qt::Key_I, Qt::AltModifier);
        QTest::qWait(150);
        settle();
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Data informada, incoerente...")});
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(
            db::scalar(f.t.db(), QStringLiteral("SELECT C_KM FROM MANCARRO WHERE C_COD = ?"), {car})
                .toInt(),
            1000);
    }

    // In every registered form, each action's Alt letter, pressed while the field in hand holds
    // a value typed and not left, reaches the action only after the field's exit ran; an exit
    // that says something (a refusal) keeps the action from the letter. Each row says how many
    // actions it pressed.
    void everyActionLeavesTheFieldFirst_data() { everyForm_data(); }
    void everyActionLeavesTheFieldFirst() {
        QFETCH(QString, form);
        EntryWindow f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        QLineEdit* field = fieldInHand(w);
        if (!field)
            QSKIP("no field to type into");
        // The exit of a data-entry control, else the line's own end of editing.
        auto* control = qobject_cast<EditControl*>(field);
        QSignalSpy exits = control ? QSignalSpy(control, &EditControl::exited)
                                   : QSignalSpy(field, &QLineEdit::editingFinished);
        QStringList faults;
        int pressed = 0;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            const QKeySequence letter = QKeySequence::mnemonic(b->text());
            if (b->window() != w || !b->isVisible() || letter.isEmpty())
                continue;
            typeInto(field, typedFor(field));
            // Disabled until a record is shown: the letter is tried all the same.
            const bool enabled = b->isEnabled();
            b->setEnabled(true);
            ActionWatch watch(b, exits);
            f.dialogs.clear();
            const qsizetype before = exits.count();
            QTest::keyClick(field, letter[0].key(), letter[0].keyboardModifiers());
            settle();
            b->setEnabled(enabled);
            ++pressed;
            if (watch.reached > 0 && watch.exitsThen == before)
                faults << QStringLiteral("%1: pressed before %2 was left")
                              .arg(nameOf(b), nameOf(field));
            else if (watch.reached == 0 && f.dialogs.shown.isEmpty() && f.dialogs.beeps == 0 &&
                     f.dialogs.modalForms.isEmpty())
                faults << QStringLiteral("%1: not pressed, and nothing said why").arg(nameOf(b));
        }
        qDebug("%d actions pressed from %s", pressed, qPrintable(nameOf(field)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    }

    // Every entry form, as it opens, asks nothing when the program ends; a value typed into it
    // and not saved is asked about ("Descartar os valores digitados ?") by F10, by the main
    // window's close, by Esc and by the form's close, and "No" keeps the program, the form, the
    // value and the keyboard in the field (given back to the form where the main window asked);
    // "&Limpar" over the value, typed and never left (the keyboard gone to another window),
    // empties it, not in bold, and then neither the program's end nor the form's close asks. The
    // value is typed into the first field whose typing the form guards (the fields that only
    // choose what a list or print shows are passed over); a form where no field is guarded fails.
    void typedValuesAskWhereTheyGo_data() { everyForm_data(); }
    void typedValuesAskWhereTheyGo() {
        QFETCH(QString, form);
        EntryWindow f(form, *garage_, {}, [] {
            auto* main = new app::TMenuPrinc(db::Database::main());
            main->mainMenu()->applyRights(QString(160, u'9'));
            main->findChild<QWidget*>(QStringLiteral("login"))->hide();
            return main;
        });
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        formrules::TypedGuard* guard = formrules::findGuard(w);
        if (!guard)
            QSKIP("holds no values");
        QVERIFY(formrules::mayQuit());
        QCOMPARE(f.dialogs.texts(), QStringList{});
        // Forms whose fields open to typing once asked: a new price period, the panel of an
        // answer to a defect, of a revision booked.
        if (form == u"TT_cad_precos")
            fixture::child<QPushButton>(*w, QStringLiteral("Incluir"))->click();
        if (form == u"TT_dig_acompanhamento")
            fixture::child<QWidget>(*w, QStringLiteral("dig"))->show();
        if (form == u"TT_dvo_agendamento")
            fixture::child<QWidget>(*w, QStringLiteral("agendar"))->show();
        settle();
        QLineEdit* typed = nullptr;
        int tried = 0;
        for (QWidget* c = w->nextInFocusChain(); c && c != w && !typed; c = c->nextInFocusChain())
            if (QLineEdit* e = typedField(c)) {
                ++tried;
                const QString was = e->text();
                typeInto(e, typedFor(e));
                if (guard->wouldLose())
                    typed = e;
                else
                    e->setText(was);
            }
        QVERIFY2(typed, qPrintable(QStringLiteral("none of %1 fields is guarded").arg(tried)));
        const QString shown = typed->text();
        f.dialogs.clear();
        // What was asked, and whether "No" kept the program, the form, the value and the
        // keyboard in the field.
        const auto asksAndKeeps = [&](const char* how) {
            const bool asked = f.dialogs.texts() == QStringList{formrules::DiscardTyped};
            f.dialogs.clear();
            const bool kept = QTest::qWaitFor([&] {
                                  return QGuiApplication::focusWindow() == w->windowHandle() &&
                                         QApplication::focusWidget() == typed;
                              }) &&
                              f.owner->isVisible() && w->isVisible() && typed->text() == shown &&
                              db::Database::main().isOpen();
            return asked && kept ? QString() : QString::fromLatin1(how);
        };
        // The main window has the keyboard, the form beside it (an active form counts as its
        // owner's activation: the window system's focus is waited for).
        const auto toTheMainWindow = [&] {
            f.owner->activateWindow();
            return QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == f.owner->windowHandle(); });
        };
        QVERIFY(toTheMainWindow());
        QTest::keyClick(f.owner.get(), Qt::Key_F10);
        settle();
        QCOMPARE(asksAndKeeps("F10"), QString());
        QVERIFY(toTheMainWindow());
        f.owner->close();
        settle();
        QCOMPARE(asksAndKeeps("the main window's close"), QString());
        if (guard->keptOnClose()) {
            // The form keeps what it shows across a close, for the clerk to come back to: closing
            // loses nothing.
            QTest::keyClick(typed, Qt::Key_Escape);
            settle();
            QCOMPARE(f.dialogs.texts(), QStringList{});
            QVERIFY(!w->isVisible());
            QVERIFY(f.reopened());
            QCOMPARE(typed->text(), shown);
            typed->setFocus(Qt::OtherFocusReason);
        } else {
            QTest::keyClick(typed, Qt::Key_Escape);
            settle();
            QCOMPARE(asksAndKeeps("Esc"), QString());
            w->close();
            settle();
            QCOMPARE(asksAndKeeps("the form's close"), QString());
        }

        QPushButton* limpar = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->window() == w && b->isVisible() && b->isEnabled() &&
                b->text().remove(u'&') == u"Limpar")
                limpar = b;
        if (!limpar)
            return;
        // Typed and never left: the keyboard goes to another window, the field keeps its typing.
        QVERIFY(toTheMainWindow());
        limpar->click();
        settle();
        QVERIFY2(typed->text() != shown,
                 qPrintable(nameOf(typed) + QStringLiteral(": ") + typed->text()));
        QVERIFY(!typed->font().bold());
        QVERIFY(formrules::mayQuit());
        w->close();
        settle();
        QCOMPARE(f.dialogs.texts(), QStringList{});
        QVERIFY(!w->isVisible());
        qDebug("typed into %s, the field %d of the form", qPrintable(nameOf(typed)), tried);
    }

    // Every registered form walked by Enter from its first field to its last: each Enter moves
    // the keyboard on, opens nothing the clerk did not ask for (no look-up, no message) and never
    // lands on the company chooser; no read-only field is a stop of Tab. The walk ends on an action
    // (a button, a list that answers Enter), in a text box (whose Enter makes a new line), or where
    // it comes back to a control already walked; Enter stays only in the one control that takes
    // input. Each row says how many controls it walked.
    void enterWalksEveryField_data() { everyForm_data(); }
    void enterWalksEveryField() {
        QFETCH(QString, form);
        EntryWindow f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        QWidget* first = nullptr;
        for (QWidget* c = w->nextInFocusChain(); c && c != w && !first; c = c->nextInFocusChain())
            if (c->window() == w && walkedByEnter(c))
                first = c;
        if (!first)
            QSKIP("nothing to type into");
        first->setFocus(Qt::TabFocusReason);
        f.dialogs.clear();
        QList<QWidget*> walked{first};
        QStringList faults;
        for (QWidget* at = first; at && walkedByEnter(at);) {
            QTest::keyClick(at, Qt::Key_Return);
            settle();
            QWidget* now = QApplication::focusWidget();
            if (!f.dialogs.modalForms.isEmpty() || !f.dialogs.shown.isEmpty())
                faults << QStringLiteral("Enter in %1 opened %2")
                              .arg(nameOf(at),
                                   (f.dialogs.modalForms + f.dialogs.texts()).join(u", "));
            if (!now || now->window() != w)
                faults << QStringLiteral("Enter in %1 left the form").arg(nameOf(at));
            else if (formrules::notTyped(now))
                faults << QStringLiteral("Enter in %1 reached the company chooser").arg(nameOf(at));
            else if (now == at && keyboardrules::nextInput(at, [](const QWidget* c) {
                         return walkedByEnter(c) || keyboardrules::answersEnter(c);
                     }))
                faults << QStringLiteral("Enter in %1 stays there").arg(nameOf(at));
            if (!faults.isEmpty() || !now || walked.contains(now))
                break;
            walked << now;
            at = now;
        }
        // Tab, as Enter, passes over what cannot be typed into.
        for (const QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->window() == w && e->isReadOnly() && (e->focusPolicy() & Qt::TabFocus))
                faults << QStringLiteral("Tab stops on the read-only %1").arg(nameOf(e));
        QStringList names;
        for (const QWidget* c : walked)
            names << nameOf(c);
        qDebug("%d controls walked: %s", int(walked.size()), qPrintable(names.join(u" > ")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n    "))));
    }

    // Where a key takes the keyboard from a control the walk of every form may not reach as it
    // opens: `keys` ("field=text", left with Enter) and `clicks` (buttons) come first, then the
    // keyboard is put in `start` and `key` is pressed ("\r" Enter, "\t" Tab); the keyboard is
    // then on `lands`, and nothing was opened nor said.
    void keyGoesOn_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lands");
        QTest::newRow("work order, Procedente")
            << "TT_dig_serv2a" << QStringList{} << QStringList{} << "nat1"
            << "\r"
            << "rtan";
        // On to the form's actions, past the list of the day ("&Incluir" waits for a time).
        QTest::newRow("tachograph, after Observação")
            << "TT_dig_taco" << QStringList{} << QStringList{} << "obs"
            << "\r"
            << "limpar";
        QTest::newRow("workshop equipment, Enter from the last field")
            << "TT_cad_equipamentos" << QStringList{"cod=5"} << QStringList{} << "con"
            << "\r"
            << "incluir";
        QTest::newRow("workshop equipment, Tab from the last field")
            << "TT_cad_equipamentos" << QStringList{"cod=5"} << QStringList{} << "con"
            << "\t"
            << "incluir";
        QTest::newRow("GPS unit, Enter from the last field")
            << "TT_cad_gps" << QStringList{"cod=G5"} << QStringList{} << "idi"
            << "\r"
            << "incluir";
        QTest::newRow("GPS unit, Tab from the last field")
            << "TT_cad_gps" << QStringList{"cod=G5"} << QStringList{} << "idi"
            << "\t"
            << "incluir";
        // The unit the vehicle has is shown, not typed: Tab passes over it to the new unit (the
        // stock list comes after the reason).
        QTest::newRow("GPS allocation, Tab past the unit shown")
            << "TT_cad_gps" << QStringList{} << QStringList{"procurar"} << "car2"
            << "\t"
            << "mod3";
        QTest::newRow("service grouping, code")
            << "Tass_servicos" << QStringList{} << QStringList{} << "cod"
            << "\r"
            << "DBGrid1";
        QTest::newRow("engine swap, fitted engine")
            << "TT_dig_troc" << QStringList{"dat=21032024", "doc=95"} << QStringList{} << "col"
            << "\r"
            << "incluir";
        QTest::newRow("vehicle impediments, reason")
            << "TT_carros_impedidos" << QStringList{} << QStringList{} << "mot"
            << "\r"
            << "op1";
    }
    void keyGoesOn() {
        QFETCH(QString, form);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, clicks);
        QFETCH(QString, start);
        QFETCH(QString, key);
        QFETCH(QString, lands);
        EntryWindow f(form, *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        for (const QString& k : keys)
            typeKey(*w, k);
        for (const QString& b : clicks)
            fixture::child<QPushButton>(*w, b)->click();
        settle();
        f.dialogs.clear();
        fixture::child<QWidget>(*w, start)->setFocus(Qt::TabFocusReason);
        QCOMPARE(fixture::focusName(), start);
        fixture::keys(key);
        settle();
        QCOMPARE(fixture::focusName(), lands);
        QCOMPARE((f.dialogs.modalForms + f.dialogs.texts()).join(u'|'), QString());
    }

    // The class of a vehicle's impediment is chosen from the keyboard as with the mouse: Space or
    // Enter on its caption fills its shape and empties the other's.
    void impedimentClassByKeyboard_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("empty");
        QTest::newRow("priority, Space") << "op1"
                                         << " "
                                         << "cl1"
                                         << "cl2";
        QTest::newRow("if possible, Enter") << "op2"
                                            << "\r"
                                            << "cl2"
                                            << "cl1";
    }
    void impedimentClassByKeyboard() {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QFETCH(QString, filled);
        QFETCH(QString, empty);
        EntryWindow f(QStringLiteral("TT_carros_impedidos"), *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        auto* at = fixture::child<QWidget>(*w, caption);
        at->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), at);
        fixture::keys(key);
        QCOMPARE(fixture::child<QFrame>(*w, filled)->frameShape(), QFrame::Box);
        QCOMPARE(fixture::child<QFrame>(*w, empty)->frameShape(), QFrame::NoFrame);
    }

    // What a form did is said in the form the clerk is using, even where the window system gave
    // the main window the keyboard while the confirmation was up: the breakdown included says
    // "Registro incluído." in its own window, not only in the main window behind it.
    void outcomeIsSaidInTheFormInUse() {
        EntryWindow f(QStringLiteral("TT_dig_ocor"), *garage_);
        QVERIFY(f.main.opened && f.form && f.active);
        QWidget* w = f.form.get();
        typeKey(*w, QStringLiteral("cod=71"));
        typeKey(*w, QStringLiteral("dat=14052024"));
        auto* incluir = fixture::child<QPushButton>(*w, QStringLiteral("incluir"));
        QVERIFY(incluir->isEnabled());
        f.dialogs.clear();
        f.dialogs.answer(dialogs::Answer::Ok);
        bool moved = false;
        f.dialogs.whileShown = [&] {
            f.owner->activateWindow();
            moved = QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == f.owner->windowHandle(); });
        };
        QTest::mouseClick(incluir, Qt::LeftButton);
        settle();
        QVERIFY(moved);
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("Você Confirma a Inclusão ?")});
        QCOMPARE(db::scalar(f.t.db(), QStringLiteral("SELECT COUNT(*) FROM MANOCORR WHERE B_NUM = "
                                                     "'000071'"))
                     .toInt(),
                 1);
        QCOMPARE(ui::outcomeShown(w), QStringLiteral("Registro incluído."));
    }

private:
    std::unique_ptr<TestDb> garage_;
};

DARVO_TEST(TestEntryForms)

} // namespace test_entry_forms

#include "test_entry_forms.moc"
