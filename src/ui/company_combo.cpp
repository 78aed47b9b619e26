#include "ui/company_combo.h"

#include "controls/form_windows.h"
#include "core/generic.h"
#include "core/session.h"

#include <QEvent>
#include <QLineEdit>

namespace {

bool tabStop(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(w->window());
}

// The control Qt gives the keyboard when `window` is activated without a focus: the first of its
// tab order that takes it.
QWidget* openingFocusOf(QWidget* window) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (tabStop(w))
            return w;
    return nullptr;
}

// The first field to type into after `w` in its window's tab order, passing over lists, tabs and
// buttons.
QWidget* firstTypedFieldAfter(QWidget* w) {
    for (QWidget* next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain())
        if (auto* field = qobject_cast<QLineEdit*>(next);
            field && !field->isReadOnly() && tabStop(field))
            return field;
    return nullptr;
}

} // namespace

CompanyCombo::CompanyCombo(QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("todas_as_empresas"));
    setEditable(false);
    // It shows the company the program works in; a switch is asked for when chosen.
    formrules::setNotTyped(this);
    connect(&Session::instance(), &Session::companyChanged, this, &CompanyCombo::refresh);
    connect(this, &QComboBox::activated, this, &CompanyCombo::choose);
}

void CompanyCombo::refresh() {
    const QSignalBlocker block(this);
    clear();
    addItems(Session::instance().companyItems());
    const QString current = generic::cod_empresa.trimmed();
    int found = -1;
    for (int i = 0; i < count() && !current.isEmpty(); ++i)
        if (itemText(i).left(3) == current) {
            found = i;
            break;
        }
    setCurrentIndex(found);
}

void CompanyCombo::choose(int index) {
    if (index < 0)
        return;
    if (itemText(index).left(3) != generic::cod_empresa.trimmed() && mayLeave_ && !mayLeave_()) {
        refresh();
        return;
    }
    if (Session::instance().switchCompany(itemText(index).left(3)))
        emit switched();
    else
        refresh(); // back to the company that is still current
}

void CompanyCombo::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    QWidget* w = window();
    if (w != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        w->installEventFilter(this);
    }
    refresh();
}

bool CompanyCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::WindowActivate) {
        refresh();
        // The window is activated before it is given a focus; without one of its own it would
        // get the first control of its chain, which may be this combo.
        if (!window()->focusWidget() && openingFocusOf(window()) == this)
            if (QWidget* field = firstTypedFieldAfter(this))
                field->setFocus(Qt::TabFocusReason);
    }
    return QComboBox::eventFilter(watched, event);
}
