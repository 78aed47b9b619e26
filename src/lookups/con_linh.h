#pragma once

#include "lookups/picker.h"

#include "db/database.h"

namespace lookups {

// "Consulta de Linhas": active bus lines of every company, grouped by company.
class TT_con_linh : public Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_linh");
    explicit TT_con_linh(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> listFor(int column) override;
};

} // namespace lookups
