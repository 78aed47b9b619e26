#pragma once

#include "reports/maintenance/report_parts.h"
#include "reports/maintenance/taco.h"

class QComboBox;

namespace reports::maintenance {

// "Relatório de Ocorrências de Tacógrafo": the period is required; text report 016 always in
// normal print.
class Tdvo_taco : public ListingForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_taco");
    explicit Tdvo_taco(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    taco::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
    QLineEdit *car1_ = nullptr, *car2_ = nullptr, *mot1_ = nullptr, *mot2_ = nullptr;
    QLineEdit *lin1_ = nullptr, *lin2_ = nullptr, *oco1_ = nullptr, *oco2_ = nullptr;
    QComboBox* tip_ = nullptr;
    QButtonGroup* ordem_ = nullptr;
};

} // namespace reports::maintenance
