// Menu: Digitação > Solicitação de Serviços. Rules: maintenance/service_requests/service_request.h,
// maintenance/service_requests/revision_sheet.h, maintenance/shared/work_order.h
#pragma once

#include "controls/typed_guard.h"
#include "db/database.h"
#include "maintenance/service_requests/service_request.h"
#include "maintenance/service_requests/service_request_print.h"
#include "maintenance/shared/work_order.h"

#include <QWidget>

class CompanyCombo;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurrencyEdit;
class TDataEdit;
class THoraEdit;
class TIntEdit;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace maintenance {

// "Solicitação de Serviços": a new request with the defects the reviser recorded, or an existing
// one shown (and, while open, deleted); its print panel prints it on the layout of the
// parameters.
class TT_dig_serv : public QWidget {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_serv");
    explicit TT_dig_serv(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // Exits, also run by the pickers.
    void oseExit();
    void carExit();
    void daaExit();
    void revExit();
    void motExit();
    void linExit();
    void setorExit();
    void grupoExit();
    void reclamaExit();
    void serExit();

    void IncluirDefeitoClick();
    void removeDefect(int row); // double click on a defect line
    void FecharClick();         // saves the request
    void ExcluirClick();
    void LimparClick();
    void ImprimirClick();

    const QList<WorkOrderDefect>& defects() const { return defects_; }
    // What the text print and the sheet show, as the form holds it now.
    RequestPrintout printout() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The panels, in the order they are built (the order of the tab key).
    QWidget* buildIdentificationPanel();
    QWidget* buildReferencePanel();
    QWidget* buildDefectsPanel();
    QWidget* buildMeasuresPanel();
    QWidget* buildPrintPanel();
    QHBoxLayout* buildButtonRow();

    void activate();
    void showRequest(const WorkOrderHeader& c);
    void showDefects();
    void openPrintPanel();
    void checkDate();
    void printText(int vias);
    void printRevisionSheet(int vias);
    void newRequest();

    db::Database& db_;
    struct Parameters {
        QString NUMA = QStringLiteral("S"), OSS = QStringLiteral("S"), IMPS = QStringLiteral("N"),
                DIG_RECLAMACAO = QStringLiteral("N");
        int IMPS2 = 0;
    } p_;
    QString situacao_;            // status of the request shown; empty for a new one
    qint64 loaded_ = 0;           // the number of the request shown; 0 for a new one
    WorkOrder request_;           // what was read of it: deleted only while stored so
    bool numberProposed_ = false; // the number shown was proposed, it is taken when saving
    QList<WorkOrderDefect> defects_;

    CompanyCombo* empresas_;
    QWidget* body_;
    TIntEdit *ose_, *reclama1_, *tem_, *pol_, *par_, *vias_;
    TDataEdit *daa_, *reclama2_;
    THoraEdit* hoa_;
    TTextEdit *rev_, *car_, *lin_, *mot_, *setor_, *grupo_, *ser_;
    QLabel *desRev_, *desCar1_, *desLin_, *desMot_, *desSetor_, *desGrupo_;
    QLabel *rrS2_, *rrR_, *rrD_;
    QList<QWidget*> complaintFields_; // the complaint fields and their labels
    QComboBox *tip_, *tip2_;
    QLineEdit* desc_;
    TCurrencyEdit* cha_;
    ui::RowsGrid* lanca_;
    QPushButton *excluir_, *incluir_, *fechar_, *linSearch_;
    QGroupBox* telaImp_;
    QLabel* serLabel_;
    // The form's part that keeps what the clerk typed and the request loaded.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
};

} // namespace maintenance
