// Menu: Consultas > Gráficos > Comparativo Mensal de Consumo por Chassi. Rules: reports/fuel/chassis_monthly_chart/chassis_monthly.h
#pragma once

#include "reports/fuel/chassis_monthly_chart/chassis_monthly.h"
#include "reports/fuel/shared/months_form.h"

class QComboBox;

namespace reports::fuel {

// "Comparativo Mensal de Consumo por Chassi".
class Tgra_consumo_mensal : public MonthsForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tgra_consumo_mensal");

    explicit Tgra_consumo_mensal(db::Database& db = db::Database::main(),
                                 QWidget* parent = nullptr);

    chassis_monthly::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override { runGraphic(sender); }

private:
    QComboBox* chassis_ = nullptr;
    QComboBox* indicador_ = nullptr;
};

} // namespace reports::fuel
