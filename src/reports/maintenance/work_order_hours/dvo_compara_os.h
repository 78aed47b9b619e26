// Menu: Relatórios > Movimentação > Resumos e Comparativos > Comparativo Horas Ordem de Serviço X Horas Trabalhadas. Rules: reports/maintenance/work_order_hours/order_and_worked_hours.h
#pragma once

#include "reports/maintenance/shared/report_parts.h"
#include "reports/maintenance/work_order_hours/order_and_worked_hours.h"

class QComboBox;

namespace reports::maintenance {

// "Comparativo Horas Ordem de Serviço X Horas Trabalhadas": graphic only, the period required;
// every click rebuilds the comparison.
class Tdvo_compara_os : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_compara_os");
    explicit Tdvo_compara_os(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    order_and_worked_hours::Params params() const;

protected:
    bool graphicChosen() const override { return true; }
    void runGraphic(Output sender) override;
    void runText(Output) override {}

private:
    TDataEdit *dat_ = nullptr, *dat2_ = nullptr;
    QComboBox* tipo_ = nullptr;
    Bounds reg_, fun_;
};

} // namespace reports::maintenance
