// Menu: Consultas > Cadastro > Veiculos. Rules: registry/vehicle_lookup/vehicle_list.h
#pragma once

#include "lookups/picker.h"

#include "db/database.h"
#include "registry/vehicle_lookup/vehicle_list.h"

class CompanyCombo;
class QGroupBox;
class QLabel;
class QRadioButton;
class TTextEdit;

namespace registry {

// "Consulta de Veículos": the vehicles of the current company. Callers other than the vehicle
// registry and the menu see active vehicles only.
class TT_con_veic : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_veic");
    explicit TT_con_veic(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // Exit of both filter fields and click of both situation radios.
    void chaExit();
    VehicleListFilter filter() const;

protected:
    std::optional<db::ListRequest> listFor(int column) override;
    void activate() override;
    void done(int result) override;

private:
    void showModel(TTextEdit* field, QLabel* panel, bool chassis);
    void reset();

    CompanyCombo* empresas_;
    QGroupBox* situacao_;
    QRadioButton* ativo_;
    QRadioButton* outras_;
    TTextEdit* cha_;
    TTextEdit* car_;
    QLabel* chaDes_;
    QLabel* carDes_;
};

} // namespace registry
