#pragma once

#include "db/query.h"

#include <QString>
#include <QVariant>
#include <initializer_list>

namespace fixture {

// The number a counting statement returns.
inline qint64 count(db::Database& db, const QString& sql, std::initializer_list<QVariant> v = {}) {
    return db::toInteger(db::scalar(db, sql, v));
}

} // namespace fixture
