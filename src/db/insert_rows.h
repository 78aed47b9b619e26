#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <memory>

namespace db {

class Database;
class Query;

// Writes many rows into one table (a report's scratch rows) several to a statement: a prepared
// multi-row INSERT reused while rows come, so a run of thousands of rows costs a few dozen round
// trips to the server instead of one per row. Rows are sent in the order added; flush() sends the
// last ones and must run before the caller's transaction commits. A failing statement goes
// through the error policy like any other. `table` and `columns` are names written in the code.
class InsertRows {
public:
    InsertRows(Database& db, const QString& table, const QStringList& columns);
    ~InsertRows();
    InsertRows(const InsertRows&) = delete;
    InsertRows& operator=(const InsertRows&) = delete;

    // One value a column, in the order of `columns`.
    void add(std::initializer_list<QVariant> row);
    void add(const QVariantList& row);
    void flush();
    // Rows sent so far.
    qint64 rows() const { return sent_; }
    // Rows per full statement: as many as keep the statement under SQLite's oldest limit of
    // bound values (999), at most 100.
    int rowsPerStatement() const { return perStatement_; }

private:
    QString statement(int rows) const;
    void append(const QVariant* values, qsizetype count);
    void send(Query& q, int rows);

    Database& db_;
    QString head_;
    QString oneRow_;
    int columns_;
    int perStatement_;
    std::unique_ptr<Query> full_;
    QVariantList waiting_;
    qint64 sent_ = 0;
};

} // namespace db
