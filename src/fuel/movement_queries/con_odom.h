// Menu: Consultas > Movimentação > Movimentação de Tanques. Rules: fuel/movement_queries/movement_lists.h
#pragma once

#include "fuel/movement_queries/movement_lookup.h"

namespace fuel {

// "Consulta de Movimentação de Tanques", opened from the menu or by its entry form.
class TT_con_odom : public EntryLookup {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_odom");
    explicit TT_con_odom(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> list(const MovementFilter& f, int column) override;
};

} // namespace fuel
