// Opened from: Digitação > Ordem de Serviço. Rules: maintenance/shared/work_order_lookup.h
#pragma once

#include "db/database.h"
#include "lookups/picker.h"
#include "maintenance/shared/period_filter.h"
#include "maintenance/shared/work_order_print.h"

class CompanyCombo;
class QComboBox;
class QLabel;
class QPushButton;
class TDataEdit;
class TTextEdit;

namespace maintenance {

// "Consulta de Ordem de Serviço": the orders of the current company by status, period and vehicle
// range; "&Ok" returns the chosen number, "&Visualizar" and "&Imprimir" print the list shown.
class TT_con_OS : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_OS");
    explicit TT_con_OS(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    WorkOrderFilter filtro() const;
    // The list as shown now, for the listing.
    const db::ListRequest& listaAtual() const { return atual_; }
    printing::report::PageModel listagem() const;
    void ImprimirClick(bool preview);

protected:
    std::optional<db::ListRequest> listFor(int column) override;

private:
    void ajustaBotoes();

    CompanyCombo* empresas_;
    PeriodFilter filtro_;
    QComboBox* abertas_;
    QLabel* ordem_;
    QPushButton *visualizar_, *imprimir_;
    db::ListRequest atual_;
};

} // namespace maintenance
