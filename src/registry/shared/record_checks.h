#pragma once

#include "core/refusal.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

// Refusals that a field's exit makes early and that the write makes again, inside its
// transaction and against what it writes, whatever path filled the form (a picker, a record
// loaded, an action pressed while the field still had the keyboard).
namespace registry {

// A supplier code that is not blank under its mask must be in ESTFORNE as written.
std::optional<Refusal> refuseUnknownSupplier(db::Database& db, const QString& code,
                                             const QString& field, int tab = -1);

// A stock item whose division and group are typed must be in ESTMATER as written (its exit
// zero-fills the item part first; an item written unfilled is not found). With a warehouse, the
// item must be one of that warehouse (ESTITEM).
std::optional<Refusal> refuseUnknownStockItem(db::Database& db, const QString& item,
                                              const QString& field, int tab = -1,
                                              const std::optional<QString>& warehouse = {});
inline const QString StockItemNotFound =
    QStringLiteral("Atenção !  Item de Estoque não encontrado");

} // namespace registry
