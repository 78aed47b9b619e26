// Menu: Relatórios > Movimentação > Indice de Serviços Executados. Rules: reports/maintenance/service_index/service_index.h
#pragma once

#include "reports/maintenance/service_index/service_index.h"
#include "reports/maintenance/shared/report_parts.h"

namespace reports::maintenance {

// "Índice de Serviços Executado por Carro": the period is required; the kinds of vehicle are
// chosen, the company is the current one.
class Tdvo_indice : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_indice");
    explicit Tdvo_indice(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    service_index::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
    QCheckBox *lin1_ = nullptr, *lin2_ = nullptr;
};

} // namespace reports::maintenance
