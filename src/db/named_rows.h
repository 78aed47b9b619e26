#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace db {

class Database;
class Query;

// The current row of `q`: each column's value under its name in upper case (servers differ in
// the case of the names they return).
QVariantMap namedRow(Query& q);

// Runs `sql` with `values` bound to its "?" in order and reads every row as namedRow does.
QList<QVariantMap> namedRows(Database& db, const QString& sql, const QVariantList& values);

} // namespace db
