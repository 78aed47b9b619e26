// Menu: Consultas > Movimentação > Troca de Motores. Rules: followup/engine_moves/engine_moves.h
#pragma once

#include "followup/engine_moves/engine_forms.h"

namespace followup {

// "Consulta Movimentação de Trocas de Motores".
class TT_con_troc : public EngineRecordPicker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_troc");
    explicit TT_con_troc(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    db::ListRequest selection() const override;
};

} // namespace followup
