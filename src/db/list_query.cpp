#include "db/list_query.h"

#include "db/forward_read.h"
#include "db/query.h"

#include <QSqlRecord>

namespace db {

std::optional<QString> OrderMap::orderBy(int column) const {
    if (column < 0 || column >= columns_.size())
        return std::nullopt;
    return QStringLiteral(" ORDER BY ") + columns_.at(column).join(QStringLiteral(", "));
}

void runForward(Query& q, const ListRequest& request) {
    // A scrollable result keeps a copy of every row in the driver. On PostgreSQL the statement and
    // its values go in one message, rows streamed, where a prepared statement takes three round
    // trips.
    q.raw().setForwardOnly(true);
    forwardOnly(q);
    // Numbers as the lists have always read them: a double, whose text is the key a list shows.
    q.raw().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    q.prepare(request.sql);
    for (const QVariant& v : request.values)
        q.bind(v);
    q.exec();
}

void forEachRow(Database& db, const ListRequest& request,
                const std::function<void(const QVariantList&)>& take) {
    Query q(db);
    runForward(q, request);
    QVariantList row(q.raw().record().count());
    while (q.next()) {
        for (int i = 0; i < row.size(); ++i)
            row[i] = q.value(i);
        take(row);
    }
}

Rows fetch(Database& db, const ListRequest& request) {
    Rows rows;
    forEachRow(db, request, [&rows](const QVariantList& row) { rows << row; });
    return rows;
}

} // namespace db
