#pragma once

#include "db/query.h"
#include "db/transaction.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <memory>
#include <optional>

namespace db {
class Database;
}

namespace garage {

// Inserts rows into one table through prepared statements that are reused: full groups go
// through one multi-row INSERT, the remainder through a single-row one. Values are always bound.
class BatchInsert {
public:
    BatchInsert(db::Database& db, const QString& table, const QStringList& columns);
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    void add(std::initializer_list<QVariant> row);
    void add(const QVector<QVariant>& row);
    // Sends the rows still waiting; call before the transaction commits.
    void flush();
    qint64 rows() const { return rows_; }

private:
    void append(const QVariant* values, qsizetype count);
    void send(db::Query& q, qsizetype firstRow, qsizetype rowCount);
    QString statement(int rowCount) const;

    db::Database& db_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    std::unique_ptr<db::Query> multi_;
    std::unique_ptr<db::Query> single_;
    QVector<QVariant> pending_;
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

} // namespace garage
