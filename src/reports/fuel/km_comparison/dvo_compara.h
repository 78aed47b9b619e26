// Menu: Relatórios > Movimentação > Resumos e Comparativos > Km Operacional X Km Real. Rules: reports/fuel/km_comparison/operational_km.h
#pragma once

#include "reports/fuel/km_comparison/operational_km.h"
#include "reports/fuel/shared/fuel_form.h"

namespace reports::fuel {

// "Relatório Comparativo de Km Operacional X Km Real".
class Tdvo_compara : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_compara");

    explicit Tdvo_compara(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    operational_km::Params params() const;

protected:
    void closing() override;
    void runGraphic(Output sender) override;
    void runText(Output sender) override;
};

} // namespace reports::fuel
