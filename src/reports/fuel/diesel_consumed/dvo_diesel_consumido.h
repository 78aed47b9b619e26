// Menu: Relatórios > Movimentação > Resumos e Comparativos > Comparativo de Diesel Consumido por Mês. Rules: reports/fuel/diesel_consumed/diesel_year_comparison.h
#pragma once

#include "reports/fuel/diesel_consumed/diesel_year_comparison.h"
#include "reports/fuel/shared/months_form.h"

namespace reports::fuel {

// "Comparativo de Diesel Consumido por Mês".
class Tdvo_diesel_consumido : public MonthsForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_diesel_consumido");

    explicit Tdvo_diesel_consumido(db::Database& db = db::Database::main(),
                                   QWidget* parent = nullptr);

    diesel_year_comparison::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override { runGraphic(sender); }
};

} // namespace reports::fuel
