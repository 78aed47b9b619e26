/*
 * Keeps a set of buttons enabled or disabled together: a text change, a new readiness or a direct
 * call recomputes one condition and applies it to them all.
 */
#include "controls/given_actions.h"

#include "controls/edit_control.h"

#include <QAbstractButton>

GivenValueActions::GivenValueActions(const QList<EditControl*>& fields,
                                     const QList<QAbstractButton*>& actions, QObject* parent)
    : QObject(parent) {
    for (QAbstractButton* a : actions)
        actions_ << a;
    for (EditControl* f : fields) {
        fields_ << f;
        connect(f, &QLineEdit::textChanged, this, &GivenValueActions::apply);
    }
    apply();
}

void GivenValueActions::setReady(bool ready) {
    ready_ = ready;
    apply();
}

bool GivenValueActions::given() const {
    // A destroyed field reads as null and counts as not given, which keeps the actions disabled;
    // an empty list of fields gives true.
    for (const QPointer<EditControl>& f : fields_)
        if (!f || !f->holdsGivenValue())
            return false;
    return true;
}

void GivenValueActions::apply() {
    const bool on = ready_ && given();
    for (const QPointer<QAbstractButton>& a : actions_)
        if (a)
            a->setEnabled(on);
}
