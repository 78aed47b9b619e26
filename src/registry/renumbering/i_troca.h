// Menu: Mensal > Mudança de Nº de Ordem. Rules: registry/renumbering/renumbering.h
#pragma once

#include "db/database.h"
#include "registry/shared/vehicle_procedure_form.h"

class CompanyCombo;
class QComboBox;
class QLabel;
class QProgressBar;
class TTextEdit;

namespace registry {

// "Mudança de Nº de Ordem": gives a vehicle of the current company a new fleet number, in the
// same company or another one. The transfer itself lives in renumbering.h.
class TT_i_troca : public VehicleProcedureForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_troca");
    explicit TT_i_troca(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    void carExit();
    void car2Exit();
    void todas2Click();
    void IncluirClick();
    void LimparClick() override;

private:
    QString targetCompany() const;
    void enableTransfer();

    CompanyCombo* empresas_;
    TTextEdit* car2_;
    QComboBox* todas2_;
    QLabel* status_;
    QProgressBar* status2_;
};

} // namespace registry
