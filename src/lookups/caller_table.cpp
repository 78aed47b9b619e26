#include "lookups/caller_table.h"

#include "controls/edit_control.h"
#include "controls/form_rules.h"
#include "db/error_policy.h"

#include <QDialog>
#include <QPushButton>

namespace lookups {

namespace {

QString key(const QString& picker, const QString& code) {
    return picker + QChar(u'\x1f') + code.trimmed();
}

bool writesNothing(const QString& code) {
    return code.trimmed().isEmpty() || code.trimmed() == Browse;
}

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
    if (t->focus && (!t->focusOnlyWhenEnabled || t->focus->isEnabled()))
        t->focus->setFocus(Qt::OtherFocusReason);
    return true;
}

int runPicker(std::unique_ptr<QDialog> picker) {
    return dialogs::execModal(picker.get());
}

void connectPicker(QPushButton* button, QWidget* owner, EditControl* field, QWidget* next,
                   std::function<void(Target)> open, bool focusOnlyWhenEnabled) {
    formrules::setSearchButton(field, button);
    QObject::connect(button, &QPushButton::clicked, owner,
                     [owner, field, next, open = std::move(open), focusOnlyWhenEnabled] {
                         db::runHandled(
                             [&] {
                                 Target t{field, leaving(field), next};
                                 t.focusOnlyWhenEnabled = focusOnlyWhenEnabled;
                                 open(std::move(t));
                             },
                             owner);
                     });
}

} // namespace lookups
