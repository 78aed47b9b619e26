// Menu: Mensal > Exclusão DEFINITIVA de Serviços Executados. Rules:
// maintenance/km_adjustments/km_adjustment.h
#pragma once

#include "maintenance/km_adjustments/adjustment_form.h"

class QCheckBox;
class QLabel;
class QListWidget;
class TTextEdit;

namespace maintenance {

// "Exclusão DEFINITIVA de Serviços Executados": the executed services of a range of the current
// company, the orders left without services and, when asked, the services themselves.
class TT_i_ajuste3 : public AjusteForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_ajuste3");
    explicit TT_i_ajuste3(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    void IncluirClick() override;
    void ser1Exit(TTextEdit* field);

private:
    TTextEdit *ser1_, *ser2_;
    QLabel *desSer1_, *desSer2_, *status_;
    QCheckBox *movimento_, *cadastro_;
    QListWidget* lista_;
};

} // namespace maintenance
