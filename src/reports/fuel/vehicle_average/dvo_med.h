// Menu: Relatórios > Cadastro > Média de Consumo por Carro. Rules: reports/fuel/vehicle_average/vehicle_consumption.h
#pragma once

#include "reports/fuel/shared/fuel_form.h"
#include "reports/fuel/vehicle_average/vehicle_consumption.h"

namespace reports::fuel {

// "Relatório de Consumo por Carro".
class Tdvo_med : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_med");

    explicit Tdvo_med(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    vehicle_consumption::Params params() const;

protected:
    void closing() override;
    void runGraphic(Output sender) override;
    void runText(Output sender) override;
};

} // namespace reports::fuel
