#include "core/session.h"

#include "core/dialogs.h"
#include "core/generic.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

Session& Session::instance() {
    static Session s;
    return s;
}

void Session::setAllowedCompanies(const QStringList& codes) {
    allowed_.clear();
    for (const QString& c : codes) {
        const QString code = c.trimmed();
        if (!code.isEmpty() && !allowed_.contains(code))
            allowed_.append(code);
    }
}

bool Session::mayEnter(const QString& code) const {
    const QString c = code.trimmed();
    return !c.isEmpty() && allowed_.contains(c);
}

void Session::setCompanyList(const QStringList& items) {
    items_ = items;
}

QStringList Session::companyItems() const {
    QStringList out;
    for (const QString& item : items_)
        if (mayEnter(item.left(3)))
            out.append(item);
    return out;
}

QString Session::refusedMessage() {
    return QStringLiteral("Atenção !\nUsuário não autorizado a acessar esta empresa");
}

QString Session::vehicleQuestion(const QString& code) {
    return QStringLiteral("Veículo pertence a empresa ") + code + QStringLiteral(" Confirme !");
}

bool Session::switchCompany(const QString& code) {
    if (!mayEnter(code)) {
        dialogs::warning(refusedMessage());
        return false;
    }
    if (!selector_ || !selector_(code.trimmed()))
        return false;
    emit companyChanged();
    return true;
}

bool Session::switchForRecord(const QString& code, const QString& question) {
    if (!question.isEmpty() && !dialogs::okCancel(question, nullptr, dialogs::Icon::Warning))
        return false;
    return switchCompany(code);
}

void Session::logIn(const QStringList& allowedCompanies) {
    setAllowedCompanies(allowedCompanies);
    loggedIn_ = true;
    emit companyChanged();
}

void Session::tellDone(const QString& what) {
    emit done(what);
}

void Session::tellDone(Written what) {
    switch (what) {
    case Written::Included:
        tellDone(QStringLiteral("Registro incluído."));
        break;
    case Written::Altered:
        tellDone(QStringLiteral("Registro alterado."));
        break;
    case Written::Deleted:
        tellDone(QStringLiteral("Registro excluído."));
        break;
    }
}

void Session::logOff() {
    allowed_.clear();
    loggedIn_ = false;
    emit loggedOff();
}

void Session::hideOnLogOff(QWidget* form) {
    QPointer<QWidget> guarded(form);
    connect(this, &Session::loggedOff, form, [guarded] {
        if (guarded)
            guarded->hide();
    });
}

CompanyCombo::CompanyCombo(QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QStringLiteral("todas_as_empresas"));
    setEditable(false);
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
