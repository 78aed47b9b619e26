/*
 * Runs one prepared INSERT again and again through SQLite's C interface, on the connection Qt's
 * driver opened. The constructor takes the native handle out of the driver and prepares the
 * statement; insert then binds a row by the type of each value, steps and resets. Texts and dates
 * go into one buffer per column which SQLite reads in place, so a buffer must stay untouched from
 * its bind to the step. A failed prepare or step ends in fail, which reports to the error policy
 * and does not return.
 */
#include "garage/sqlite_insert.h"

#include "db/database.h"
#include "db/error_policy.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <cstring>
#include <sqlite3.h>

namespace garage {

namespace {

// The UTF-8 bytes live only as long as this call, so SQLITE_TRANSIENT has SQLite take its own
// copy.
void bindText(sqlite3_stmt* st, int i, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A text into the column's own buffer, bound without a copy: the buffer stays as it is until the
// row is written and the column bound again. Most texts are ASCII codes, copied a character at a
// time; others go through UTF-8.
int bindKept(sqlite3_stmt* st, int i, const QString& text, QByteArray& buffer) {
    buffer.resize(text.size());
    char* to = buffer.data();
    for (const QChar c : text) {
        // At the first character beyond ASCII the half-filled buffer is replaced by the whole text
        // in UTF-8: "São" stops at the second character and ends as 4 bytes. The loop must end
        // here, since `to` still points into the old buffer.
        if (c.unicode() >= 0x80) {
            buffer = text.toUtf8();
            break;
        }
        *to++ = char(c.unicode());
    }
    // An empty text has size 0 but a pointer that is not null, so it is stored as '' and not as
    // NULL.
    return sqlite3_bind_text(st, i, buffer.constData(), int(buffer.size()), SQLITE_STATIC);
}

// "yyyy-MM-dd" into the column's buffer, as the date's ISO text.
int bindDate(sqlite3_stmt* st, int i, const QDate& d, QByteArray& buffer) {
    // The ten characters below hold exactly four digits of year; other years are left to Qt.
    if (d.year() < 1000 || d.year() > 9999) {
        buffer = d.toString(Qt::ISODate).toLatin1();
    } else {
        buffer.resize(10);
        char* p = buffer.data();
        const auto digits = [&p](int n, int width) {
            // Filled from the right, so that short numbers get leading zeros: 7 with width 2
            // writes '7', then '0' before it.
            for (int k = width - 1; k >= 0; --k, n /= 10)
                p[k] = char('0' + n % 10);
            p += width;
        };
        digits(d.year(), 4);
        *p++ = '-';
        digits(d.month(), 2);
        *p++ = '-';
        digits(d.day(), 2);
    }
    return sqlite3_bind_text(st, i, buffer.constData(), int(buffer.size()), SQLITE_STATIC);
}

// As Qt's SQLite driver binds a value; texts and dates through the column's `buffer`.
int bind(sqlite3_stmt* st, int i, const QVariant& v, QByteArray& buffer) {
    if (v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        // The type id is already known here, so the value is read in place, without the copy
        // toString would make.
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull())
            return sqlite3_bind_null(st, i);
        return bindKept(st, i, s, buffer);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        if (b.isNull())
            return sqlite3_bind_null(st, i);
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        const QDate d = *static_cast<const QDate*>(v.constData());
        if (!d.isValid())
            return sqlite3_bind_null(st, i);
        return bindDate(st, i, d, buffer);
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid())
            return sqlite3_bind_null(st, i);
        bindText(st, i, t.toString(QStringLiteral("hh:mm:ss.zzz")));
        return SQLITE_OK;
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        if (!t.isValid())
            return sqlite3_bind_null(st, i);
        bindText(st, i, t.toString(Qt::ISODateWithMs));
        return SQLITE_OK;
    }
    default:
        bindText(st, i, v.toString());
        return SQLITE_OK;
    }
}

} // namespace

SqliteInsert::SqliteInsert(db::Database& db, const QString& table, const QStringList& columns)
    : db_(db)
    , count_(int(columns.size()))
    , texts_(size_t(columns.size())) {
    const QVariant h = db.handle().driver()->handle();
    // The driver hands out its handle in a QVariant; the type name is compared before the cast, so
    // that another driver's pointer is not read as a sqlite3*.
    if (h.isValid() && std::strcmp(h.typeName(), "sqlite3*") == 0)
        conn_ = *static_cast<sqlite3* const*>(h.constData());
    if (!conn_)
        db::ErrorPolicy::report(db_, db::ErrorKind::ConnectionLost,
                                QStringLiteral("SQLite: the connection is closed"));
    // Table T with columns A and B gives "INSERT INTO T (A,B) VALUES (?,?)".
    const QByteArray sql = "INSERT INTO " + table.toUtf8() + " (" + columns.join(u',').toUtf8() +
                           ") VALUES (" +
                           QStringList(count_, QStringLiteral("?")).join(u',').toUtf8() + ")";
    if (sqlite3_prepare_v2(conn_, sql.constData(), int(sql.size()), &statement_, nullptr) !=
        SQLITE_OK)
        fail();
}

SqliteInsert::~SqliteInsert() {
    // The statement belongs to the connection, so this object has to go before the connection is
    // closed.
    sqlite3_finalize(statement_);
}

void SqliteInsert::insert(const QVariant* values) {
    db_.countStatement();
    for (int i = 0; i < count_; ++i)
        if (bind(statement_, i + 1, values[i], texts_[size_t(i)]) != SQLITE_OK)
            fail();
    const int rc = sqlite3_step(statement_);
    // The reset comes before the result is checked, so the statement does not stay open after a
    // refused row either. The connection still holds the step's error for fail to read.
    sqlite3_reset(statement_);
    if (rc != SQLITE_DONE)
        fail();
}

void SqliteInsert::fail() {
    // Code and message are read before any other SQLite call can replace them. The extended code
    // is needed because the plain one is the same for a duplicate key and for other constraints,
    // such as NOT NULL.
    const int code = sqlite3_extended_errcode(conn_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(conn_));
    sqlite3_clear_bindings(statement_);
    const db::ErrorKind kind =
        code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE
            ? db::ErrorKind::DuplicateKey
            : db::ErrorKind::Other;
    db::ErrorPolicy::report(db_, kind, message, QString::number(code));
}

} // namespace garage
