// Menu: Consultas > Movimentação > Movimentação de Bombas. Rules: fuel/movement_queries/movement_lists.h
#pragma once

#include "fuel/movement_queries/movement_lookup.h"

namespace fuel {

// "Consulta Movimentação de Bombas", opened from the menu or by its entry form.
class TT_con_mbom : public EntryLookup {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_mbom");
    explicit TT_con_mbom(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> list(const MovementFilter& f, int column) override;
};

} // namespace fuel
