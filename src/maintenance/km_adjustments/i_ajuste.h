// Menu: Mensal > Ajuste de Km´s (Hodômetro/Serviços e Agregados/Chassi). Rules:
// maintenance/km_adjustments/km_adjustment.h
#pragma once

#include "maintenance/km_adjustments/adjustment_form.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class TTextEdit;

namespace maintenance {

// "Ajuste de Km´s (Hodômetro/Serviços e Agregados/Chassi)": the odometer of each active vehicle
// against its last fuelling day, and its km plan counters against the fuellings since their
// last execution.
class TT_i_ajuste : public AjusteForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_ajuste");
    explicit TT_i_ajuste(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    void IncluirClick() override;

private:
    TTextEdit *car1_, *car2_, *ser1_, *ser2_;
    QRadioButton *cara1_, *cara2_;
    QCheckBox* gravar_;
    QListWidget *hodometro_, *servicos_;
};

} // namespace maintenance
