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

namespace garage::pgcopy {

namespace {

// Bytes per PQputCopyData call: large enough that the calls cost nothing beside the rows.
constexpr qsizetype Chunk = 1 << 20;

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

void appendDigits(QByteArray& out, int value, int width) {
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    for (qsizetype pad = width - (end - buffer); pad > 0; --pad)
        out.append('0');
    out.append(buffer, end - buffer);
}

template <typename N> void appendNumber(QByteArray& out, N value) {
    char buffer[64];
    // The shortest text that reads back as the same value, as Qt's own formatting gives.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end - buffer);
}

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
    const QString code =
        result ? QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    const QString message =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    PQclear(result);
    const db::ErrorKind kind = code == u"23505"                  ? db::ErrorKind::DuplicateKey
                               : PQstatus(conn) != CONNECTION_OK ? db::ErrorKind::ConnectionLost
                                                                 : db::ErrorKind::Other;
    db::ErrorPolicy::report(db, kind, message, code);
}

} // namespace

void appendValue(QByteArray& out, const QVariant& v) {
    if (db::boundAsNull(v)) {
        out.append("\\N", 2);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        const QByteArray utf8 = static_cast<const QString*>(v.constData())->toUtf8();
        appendEscaped(out, utf8.constData(), utf8.size());
        return;
    }
    case QMetaType::Int:
        return appendNumber(out, v.toInt());
    case QMetaType::UInt:
        return appendNumber(out, v.toUInt());
    case QMetaType::LongLong:
        return appendNumber(out, v.toLongLong());
    case QMetaType::ULongLong:
        return appendNumber(out, v.toULongLong());
    case QMetaType::Double:
        return appendNumber(out, v.toDouble());
    case QMetaType::Float:
        return appendNumber(out, v.toFloat());
    case QMetaType::Bool:
        out.append(v.toBool() ? 't' : 'f');
        return;
    case QMetaType::QDate: {
        const QDate d = *static_cast<const QDate*>(v.constData());
        appendDigits(out, d.year(), 4);
        out.append('-');
        appendDigits(out, d.month(), 2);
        out.append('-');
        appendDigits(out, d.day(), 2);
        return;
    }
    case QMetaType::QTime:
        out.append(v.toTime().toString(Qt::ISODateWithMs).toLatin1());
        return;
    case QMetaType::QDateTime:
        out.append(v.toDateTime().toString(Qt::ISODateWithMs).toLatin1());
        return;
    case QMetaType::QByteArray: {
        // bytea's hex input; the backslash itself is escaped for COPY.
        out.append("\\\\x", 3);
        out.append(static_cast<const QByteArray*>(v.constData())->toHex());
        return;
    }
    default: {
        const QByteArray utf8 = v.toString().toUtf8();
        appendEscaped(out, utf8.constData(), utf8.size());
        return;
    }
    }
}

void send(db::Database& db, const QString& table, const QStringList& columns,
          const QByteArray& text) {
    PGconn* conn = connectionOf(db);
    db.countStatement();
    const QByteArray sql =
        "COPY " + table.toUtf8() + " (" + columns.join(u',').toUtf8() + ") FROM STDIN";
    PGresult* start = PQexec(conn, sql.constData());
    if (PQresultStatus(start) != PGRES_COPY_IN)
        fail(db, conn, start);
    PQclear(start);
    bool sent = true;
    for (qsizetype at = 0; sent && at < text.size(); at += Chunk)
        sent =
            PQputCopyData(conn, text.constData() + at, int(std::min(Chunk, text.size() - at))) == 1;
    // Ended with an error message when a chunk failed, so the server drops what it received.
    if (PQputCopyEnd(conn, sent ? nullptr : "client failed to send the rows") != 1)
        fail(db, conn, nullptr);
    PGresult* failed = nullptr;
    while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && !failed)
            failed = r;
        else
            PQclear(r);
    }
    if (failed || !sent)
        fail(db, conn, failed);
}

} // namespace garage::pgcopy
