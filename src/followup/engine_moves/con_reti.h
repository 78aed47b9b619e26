// Menu: Consultas > Movimentação > Retífica de Motores. Rules: followup/engine_moves/engine_moves.h
#pragma once

#include "followup/engine_moves/engine_forms.h"

namespace followup {

// "Consulta Retíficas em Motores".
class TT_con_reti : public EngineRecordPicker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_reti");
    explicit TT_con_reti(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    db::ListRequest selection() const override;
};

} // namespace followup
