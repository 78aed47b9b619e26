#pragma once

#include "core/refusal.h"
#include "db/system_parameters.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

// The rules of the parameter editor: the codes of its stock integration and the alteration of
// the row "001". No widgets here.
namespace app {

inline const QString ParameterRowMissing = QStringLiteral("Arquivo de Parâmetros não encontrado");

// A code of the stock integration, judged once: the field's exit shows its description or the
// refusal, the alteration returns the refusal.
struct StockCode {
    QString description;
    std::optional<Refusal> refusal;
};
// The stock item of row `row` (0 to 7), as written: one with a part left blank is not looked up.
StockCode judgeStockItem(db::Database& db, const QString& code, int row);
// The cost centre of row `row`, as written; a blank one is neither described nor refused.
StockCode judgeCostCentre(db::Database& db, const QString& code, int row);

// Writes into the row "001" what differs between `loaded` (what the editor showed) and `edited`,
// in one transaction. Refused, nothing written: by the judgement of every code changed; when the
// row is gone (ParameterRowMissing); and when another workstation changed the row since it was
// loaded (changedElsewhere). The date of the last km update, which the daily integration moves,
// counts only when it was changed here.
std::optional<Refusal> alterParameters(db::Database& db, const db::SystemParameters& loaded,
                                       const db::SystemParameters& edited);

} // namespace app
