// Menu: Relatórios > Movimentação > Média de Km/Litro por Linha. Rules: reports/fuel/line_average/line_km_per_litre.h
#pragma once

#include "reports/fuel/line_average/line_km_per_litre.h"
#include "reports/fuel/shared/fuel_form.h"

class QProgressBar;

namespace reports::fuel {

// "Média de Km/Litro por Linha".
class Tdvo_media_por_linha : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_media_por_linha");

    explicit Tdvo_media_por_linha(db::Database& db = db::Database::main(),
                                  QWidget* parent = nullptr);

    line_km_per_litre::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override { runGraphic(sender); }

private:
    QCheckBox* resumo_ = nullptr;
    QProgressBar* status_ = nullptr;
};

} // namespace reports::fuel
