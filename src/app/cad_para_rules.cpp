/*
 * Judges the stock-item and cost-centre codes of the parameter editor and writes its alteration.
 * The field exits and the save share the two judgements, so a code gets the same answer in both
 * places. The save locks the row, compares it with the copy loaded, judges the changed codes and
 * writes last; each refusal returns before the commit.
 */
#include "app/cad_para_rules.h"

#include "core/shown_keys.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "lookups/lists.h"
#include "registry/shared/record_checks.h"

namespace app {

namespace {

constexpr int StockTab = 2;

} // namespace

StockCode judgeStockItem(db::Database& db, const QString& code, int row) {
    if (!lookups::completeStockItemCode(code))
        return {};
    if (const std::optional<QString> d = lookups::stockItemDescription(db, code))
        return {*d, std::nullopt};
    // Rows count from 0 and field names from 1: row 0 is refused on "mat1", row 7 on "mat8".
    return {{},
            Refusal{QStringLiteral("mat%1").arg(row + 1), registry::StockItemNotFound, StockTab}};
}

StockCode judgeCostCentre(db::Database& db, const QString& code, int row) {
    if (code.trimmed().isEmpty())
        return {};
    if (const std::optional<QString> d = lookups::costCentreDescription(db, code))
        return {*d, std::nullopt};
    return {{},
            Refusal{QStringLiteral("cc%1").arg(row + 1),
                    QStringLiteral("Atenção !  Centro de Custo não encontrado"), StockTab}};
}

std::optional<Refusal> alterParameters(db::Database& db, const db::SystemParameters& loaded,
                                       const db::SystemParameters& edited) {
    db::Transaction t(db);
    // Locked before it is read again, so that the row compared below is still the row written.
    db::lockRows(db, QStringLiteral("MANPARAM"), QStringLiteral("P_EMP = ?"),
                 {db::SystemParameters::Row});
    const auto sameShown = [&](const db::SystemParameters& now, const db::SystemParameters& was) {
        QStringList changed = now.changedColumns(was);
        // With day 10 loaded and day 11 now in the row, the difference is dropped while the editor
        // still holds day 10; had the clerk typed day 12, it would count as a change made
        // elsewhere.
        if (edited.P_DATA_KM == was.P_DATA_KM)
            changed.removeAll(QStringLiteral("P_DATA_KM"));
        return changed.isEmpty();
    };
    if (auto refusal = unlessAsLoaded(db::loadParameters(db), loaded, KeyAction::Alteration,
                                      sameShown, Refusal{{}, ParameterRowMissing}))
        return refusal;
    for (int i = 0; i < 8; ++i) {
        const size_t k = size_t(i);
        // A code left as loaded is not judged, so one that has since left the stock tables does
        // not block a change to another field.
        if (edited.P_MAT[k] != loaded.P_MAT[k])
            if (auto r = judgeStockItem(db, edited.P_MAT[k], i).refusal)
                return r;
    }
    for (int i = 0; i < 8; ++i) {
        const size_t k = size_t(i);
        if (edited.P_CC[k] != loaded.P_CC[k])
            if (auto r = judgeCostCentre(db, edited.P_CC[k], i).refusal)
                return r;
    }
    if (!db::writeParameters(db, loaded, edited))
        return Refusal{{}, ParameterRowMissing};
    t.commit();
    return std::nullopt;
}

} // namespace app
