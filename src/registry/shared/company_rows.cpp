/*
 * Writes records kept by company and code in whatever table a CompanyTable describes. Each write
 * opens its own transaction, and a refusal returns before the commit. The company is bound first
 * and trimmed, the key second and exactly as given, matching the order in keyWhere and in the
 * INSERT.
 */
#include "registry/shared/company_rows.h"

#include "core/shown_keys.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"

#include <QStringList>

namespace registry {

namespace {

QString keyWhere(const CompanyTable& t) {
    return t.companyColumn + QStringLiteral(" = ? AND ") + t.keyColumn + QStringLiteral(" = ?");
}

} // namespace

void insertCompanyRow(db::Database& db, const CompanyTable& t, const QString& company,
                      const QString& key, const QVariantList& values) {
    db::Transaction tx(db);
    QStringList marks;
    // Two marks more than `values`, for the company and the key: with dataColumns "A, B, C" the
    // caller passes three values and five marks result.
    for (int i = 0; i < values.size() + 2; ++i)
        marks << QStringLiteral("?");
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5)")
                  .arg(t.table, t.companyColumn, t.keyColumn, t.dataColumns,
                       marks.join(QStringLiteral(", "))));
    q.bind(company.trimmed()).bind(key);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    tx.commit();
}

std::optional<Refusal> alterCompanyRow(db::Database& db, const CompanyTable& t,
                                       const QString& company, const QString& key,
                                       const QVariantList& loaded, const QVariantList& edited) {
    db::Transaction tx(db);
    // The names are split at comma plus space, so dataColumns must use exactly that separator. A
    // refused column "X_KM_AT" becomes the field "km_at"; an empty column means the record itself
    // and points to keyField.
    if (auto changed = db::alterRow(db, t.table, t.dataColumns.split(QStringLiteral(", ")), loaded,
                                    edited, t.counters, keyWhere(t), {company.trimmed(), key}))
        return Refusal{changed->column.isEmpty() ? t.keyField
                                                 : changed->column.section(u'_', 1).toLower(),
                       changed->message};
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal>
deleteCompanyRow(db::Database& db, const CompanyTable& t, const QString& company,
                 const QString& key, const std::function<std::optional<Refusal>()>& stillLoaded) {
    db::Transaction tx(db);
    // `stillLoaded` must hold a callable, as an empty std::function throws when called.
    if (auto r = stillLoaded())
        return r;
    if (db::execute(
            db, QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE ") + keyWhere(t),
            {company.trimmed(), key}) == 0)
        return changedElsewhere(KeyAction::Deletion, t.keyField);
    tx.commit();
    return std::nullopt;
}

} // namespace registry
