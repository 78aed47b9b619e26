// Menu: Relatórios > Movimentação > Diário. Rules: reports/fuel/daily/daily_consumption.h
#pragma once

#include "reports/fuel/daily/daily_consumption.h"
#include "reports/fuel/shared/fuel_form.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TDataEdit;
class TTextEdit;

namespace reports::fuel {

// "Emissão do Relatório Diário".
class Tdvo_diario : public FuelForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_diario");
    static inline const QString ServicoNaoEncontrado = QStringLiteral("Serviço não encontrado");

    explicit Tdvo_diario(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The choices as the report reads them.
    daily_consumption::Params params() const;
    // The service check on leaving cod1 or cod2.
    void cod1Exit(TTextEdit* field);

protected:
    void closing() override;
    void runGraphic(Output sender) override;
    void runText(Output sender) override;

private:
    TTextEdit *cod1_, *cod2_;
    QCheckBox* res_[daily_consumption::Resumos];
    QCheckBox *hodometro_, *trocas_, *apoio_;
    QRadioButton *detalhado_, *resumo_;
};

} // namespace reports::fuel
