// Menu: Relatórios > Movimentação > Solicitação de Serviço > Relatório Analítico. Rules: reports/maintenance/request_analysis/request_history.h
#pragma once

#include "reports/maintenance/request_analysis/request_history.h"
#include "reports/maintenance/shared/report_parts.h"

class QCheckBox;
class QComboBox;

namespace reports::maintenance {

// "Relatório de Solicitação de Serviço - Analítico": the dates are optional; both outputs first
// lay the requests out side by side into the session's scratch rows, then print them (text
// report 190 in landscape).
class Tdvo_pane2 : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_pane2");
    explicit Tdvo_pane2(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    request_history::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    void fill(const request_history::Params& p);

    RequestBounds filter_;
    QButtonGroup* ordem_ = nullptr;
    QComboBox* apresentar_ = nullptr;
    QCheckBox *apsub_ = nullptr, *omitir_ = nullptr, *omitir2_ = nullptr;
};

} // namespace reports::maintenance
