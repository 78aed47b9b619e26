#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace app {

// A row of USUARIOS as the log-in reads it. The stored password is not part of it: it is read
// only by the check that compares it.
struct UserRecord {
    QString code; // as stored, without trailing blanks
    QString name;
    bool released = false; // U_LIB "S"
    QString rights;        // U_SI5, at most 160 characters
    QStringList companies; // U_EMP1..U_EMP10, blanks dropped
};

// The user code as it is looked up: trimmed, upper case, blank-filled to 10 characters.
QString paddedUserCode(const QString& typed);
// The password as typed, trimmed and zero-filled on the left to at least 10 characters.
QString filledPassword(const QString& typed);
// Compares two secrets in a time that does not depend on where they differ.
bool sameSecret(const QString& a, const QString& b);

std::optional<UserRecord> readUser(db::Database& db, const QString& paddedCode);

// The exit of the user field.
struct UserExit {
    enum Kind { Empty, NotFound, Blocked, Found } kind = Empty;
    QString field; // what goes back into the field (the padded code)
    QString name;  // the user's name when found and released
    QString message;
};
UserExit userExit(db::Database& db, const QString& typed);

// "&Seguir": the checks in order; the first that fails ends the log-in.
struct LoginInput {
    QString companyName; // des_emp
    QString userName;    // des_usu
    QString userField;   // cod_usu
    QString password;    // senha2 as typed (zero-filled here again, so a click that skipped
                         // the field's exit is compared the same way)
    QString company;     // cod_empresa
};
struct LoginOutcome {
    enum Check {
        CompanyNotFound,
        UserNotFound,
        Blocked,
        WrongPassword,
        CompanyRefused,
        Admitted
    } check = CompanyNotFound;
    QString message;
    QString userCode;      // trimmed, when admitted
    QString rights;        // empty when a newer version was announced
    QStringList companies; // the companies the user may enter
};
// `updateCheck` returns true when a newer version is announced; the rights are then emptied.
LoginOutcome checkLogin(db::Database& db, const LoginInput& in,
                        const std::function<bool()>& updateCheck);

namespace messages {
QString companyNotFound();
QString userNotFound();
QString userNotReleased();
QString passwordBlocked();
QString wrongPassword();
} // namespace messages

} // namespace app
