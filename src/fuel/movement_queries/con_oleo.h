// Menu: Consultas > Movimentação > Saldos diário de Oleo Diesel. Rules: fuel/movement_queries/movement_lists.h
#pragma once

#include "fuel/movement_queries/movement_lookup.h"

namespace fuel {

// "Consulta Saldo Diário de Oleo Diesel": both dates start empty; "&Ok" closes.
class TT_con_oleo : public MovementLookup {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_oleo");
    explicit TT_con_oleo(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> list(const MovementFilter& f, int column) override;
    // Leaving a date reloads the list as a click on the first title.
    int refreshColumn() const override { return 0; }
};

} // namespace fuel
