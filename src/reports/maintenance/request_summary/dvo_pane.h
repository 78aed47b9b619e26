// Menu: Relatórios > Movimentação > Solicitação de Serviço > Resumido. Rules: reports/maintenance/request_summary/request_defects.h
#pragma once

#include "reports/maintenance/request_summary/request_defects.h"
#include "reports/maintenance/shared/report_parts.h"

namespace reports::maintenance {

// "Relatório de Solicitação de Serviço - Resumido": the period is required; text report 019 with
// its summary per sector and group.
class Tdvo_pane : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_pane");
    explicit Tdvo_pane(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    request_defects::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    RequestBounds filter_;
    QButtonGroup *evento_ = nullptr, *tipo_ = nullptr, *ordem_ = nullptr;
    QCheckBox* resumo_ = nullptr;
};

} // namespace reports::maintenance
