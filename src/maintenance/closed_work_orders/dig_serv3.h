// Menu: Digitação > Manutenção de Ordem de Serviço. Rules: maintenance/shared/work_order.h
#pragma once

#include "controls/typed_guard.h"
#include "core/shown_keys.h"
#include "db/database.h"
#include "maintenance/shared/work_order.h"

#include <QWidget>

class CompanyCombo;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TIntEdit;

namespace ui {
class RowsGrid;
}

namespace maintenance {

// "Manutenção de Ordem de Serviço": shows a closed order and cancels it (its executions given
// back to the km plan and the vehicle) or reopens it. Closing it clears it, asking first over an
// order number typed and not shown.
class TT_dig_serv3 : public QWidget {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_serv3");
    explicit TT_dig_serv3(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void oseExit();
    void cancelamentoClick();
    void reaberturaClick();
    void LimparClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Montar_Lanca(const QList<WorkOrderDefect>& defects);
    void Montar_Lanca2(const QList<WorkOrderService>& services);
    void Montar_Lanca3(const QList<WorkOrderExecutor>& executors);
    // The form's part that keeps the order loaded, keyed by its number: the cancel and the
    // reopening act on it only while the number field shows it under the company it was loaded
    // in. Closing clears the form.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }

    db::Database& db_;
    CompanyCombo* empresas_;
    TIntEdit* ose_;
    QLineEdit *rev_, *daa_, *hoa_, *car_, *lin_, *mot_, *cha_, *daf_, *hof_, *rtan_, *rbom_;
    QComboBox* tip_;
    QRadioButton *nat1_, *nat2_;
    QGroupBox* reposicao_;
    ui::RowsGrid *lanca_, *lanca2_, *lanca3_;
    QPushButton *reabertura_, *cancelamento_;
    // What was read of it: the cancel and the reopening act only while it is stored so.
    WorkOrder order_;
};

} // namespace maintenance
