// Menu: Mensal > Transferência de Veículos. Rules: registry/vehicle_transfer/vehicle_condition.h
#pragma once

#include "db/database.h"
#include "registry/shared/vehicle_procedure_form.h"

class QButtonGroup;
class TDataEdit;

namespace registry {

// "Transferência de Condição de Veículos": moves a vehicle of the current company from its
// present condition to another (vehicle_condition.h holds the rule).
class TT_i_venda : public VehicleProcedureForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_venda");
    explicit TT_i_venda(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void carExit();
    // A present condition (0 "Ativo", 1 "Vendido", 2 "Sucata") or a new one was chosen.
    void presentClick(int condition);
    void newClick(int condition);
    // The clerk's choice of a condition: one that would empty typed values asks first, "No"
    // putting the condition back.
    void presentChosen(int condition);
    void newChosen(int condition);
    void TransferirClick();
    void LimparClick() override;

private:
    static QString code(int position);

    QButtonGroup* present_;
    QButtonGroup* next_;
    TDataEdit* sop_;
    // The conditions shown, to put back.
    int presentShown_ = 0;
    int newShown_ = 1;
};

} // namespace registry
