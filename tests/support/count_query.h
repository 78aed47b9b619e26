#pragma once

#include "db/query.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

namespace fixture {

// The number a counting statement returns.
inline qint64 count(db::Database& db, const QString& sql, std::initializer_list<QVariant> v = {}) {
    return db::toInteger(db::scalar(db, sql, v));
}

// Every row a statement returns, its columns' texts joined by `between`: what a test compares
// before and after a write.
inline QStringList rowTexts(db::Database& db, const QString& sql, QChar between) {
    QStringList out;
    db::Query q(db);
    q.exec(sql);
    const int columns = q.raw().record().count();
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << q.text(c);
        out << row.join(between);
    }
    return out;
}

} // namespace fixture
