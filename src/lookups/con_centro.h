#pragma once

#include "lookups/picker.h"

#include "db/database.h"

namespace lookups {

// "Consulta de Centro de Custo": the stock system's cost centres.
class TT_con_centro : public Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_centro");
    explicit TT_con_centro(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> listFor(int column) override;
};

} // namespace lookups
