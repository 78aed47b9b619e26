#pragma once

#include "reports/base/report_form.h"
#include "reports/maintenance/revisao.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TCurrencyEdit;
class TTextEdit;

namespace reports::maintenance {

// "Relatório de O/S de Revisão": on "Gerar O/S" the revision services due on a day (text report
// 034, optionally marked pending), on "Serviços Pendentes" the services marked pending in a
// period. The output buttons wait for the first date typed into `dat` and then stay enabled.
class Tdvo_revisao : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_revisao");
    explicit Tdvo_revisao(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    revisao::DueParams dueParams() const;
    revisao::PendingParams pendingParams() const;

protected:
    bool graphicChosen() const override { return false; }
    void runGraphic(Output) override {}
    void runText(Output sender) override;
    void activated() override;

private:
    void margemClick();

    QTabWidget* paginas_ = nullptr;
    QWidget* tela1_ = nullptr;
    QWidget* tela3_ = nullptr;
    TDataEdit* dat_ = nullptr;
    QCheckBox* gerOs_ = nullptr;
    QRadioButton *margem1_ = nullptr, *margem2_ = nullptr;
    TCurrencyEdit *margem11_ = nullptr, *margem12_ = nullptr;
    QRadioButton *ordem1_ = nullptr, *ordem2_ = nullptr;
    TDataEdit *p1_ = nullptr, *p2_ = nullptr;
    QButtonGroup* o1_ = nullptr;
    QLineEdit *v1_ = nullptr, *v2_ = nullptr;
    TTextEdit *s1_ = nullptr, *s2_ = nullptr;
    bool datTyped_ = false;
};

} // namespace reports::maintenance
