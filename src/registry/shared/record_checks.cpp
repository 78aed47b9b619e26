/*
 * Turns failed look-ups of supplier and stock item codes into refusals that name the field and tab
 * to return to. Each check lets through a code too incomplete to look up, so whether a field may
 * stay blank is for the caller to decide.
 */
#include "registry/shared/record_checks.h"

#include "db/query.h"
#include "lookups/lists.h"
#include "registry/shared/supplier_code.h"

namespace registry {

std::optional<Refusal> refuseUnknownSupplier(db::Database& db, const QString& code,
                                             const QString& field, int tab) {
    if (supplierBlank(code) || supplierName(db, code))
        return std::nullopt;
    return Refusal{field, SupplierNotFound, tab};
}

std::optional<Refusal> refuseUnknownStockItem(db::Database& db, const QString& item,
                                              const QString& field, int tab,
                                              const std::optional<QString>& warehouse) {
    if (!lookups::completeStockItemCode(item))
        return std::nullopt;
    bool found = false;
    // The join asks for the warehouse's row and the item's own, so an ESTITEM row without its
    // ESTMATER one counts as not found.
    if (warehouse) {
        found = db::scalar(db,
                           QStringLiteral("SELECT 1 FROM ESTITEM I JOIN ESTMATER M ON "
                                          "M.M_CO = I.IE_CO WHERE I.IE_AL = ? AND I.IE_CO = ?"),
                           {warehouse->trimmed(), item})
                    .isValid();
    } else {
        found = lookups::stockItemDescription(db, item).has_value();
    }
    if (found)
        return std::nullopt;
    return Refusal{field, StockItemNotFound, tab};
}

} // namespace registry
