/*
 * Writes rows by one of three routes fixed when the insert is made: COPY text on PostgreSQL,
 * SqliteInsert on SQLite, a prepared statement elsewhere. The last two write a row at once, while
 * COPY text gathers in a buffer that is sent when it is large enough or at flush(). CommitEvery
 * ties several inserts to one transaction at a time and flushes them all before each commit.
 */
#include "garage/batch_insert.h"

#include "db/database.h"
#include "db/query.h"
#include "garage/pg_copy.h"
#include "garage/sqlite_insert.h"

#include <stdexcept>

namespace garage {

namespace {
// COPY text sent at once: a few MB keep memory small and the round trips few.
constexpr qsizetype CopyBytes = 8 << 20;
// Streamed, a part that small goes as soon as it is made: the server is never long without rows.
constexpr qsizetype StreamedBytes = 256 << 10;
} // namespace

BatchInsert::BatchInsert(db::Database& db, const QString& table, const QStringList& columns,
                         Sending sending)
    : db_(db)
    , table_(table)
    , columns_(columns) {
    if (db_.dialect() == db::Dialect::Postgres && sending == Sending::Streamed) {
        stream_ = std::make_unique<pgcopy::Stream>(db_, table_, columns_);
    } else if (db_.dialect() == db::Dialect::Sqlite) {
        sqlite_ = std::make_unique<SqliteInsert>(db_, table_, columns_);
    } else if (db_.dialect() != db::Dialect::Postgres) {
        insert_ = std::make_unique<db::Query>(
            db_, QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
                     columns_.join(u',') + QStringLiteral(") VALUES (") +
                     QStringList(columns_.size(), QStringLiteral("?")).join(u',') + u')');
    }
}

BatchInsert::~BatchInsert() = default;

void BatchInsert::add(std::initializer_list<QVariant> row) {
    append(row.begin(), qsizetype(row.size()));
}

void BatchInsert::add(const QVector<QVariant>& row) {
    append(row.constData(), row.size());
}

// The count is checked first because the SQLite route gets a bare pointer and no length. Just the
// COPY route adds to `waiting_`; the others count the row in `rows_` at once.
void BatchInsert::append(const QVariant* values, qsizetype count) {
    if (count != columns_.size())
        throw std::logic_error("BatchInsert: " + table_.toStdString() + ": " +
                               std::to_string(count) + " values for " +
                               std::to_string(columns_.size()) + " columns");
    if (sqlite_) {
        sqlite_->insert(values);
        ++rows_;
        return;
    }
    if (insert_) {
        for (qsizetype i = 0; i < count; ++i)
            insert_->bind(values[i]);
        insert_->exec();
        ++rows_;
        return;
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            copy_.append('\t');
        pgcopy::appendValue(copy_, values[i]);
    }
    copy_.append('\n');
    ++waiting_;
    if (stream_ && copy_.size() >= StreamedBytes) {
        stream_->put(copy_);
        rows_ += waiting_;
        waiting_ = 0;
        copy_.resize(0);
    } else if (copy_.size() >= CopyBytes) {
        flush();
    }
}

// An open stream is ended even when no row waits, since earlier rows may have gone through it. On
// the row by row routes nothing waits, so this changes nothing.
void BatchInsert::flush() {
    if (stream_) {
        if (waiting_ > 0)
            stream_->put(copy_);
        stream_->end();
    } else if (waiting_ > 0) {
        pgcopy::send(db_, table_, columns_, copy_);
    }
    rows_ += waiting_;
    waiting_ = 0;
    copy_.resize(0); // keeps the buffer for the next rows
}

CommitEvery::CommitEvery(db::Database& db, qint64 rows, std::initializer_list<BatchInsert*> inserts)
    : db_(db)
    , rows_(rows)
    , inserts_(inserts)
    , tx_(std::in_place, db) {}

// The count restarts at zero and the excess isn't carried over: with a limit of 20000, 19999 rows
// and then 5 more commit 20004 together.
void CommitEvery::wrote(qint64 n) {
    since_ += n;
    if (since_ < rows_)
        return;
    send();
    tx_.emplace(db_);
    since_ = 0;
}

void CommitEvery::finish() {
    send();
}

void CommitEvery::send() {
    for (BatchInsert* i : std::as_const(inserts_))
        i->flush();
    tx_->commit();
}

// Hours wrap at midnight: 1510 minutes is 25 h 10 min and gives "01:10".
QString hhmm(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60 % 24, 2, 10, QChar(u'0'))
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

} // namespace garage
