#include "garage/batch_insert.h"

#include "db/database.h"

#include <algorithm>
#include <stdexcept>

namespace garage {

namespace {
// Old SQLite builds accept at most 999 parameters in one statement.
constexpr int MaxParameters = 999;
constexpr int MaxRowsPerStatement = 64;
} // namespace

BatchInsert::BatchInsert(db::Database& db, const QString& table, const QStringList& columns)
    : db_(db)
    , table_(table)
    , columns_(columns)
    , rowsPerStatement_(std::clamp(MaxParameters / int(columns.size()), 1, MaxRowsPerStatement)) {
    pending_.reserve(qsizetype(rowsPerStatement_) * columns_.size());
}

QString BatchInsert::statement(int rowCount) const {
    const QString one = u'(' + QStringList(columns_.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + columns_.join(u',') +
           QStringLiteral(") VALUES ") + QStringList(rowCount, one).join(u',');
}

void BatchInsert::add(std::initializer_list<QVariant> row) {
    append(row.begin(), qsizetype(row.size()));
}

void BatchInsert::add(const QVector<QVariant>& row) {
    append(row.constData(), row.size());
}

void BatchInsert::append(const QVariant* values, qsizetype count) {
    if (count != columns_.size())
        throw std::logic_error("BatchInsert: " + table_.toStdString() + ": " +
                               std::to_string(count) + " values for " +
                               std::to_string(columns_.size()) + " columns");
    for (qsizetype i = 0; i < count; ++i)
        pending_.append(values[i]);
    if (pending_.size() < qsizetype(rowsPerStatement_) * columns_.size())
        return;
    if (!multi_)
        multi_ = std::make_unique<db::Query>(db_, statement(rowsPerStatement_));
    send(*multi_, 0, rowsPerStatement_);
    pending_.clear();
}

void BatchInsert::send(db::Query& q, qsizetype firstRow, qsizetype rowCount) {
    const qsizetype n = columns_.size();
    for (qsizetype i = firstRow * n; i < (firstRow + rowCount) * n; ++i)
        q.bind(pending_.at(i));
    q.exec();
    rows_ += rowCount;
}

void BatchInsert::flush() {
    const qsizetype waiting = pending_.size() / columns_.size();
    if (waiting > 0 && !single_)
        single_ = std::make_unique<db::Query>(db_, statement(1));
    for (qsizetype r = 0; r < waiting; ++r)
        send(*single_, r, 1);
    pending_.clear();
}

CommitEvery::CommitEvery(db::Database& db, qint64 rows, std::initializer_list<BatchInsert*> inserts)
    : db_(db)
    , rows_(rows)
    , inserts_(inserts)
    , tx_(std::in_place, db) {}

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

} // namespace garage
