#pragma once

#include "core/fixed.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class QSqlDriver;
class QSqlResult;

namespace db {

class Query;

// What a forward-only read on PostgreSQL is planned for: its every row (a report reads to the
// end), or its first rows soon (a layout shown as its rows come; the server may take longer for
// the whole).
enum class ReadPlan { AllRows, FirstRowsSoon };

// Makes `q` read the statement it prepares next forward only and in bounded memory, while other
// statements run on the connection between two of its rows; call before prepare (a second call
// changes nothing). On SQLite the result keeps no copy of the rows passed. On PostgreSQL a read
// outside a transaction runs as a plain statement whose rows are streamed as they are read; when
// another statement is about to run on the connection, the rows not read yet come into the read's
// own memory first (db::Database::freeConnection). Inside a transaction, and for FirstRowsSoon,
// they come a batch at a time from a cursor of the server. A NUMERIC value comes as the server's
// decimal text, which Fixed reads exactly (never through double), unless the query's precision
// policy is set otherwise after this call. Other servers read as before. Values are bound by
// position.
void forwardOnly(Query& q, ReadPlan plan = ReadPlan::AllRows);

// The row in hand of a streamed read (forwardOnly on PostgreSQL, its rows streamed or kept), as
// Query's typed readers take it: a value read in place from the server's text, as the reader
// makes it of the driver's value (db::toText, db::toDate, db::toInteger), without a QVariant.
// Nothing for a value of another type or form, or outside the row: the reader then takes the
// driver's value.
class StreamedRow {
public:
    virtual std::optional<QString> text(int column) const = 0;
    virtual std::optional<QDate> date(int column) const = 0;
    virtual std::optional<qint64> integer(int column) const = 0;
    // The text the reader makes of value `column` (db::toText: a text without its trailing
    // blanks, a whole number's digits) put at the end of `out`, without a text of its own; false,
    // with nothing put, for a value of another type or outside the row.
    virtual bool appendText(int column, QString& out) const = 0;
    // The server's UTF-8 bytes of that same text, where they are (empty for NULL); nothing for a
    // value of another type or outside the row.
    virtual std::optional<QByteArrayView> textBytes(int column) const = 0;
    // The "yyyy-mm-dd" of a date that date() reads in place (empty for NULL); nothing for
    // anything else.
    virtual std::optional<QByteArrayView> isoDateText(int column) const = 0;
    // The server's text of a number that number() reads in place (empty for NULL); nothing for
    // anything else.
    virtual std::optional<QByteArrayView> numberText(int column) const = 0;
    // A whole or decimal number of at most four decimals, as Fixed reads it; nothing for NULL and
    // anything else.
    virtual std::optional<Fixed> number(int column) const = 0;

protected:
    ~StreamedRow() = default;
};
// `result` as a streamed read; null for any other result.
const StreamedRow* streamedRow(const QSqlResult* result);

// Where the rows of a forward-only read on PostgreSQL are; the read moves from one phase to the
// next as its rows come.
enum class ReadPhase {
    Closed,     // nothing to read
    Streaming,  // rows come one at a time; the connection runs nothing else meanwhile
    Kept,       // the rest of the rows are in the read's own memory
    Committing, // a batch in hand; the commit of the read's own transaction on its way
    Cursor,     // a batch in hand, the rest in the server's cursor
    LastBatch,  // the batch in hand is the last; no cursor left on the server
};

// Every change of a read's phase passes here: one the read does not allow throws
// std::logic_error naming both phases, in every build.
void checkPhaseChange(ReadPhase from, ReadPhase to);

// libpq's handle of a PostgreSQL connection of Qt's driver; null for another server or a closed
// connection. The type is libpq's PGconn.
void* postgresConnection(const QSqlDriver* driver);

// What the data layer binds as NULL: no value, or a null text, byte array or date/time (Qt's own
// rule for bound values).
bool boundAsNull(const QVariant& value);

// A bound value as the text libpq passes for a parameter of unspecified type, which the server
// reads as the type the statement gives the parameter. Not for NULL (see boundAsNull).
QByteArray parameterText(const QVariant& value);

// libpq's switch of a statement just sent to send its rows one at a time (PQsetSingleRowMode: 1
// when done, 0 when refused). Tests put one that refuses; returns the one it replaces.
using SingleRowSwitch = int (*)(void* conn);
SingleRowSwitch replaceSingleRowSwitch(SingleRowSwitch replacement);

// The statement with its positional "?" marks numbered as libpq's "$1", "$2", ...; a "?" where the
// server reads no value stays: in a quoted text ('...', E'...' with its backslashes, $$...$$ or
// $tag$...$tag$) or name ("..."), or in a comment (-- to the end of the line, /* */ nested).
QString numberedParameters(const QString& sql);

} // namespace db
