#include "controls/keyboard_rules.h"

#include "controls/form_rules.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace keyboardrules {

namespace {

constexpr const char* PanelCloseProperty = "keyboardrules_panelClose";
constexpr const char* AnswersEnterProperty = "keyboardrules_answersEnter";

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
            break;
        case QEvent::FocusOut:
            if (watched == marked_ &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                unmark();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool keyPress(QObject* watched, const QKeyEvent* key) {
        if (isEnter(key)) {
            if (QWidget* at = arrivingAt(watched))
                at->window()->setAttribute(Qt::WA_KeyboardFocusChange);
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
        // Qt types the letter of an Alt chord no control claims into the field.
        if (strayChord(key) && isField(watched) && arrivingAt(watched))
            return true;
        if (plain(key, Qt::Key_F1) && helpKey()) {
            QWidget* at = arrivingAt(watched);
            if (!at)
                return false;
            helpKey()(at);
            return true;
        }
        return false;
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

QAbstractButton* exitButtonOf(const QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisibleTo(window) &&
            b->text().remove(u'&').trimmed() == u"Sair")
            return b;
    return nullptr;
}

QObject* create(QObject* parent) {
    return new KeyboardFilter(parent);
}

} // namespace keyboardrules
