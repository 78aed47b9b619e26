#include "db/scratch.h"

#include "db/query.h"

#include <QRegularExpression>
#include <QUuid>
#include <stdexcept>

namespace db {

QString sessionKey() {
    static const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return key;
}

void clearScratch(Database& db, const QString& table, const QString& column, const QString& key) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(table).hasMatch() || !identifier.match(column).hasMatch())
        throw std::invalid_argument("not a table or column name");
    execute(db,
            QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + column +
                QStringLiteral(" = ?"),
            {key});
}

} // namespace db
