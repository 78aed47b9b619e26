// Menu: Cadastro > Componentes > Extintor de Incêndio; Cadastro > Equipamentos de Monitoramento e Controle > Módulo GPS, DVR, Câmeras, Módulo Brelum. Rules: registry/monitoring_equipment/monitoring.h
#pragma once

#include "db/database.h"
#include "registry/monitoring_equipment/monitoring.h"
#include "registry/shared/equipment_form.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataEdit;
class TTextEdit;

namespace ui {
class RowsGrid;
}

namespace registry {

// The register of one kind of monitoring equipment (`TT_cad_gps`, `TT_cad_dvr`, `TT_cad_cam`,
// `TT_cad_extintor`, `TT_cad_brelum`, by the kind's form name): include, alter and delete units,
// the list of every unit, the allocation panel and the print panel. The rules live in
// monitoring.h and monitoring_prints.h.
class MonitoringRegisterForm : public EquipmentForm {
    Q_OBJECT
public:
    MonitoringRegisterForm(MonitoringKindId kind, db::Database& db = db::Database::main(),
                           QWidget* parent = nullptr);

    const MonitoringKind& kind() const { return kind_; }

    void FormActivate() override;
    void consultaTitleClick(int column);
    void consultaDblClick();
    void codExit();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick() override;
    // The allocation panel.
    void procurarClick();
    void car2Exit();
    void mod3Exit();
    void DBGrid1DblClick();
    void BitBtn1Click();
    // The print panel.
    void Imprimir2Click();
    void imp1Click();
    void visualizarClick(bool preview);
    // Closes either panel.
    void SairClick();

private:
    QGroupBox* buildRegister();
    QGroupBox* buildAllocation();
    QGroupBox* buildPrint();
    Unit shown() const;
    void resetAllocation();
    QString currentUnit() const;

    const MonitoringKind& kind_;
    db::Database& db_;
    bool copyToVehicle_ = false;
    // The unit the code's exit loaded: what "Alterar" and "&Excluir" act on.
    Unit unit_;

    QGroupBox* cadastro_;
    TTextEdit* cod_;
    QLineEdit *mar_, *ser_, *idi_ = nullptr, *car_, *ult_;
    TDataEdit* ven_ = nullptr;
    QComboBox* con_;
    ui::RowsGrid* consulta_;
    QWidget* buttons_;
    QPushButton *incluir_, *excluir_;

    QGroupBox* alocacao_;
    TDataEdit* dat_;
    TTextEdit* car2_;
    QLineEdit* mod2Text_ = nullptr;
    QComboBox* mod2List_ = nullptr;
    ui::RowsGrid* stock_;
    TTextEdit* mod3_;
    QComboBox* des3_;
    QLineEdit* mot3_;

    QGroupBox* impressao_;
    QRadioButton *imp1_, *imp2_;
    QGroupBox *filtro1_, *filtro2_;
    QComboBox *con10_, *ord10_, *ord20_;
    TTextEdit *mod10_, *mod11_, *mod20_, *mod21_;
    TDataEdit *dat20_, *dat21_;
};

} // namespace registry
