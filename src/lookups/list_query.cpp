#include "lookups/list_query.h"

#include "db/query.h"

#include <QSqlRecord>

namespace lookups {

std::optional<QString> OrderMap::orderBy(int column) const {
    if (column < 0 || column >= columns_.size())
        return std::nullopt;
    return QStringLiteral(" ORDER BY ") + columns_.at(column).join(QStringLiteral(", "));
}

Rows fetch(db::Database& db, const ListRequest& request) {
    db::Query q(db);
    // Read once, front to back: a scrollable result keeps a copy of every row in the driver.
    q.raw().setForwardOnly(true);
    q.prepare(request.sql);
    for (const QVariant& v : request.values)
        q.bind(v);
    q.exec();
    Rows rows;
    const int count = q.raw().record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

} // namespace lookups
