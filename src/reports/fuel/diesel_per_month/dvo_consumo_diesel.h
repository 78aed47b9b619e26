// Menu: Relatórios > Movimentação > Resumos e Comparativos > Consumo de Diesel por mês. Rules: reports/fuel/diesel_per_month/monthly_diesel.h
#pragma once

#include "reports/fuel/diesel_per_month/monthly_diesel.h"
#include "reports/fuel/shared/months_form.h"

namespace reports::fuel {

// "Consumo de Diesel por mês".
class Tdvo_consumo_diesel : public MonthsForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_consumo_diesel");

    explicit Tdvo_consumo_diesel(db::Database& db = db::Database::main(),
                                 QWidget* parent = nullptr);

    monthly_diesel::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override { runGraphic(sender); }

private:
    QCheckBox* ativos_ = nullptr;
};

} // namespace reports::fuel
