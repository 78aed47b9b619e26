#include "db/error_policy.h"

#include "core/dialogs.h"
#include "db/database.h"

#include <QSqlError>

namespace db {

namespace {
int quietDepth = 0;
bool noticeShowing = false;
ErrorPolicy::Notice notice;
ErrorPolicy::Notice standardNotice;
} // namespace

namespace {

// Another workstation held what the statement needed: SQLite's busy or locked database (its
// extended codes keep the primary one in the low byte; a failed COMMIT carries no code, only the
// text), PostgreSQL's serialization failure, deadlock and lock wait, and their like elsewhere.
bool busy(const QSqlError& error, ServerKind dialect) {
    const QString code = error.nativeErrorCode();
    switch (dialect) {
    case ServerKind::Sqlite: {
        bool numeric = false;
        const int primary = code.toInt(&numeric) & 0xff;
        return (numeric && (primary == 5 || primary == 6)) ||
               error.databaseText().contains(u"database is locked") ||
               error.databaseText().contains(u"database table is locked");
    }
    case ServerKind::Postgres:
        return code == u"40001" || code == u"40P01" || code == u"55P03";
    case ServerKind::SqlServer:
        return code == u"1205" || code == u"1222" || code == u"40001";
    case ServerKind::Oracle:
        return error.text().contains(u"ORA-00060") || error.text().contains(u"ORA-08177") ||
               error.text().contains(u"ORA-00054");
    case ServerKind::None:
        break;
    }
    return false;
}

} // namespace

ErrorKind classify(const QSqlError& error, ServerKind dialect) {
    const QString code = error.nativeErrorCode();
    const QString text = error.text();
    if (code == u"23505"                      // PostgreSQL unique_violation
        || code == u"1555" || code == u"2067" // SQLite primary key / unique
        || code == u"2627" || code == u"2601" // SQL Server
        || text.contains(u"ORA-00001") || text.contains(u"UNIQUE constraint failed"))
        return ErrorKind::DuplicateKey;
    if (busy(error, dialect))
        return ErrorKind::Busy;
    // A connection exception (SQLSTATE class 08), the server shutting down or starting
    // (57P01-57P03), or the server ending a session that kept a transaction open without a word
    // past its limit (25P03) or sat idle past its own (57P05). Qt's type of error does not tell:
    // drivers give a fetch that failed the type of a connection error. A connection the driver no
    // longer holds open is lost too (report).
    const bool sqlState = code.size() == 5;
    if (sqlState && (code.startsWith(u"08") || code == u"57P01" || code == u"57P02" ||
                     code == u"57P03" || code == u"25P03" || code == u"57P05"))
        return ErrorKind::ConnectionLost;
    return ErrorKind::Other;
}

void ErrorPolicy::report(Database& database, ErrorKind kind, const QString& message,
                         const QString& nativeCode) {
    // A duplicate key is the form's to report, in its own words, on every server.
    if (kind == ErrorKind::DuplicateKey)
        throw DuplicateKey(kind, message, nativeCode);
    // Nothing to reconnect: the user is told, in words of the program, to try again.
    if (kind == ErrorKind::Busy)
        throw Busy(kind, busyMessage(), nativeCode);
    // A lost connection: the user is told what to do, not the server's words. The session went
    // with the transaction open in it (the server undid it), and the dead handle goes too.
    const bool lost = kind == ErrorKind::ConnectionLost;
    const QString said = lost ? connectionLostMessage() : message;
    if (lost)
        database.close();
    if (quietDepth == 0 && !noticeShowing) {
        // The change that failed is not saved: its transaction goes before the notice waits on
        // the clerk, and its locks with it. A statement run apart (guarded) is undone alone
        // after it, and its change goes on.
        if (!lost && !database.inGuardedStatement())
            database.rollback();
        noticeShowing = true;
        try {
            if (const Notice& shown = notice ? notice : standardNotice)
                shown(database, said);
        } catch (...) {
            noticeShowing = false;
            throw;
        }
        noticeShowing = false;
    }
    // The notice opens the connection again while it waits; closed through "x" first, or with no
    // notice, it is tried once more here: left closed, the connection would refuse every later
    // statement without asking the server.
    if (lost && !database.isOpen())
        database.open();
    throw Cancelled(kind, said, nativeCode);
}

void ErrorPolicy::report(Database& database, const QSqlError& error) {
    // A connection the driver no longer holds open (the server ended the session) is refused
    // every statement with no error of the server's, and often with no code for the first one.
    const ErrorKind kind =
        database.isOpen() ? classify(error, database.dialect()) : ErrorKind::ConnectionLost;
    report(database, kind, error.text(), error.nativeErrorCode());
}

void ErrorPolicy::setNotice(Notice n) {
    notice = std::move(n);
}

void ErrorPolicy::setStandardNotice(Notice n) {
    standardNotice = std::move(n);
}

bool ErrorPolicy::noticeOpen() {
    return noticeShowing;
}

ErrorPolicy::Quiet::Quiet() {
    ++quietDepth;
}

ErrorPolicy::Quiet::~Quiet() {
    --quietDepth;
}

void handleException(Database& database, const std::exception_ptr& error, QWidget* parent) {
    // Nothing of the change is kept, and nothing waits on the clerk's answer.
    database.rollback();
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        // Already reported by the notice.
    } catch (const DbError& e) {
        dialogs::error(e.message(), parent);
    } catch (const std::exception& e) {
        dialogs::error(QString::fromLocal8Bit(e.what()), parent);
    } catch (...) {
        dialogs::error(QStringLiteral("Erro desconhecido."), parent);
    }
}

bool runHandled(const std::function<void()>& handler, QWidget* parent) {
    try {
        handler();
        return true;
    } catch (...) {
        handleException(Database::main(), std::current_exception(), parent);
        return false;
    }
}

} // namespace db
