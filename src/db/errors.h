#pragma once

#include <QString>
#include <stdexcept>

namespace db {

enum class ErrorKind { DuplicateKey, ConnectionLost, Busy, Other };

// A database error as the server reported it.
class DbError : public std::runtime_error {
public:
    DbError(ErrorKind kind, const QString& message, const QString& nativeCode = {})
        : std::runtime_error(message.toStdString())
        , kind_(kind)
        , message_(message)
        , nativeCode_(nativeCode) {}
    ErrorKind kind() const { return kind_; }
    const QString& message() const { return message_; }
    const QString& nativeCode() const { return nativeCode_; }

private:
    ErrorKind kind_;
    QString message_;
    QString nativeCode_;
};

// The operation was cancelled after the error notice was shown: nothing more is reported.
class Cancelled : public DbError {
public:
    using DbError::DbError;
};

// A duplicate key: no notice; the form that wrote reports it in its own words.
class DuplicateKey : public DbError {
public:
    using DbError::DbError;
};

// Another workstation holds what the statement needed for longer than the server waits (SQLite's
// busy database, a deadlock, a serialization or lock-wait failure): nothing of the operation was
// written, and the user is told to try again. Carries busyMessage(); the server's text is in
// nativeCode() only as its code.
class Busy : public DbError {
public:
    using DbError::DbError;
};

inline QString busyMessage() {
    return QStringLiteral("O banco de dados está ocupado por outra estação. Tente novamente.");
}

// The connection to the server was lost: what the user is told, whatever the server's own text.
inline QString connectionLostMessage() {
    return QStringLiteral("A conexão com o banco de dados foi perdida e a operação não foi "
                          "concluída. Repita-a quando a conexão for restabelecida.");
}

// Raised (as a plain DbError, so it is shown) when a transaction is found undone at its commit:
// an inner scope was left without commit, or the connection was lost and opened again.
inline QString transactionUndoneMessage() {
    return QStringLiteral("A operação não foi concluída e nada foi gravado.");
}

} // namespace db
