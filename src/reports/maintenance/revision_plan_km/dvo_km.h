// Menu: Relatórios > Cadastro > Km de Serviços e Agregados - Plano de Revisão. Rules: reports/maintenance/revision_plan_km/km_plan_standing.h
#pragma once

#include "reports/maintenance/revision_plan_km/km_plan_standing.h"
#include "reports/maintenance/shared/report_parts.h"

class QComboBox;
class QListWidget;
class QRadioButton;
class TCurrencyEdit;

namespace reports::maintenance {

// "Emissão de Km de Serviços e Agregados - Plano de Revisão": the km plan against the ceilings,
// text report 009 or the graphic layout. Both buttons are always enabled.
class Tdvo_km : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_km");
    explicit Tdvo_km(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    km_plan_standing::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;
    void activated() override;

private:
    void margemClick();
    void selCodExit();
    void fill(const km_plan_standing::Params& p);

    QButtonGroup *ordem_ = nullptr, *tipo_ = nullptr;
    Bounds car_, servico_;
    QRadioButton *margem1_ = nullptr, *margem2_ = nullptr;
    TCurrencyEdit *margem11_ = nullptr, *margem12_ = nullptr;
    QCheckBox *vencidas_ = nullptr, *pendentes_ = nullptr, *agregados_ = nullptr;
    QComboBox* apr_ = nullptr;
    QLineEdit* selCod_ = nullptr;
    QListWidget* selServicos_ = nullptr;
    QLineEdit* dataKm_ = nullptr;
};

} // namespace reports::maintenance
