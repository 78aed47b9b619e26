#include "controls/keyboard_rules.h"

#include "controls/edit_control.h"
#include "controls/form_windows.h"
#include "core/dialogs.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <cstdlib>
#include <optional>
#include <utility>

namespace keyboardrules {

namespace {

constexpr const char* PanelCloseProperty = "keyboardrules_panelClose";
constexpr const char* AnswersEnterProperty = "keyboardrules_answersEnter";
constexpr const char* ExitProperty = "keyboardrules_exit";
constexpr const char* SearchButtonProperty = "formrules_searchButton";
constexpr const char* TabStopProperty = "keyboardrules_tabStop";
constexpr const char* MenuLetterProperty = "keyboardrules_menuLetter";
// Widest gap between a field and its "..." button.
constexpr int ButtonGap = 40;

// Where Enter goes from a field before the next field: setEnterGoesOn().
struct GoesOn {
    QList<QPointer<QPushButton>> actions;
    QPointer<QWidget> otherwise;
};
QHash<const QObject*, GoesOn>& goesOn() {
    static QHash<const QObject*, GoesOn> table;
    return table;
}

std::function<void(QWidget*)>& helpKey() {
    static std::function<void(QWidget*)> f;
    return f;
}

// The key alone (the keypad's own keys count as plain).
bool plain(const QKeyEvent* key, int which) {
    return key->key() == which && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isEnter(const QKeyEvent* key) {
    return plain(key, Qt::Key_Return) || plain(key, Qt::Key_Enter);
}

// A key is answered once, where it arrives first: at the focused control, or at the window when
// nothing in it has the focus.
QWidget* arrivingAt(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !(w == QApplication::focusWidget() || w->isWindow()))
        return nullptr;
    return formrules::appliesTo(w->window()) ? w : nullptr;
}

// The closing button of the innermost shown panel that holds `w`; null outside panels.
QAbstractButton* panelCloseOf(const QWidget* w) {
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* close =
                qobject_cast<QAbstractButton*>(p->property(PanelCloseProperty).value<QObject*>());
            close && p->isVisible())
            return close;
    return nullptr;
}

// A field the clerk types into: a line (the data-entry controls are lines), a spin box, an
// editable list or a text box.
bool isField(const QObject* w) {
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// An Alt, Ctrl or Meta chord of a character key that is none of the field's editing keys. A
// chord a control claims (an Alt letter of the window) never arrives as a key press: its shortcut
// took it.
bool strayChord(const QKeyEvent* key) {
    const Qt::KeyboardModifiers chord =
        key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    // Arrows, Home, Delete, Tab and the like move or edit with a Ctrl.
    if (!chord || key->key() >= Qt::Key_Escape)
        return false;
    // Ctrl+Alt is AltGr on some systems: it types the third character of a key.
    if (chord.testFlag(Qt::ControlModifier) && chord.testFlag(Qt::AltModifier))
        return false;
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll})
        if (key->matches(editing))
            return false;
    return true;
}

// A cell being edited keeps Esc to cancel the edit: its editor lies inside the grid's viewport.
bool editingACell(const QWidget* w) {
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* view = qobject_cast<const QAbstractItemView*>(p->parentWidget()))
            if (p == view->viewport())
                return w != p;
    return false;
}

// A check box or a radio button: a choice made, not an action.
bool isChoice(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->isCheckable() && !qobject_cast<const QPushButton*>(w);
}

// A control that Enter moves on from: a field, a combo, a spin box, a check box, a radio button, a
// list or a row of tabs, unless it answers Enter itself or is a cell's editor.
QWidget* movesOnByEnter(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w != QApplication::focusWidget() || !formrules::appliesTo(w->window()) ||
        editingACell(w))
        return nullptr;
    // An editable combo's line stands for its combo.
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->isEditable())
        w = combo;
    // A data-entry control hands Enter to its form first, then moves on itself.
    if (answersEnter(w) || qobject_cast<EditControl*>(w))
        return nullptr;
    // A list that does not answer Enter is there to be read, a row of tabs to turn pages: Enter
    // goes on from them too.
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                   qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w) || isChoice(w)
               ? w
               : nullptr;
}

// The "..." button that opens a picker: F4 opens it from its field, and Enter passes over it.
bool isPickerButton(const QWidget* w) {
    const auto* b = qobject_cast<const QPushButton*>(w);
    return b && b->text() == u"...";
}

// The control Tab goes to from `from`, found as Qt's own Tab finds it: the next in the window's
// focus chain that takes the focus by Tab (through its focus proxy), shown and enabled.
QWidget* nextTabStop(QWidget* from) {
    QWidget* window = from->window();
    const auto deepestProxy = [](QWidget* w) {
        QWidget* p = w->focusProxy();
        while (p && p->focusProxy())
            p = p->focusProxy();
        return p;
    };
    // Tab starts where the keyboard is: a combo's line for its combo.
    QWidget* f = deepestProxy(from) ? deepestProxy(from) : from;
    for (QWidget* test = f->nextInFocusChain(); test && test != f;
         test = test->nextInFocusChain()) {
        QWidget* proxy = deepestProxy(test);
        const QWidget* taking = proxy ? proxy : test;
        if (taking->isEnabled() && (taking->focusPolicy() & Qt::TabFocus) &&
            !(proxy && proxy->isAncestorOf(test)) && proxy != f && test->window() == window &&
            test->isVisibleTo(window) && test->isEnabled())
            return test;
    }
    return nullptr;
}

// Where Enter goes on from `control`: where Tab goes, past the stops Enter does not land on.
QWidget* enterTarget(QWidget* control) {
    QList<QWidget*> passed{control};
    for (QWidget* next = nextTabStop(control); next && !passed.contains(next);
         next = nextTabStop(next)) {
        if (enterLandsOn(next))
            return next;
        passed << next;
    }
    return nullptr;
}

// Whether a control to type into is read-only now; none for other kinds (a combo's or a spin
// box's own line follows its owner).
std::optional<bool> readOnlyNow(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (qobject_cast<const QComboBox*>(e->parentWidget()) ||
            qobject_cast<const QAbstractSpinBox*>(e->parentWidget()))
            return std::nullopt;
        return e->isReadOnly();
    }
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->isReadOnly();
    if (auto* b = qobject_cast<const QAbstractSpinBox*>(w))
        return b->isReadOnly();
    return std::nullopt;
}

// A read-only control is no stop of Tab: nothing is typed there, and what the clerk types after
// Tab would go nowhere (a click still puts the keyboard in it, to copy its text). It takes Tab
// again once it may be typed into.
void tabStopOnlyWhileTyped(QWidget* w) {
    const std::optional<bool> readOnly = readOnlyNow(w);
    if (!readOnly)
        return;
    if (*readOnly && (w->focusPolicy() & Qt::TabFocus)) {
        w->setProperty(TabStopProperty, int(w->focusPolicy()));
        w->setFocusPolicy(Qt::ClickFocus);
    } else if (const QVariant was = w->property(TabStopProperty); !*readOnly && was.isValid()) {
        w->setFocusPolicy(Qt::FocusPolicy(was.toInt()));
        w->setProperty(TabStopProperty, QVariant());
    }
}

// A caption without its Alt letter ("&&", a shown "&", stays).
QString withoutLetter(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != u'&') {
            out += caption.at(i);
        } else if (i + 1 < caption.size() && caption.at(i + 1) == u'&') {
            out += QStringLiteral("&&");
            ++i;
        }
    }
    return out;
}

// A menu of a menu bar claims its Alt letter only while it is enabled. Qt's bar takes the letter
// of a disabled menu too, so a button of the window with that letter ("&Seguir" beside
// "Con&sultas" at the log-in) would never be pressed by it: the caption goes without its letter
// while the menu is disabled and gets it back with the menu.
void letterOnlyWhileEnabled(QAction* menu) {
    const QString kept = menu->property(MenuLetterProperty).toString();
    if (!menu->isEnabled() && !QKeySequence::mnemonic(menu->text()).isEmpty()) {
        menu->setProperty(MenuLetterProperty, menu->text());
        menu->setText(withoutLetter(menu->text()));
    } else if (menu->isEnabled() && !kept.isEmpty()) {
        menu->setProperty(MenuLetterProperty, QVariant());
        // A caption the program set meanwhile stays as set.
        if (menu->text() == withoutLetter(kept))
            menu->setText(kept);
    }
}

// An Alt letter whose button waits for the field in hand (disabled until the field's exit has
// run: a deletion until the record's key is looked up) takes the field as if left, then presses
// the button when that enabled it, as the letter of an enabled button does. True when the letter
// is the one such button's.
bool pressWaitingButton(QWidget* at, const QKeyEvent* key) {
    if ((key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::AltModifier)
        return false;
    const QKeySequence letter(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    QWidget* window = at->window();
    QPointer<QAbstractButton> waiting;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window || !b->isVisible() || b->isEnabled() ||
            QKeySequence::mnemonic(b->text()) != letter)
            continue;
        // Two share the letter: neither is meant.
        if (waiting)
            return false;
        waiting = b;
    }
    if (!waiting)
        return false;
    if (takeFieldInHand(window) && waiting && waiting->isEnabled() && waiting->isVisible())
        waiting->click();
    return true;
}

// Tab (Enter alike) into a group of radio buttons lands on the one chosen, as the clerk expects,
// not on the first of the group: the keyboard goes on to it. True when it went.
bool toTheChoice(QObject* watched, Qt::FocusReason reason) {
    auto* radio = qobject_cast<QRadioButton*>(watched);
    if (!radio || radio->isChecked() || !radio->autoExclusive() ||
        (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) ||
        !formrules::appliesTo(radio->window()))
        return false;
    QList<QAbstractButton*> group;
    if (radio->group() && radio->group()->exclusive())
        group = radio->group()->buttons();
    else if (radio->parentWidget())
        for (QRadioButton* r : radio->parentWidget()->findChildren<QRadioButton*>(
                 QString(), Qt::FindDirectChildrenOnly))
            if (r->autoExclusive())
                group << r;
    for (QAbstractButton* chosen : group)
        if (chosen != radio && chosen->isChecked() && chosen->isEnabled() &&
            chosen->isVisibleTo(radio->window())) {
            chosen->setFocus(reason);
            return true;
        }
    return false;
}

// Blank: nothing typed in a masked field. Its text is made anew at each read: read once.
bool isBlankMasked(const QLineEdit* field) {
    const auto* e = qobject_cast<const EditControl*>(field);
    if (!(e && !e->maskTemplate().isEmpty()) && field->inputMask().isEmpty())
        return false;
    const QString text = field->text();
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Ctrl+Tab (Ctrl+Shift+Tab back) turns the page of the window's tabs from any field, inside the
// pages or outside them: the nearest tab widget round the field, else the window's only one.
bool turnPage(QWidget* from, bool forward) {
    QTabWidget* tabs = nullptr;
    for (QWidget* w = from; w && !tabs; w = w->isWindow() ? nullptr : w->parentWidget())
        tabs = qobject_cast<QTabWidget*>(w);
    if (!tabs) {
        const QList<QTabWidget*> all = from->window()->findChildren<QTabWidget*>();
        if (all.size() != 1)
            return false;
        tabs = all.first();
    }
    const int n = tabs->count();
    for (int step = 1; step < n; ++step) {
        const int i = (tabs->currentIndex() + (forward ? step : n - step)) % n;
        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i)) {
            tabs->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// The cell after the current one of a grid in reading order (before it, backwards), passing over
// hidden rows and columns; none at the grid's end.
QModelIndex nextCell(const QAbstractItemView* grid, bool forward) {
    const QAbstractItemModel* model = grid->model();
    if (!model)
        return {};
    const QModelIndex root = grid->rootIndex();
    const int rows = model->rowCount(root);
    const int columns = model->columnCount(root);
    const auto* table = qobject_cast<const QTableView*>(grid);
    const auto* list = qobject_cast<const QListView*>(grid);
    const auto shown = [&](int row, int column) {
        if (table)
            return !table->isRowHidden(row) && !table->isColumnHidden(column);
        return !list || !list->isRowHidden(row);
    };
    const QModelIndex at = grid->currentIndex();
    int n = at.isValid() ? at.row() * columns + at.column() : (forward ? -1 : rows * columns);
    for (n += forward ? 1 : -1; n >= 0 && n < rows * columns; n += forward ? 1 : -1)
        if (shown(n / columns, n % columns))
            return model->index(n / columns, n % columns, root);
    return {};
}

// Tab and Shift+Tab take the keyboard out of a grid, to the controls around it, rather than from
// cell to cell; Ctrl+Tab and Ctrl+Shift+Tab move between its cells and keep the keyboard in it.
bool tabInGrid(QAbstractItemView* grid, const QKeyEvent* key) {
    grid->setTabKeyNavigation(false);
    if (!(key->modifiers() & Qt::ControlModifier))
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    if (const QModelIndex next = nextCell(grid, forward); next.isValid())
        grid->setCurrentIndex(next);
    return true;
}
// Ctrl+Tab turns pages and moves in grids; F4 or Alt+Down opens a field's picker.
bool pageOrPicker(QObject* watched, const QKeyEvent* key) {
    if (watched->isWidgetType() && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        auto* w = static_cast<QWidget*>(watched);
        if (!w->hasFocus() || !formrules::appliesTo(w->window()))
            return false;
        if (auto* grid = qobject_cast<QAbstractItemView*>(w))
            return tabInGrid(grid, key);
        if ((key->modifiers() & Qt::ControlModifier) &&
            turnPage(w, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)))
            return true;
    }
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        const bool open = (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier) ||
                          (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier);
        if (open)
            if (QPushButton* b = searchButtonOf(field); b && b->isEnabled()) {
                b->click();
                return true;
            }
    }
    return false;
}

// A click in an empty masked field puts the cursor on the mask's first position.
void clickedInBlankMask(QObject* watched) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || !isBlankMasked(field))
        return;
    // Let the field take the click first, then start at the mask's first position.
    QPointer<QLineEdit> f(field);
    QMetaObject::invokeMethod(
        field,
        [f] {
            if (f && isBlankMasked(f))
                f->setCursorPosition(0);
        },
        Qt::QueuedConnection);
}

// Enter in a data-entry control of a form, once the form has heard it: the keyboard moves on.
bool enterMovesOn(EditControl* field) {
    if (!formrules::appliesTo(field->window()) || answersEnter(field))
        return false;
    moveOn(field);
    return true;
}

class KeyboardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            if (auto* b = qobject_cast<QPushButton*>(watched))
                mark(b);
            return toTheChoice(watched, static_cast<QFocusEvent*>(event)->reason());
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (watched == marked_ && reason != Qt::PopupFocusReason)
                unmark();
            // A click elsewhere leaves the field: what its exit says is counted from here.
            if (reason == Qt::MouseFocusReason && qobject_cast<QLineEdit*>(watched)) {
                leftByMouse_ = true;
                saidBeforeMouse_ = dialogs::said();
            }
            break;
        }
        case QEvent::Shortcut:
            // An Alt letter or a shortcut: the field in hand is left first.
            if (auto* b = qobject_cast<QAbstractButton*>(watched);
                b && formrules::appliesTo(b->window()))
                return !takeFieldInHand(b->window());
            if (qobject_cast<QAction*>(watched))
                return !takeFieldInHand();
            break;
        case QEvent::MouseButtonPress:
            return pressed(watched, static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            clickedInBlankMask(watched);
            break;
        case QEvent::ReadOnlyChange:
            if (auto* w = qobject_cast<QWidget*>(watched); w && formrules::appliesTo(w->window()))
                tabStopOnlyWhileTyped(w);
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && w->isWindow() && !event->spontaneous() && formrules::appliesTo(w))
                for (QWidget* c : w->findChildren<QWidget*>())
                    tabStopOnlyWhileTyped(c);
            break;
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
            if (qobject_cast<QMenuBar*>(watched))
                letterOnlyWhileEnabled(static_cast<QActionEvent*>(event)->action());
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A button pressed with the mouse. One that took the keyboard has already made the field
    // it came from run its exit; one that does not take it leaves that field first, unless it is
    // the field's own picker. When the exit said something, the press does nothing.
    bool pressed(QObject* watched, const QMouseEvent* mouse) {
        const bool left = std::exchange(leftByMouse_, false);
        auto* b = qobject_cast<QAbstractButton*>(watched);
        if (!b || mouse->button() != Qt::LeftButton || !b->isEnabled() ||
            !formrules::appliesTo(b->window()))
            return false;
        if (left)
            return dialogs::said() != saidBeforeMouse_;
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            field && searchButtonOf(field) == b)
            return false;
        return !takeFieldInHand(b->window());
    }

    bool keyPress(QObject* watched, const QKeyEvent* key) {
        if (isEnter(key)) {
            if (QWidget* at = arrivingAt(watched))
                at->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            if (QWidget* from = movesOnByEnter(watched)) {
                moveOn(from);
                return true;
            }
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                return !declaredDefault(dialog);
            auto* b = qobject_cast<QPushButton*>(watched);
            if (!b || !formrules::appliesTo(b->window()))
                return false;
            // Holding Enter down presses once.
            if (!key->isAutoRepeat() && b->isEnabled() && b->isVisible())
                b->click();
            return true;
        }
        if (plain(key, Qt::Key_Escape)) {
            QWidget* at = arrivingAt(watched);
            if (!at || editingACell(at))
                return false;
            if (QAbstractButton* close = panelCloseOf(at)) {
                if (close->isEnabled())
                    close->click();
                return true;
            }
            QAbstractButton* sair = exitButtonOf(at->window());
            if (!sair)
                return false;
            // A disabled "&Sair" means the form cannot be left now.
            if (sair->isEnabled())
                sair->click();
            return true;
        }
        if (strayChord(key)) {
            QWidget* at = arrivingAt(watched);
            if (at && pressWaitingButton(at, key))
                return true;
            // Qt types the letter of an Alt chord no control claims into the field.
            if (at && isField(watched))
                return true;
        }
        if (plain(key, Qt::Key_F1) && helpKey()) {
            QWidget* at = arrivingAt(watched);
            if (!at)
                return false;
            helpKey()(at);
            return true;
        }
        return pageOrPicker(watched, key);
    }

    // An Enter that a control let pass reaches its window, which presses the window's default
    // button: only a default the form gave itself is pressed so. A button that is the default
    // because it has the keyboard takes Enter only where Enter arrives at it; when it reaches it
    // this way, the Enter has already acted where it arrived (a panel's password confirmed, the
    // panel closed and the keyboard put back on the form's button) and must not act again.
    bool declaredDefault(const QDialog* dialog) const {
        if (!formrules::appliesTo(dialog))
            return true;
        // The button QDialog presses.
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible())
                return b != marked_ && !b->hasFocus();
        return true;
    }

    // The focused button is drawn as the window's default; the default it replaces comes back
    // when the focus leaves.
    void mark(QPushButton* b) {
        if (b->isDefault() || !formrules::appliesTo(b->window()))
            return;
        unmark();
        previous_ = nullptr;
        for (QPushButton* other : b->window()->findChildren<QPushButton*>())
            if (other->isDefault() && other->window() == b->window())
                previous_ = other;
        marked_ = b;
        b->setDefault(true);
    }

    void unmark() {
        if (marked_)
            marked_->setDefault(false);
        if (previous_ && marked_ && previous_->window() == marked_->window())
            previous_->setDefault(true);
        marked_ = nullptr;
        previous_ = nullptr;
    }

    QPointer<QPushButton> marked_;
    QPointer<QPushButton> previous_;
    bool leftByMouse_ = false;
    unsigned long saidBeforeMouse_ = 0;
};

} // namespace

void setHelpKey(std::function<void(QWidget*)> openHelp) {
    helpKey() = std::move(openHelp);
}

void setPanelClose(QWidget* panel, QAbstractButton* close) {
    panel->setProperty(PanelCloseProperty, QVariant::fromValue<QObject*>(close));
}

void setAnswersEnter(QWidget* list) {
    list->setProperty(AnswersEnterProperty, true);
}

bool answersEnter(const QWidget* list) {
    return list->property(AnswersEnterProperty).toBool();
}

void setExit(QWidget* window, QAbstractButton* exit) {
    window->setProperty(ExitProperty, QVariant::fromValue<QObject*>(exit));
}

QAbstractButton* exitButtonOf(const QWidget* window) {
    if (auto* exit =
            qobject_cast<QAbstractButton*>(window->property(ExitProperty).value<QObject*>());
        exit && exit->window() == window && exit->isVisibleTo(window))
        return exit;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisibleTo(window) &&
            b->text().remove(u'&').trimmed() == u"Sair")
            return b;
    return nullptr;
}

bool enterLandsOn(const QWidget* w) {
    if (formrules::notTyped(w) || isPickerButton(w))
        return false;
    if (auto* list = qobject_cast<const QAbstractItemView*>(w))
        return answersEnter(list);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w);
}

bool isReadOnly(const QWidget* control) {
    return readOnlyNow(control).value_or(false);
}

bool takesInput(const QWidget* w) {
    const QWidget* window = w->window();
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(window))
        return false;
    if (qobject_cast<const QAbstractItemView*>(w))
        return answersEnter(w);
    if (auto* radio = qobject_cast<const QRadioButton*>(w))
        return radio->isChecked() || !radio->autoExclusive();
    if (qobject_cast<const QAbstractButton*>(w))
        return qobject_cast<const QCheckBox*>(w) != nullptr;
    // A combo's own line is the combo's: the combo takes the input.
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly() && !qobject_cast<const QComboBox*>(e->parentWidget());
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return !t->isReadOnly();
    return true;
}

QWidget* nextInput(QWidget* control, bool (*accept)(const QWidget*)) {
    for (QWidget* next = control->nextInFocusChain(); next && next != control;
         next = next->nextInFocusChain())
        if (next->window() == control->window() && accept(next))
            return next;
    return nullptr;
}

void setEnterGoesOn(QWidget* field, const QList<QPushButton*>& actions, QWidget* otherwise) {
    GoesOn& to = goesOn()[field];
    for (QPushButton* b : actions)
        to.actions << b;
    if (otherwise)
        to.otherwise = otherwise;
    QObject::connect(
        field, &QObject::destroyed, qApp, [field] { goesOn().remove(field); },
        Qt::UniqueConnection);
}

bool sendsEnterElsewhere(const QWidget* field) {
    return goesOn().contains(field);
}

void moveOn(QWidget* control) {
    if (const auto it = goesOn().constFind(control); it != goesOn().constEnd()) {
        for (const QPointer<QPushButton>& action : it->actions)
            if (action && action->isEnabled() && action->isVisible()) {
                action->setFocus(Qt::TabFocusReason);
                return;
            }
        if (it->otherwise && takesInput(it->otherwise)) {
            it->otherwise->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (QWidget* next = enterTarget(control); next && next != control)
        next->setFocus(Qt::TabFocusReason);
    else
        // The one stop of the form: Enter still runs its exit, and the keyboard stays.
        takeFieldInHand(control->window());
}

bool takeFieldInHand(const QWidget* window) {
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!field || field->isReadOnly() || (window && field->window() != window) ||
        !formrules::appliesTo(field->window()) || editingACell(field) ||
        qobject_cast<QComboBox*>(field->parentWidget()) || EditControl::leavingNow())
        return true;
    const unsigned long before = dialogs::said();
    // As if the keyboard went away and came back: the exit runs, and the field counts as
    // entered again where the exit left the keyboard in it.
    QPointer<QLineEdit> f(field);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(field, &out);
    if (f && f == QApplication::focusWidget()) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(f, &in);
    }
    return dialogs::said() == before;
}

QPushButton* searchButtonOf(const QLineEdit* field) {
    if (auto* b = field->property(SearchButtonProperty).value<QPushButton*>())
        return b;
    QWidget* window = field->window();
    const QRect fr(field->mapTo(window, QPoint(0, 0)), field->size());
    QPushButton* best = nullptr;
    int bestGap = ButtonGap + 1;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() != u"..." || !b->isVisibleTo(window))
            continue;
        const QRect br(b->mapTo(window, QPoint(0, 0)), b->size());
        if (std::abs(br.center().y() - fr.center().y()) > fr.height() / 2)
            continue;
        const int gap = br.left() - fr.right();
        if (gap >= -2 && gap < bestGap) {
            best = b;
            bestGap = gap;
        }
    }
    return best;
}

void setSearchButton(QLineEdit* field, QPushButton* button) {
    field->setProperty(SearchButtonProperty, QVariant::fromValue(button));
}

QObject* create(QObject* parent) {
    EditControl::setEnterMovesOn(enterMovesOn);
    return new KeyboardFilter(parent);
}

} // namespace keyboardrules
