#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

struct pg_conn;

namespace db {
class Database;
}

// COPY FROM STDIN through libpq on the PostgreSQL connection of the data layer: Qt's driver
// formats every bound value into the statement text, which costs more than the server's work.
namespace garage::pgcopy {

// Appends one value in COPY's text format (NULL as \N; backslash, tab, newline and carriage
// return escaped), without the separator.
void appendValue(QByteArray& out, const QVariant& value);

// A COPY into `columns` of `table` kept open while its rows are made: each put() goes to the
// server at once, which stores those rows while the next ones are made. Nothing else may run on
// the connection from the first put() to end(). A refusal goes through the data layer's error
// policy (duplicate keys as db::DuplicateKey), so it throws like a failed statement; a COPY left
// open (by an exception) is abandoned with the transaction.
class Stream {
public:
    Stream(db::Database& db, const QString& table, const QStringList& columns);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Sends `text` (whole rows in COPY's text format), the COPY begun first when none is open.
    void put(const QByteArray& text);
    // Ends the COPY and waits for the server's answer; nothing when none is open.
    void end();
    bool isOpen() const { return conn_ != nullptr; }

private:
    db::Database& db_;
    QByteArray sql_;
    pg_conn* conn_ = nullptr; // while the COPY is open
};

// Sends `text` (rows in COPY's text format) into `columns` of `table` in one COPY and waits for
// the server's answer, as Stream does.
void send(db::Database& db, const QString& table, const QStringList& columns,
          const QByteArray& text);

} // namespace garage::pgcopy
