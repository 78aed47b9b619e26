// Menu: Relatórios > Movimentação > Resumos e Comparativos > Resumo da Frota (idade média). Rules: reports/registry/fleet_age/fleet_age.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/registry/fleet_age/fleet_age.h"

class QRadioButton;

namespace reports::registry {

// "Resumo da Frota (Idade Média)": the ticked fleet summaries, graphic only.
class Tdvo_idade : public GraphicReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_idade");
    explicit Tdvo_idade(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    fleet_age::Params params() const;

protected:
    void activated() override;
    void runGraphic(Output sender) override;

private:
    QCheckBox* list_[4] = {};
    QRadioButton *ano1_ = nullptr, *ano2_ = nullptr;
    QList<QRadioButton*> condicao_;
};

} // namespace reports::registry
