// Menu: Relatórios > Movimentação > Resumos e Comparativos > Estatística de Consumo de Óleo Diesel por Linha. Rules: reports/fuel/line_statistics/line_consumption.h
#pragma once

#include "reports/fuel/line_statistics/line_consumption.h"
#include "reports/fuel/shared/fuel_form.h"

class QLabel;

namespace reports::fuel {

// "Estatística de Consumo de Óleo Diesel por Linha": text output of every company.
class Tdvo_estatLinha : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_estatLinha");

    explicit Tdvo_estatLinha(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    line_consumption::Params params() const;

protected:
    void closing() override;
    bool graphicChosen() const override { return false; }
    void runGraphic(Output sender) override { runText(sender); }
    void runText(Output sender) override;

private:
    QLabel* status_ = nullptr;
};

} // namespace reports::fuel
