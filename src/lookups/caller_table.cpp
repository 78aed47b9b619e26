#include "lookups/caller_table.h"

#include "controls/edit_control.h"
#include "controls/form_windows.h"
#include "controls/keyboard_rules.h"
#include "db/error_policy.h"
#include "lookups/picker.h"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>

namespace lookups {

namespace {

QString key(const QString& picker, const QString& code) {
    return picker + QChar(u'\x1f') + code.trimmed();
}

bool writesNothing(const QString& code) {
    return code.trimmed().isEmpty() || code.trimmed() == Browse;
}

// A control the clerk fills: a tab bar (or the tab widget that hands it the keyboard) takes the
// keyboard but only turns the pages, so a pick before a set of tabs goes on into the page shown;
// the company chooser follows the company the program works in.
bool fills(const QWidget* w) {
    const QWidget* taking = w;
    while (taking->focusProxy())
        taking = taking->focusProxy();
    return keyboardrules::takesInput(w) && !qobject_cast<const QTabBar*>(taking) &&
           !formrules::notTyped(w);
}

// Selects a field's text when the field gets the keyboard back with its window: the window
// system may drop a selection made while the window was behind the picker. A click into the
// field puts the cursor where it was clicked instead.
class SelectOnArrival : public QObject {
public:
    explicit SelectOnArrival(QLineEdit* field)
        : QObject(field) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn)
            return false;
        auto* field = static_cast<QLineEdit*>(watched);
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            // After what the window system has queued for the field, its own drop included.
            QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
        deleteLater();
        field->removeEventFilter(this);
        return false;
    }
};

// What a form does when a picker it opened closes with nothing chosen, kept on the form.
class NothingPicked : public QObject {
public:
    static inline const QString Name = QStringLiteral("lookups_nothingPicked");
    NothingPicked(QWidget* form, std::function<void()> then)
        : QObject(form)
        , then(std::move(then)) {
        setObjectName(Name);
    }
    std::function<void()> then;
};

} // namespace

std::function<void()> leaving(EditControl* field) {
    QPointer<EditControl> f(field);
    return [f] {
        if (f)
            f->leave();
    };
}

CallerTable& CallerTable::instance() {
    static CallerTable table;
    return table;
}

void CallerTable::registerCaller(const QString& picker, const QString& code, Target target) {
    if (writesNothing(code))
        return;
    rows_.insert(key(picker, code), std::move(target));
}

void CallerTable::unregister(const QString& picker, const QString& code) {
    rows_.remove(key(picker, code));
}

std::optional<Target> CallerTable::find(const QString& picker, const QString& code) const {
    if (writesNothing(code))
        return std::nullopt;
    const auto it = rows_.constFind(key(picker, code));
    if (it == rows_.constEnd() || (!it->field && !it->list))
        return std::nullopt;
    return *it;
}

bool returnTo(const QString& picker, const QString& code, const QString& value) {
    const std::optional<Target> t = CallerTable::instance().find(picker, code);
    if (!t || !t->field)
        return false;
    // A code field keeps its own shape (masks) when written from code.
    if (auto* edit = qobject_cast<EditControl*>(t->field.data()))
        edit->setText(value);
    else
        t->field->setText(value);
    // The exit handler's checks and messages run while the picker is still open.
    if (t->exit)
        t->exit();
    QWidget* next = keyboardAfterPick(*t);
    // Another field the keyboard stays in keeps what it shows as it was.
    if (!next || (t->focus.unchanged && next != t->field))
        return true;
    // The caller's window is behind the picker: the control gets the keyboard when the window
    // is active again, with its text selected as Tab would leave it.
    next->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(next)) {
        edit->selectAll();
        new SelectOnArrival(edit);
    }
    return true;
}

QWidget* keyboardAfterPick(const Target& target) {
    QLineEdit* field = target.field;
    if (!field)
        return nullptr;
    // The field the caller's window gives the keyboard back to (its exit may have moved it).
    if (target.focus.unchanged)
        return field->window()->focusWidget();
    // Left blank (nothing chosen, or the code refused); a masked code keeps its separators.
    const QString text = field->text();
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }) ||
        target.focus.control == field)
        return field;
    // A button named as the next step (the order's "&Incluir") is pressed by Enter.
    const auto reached = [](const QWidget* w) {
        return fills(w) || (qobject_cast<const QPushButton*>(w) && w->isEnabled() &&
                            w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus));
    };
    if (QWidget* named = target.focus.control; named && reached(named))
        return named;
    if (QWidget* next = keyboardrules::nextInput(field, fills))
        return next;
    return field;
}

int runPicker(std::unique_ptr<QDialog> picker) {
    const QPointer<QWidget> owner =
        picker->parentWidget() ? picker->parentWidget()->window() : nullptr;
    const int result = dialogs::execModal(picker.get());
    if (result != QDialog::Accepted && owner)
        if (auto* hook =
                owner->findChild<NothingPicked*>(NothingPicked::Name, Qt::FindDirectChildrenOnly))
            hook->then();
    return result;
}

void whenNothingPicked(QWidget* form, std::function<void()> then) {
    delete form->findChild<NothingPicked*>(NothingPicked::Name, Qt::FindDirectChildrenOnly);
    new NothingPicked(form, std::move(then));
}

void connectPicker(QPushButton* button, QWidget* owner, EditControl* field, Focus next,
                   std::function<void(Target)> open) {
    keyboardrules::setSearchButton(field, button);
    // A click takes the keyboard from no field: a pick that leaves it unchanged leaves it there.
    button->setFocusPolicy(button->focusPolicy() & Qt::TabFocus ? Qt::TabFocus : Qt::NoFocus);
    QObject::connect(button, &QPushButton::clicked, owner,
                     [owner, field, next, open = std::move(open)] {
                         db::runHandled([&] { open(Target{field, leaving(field), next}); }, owner);
                     });
}

} // namespace lookups
