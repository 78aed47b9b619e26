#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {
class Database;
}

namespace garage {

// One prepared single-row INSERT run through SQLite's own interface on the data layer's
// connection: Qt's driver names and looks up every positional value it binds, which costs more
// than SQLite's own work on a table with few indexes. Values are bound as Qt's driver binds them
// (dates as ISO text, null strings and dates as NULL), so the rows read back alike.
class SqliteInsert {
public:
    SqliteInsert(db::Database& db, const QString& table, const QStringList& columns);
    ~SqliteInsert();
    SqliteInsert(const SqliteInsert&) = delete;
    SqliteInsert& operator=(const SqliteInsert&) = delete;

    // Writes one row of exactly as many values as columns; a refusal goes through the data
    // layer's error policy (duplicate keys as db::DuplicateKey).
    void insert(const QVariant* values);

private:
    [[noreturn]] void fail();
    db::Database& db_;
    sqlite3* conn_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    int count_ = 0;
    std::vector<QByteArray> texts_; // each column's text as last bound
};

} // namespace garage
