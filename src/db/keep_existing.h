#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

class Query;

// Rows that two workstations may create at the same moment (the first ledger row of a day, say):
// each inserts "unless present", so the one that comes second leaves the other's row alone
// instead of failing, and both then change the row in SQL.

// The tail that makes an INSERT leave an existing key alone, on the servers that have one
// (" ON CONFLICT DO NOTHING"); empty elsewhere. Put it at the end of the INSERT statement (an
// INSERT ... SELECT needs a WHERE clause of its own before it).
QString keepExistingRow(Dialect dialect);

// Runs a prepared INSERT built with keepExistingRow(). On servers without the tail it runs inside
// a SAVEPOINT whose duplicate key is ignored. Returns the rows inserted.
int insertKeepingExisting(Database& db, Query& insert);

// Inserts one row of `values` into `columns` unless its key is there already. True when this
// call inserted it.
bool insertIfAbsent(Database& db, const QString& table, const QStringList& columns,
                    const QVariantList& values);

} // namespace db
