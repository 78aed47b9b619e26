#pragma once

#include "core/fixed.h"

#include <QByteArrayView>
#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>

namespace db {

class Database;
class StreamedRow;
struct ReusedStatement;

// A statement on the program's connection. Values are always bound; a failure goes through the
// error policy (notice, then cancellation by exception), so callers never test a return code.
class Query {
public:
    explicit Query(Database& db);
    Query(Database& db, const QString& sql);
    ~Query();
    // Takes the statement and its read where they are; the query moved from may only be
    // destroyed.
    Query(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Prepares once; binding and exec may then be repeated (loops reuse the prepared statement).
    // Inside a ReusedStatements scope a statement of the same text prepared before is taken
    // instead (db/reused_statements.h).
    Query& prepare(const QString& sql);
    Query& bind(const QVariant& value); // next positional "?"
    Query& bind(const QString& placeholder, const QVariant& value);
    Query& bind(const Fixed& value) { return bind(value.toVariant()); }
    Query& bind(const QDate& value);
    Query& bind(const QString& value) { return bind(QVariant(value)); }
    Query& bind(const char* value) { return bind(QVariant(QString::fromUtf8(value))); }
    Query& bind(int value) { return bind(QVariant(value)); }
    Query& bind(qint64 value) { return bind(QVariant(value)); }
    // Without this a double would bind through the int overload and lose its decimals.
    Query& bind(double value) { return bind(QVariant(value)); }
    Query& bindAll(std::initializer_list<QVariant> values);

    // Runs the prepared statement with the values bound since the last exec.
    Query& exec();
    // Prepares, binds and runs in one call; with no values the text runs unprepared (DDL).
    Query& exec(const QString& sql, std::initializer_list<QVariant> values = {});

    bool next();
    bool first();
    bool isActive() const { return q_->isActive(); }
    int rowsAffected() const { return q_->numRowsAffected(); }

    QVariant value(int column) const { return q_->value(column); }
    // By name: Qt's driver may ask the server for a column's table to describe a result.
    QVariant value(const QString& name) const;
    // Text with trailing blanks removed: CHAR columns read alike on every server, and NULL
    // reads as empty.
    QString text(int column) const;
    QString text(const QString& name) const;
    // The same text put at the end of `out`: in place when the rows stream.
    void appendText(int column, QString& out) const;
    // In place when the rows stream and the value is a plain number (see number()).
    Fixed fixed(int column, int scale = Fixed::Decimals) const;
    Fixed fixed(const QString& name, int scale = Fixed::Decimals) const;
    QDate date(int column) const;
    QDate date(const QString& name) const;
    qint64 integer(int column) const;
    qint64 integer(const QString& name) const;
    // A number read in place when the rows stream, exactly as fixed() reads it; nothing for NULL,
    // a value that is no plain number of at most four decimals, or rows that do not stream: the
    // value is then to be read.
    std::optional<Fixed> number(int column) const;
    // In place when the rows stream: the UTF-8 bytes of what appendText puts, and the
    // "yyyy-mm-dd" of a date that date() reads (both empty for NULL), valid until the next row;
    // nothing otherwise, the value is then to be read.
    std::optional<QByteArrayView> textBytes(int column) const;
    std::optional<QByteArrayView> isoDateText(int column) const;
    // The text of a number that number() reads in place, as the server wrote it (empty for NULL).
    std::optional<QByteArrayView> numberText(int column) const;
    bool isNull(int column) const { return q_->isNull(column); }

    // Qt's own query: whatever is done with it may run statements on the connection.
    QSqlQuery& raw();
    Database& database() const { return db_; }
    void finish();

private:
    // Hands a reused statement back to its scope.
    void release();

    Database& db_;
    QSqlQuery own_;
    QSqlQuery* q_ = &own_; // own_, or the reused statement; null once moved from
    std::shared_ptr<ReusedStatement> reused_;
    int nextPosition_ = 0;
    // The row in hand of a streamed read, which text, date and integer read in place; taken at
    // each row, dropped whenever the result may change.
    const StreamedRow* streamed_ = nullptr;
};

// Reads a date as every server returns it (QDate, QDateTime, ISO text or dd/mm/yyyy text). The
// usual "yyyy-mm-dd" text (as SQLite keeps dates) is read in place, without copies: reports read
// a date on each of hundreds of thousands of rows.
QDate toDate(const QVariant& value);
// The date of a text that starts as the usual "yyyy-mm-dd" and makes a date of this calendar,
// read digit by digit; an invalid date for anything else.
QDate isoDate(QStringView s);
// The same of a server's text.
QDate isoDate(QLatin1StringView s);
// Whether isoDate makes a date of it.
bool isIsoDate(QLatin1StringView s);
// Text as stored in a CHAR column: trailing blanks removed, NULL as empty.
QString toText(const QVariant& value);
// The same text put at the end of `out`, a text's or a whole number's without a text of its own.
void appendText(QString& out, const QVariant& value);
// A whole number; NULL and empty read as zero, numeric values are rounded half away from zero.
qint64 toInteger(const QVariant& value);

// A LIKE pattern that matches `text` literally, with `%` added where asked; use with
// "LIKE ? ESCAPE '\\'".
QString likePattern(const QString& text, bool prefix, bool suffix);
// The condition of a description filter, alike on every server: case-insensitive (SQLite's LIKE
// ignores case, PostgreSQL's does not). "UPPER(column) LIKE UPPER(?) ESCAPE '\\'", for a pattern
// of likePattern.
QString likeCaseInsensitive(const QString& column);

// "A = ?, B = ?" for the SET of an UPDATE over these columns.
QString assignments(const QStringList& columns);

// Runs one statement outside any result handling; for DDL and one-line updates. Returns the rows
// it changed (-1 when the server does not tell).
int execute(Database& db, const QString& sql, std::initializer_list<QVariant> values = {});
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(Database& db, const QString& sql, std::initializer_list<QVariant> values = {});

} // namespace db
