// Menu: Relatórios > Movimentação > Ocorrências de Tacógrafo. Rules: reports/maintenance/tachograph/tachograph_occurrences.h
#pragma once

#include "reports/maintenance/shared/report_parts.h"
#include "reports/maintenance/tachograph/tachograph_occurrences.h"

class QComboBox;

namespace reports::maintenance {

// "Relatório de Ocorrências de Tacógrafo": the period is required; text report 016 always in
// normal print.
class Tdvo_taco : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_taco");
    explicit Tdvo_taco(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    tachograph_occurrences::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
    Bounds car_, mot_, lin_, oco_;
    QComboBox* tip_ = nullptr;
    QButtonGroup* ordem_ = nullptr;
};

} // namespace reports::maintenance
