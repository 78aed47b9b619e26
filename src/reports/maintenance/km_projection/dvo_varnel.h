// Menu: Relatórios > Movimentação > Projeção de Km de Serviços e Agregados. Rules: reports/maintenance/km_projection/ceiling_projection.h
#pragma once

#include "reports/maintenance/km_projection/ceiling_projection.h"
#include "reports/maintenance/shared/report_parts.h"

namespace reports::maintenance {

// "Projeção de Km de Serviços e Agregados": graphic only; both buttons always enabled.
class Tdvo_varnel : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_varnel");
    explicit Tdvo_varnel(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    ceiling_projection::Params params() const;

protected:
    bool graphicChosen() const override { return true; }
    void runGraphic(Output sender) override;
    void runText(Output) override {}

private:
    Bounds car_, ser_;
    QButtonGroup* ordem_ = nullptr;
};

} // namespace reports::maintenance
