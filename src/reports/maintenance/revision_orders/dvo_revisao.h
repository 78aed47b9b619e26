// Menu: Relatórios > Movimentação > ROT de Revisão. Rules: reports/maintenance/revision_orders/revision_due.h, reports/maintenance/revision_orders/revision_work_orders.h
#pragma once

#include "reports/base/report_form.h"
#include "reports/maintenance/revision_orders/revision_due.h"
#include "reports/maintenance/revision_orders/revision_work_orders.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class TCurrencyEdit;
class TTextEdit;

namespace reports::maintenance {

// "Relatório de O/S de Revisão": on "Gerar O/S" the revision services due on a day (text report
// 034, optionally marked pending), on "Formulário de O/S" the revision work orders of the list
// or of a typed set, on "Serviços Pendentes" the services marked pending in a period. The output
// buttons wait for the first date typed into `dat` (or `dat1`) and then stay enabled.
class Tdvo_revisao : public ReportForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tdvo_revisao");
    explicit Tdvo_revisao(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    revision_due::DueParams dueParams() const;
    revision_due::PendingParams pendingParams() const;
    revision_work_orders::WorkOrderSelection selection() const;
    QList<revision_work_orders::SectorisedEntry> entries() const;

protected:
    bool graphicChosen() const override { return false; }
    void runGraphic(Output) override {}
    void runText(Output sender) override;
    void activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void margemClick();
    void buildTela2();
    void tipoClick();
    void serExit();
    void carExit();
    void exeExit();
    void ser2Exit();
    void addTypedEntry();
    void lancaDblClick(int row);
    void lanca2DblClick(int row);
    void printOrders(Output sender);

    QTabWidget* paginas_ = nullptr;
    QWidget* tela1_ = nullptr;
    QWidget* tela2_ = nullptr;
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

    // "Formulário de O/S"
    QRadioButton *lay1_ = nullptr, *lay2_ = nullptr, *lay3_ = nullptr;
    QRadioButton *tipo1_ = nullptr, *tipo2_ = nullptr;
    QLineEdit *ve1_ = nullptr, *ve2_ = nullptr;
    TTextEdit *se1_ = nullptr, *se2_ = nullptr;
    TDataEdit *dat1_ = nullptr, *dat2_ = nullptr;
    QWidget* d2_ = nullptr;
    QTabWidget* pg2_ = nullptr;
    TTextEdit *ser_ = nullptr, *car_ = nullptr, *exe_ = nullptr, *ser2_ = nullptr;
    QCheckBox* graPen_ = nullptr;
    QTableWidget *lanca_ = nullptr, *lanca2_ = nullptr;
    QGroupBox* gb0_ = nullptr;
    QList<QLineEdit*> obs_;
};

} // namespace reports::maintenance
