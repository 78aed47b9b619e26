#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>

namespace db {

class Database;
class Query;

// A list a picker, grid or report reads: the statement and the values bound to its "?" in order.
struct ListRequest {
    QString sql;
    QVariantList values;
    bool operator==(const ListRequest&) const = default;
};

// The ORDER BY of each grid column, from a fixed list of identifiers: a clicked column picks its
// entry, and a column outside the map picks nothing, so nothing from the screen reaches SQL.
class OrderMap {
public:
    OrderMap(std::initializer_list<QStringList> columns)
        : columns_(columns) {}
    int size() const { return int(columns_.size()); }
    // " ORDER BY a, b" for the column; nothing when the column is not in the map.
    std::optional<QString> orderBy(int column) const;

private:
    QList<QStringList> columns_;
};

// The rows of a list, every value as the server gave it.
using Rows = QList<QVariantList>;

Rows fetch(Database& db, const ListRequest& request);
// Prepares and runs the list on `q` for one read front to back (db::forwardOnly; a NUMERIC value
// as a double on every server).
void runForward(Query& q, const ListRequest& request);
// Runs the list, read once front to back, and hands each row's values to `take` (the same list,
// its values replaced row by row).
void forEachRow(Database& db, const ListRequest& request,
                const std::function<void(const QVariantList&)>& take);

} // namespace db
