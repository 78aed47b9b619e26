/*
 * Formats values as COPY text and streams them over the libpq connection that Qt's driver owns.
 * Callers build rows with appendValue, adding the separators themselves, and pass them to a
 * Stream: the first put() opens the COPY, later ones send data, and end() collects the server's
 * answer. conn_ is set while a COPY is open and is cleared before a failure is reported, so the
 * destructor does not end the same COPY again. Results are read until null, as libpq requires
 * before the connection takes another command.
 */
#include "garage/pg_copy.h"

#include "db/database.h"
#include "db/error_policy.h"
#include "db/forward_read.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <charconv>
#include <libpq-fe.h>
#include <utility>

namespace garage::pgcopy {

namespace {

// Bytes per PQputCopyData call: large enough that the calls cost nothing beside the rows.
constexpr qsizetype Chunk = 1 << 20;

// Copies the stretches between special characters in one append each; `begin` marks the first byte
// not yet copied. For a, tab, b it appends "a", then a backslash and "t", then "b". UTF-8 input
// needs no decoding, since the bytes of a multibyte character are all 0x80 or above and match none
// of the four.
void appendEscaped(QByteArray& out, const char* data, qsizetype size) {
    const char* begin = data;
    const char* end = data + size;
    for (const char* p = data; p < end; ++p) {
        const char c = *p;
        if (c != '\\' && c != '\t' && c != '\n' && c != '\r')
            continue;
        out.append(begin, p - begin);
        out.append('\\');
        out.append(c == '\\' ? '\\' : c == '\t' ? 't' : c == '\n' ? 'n' : 'r');
        begin = p + 1;
    }
    out.append(begin, end - begin);
}

// Writes `value` at `to`, zeros before it up to `width` characters; returns the end.
char* appendDigits(char* to, int value, int width) {
    // An int needs at most 11 characters, so the conversion cannot fail. 7 at width 2 gives "07";
    // a value longer than the width is written in full.
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    for (qsizetype pad = width - (end - buffer); pad > 0; --pad)
        *to++ = '0';
    return std::copy(buffer, end, to);
}

// The buffer holds the longest shortest-form double, so the error code can be ignored. to_chars
// writes no terminator, hence the length taken from `end`.
template <typename N> void appendNumber(QByteArray& out, N value) {
    char buffer[64];
    // The shortest text that reads back as the same value, as Qt's own formatting gives.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end - buffer);
}

// The handle is borrowed from the driver and must not be closed here. Both checks rely on report()
// throwing, as the code after them uses the driver and the connection.
PGconn* connectionOf(db::Database& db) {
    const QSqlDriver* driver = db.handle().driver();
    if (db.dialect() != db::Dialect::Postgres || !driver ||
        driver->dbmsType() != QSqlDriver::PostgreSQL)
        db::ErrorPolicy::report(db, db::ErrorKind::Other,
                                QStringLiteral("COPY: the connection is not PostgreSQL's"));
    PGconn* conn = static_cast<PGconn*>(db::postgresConnection(driver));
    if (!conn)
        db::ErrorPolicy::report(db, db::ErrorKind::ConnectionLost,
                                QStringLiteral("COPY: the connection is closed"));
    return conn;
}

// Reports the server's refusal (freeing `result`, which may be null); never returns.
[[noreturn]] void fail(db::Database& db, PGconn* conn, PGresult* result) {
    // The texts are copied into QStrings before PQclear frees the result they point into. Without
    // a result, the code stays empty and the message comes from the connection.
    const QString code =
        result ? QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    const QString message =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    PQclear(result);
    // 23505 is PostgreSQL's unique violation. It is tested first, so a duplicate key is reported
    // as such whatever the connection's state.
    const db::ErrorKind kind = code == u"23505"                  ? db::ErrorKind::DuplicateKey
                               : PQstatus(conn) != CONNECTION_OK ? db::ErrorKind::ConnectionLost
                                                                 : db::ErrorKind::Other;
    db::ErrorPolicy::report(db, kind, message, code);
}

} // namespace

void appendValue(QByteArray& out, const QVariant& v) {
    // A load formats millions of values: each is judged null once (as db::boundAsNull does) and
    // read in place by its type, without conversions.
    if (v.isNull()) {
        out.append("\\N", 2);
        return;
    }
    const void* data = v.constData();
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(data);
        // In Qt 6 a variant holding a null QString is not itself null, so this is checked
        // separately. An empty string that is not null goes out as an empty field.
        if (text.isNull()) {
            out.append("\\N", 2);
            return;
        }
        // Codes and names are plain ASCII with nothing to escape: copied as they are, without a
        // UTF-8 copy of their own.
        const qsizetype at = out.size();
        // One byte per UTF-16 unit is exact for ASCII. At the first character that is not plain,
        // the output is cut back to `at`, which keeps the row's earlier columns, and the whole
        // text is redone through UTF-8: in "ação" the "a" is written, then dropped at "ç".
        out.resize(at + text.size());
        char* to = out.data() + at;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x80 || u == u'\\' || u == u'\t' || u == u'\n' || u == u'\r') {
                out.truncate(at);
                const QByteArray utf8 = text.toUtf8();
                appendEscaped(out, utf8.constData(), utf8.size());
                return;
            }
            *to++ = char(u);
        }
        return;
    }
    case QMetaType::Int:
        return appendNumber(out, *static_cast<const int*>(data));
    case QMetaType::UInt:
        return appendNumber(out, *static_cast<const uint*>(data));
    case QMetaType::LongLong:
        return appendNumber(out, *static_cast<const qlonglong*>(data));
    case QMetaType::ULongLong:
        return appendNumber(out, *static_cast<const qulonglong*>(data));
    case QMetaType::Double:
        return appendNumber(out, *static_cast<const double*>(data));
    case QMetaType::Float:
        return appendNumber(out, *static_cast<const float*>(data));
    case QMetaType::Bool:
        out.append(*static_cast<const bool*>(data) ? 't' : 'f');
        return;
    case QMetaType::QDate: {
        const QDate date = *static_cast<const QDate*>(data);
        // As with strings, an invalid date inside a variant can get past the null check above.
        if (!date.isValid()) {
            out.append("\\N", 2);
            return;
        }
        int year = 0, month = 0, day = 0;
        date.getDate(&year, &month, &day);
        // Room for any int year plus two dashes and two two-digit parts; 5 March 2024 becomes
        // 2024-03-05.
        char text[32];
        char* end = appendDigits(text, year, 4);
        *end++ = '-';
        end = appendDigits(end, month, 2);
        *end++ = '-';
        end = appendDigits(end, day, 2);
        out.append(text, end - text);
        return;
    }
    default:
        break;
    }
    // The types above have returned by now, so this costlier check runs for the rarer ones alone.
    if (db::boundAsNull(v)) {
        out.append("\\N", 2);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::QTime:
        out.append(v.toTime().toString(Qt::ISODateWithMs).toLatin1());
        return;
    case QMetaType::QDateTime:
        out.append(v.toDateTime().toString(Qt::ISODateWithMs).toLatin1());
        return;
    case QMetaType::QByteArray: {
        // bytea's hex input; the backslash itself is escaped for COPY.
        out.append("\\\\x", 3);
        // Bytes 01 FF go out as \\x01ff, which COPY reads as \x01ff. Hex digits need no escaping.
        out.append(static_cast<const QByteArray*>(data)->toHex());
        return;
    }
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        appendEscaped(out, utf8.constData(), utf8.size());
        return;
    }
    }
}

// Sends nothing yet. The names enter the statement unquoted, so they must be valid as written, and
// the database must outlive the stream.
Stream::Stream(db::Database& db, const QString& table, const QStringList& columns)
    : db_(db)
    , sql_("COPY " + table.toUtf8() + " (" + columns.join(u',').toUtf8() + ") FROM STDIN") {}

Stream::~Stream() {
    if (!conn_)
        return;
    // Abandoned: the server drops what it received, and the connection takes statements again.
    PQputCopyEnd(conn_, "abandoned");
    // Results are freed without a look: this may run while an exception unwinds, so it must not
    // report.
    while (PGresult* r = PQgetResult(conn_))
        PQclear(r);
}

void Stream::put(const QByteArray& text) {
    if (!conn_) {
        PGconn* conn = connectionOf(db_);
        db_.countStatement();
        PGresult* start = PQexec(conn, sql_.constData());
        // Any other status means the COPY did not start; a null result counts as a fatal error
        // here.
        if (PQresultStatus(start) != PGRES_COPY_IN)
            fail(db_, conn, start);
        PQclear(start);
        // Set only once the server accepts data, so a refused start leaves nothing for the
        // destructor to end.
        conn_ = conn;
    }
    // Pieces may end in mid-row, since the server reads them as one stream: 2.5 MiB goes as 1, 1
    // and 0.5 MiB. Empty text opens the COPY but sends nothing.
    for (qsizetype at = 0; at < text.size(); at += Chunk) {
        if (PQputCopyData(conn_, text.constData() + at, int(std::min(Chunk, text.size() - at))) ==
            1)
            continue;
        // Ended with an error message, so the server drops what it received.
        PGconn* conn = std::exchange(conn_, nullptr);
        PQputCopyEnd(conn, "client failed to send the rows");
        // Keeps the first failing result for its message and frees the rest; with none, fail()
        // falls back on the connection's message.
        PGresult* failed = nullptr;
        while (PGresult* r = PQgetResult(conn)) {
            if (!failed && PQresultStatus(r) != PGRES_COMMAND_OK)
                failed = r;
            else
                PQclear(r);
        }
        fail(db_, conn, failed);
    }
}

void Stream::end() {
    if (!conn_)
        return;
    PGconn* conn = std::exchange(conn_, nullptr);
    // A null message ends the COPY normally, where a text would make the server reject it.
    if (PQputCopyEnd(conn, nullptr) != 1)
        fail(db_, conn, nullptr);
    PGresult* failed = nullptr;
    // Refusals of rows already sent, such as duplicate keys, surface here, because put() does not
    // read results after the start.
    while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && !failed)
            failed = r;
        else
            PQclear(r);
    }
    if (failed)
        fail(db_, conn, failed);
}

// Should put() or end() throw, conn_ is already null and the destructor does nothing.
void send(db::Database& db, const QString& table, const QStringList& columns,
          const QByteArray& text) {
    Stream copy(db, table, columns);
    copy.put(text);
    copy.end();
}

} // namespace garage::pgcopy
