// Menu: Relatórios > Movimentação > Serviços Executados. Rules: reports/maintenance/executed_services/executed_services.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/maintenance/executed_services/executed_services.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class TDataEdit;

namespace reports::maintenance {

// "Emissão dos Serviços Executados": the services executed in a period of closing dates, as the
// graphic layout or the text report 014 with its summaries. Both output buttons stay enabled.
class Tdvo_mov : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_mov");
    explicit Tdvo_mov(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    executed_services::Params params() const;

protected:
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    QLineEdit* code(QGridLayout* grid, int row, int column, const QString& name,
                    const QString& caption, int width);

    QButtonGroup* tipo_ = nullptr;
    TDataEdit* dat1_ = nullptr;
    TDataEdit* dat2_ = nullptr;
    QLineEdit *car1_ = nullptr, *car2_ = nullptr, *mot1_ = nullptr, *mot2_ = nullptr;
    QLineEdit *lin1_ = nullptr, *lin2_ = nullptr, *set1_ = nullptr, *set2_ = nullptr;
    QLineEdit *gru1_ = nullptr, *gru2_ = nullptr, *ser1_ = nullptr, *ser2_ = nullptr;
    QCheckBox *t1_ = nullptr, *t2_ = nullptr, *t3_ = nullptr;
    QCheckBox *resumo1_ = nullptr, *resumo2_ = nullptr, *resumo3_ = nullptr, *resumo4_ = nullptr;
    QCheckBox* resumo_ = nullptr;
    QComboBox* acao_ = nullptr;
};

} // namespace reports::maintenance
