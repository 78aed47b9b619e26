// Menu: Mensal > Exclusão de Veículos. Rules: registry/vehicle_exclusion/vehicle_exclusion.h
#pragma once

#include "db/database.h"
#include "registry/shared/vehicle_procedure_form.h"

class QButtonGroup;
class QLabel;

namespace registry {

// "Exclusão de Veículos": removes a sold or scrapped vehicle of the current company with its
// history (vehicle_exclusion.h holds the deletions).
class TT_i_excluir : public VehicleProcedureForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_excluir");
    explicit TT_i_excluir(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void FormActivate() override;
    void carExit();
    void ExclusaoClick();
    void LimparClick() override;

private:
    QString condition() const;

    QButtonGroup* condition_;
    QLabel* status_;
};

} // namespace registry
