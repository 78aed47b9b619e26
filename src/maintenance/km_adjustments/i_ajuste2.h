// Menu: Mensal > Ajuste de Km (Serviços Executados). Rules: maintenance/km_adjustments/km_adjustment.h
#pragma once

#include "maintenance/km_adjustments/adjustment_form.h"

class QCheckBox;
class QListWidget;
class TTextEdit;

namespace maintenance {

// "Ajuste de Km (Serviços Executados)": the km recorded on past executions of the services that
// zero the counter, against the fuellings between two executions on the same vehicle.
class TT_i_ajuste2 : public AjusteForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_ajuste2");
    explicit TT_i_ajuste2(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    void IncluirClick() override;

private:
    TTextEdit *ser1_, *ser2_;
    QCheckBox *gravar_, *somente_;
    QListWidget* lista_;
};

} // namespace maintenance
