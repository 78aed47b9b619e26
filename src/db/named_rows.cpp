/*
 * Runs a bound statement to its end and turns each row into a map; when two columns share a name
 * once upper-cased, the later column's value replaces the earlier.
 */
#include "db/named_rows.h"

#include "db/query.h"

#include <QSqlRecord>

namespace db {

QVariantMap namedRow(Query& q) {
    const QSqlRecord record = q.raw().record();
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i).toUpper(), q.value(i));
    return row;
}

QList<QVariantMap> namedRows(Database& db, const QString& sql, const QVariantList& values) {
    Query q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    QList<QVariantMap> rows;
    while (q.next())
        rows << namedRow(q);
    return rows;
}

} // namespace db
