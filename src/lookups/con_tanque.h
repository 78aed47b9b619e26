// Menu: Consultas > Cadastro > Tanques, Bombas de Abastecimento. Rules: lookups/tanks_pumps.h
#pragma once

#include "lookups/picker.h"

#include "db/database.h"

namespace lookups {

// "Consulta de Tanques": every tank (lubricant tanks only for the caller code "H"), ordered by
// the clicked title.
class TT_con_tanque : public Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_tanque");
    explicit TT_con_tanque(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> listFor(int column) override;
};

// "Consulta de Bombas": every pump (lubricant pumps only for the caller code "F").
class TT_con_bomb : public Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_bomb");
    explicit TT_con_bomb(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> listFor(int column) override;
};

} // namespace lookups
