// Menu: Cadastro > Serviços e Agregados. Rules: maintenance/service_catalogue/service_catalogue.h,
// maintenance/shared/service_ceiling.h
#pragma once

#include "controls/typed_guard.h"
#include "db/database.h"
#include "maintenance/service_catalogue/service_catalogue.h"
#include "maintenance/shared/service_ceiling.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCurrencyEdit;
class THoraEdit;
class TIntEdit;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace maintenance {

// "Cadastro de Serviços e Agregados": the catalogue on four tabs, its associations and ceilings.
class TT_cad_serv : public QWidget {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_serv");
    static constexpr int Chassis = ServiceLimits::Chassis;

    explicit TT_cad_serv(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // Reads the ceiling mode, resets the grids' sort columns and focuses the code.
    void FormActivate();
    void codExit();
    void setorExit();
    void grupoExit();
    // The exit of cha1..cha15 (row 0..14).
    void chaExit(int row);
    void diaExit();
    void IncluirClick();
    void ExcluirClick();
    void AlterarClick();
    void LimparClick();
    // The search buttons: the code's, the sector's, the group's and those of the chassis rows.
    void consultaGrupoClick();
    void chamaClick(int row);
    // Double clicks on the available and the associated grid.
    void disponiveisDblClick();
    void associadosDblClick();

    // The service as the fields hold it.
    ServiceRecord shown() const;
    CeilingMode modo() const { return modo_; }
    bool gridsOpen() const { return gridsOpen_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The tabs and the buttons, in the order they are built (the order of the tab key).
    QWidget* buildGeneralTab();
    QWidget* buildIdentificationPanel(QWidget* tab);
    QWidget* buildGroupingPanel(QWidget* tab);
    QWidget* buildAutomaticTab();
    QWidget* buildChassisTab();
    QWidget* buildFloorTab();
    QHBoxLayout* buildButtonRow();

    void fill(const ServiceRecord& s);
    // The exit of a code field: its description, or the refusal with the field emptied.
    void codeExit(TTextEdit* field, QLabel* description, const CodeJudgement& j);
    // A refusal of the write: its tab, the warning, the focus on its field.
    void refuse(const Refusal& r);
    void enableButtons(bool incluir, bool found);
    void showGrids(bool show);
    void refreshAssociations();
    QString tipo() const;

    db::Database& db_;
    // The service shown as it was read: altered or deleted only while it is stored so.
    std::optional<ServiceRecord> loaded_;
    CeilingMode modo_ = CeilingMode::PerChassis;
    bool gridsOpen_ = true; // false while the code typed is not registered

    QTabWidget* indice_;
    TTextEdit* cod_;
    QLineEdit *des1_, *des2_, *acao1_, *acao2_;
    THoraEdit* tem_;
    TTextEdit *setor_, *grupo_;
    QLabel *desSetor_, *desGrupo_;
    QRadioButton *sn_, *sr_, *st_, *mul_, *seq_, *uni_, *nivel1_, *nivel2_, *nivel3_;
    TIntEdit *dia_, *dias_;
    QCheckBox *et_, *zk_, *ose_, *omi_;

    ui::RowsGrid *disponiveis_, *associados_;
    QLabel *naoDisp1_, *naoDisp2_;
    QRadioButton *s1_, *s2_, *s3_;

    TCurrencyEdit* tet_;
    QGroupBox *grupoChassi_, *grupoPiso_;
    std::array<TTextEdit*, Chassis> cha_;
    std::array<QLabel*, Chassis> dc_;
    std::array<TCurrencyEdit*, Chassis> te_;
    std::array<TCurrencyEdit*, ServiceLimits::Floors> piso_;

    QPushButton *incluir_, *excluir_, *alterar_;
    // The form's part that keeps what the clerk typed and the service loaded.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
};

// "Tentativa de violação de Chave Primária !" with what was being written and the table.
QString mensagemChavePrimaria(const QString& oQue, const QString& tabela);

} // namespace maintenance
