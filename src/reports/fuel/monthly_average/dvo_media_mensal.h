// Menu: Relatórios > Cadastro > Componentes > Média Mensal de Consumo por Carro. Rules: reports/fuel/monthly_average/vehicle_days_grid.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/fuel/monthly_average/vehicle_days_grid.h"

#include <array>

class QComboBox;
class QRadioButton;

namespace reports::fuel {

// "Relatório de Consumo Mensal por Carro".
class Tdvo_media_mensal : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_media_mensal");

    explicit Tdvo_media_mensal(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    vehicle_days_grid::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override { runGraphic(sender); }

private:
    QComboBox* mes_ = nullptr;
    QComboBox* ano_ = nullptr;
    std::array<QRadioButton*, 4> ref_{};
};

} // namespace reports::fuel
