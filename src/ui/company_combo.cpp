#include "ui/company_combo.h"

#include "controls/form_rules.h"
#include "core/generic.h"
#include "core/session.h"

#include <QEvent>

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
    if (watched == watchedWindow_ && event->type() == QEvent::WindowActivate)
        refresh();
    return QComboBox::eventFilter(watched, event);
}
