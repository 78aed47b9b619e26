// Menu: Relatórios > Cadastro > Componentes > Componentes. Rules: reports/registry/components/component_listing.h
#pragma once

#include "reports/maintenance/shared/report_parts.h"
#include "reports/registry/components/component_listing.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class TCurrencyEdit;

namespace reports::registry {

// "Relatório do Cadastro de Componentes": the components of one condition; for those on a
// vehicle, the km band mark and the km since a chosen service.
class Tdvo_motor : public maintenance::ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_motor");
    explicit Tdvo_motor(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    component_listing::Params params() const;

protected:
    void activated() override;
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    // The component types, "<todos>" first.
    void loadTypes();
    void condicaoClick();
    void serExit();

    QButtonGroup* condicao_ = nullptr;
    QButtonGroup* ordem_ = nullptr;
    Bounds mot_;
    QComboBox* tipo_ = nullptr;
    QGroupBox* gp1_ = nullptr;
    QLineEdit* ser_ = nullptr;
    QLabel* desSer_ = nullptr;
    TCurrencyEdit* fai_ = nullptr;
    TCurrencyEdit* mar_ = nullptr;
};

} // namespace reports::registry
