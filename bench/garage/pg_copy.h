#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Database;
}

// COPY FROM STDIN through libpq on the PostgreSQL connection of the data layer: Qt's driver
// formats every bound value into the statement text, which costs more than the server's work.
namespace garage::pgcopy {

// Appends one value in COPY's text format (NULL as \N; backslash, tab, newline and carriage
// return escaped), without the separator.
void appendValue(QByteArray& out, const QVariant& value);

// Sends `text` (rows in COPY's text format) into `columns` of `table` and waits for the
// server's answer. A refusal goes through the data layer's error policy (duplicate keys as
// db::DuplicateKey), so it throws like a failed statement.
void send(db::Database& db, const QString& table, const QStringList& columns,
          const QByteArray& text);

} // namespace garage::pgcopy
