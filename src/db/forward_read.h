#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class QSqlDriver;

namespace db {

class Query;

// Makes `q` read the statement it prepares next forward only and in bounded memory, while other
// statements run on the connection between two of its rows; call before prepare. On SQLite the
// result keeps no copy of the rows passed. On PostgreSQL, whose client library receives a whole
// result at once (and drops a row-by-row one when another statement runs), the rows come a batch
// at a time from a cursor of the server. Other servers read as before. Values are bound by
// position.
void forwardOnly(Query& q);

// libpq's handle of a PostgreSQL connection of Qt's driver; null for another server or a closed
// connection. The type is libpq's PGconn.
void* postgresConnection(const QSqlDriver* driver);

// What the data layer binds as NULL: no value, or a null text, byte array or date/time (Qt's own
// rule for bound values).
bool boundAsNull(const QVariant& value);

// A bound value as the text libpq passes for a parameter of unspecified type, which the server
// reads as the type the statement gives the parameter. Not for NULL (see boundAsNull).
QByteArray parameterText(const QVariant& value);

// The statement with its positional "?" marks numbered as libpq's "$1", "$2", ...; a "?" inside a
// quoted text or name stays.
QString numberedParameters(const QString& sql);

} // namespace db
