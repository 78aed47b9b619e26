#pragma once

#include "db/query.h"
#include "db/schema.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QVariantMap>

// Rows of any table of the baseline for tests that only care about a few of its columns: the
// columns given take their values, every other NOT NULL column a value of its type that differs
// from row to row (so keys do not clash unless a test makes them).
namespace fixture {

inline QVariant fillerValue(const db::Column& c) {
    static int counter = 0;
    const int n = ++counter;
    static const QRegularExpression width(QStringLiteral(R"(\((\d+)(?:,(\d+))?\))"));
    const auto m = width.match(c.type);
    const int p = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int s = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    if (c.type.startsWith(u"CHAR") || c.type.startsWith(u"VARCHAR"))
        return QString::number(n).right(p);
    if (c.type.startsWith(u"NUMBER")) {
        qint64 limit = 1;
        for (int i = 0; i < p - s; ++i)
            limit *= 10;
        return qint64(n) % limit;
    }
    if (c.type == u"DATE")
        return QDate(2020, 1, 1).addDays(n);
    if (c.type == u"TIMESTAMP")
        return QDateTime(QDate(2020, 1, 1).addDays(n), QTime(8, 0));
    return QByteArray("x");
}

inline void insertRow(db::Database& db, const QString& table, const QVariantMap& values) {
    const db::Table* t = db::baselineSchema().table(table);
    if (!t)
        qFatal("no table %s", qPrintable(table));
    QStringList names, marks;
    QVariantList bound;
    for (const db::Column& c : t->columns) {
        QVariant v;
        if (values.contains(c.name))
            v = values.value(c.name);
        else if (c.notNull)
            v = fillerValue(c);
        else
            continue;
        names << c.name;
        marks << QStringLiteral("?");
        bound << v;
    }
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(u','), marks.join(u',')));
    for (const QVariant& v : bound)
        q.bind(v);
    q.exec();
}

// The values of `column` in the rows that match `where`, sorted, without trailing blanks.
inline QStringList columnValues(db::Database& db, const QString& table, const QString& column,
                                const QString& where = QStringLiteral("1 = 1"),
                                std::initializer_list<QVariant> values = {}) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where), values);
    QStringList out;
    while (q.next())
        out << q.text(0);
    out.sort();
    return out;
}

} // namespace fixture
