#pragma once

#include "core/refusal.h"
#include "db/writes.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace registry {

// A registry table of one company's records under a code (batteries, components): its key
// columns, the data columns in the order every write binds them, the counters among them that
// other workstations move, and the field that shows the code.
struct CompanyTable {
    QString table, companyColumn, keyColumn;
    QString dataColumns; // "A, B, C"
    QList<db::Counter> counters;
    QString keyField;
};

// One transaction each. `key` is the code as stored; `values` bind the data columns.
void insertCompanyRow(db::Database& db, const CompanyTable& t, const QString& company,
                      const QString& key, const QVariantList& values);
// Writes only what changed from `loaded` to `edited`; a counter changed meanwhile elsewhere is
// refused on its field (the column without its table prefix, in lower case), a record gone on
// the code's field, and nothing is written.
std::optional<Refusal> alterCompanyRow(db::Database& db, const CompanyTable& t,
                                       const QString& company, const QString& key,
                                       const QVariantList& loaded, const QVariantList& edited);
// Deletes the row while `stillLoaded`, run first inside the transaction, finds it still stored
// as the form loaded it (nothing): otherwise its refusal, or changedElsewhere on the code's field
// when no row went, and nothing is deleted.
std::optional<Refusal> deleteCompanyRow(db::Database& db, const CompanyTable& t,
                                        const QString& company, const QString& key,
                                        const std::function<std::optional<Refusal>()>& stillLoaded);

} // namespace registry
