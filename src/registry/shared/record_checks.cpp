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

QString nothingDone(KeyAction action) {
    switch (action) {
    case KeyAction::Deletion:
        return QStringLiteral(" Nada foi excluído.");
    case KeyAction::Storing:
        return QStringLiteral(" Nada foi gravado.");
    case KeyAction::Alteration:
        break;
    }
    return QStringLiteral(" Nada foi alterado.");
}

std::optional<Refusal> refuseOtherRecord(const RecordKey& loaded, const RecordKey& shown,
                                         KeyAction action, const QString& what,
                                         const QString& field) {
    if (loaded.key.trimmed() == shown.key.trimmed() &&
        loaded.company.trimmed() == shown.company.trimmed())
        return std::nullopt;
    const QString nothing = nothingDone(action);
    const QString record = what + QStringLiteral(" (") + loaded.key.trimmed() + u')';
    if (loaded.key.trimmed() == shown.key.trimmed())
        return Refusal{field, QStringLiteral("Atenção !  A empresa mudou: ") + record +
                                  QStringLiteral(" é da empresa ") + loaded.company.trimmed() +
                                  u'.' + nothing};
    return Refusal{field,
                   QStringLiteral("Atenção !  A tela não mostra ") + record + u'.' + nothing};
}

} // namespace registry
