// Menu: Digitação > Ordem de Serviço. Rules: maintenance/shared/work_order.h,
// maintenance/shared/service_ceiling.h
#pragma once

#include "controls/typed_guard.h"
#include "core/refusal.h"
#include "core/shown_keys.h"
#include "db/database.h"
#include "maintenance/shared/service_ceiling.h"
#include "maintenance/shared/work_order.h"

#include <QDialog>
#include <functional>

class CompanyCombo;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TCurrencyEdit;
class TDataEdit;
class THoraEdit;
class TIntEdit;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace maintenance {

// The complaints picker of the follow-up: adds the chosen complaints of the vehicle as defect
// lines. Installed by the follow-up when it is built; without it "Associar Reclamações" stays
// disabled.
struct ChosenComplaint {
    qint64 number = 0;
    QString description;
};
using ComplaintPicker = std::function<QList<ChosenComplaint>(QWidget* owner, const QString& caption,
                                                             const QString& vehicle)>;
void setComplaintPicker(ComplaintPicker picker);

// "Ordem de Serviço": finds or numbers an order, fills its header, its defects, executed services
// and executors, opens it, prints it and closes it.
class TT_dig_serv2a : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dig_serv2a");
    explicit TT_dig_serv2a(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // Header exits and buttons.
    void oseExit();
    void carExit();
    void daaExit(TDataEdit* field);
    void revExit();
    void motExit();
    void linExit();
    void rtanExit();
    void rbomExit();
    void AbrirClick();
    void IncluirClick();
    void FecharClick();
    void BitBtn6Click(); // "&Fechamento" of the closing panel
    void LimparClick();
    void ImprimirClick(bool preview);
    void bt_associarClick();

    // Lines.
    void setorExit();
    void grupoExit();
    void codExit();
    void exeExit();
    void exe_codExit();
    void removeLine(int tab, int row); // double click on a grid row
    void judgeDefect(int row, const QString& nat);
    void toggleAssociated(int row); // double click on the associated services
    void markAllAssociated(bool on);

    const WorkOrder& order() const { return order_; }

private:
    // The form's part that keeps what the clerk typed and the order loaded: a stored line acts
    // on that order only while the number field shows it (showsLoaded()).
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
    // The panels, in the order they are built (the order of the tab key).
    QWidget* buildIdentificationPanel();
    QWidget* buildReferencePanel();
    QWidget* buildRefillPanel();
    void buildDefectsTab();
    void buildServicesTab();
    void buildExecutorsTab();
    QWidget* buildAssociatedPanel();
    QWidget* buildClosingPanel();
    QWidget* buildPrintPanel();
    QHBoxLayout* buildButtonRow();

    void reservePanelRoom();
    void topUpExit(TTextEdit* field, const std::optional<Refusal>& refusal);
    void loadParameters();
    void applyParameters();
    void openOrderRule();
    void loadOrder(const WorkOrderHeader& c);
    void showLines();
    void showAssociated();
    void adjustAddButton();
    void setBodyEnabled(bool on);
    void clearVehicle();
    WorkOrderHeader headerOfForm() const;
    bool checkHeader(const QStringList& messages);
    void closePrintPanel();
    bool codeInServices(const QString& code) const;
    void addDefectClick();
    void addServiceClick();
    void addExecutorClick();

    db::Database& db_;
    // Parameters read at opening, with their defaults.
    struct Parameters {
        QString DIGS = QStringLiteral("S"), NUMA = QStringLiteral("S"), DIGD = QStringLiteral("S"),
                INFE = QStringLiteral("S"), TAN = QStringLiteral("S"), OSS = QStringLiteral("S"),
                IMPS = QStringLiteral("S"), ZER = QStringLiteral("N");
        CeilingMode ceiling = CeilingMode::PerChassis;
    } p_;
    VehicleCeiling vehicle_{QStringLiteral("aaa"), 0};
    bool numberProposed_ = false;
    WorkOrder order_;
    struct Associated {
        QString code, description;
        bool marked = false;
    };
    QList<Associated> associated_;

    CompanyCombo* companies_;
    QWidget* body_;
    TIntEdit* ose_;
    QLabel* situacao_;
    QComboBox *tip_, *tip2_, *tip3_, *acao_;
    TTextEdit *car_, *rev_, *lin_, *mot_, *rtan_, *rbom_;
    TDataEdit *daa_, *d1_, *d2_, *exeD1_, *exeD2_, *daf_;
    THoraEdit *hoa_, *h1_, *h2_, *exeH1_, *exeH2_, *hof_;
    QLabel *desRev_, *desLin_, *desSetor_, *desGrupo_, *desExe1_, *exeDe1_;
    TCurrencyEdit* cha_;
    QRadioButton *nat1_, *nat2_, *fecha1_, *fecha2_;
    QGroupBox *reposicao_, *boxDef_, *boxSer_, *boxExe_;
    QTabWidget* paginas_;
    TTextEdit *setor_, *grupo_, *cod_, *exe_, *exeCod_;
    QLineEdit *desc_, *desCod_;
    QLabel* exeLabel_;
    QPushButton *bAssoc_, *btAssociar_, *incluir_, *fechar_, *limpar_, *abrir_, *reimprimir_;
    QPushButton *tankButton_, *pumpButton_, *exeSearch_;
    ui::RowsGrid *lanca_, *lanca2_, *lanca3_, *lanca4_;
    QWidget *fechamento_, *telaImp_, *associatedPanel_;
    TIntEdit* vias_;
};

} // namespace maintenance
