#pragma once

#include "core/configuration.h"
#include "db/errors.h"

#include <QString>
#include <exception>
#include <functional>

class QSqlError;
class QWidget;

namespace db {

class Database;

// What kind of failure `error` is on a server of `dialect` (the codes differ between servers).
ErrorKind classify(const QSqlError& error, ServerKind dialect);

// What happens to a database error: the reconnecting notice (unless it is a duplicate key), then
// the silent cancellation of the operation that failed.
class ErrorPolicy {
public:
    // dbError: shows the notice when due and throws DuplicateKey, Busy (with busyMessage(),
    // no notice: the connection is sound) or Cancelled. The transaction of a statement that
    // failed outside db::guarded is rolled back before the notice shows. A lost connection shows
    // and carries connectionLostMessage(), never the server's text; the dead connection is closed
    // first and, when the notice did not open it again, tried once more after it. Never returns.
    [[noreturn]] static void report(Database& db, ErrorKind kind, const QString& message,
                                    const QString& nativeCode = {});
    // The same for an error of the connection's driver, classified for its server; any error on
    // a connection the driver no longer holds open is a lost connection.
    [[noreturn]] static void report(Database& db, const QSqlError& error);

    // The notice. The standard one, installed by the widget side, shows TT_erro_bd modally (none
    // without windows); tests may replace it, and an empty notice restores the standard one.
    using Notice = std::function<void(Database&, const QString& message)>;
    static void setNotice(Notice notice);
    static void setStandardNotice(Notice notice);
    static bool noticeOpen();

    // While one of these lives, errors are still raised but no notice is shown (the schema check
    // counts its refusals instead).
    class Quiet {
    public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
    };
};

// Tratamento_de_Erros: a rollback, then the message of an exception no form handled. A silent
// cancellation shows nothing and only rolls back.
void handleException(Database& db, const std::exception_ptr& error, QWidget* parent = nullptr);

// Runs a handler the way the event loop does: an exception that escapes it is handled by
// handleException on the program's connection. Returns false when it was cancelled or failed.
bool runHandled(const std::function<void()>& handler, QWidget* parent = nullptr);

// A slot that runs the member `handler` of `form` through runHandled, with the form as parent.
template <typename Form> std::function<void()> handled(Form* form, void (Form::*handler)()) {
    return [form, handler] { runHandled([&] { (form->*handler)(); }, form); };
}

// The same for any callable, with `parent` as the parent of the error message.
inline std::function<void()> handled(QWidget* parent, std::function<void()> handler) {
    return [parent, handler = std::move(handler)] { runHandled(handler, parent); };
}

} // namespace db
