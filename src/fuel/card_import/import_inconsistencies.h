#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Database;
}

namespace fuel {

// The refused records of the company's last fuel-card import (MAN_INTEG_ABAST), in the order
// they were read: each as column name (upper case) -> value, as the report lays them out.
QList<QVariantMap> importInconsistencies(db::Database& db, const QString& company);

} // namespace fuel
