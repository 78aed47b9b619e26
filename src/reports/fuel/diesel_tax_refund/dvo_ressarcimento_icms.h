// Menu: Relatórios > Movimentação > Resumos e Comparativos > Ressarcimento do ICMS do Óleo Diesel. Rules: reports/fuel/diesel_tax_refund/tax_refund_file.h
#pragma once

#include "reports/base/report_form.h"

class QPlainTextEdit;

namespace reports::fuel {

// "Ressarcimento do ICMS do Óleo Diesel": writes the month's refund file and shows it.
class Tdvo_ressarcimento_icms : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_ressarcimento_icms");

    explicit Tdvo_ressarcimento_icms(db::Database& db = db::Database::main(),
                                     QWidget* parent = nullptr);

    void ButtonClick();

protected:
    void closing() override;
    void runGraphic(Output) override {}
    void runText(Output) override {}

private:
    void datExit();

    TDataEdit* dat_ = nullptr;
    TDataEdit* dat2_ = nullptr;
    QPushButton* gerar_ = nullptr;
    QPlainTextEdit* localizados_ = nullptr;
};

} // namespace reports::fuel
