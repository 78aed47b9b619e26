/*
 * Keeps the companies a user may enter and announces session changes by signals. Each switch goes
 * through switchCompany, which checks the permission, calls the installed selector and only then
 * emits companyChanged. The list given to setCompanyList is stored whole and filtered when read,
 * so it follows the current permissions.
 */
#include "core/session.h"

#include "core/dialogs.h"
#include "core/generic.h"

Session& Session::instance() {
    static Session s;
    return s;
}

void Session::setAllowedCompanies(const QStringList& codes) {
    allowed_.clear();
    for (const QString& c : codes) {
        const QString code = c.trimmed();
        // Blank and repeated codes are skipped; the stored codes are trimmed, which is why
        // mayEnter trims before it compares.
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
    // With no selector installed, or when it returns false, the switch fails without a message and
    // without a signal.
    if (!selector_ || !selector_(code.trimmed()))
        return false;
    emit companyChanged();
    return true;
}

bool Session::switchForRecord(const QString& code, const QString& question) {
    // The question comes before the permission check, so a user who confirms can still be refused
    // by switchCompany.
    if (!question.isEmpty() && !dialogs::okCancel(question, nullptr, dialogs::Icon::Warning))
        return false;
    return switchCompany(code);
}

void Session::logIn(const QStringList& allowedCompanies) {
    setAllowedCompanies(allowedCompanies);
    loggedIn_ = true;
    // Emitted after the permissions and the flag are set, so a directly connected slot already
    // sees the new session.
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
    // The company list itself stays, but companyItems gives nothing while no company is allowed.
    allowed_.clear();
    loggedIn_ = false;
    emit loggedOff();
}

void Session::hideOnLogOff(QObject* form) {
    // By the slot's name: the session knows no widget type. The connection ends with the form.
    connect(this, SIGNAL(loggedOff()), form, SLOT(hide()));
}
