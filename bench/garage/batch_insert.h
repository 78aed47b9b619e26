#pragma once

#include "db/transaction.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <memory>
#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

namespace garage {

class SqliteInsert;
namespace pgcopy {
class Stream;
}

// Loads rows into one table, one call per row. On PostgreSQL the rows wait as COPY text and go
// through `COPY ... FROM STDIN` on the program's connection (a few MB at a time, and at
// flush()); on SQLite each row runs one prepared single-row INSERT, reused, through SQLite's own
// interface (other servers: the same through the data layer). Values are never part of a
// statement's text; null values, null strings and null or invalid dates are written as NULL.
class BatchInsert {
public:
    // Streamed: on PostgreSQL the rows go to the server as they are made, in one COPY kept open
    // until flush(), and the server stores them meanwhile. The connection is then the insert's
    // from its first rows to flush(): no statement and no other insert may run on it in between.
    enum class Sending { Buffered, Streamed };
    BatchInsert(db::Database& db, const QString& table, const QStringList& columns,
                Sending sending = Sending::Buffered);
    ~BatchInsert();
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    void add(std::initializer_list<QVariant> row);
    void add(const QVector<QVariant>& row);
    // Sends the rows still waiting; call before the transaction commits.
    void flush();
    // Rows sent to the server.
    qint64 rows() const { return rows_; }

private:
    void append(const QVariant* values, qsizetype count);

    db::Database& db_;
    QString table_;
    QStringList columns_;
    std::unique_ptr<SqliteInsert> sqlite_;
    std::unique_ptr<db::Query> insert_;
    std::unique_ptr<pgcopy::Stream> stream_; // streamed inserts on PostgreSQL
    QByteArray copy_;
    qint64 waiting_ = 0;
    qint64 rows_ = 0;
};

// A long run of inserts in transactions of about `rows` rows each: after every `rows` rows
// written the inserts send what waits and the transaction commits; finish() sends the rest and
// commits the last.
class CommitEvery {
public:
    CommitEvery(db::Database& db, qint64 rows, std::initializer_list<BatchInsert*> inserts);
    // Counts `n` rows added to the inserts.
    void wrote(qint64 n = 1);
    void finish();

private:
    void send();
    db::Database& db_;
    qint64 rows_;
    QVector<BatchInsert*> inserts_;
    std::optional<db::Transaction> tx_;
    qint64 since_ = 0;
};

// Rows a long run of generated inserts commits at a time.
inline constexpr qint64 CommitRows = 20000;

// The blank entry text of a stock item field.
inline const QString BlankItem = QStringLiteral("  -  -    ");

// A time of day, "hh:mm", from minutes since midnight.
QString hhmm(int minutes);

} // namespace garage
