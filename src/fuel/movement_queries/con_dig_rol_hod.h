// Menu: Consultas > Movimentação > Digitações de Roletas e Hodômetros. Rules: fuel/movement_queries/movement_lists.h
#pragma once

#include "fuel/movement_queries/movement_lookup.h"

namespace fuel {

// "Digitação de Encerrantes de Roleta e Hodômetro": no buttons; the title bar closes it.
class TT_con_dig_rol_hod : public MovementLookup {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_dig_rol_hod");
    explicit TT_con_dig_rol_hod(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> list(const MovementFilter& f, int column) override;
};

} // namespace fuel
