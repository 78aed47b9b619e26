/*
 * Decides whether a user may enter with a given company, reading USUARIOS and reporting each
 * refusal as a value that carries the text to show, if any. The exit of the user field goes
 * through userExit(), which does not hand out the stored password; the final check goes through
 * checkLogin(), which reads the row afresh, password included. Both build the lookup key with
 * paddedUserCode(), and nothing is kept between calls.
 */
#include "app/login.h"

#include "core/secrets.h"
#include "core/session.h"
#include "db/query.h"

namespace app {

namespace messages {
QString companyNotFound() {
    return QStringLiteral("Atenção !  Empresa não Encontrada");
}
QString userNotFound() {
    return QStringLiteral("Atenção !  Usuario não Encontrado");
}
QString userNotReleased() {
    return QStringLiteral("Atenção !  Usuário não encontra-se liberado para acesso");
}
QString passwordBlocked() {
    return QStringLiteral("Atenção !  Por medida de segurança, sua senha\n encontra-se bloqueada");
}
QString wrongPassword() {
    return QStringLiteral("Atenção !  Sua senha não Confere");
}
} // namespace messages

namespace {

const QString userSelect = QStringLiteral(
    "SELECT U_COD, U_NOM, U_LIB, U_SI5, U_EMP1, U_EMP2, U_EMP3, U_EMP4, U_EMP5, U_EMP6, U_EMP7, "
    "U_EMP8, U_EMP9, U_EMP10, U_SEN FROM USUARIOS WHERE U_COD = ?");

// Wipes a secret held in a QString before it is released.
void wipe(QString& secret) {
    // clear() alone would let the buffer go with the characters still in it, so they are
    // overwritten first.
    secret.fill(QChar(u'\0'));
    secret.clear();
}

// Reads the user; the stored password goes to *password only when asked for.
std::optional<UserRecord> read(db::Database& db, const QString& paddedCode, QString* password) {
    db::Query q(db);
    q.exec(userSelect, {paddedCode});
    if (!q.next())
        return std::nullopt;
    UserRecord u;
    u.code = q.text(0);
    u.name = q.text(1);
    u.released = q.text(2) == u"S";
    u.rights = q.text(3).left(160);
    // Columns 4 to 13 are U_EMP1 to U_EMP10 in userSelect and U_SEN follows at 14; a change to the
    // column list has to move these indexes too.
    for (int i = 4; i < 14; ++i) {
        const QString c = q.text(i).left(3).trimmed();
        if (!c.isEmpty())
            u.companies.append(c);
    }
    if (password)
        *password = q.text(14).left(10);
    q.finish();
    return u;
}

} // namespace

QString paddedUserCode(const QString& typed) {
    return typed.trimmed().toUpper().leftJustified(10, u' ');
}

QString filledPassword(const QString& typed) {
    // "1234" becomes "0000001234". Filling a filled password changes nothing, so senha2Exit() and
    // checkLogin() can both apply it.
    return typed.trimmed().rightJustified(10, u'0');
}

bool sameSecret(const QString& a, const QString& b) {
    return secrets::sameSecret(a, b);
}

std::optional<UserRecord> readUser(db::Database& db, const QString& paddedCode) {
    return read(db, paddedCode, nullptr);
}

UserExit userExit(db::Database& db, const QString& typed) {
    UserExit r;
    if (typed.trimmed().isEmpty())
        return r;
    r.field = paddedUserCode(typed);
    const auto u = readUser(db, r.field);
    if (!u) {
        r.kind = UserExit::NotFound;
    } else if (!u->released) {
        r.kind = UserExit::Blocked;
        r.message = messages::userNotReleased();
    } else {
        r.kind = UserExit::Found;
        r.name = u->name;
    }
    return r;
}

LoginOutcome checkLogin(db::Database& db, const LoginInput& in,
                        const std::function<bool()>& updateCheck) {
    LoginOutcome r;
    if (in.companyName.trimmed().isEmpty()) {
        r.check = LoginOutcome::CompanyNotFound;
        r.message = messages::companyNotFound();
        return r;
    }
    QString stored;
    // A blank name means the field's exit found no released user, so the table is not read at all
    // and the log-in ends as UserNotFound.
    const auto u = in.userName.trimmed().isEmpty()
                       ? std::nullopt
                       : read(db, paddedUserCode(in.userField), &stored);
    if (!u) {
        r.check = LoginOutcome::UserNotFound;
        r.message = messages::userNotFound();
        return r;
    }
    if (!u->released) {
        wipe(stored);
        r.check = LoginOutcome::Blocked;
        r.message = messages::passwordBlocked();
        return r;
    }
    QString typed = filledPassword(in.password);
    const bool match = sameSecret(typed, stored);
    // Both secrets go before the result is looked at, so a match and a mismatch leave equally
    // little behind.
    wipe(typed);
    wipe(stored);
    if (!match) {
        r.check = LoginOutcome::WrongPassword;
        r.message = messages::wrongPassword();
        return r;
    }
    const QString company = in.company.trimmed();
    if (company.isEmpty() || !u->companies.contains(company)) {
        r.check = LoginOutcome::CompanyRefused;
        r.message = Session::refusedMessage();
        return r;
    }
    r.check = LoginOutcome::Admitted;
    r.userCode = in.userField.trimmed().toUpper();
    r.companies = u->companies;
    // The update check runs only for an admitted user; an empty function counts as no newer
    // version.
    r.rights = updateCheck && updateCheck() ? QString() : u->rights;
    return r;
}

} // namespace app
