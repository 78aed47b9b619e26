// Menu: Cadastro > Componentes > Equipamentos da  Manutenção. Rules: registry/workshop_equipment/workshop.h
#pragma once

#include "db/database.h"
#include "registry/shared/equipment_form.h"
#include "registry/workshop_equipment/workshop.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataEdit;
class TIntEdit;

namespace ui {
class RowsGrid;
}

namespace registry {

// "Equipamentos da Manutenção": the current company's workshop equipment with its periodic
// revision services, the listing and the checklist (workshop.h holds the rules).
class TT_cad_equipamentos : public EquipmentForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_equipamentos");
    explicit TT_cad_equipamentos(db::Database& db = db::Database::main(),
                                 QWidget* parent = nullptr);

    void FormActivate() override;
    void consulta1TitleClick();
    void Query1AfterScroll();
    void consulta1DblClick();
    void codExit();
    void IncluirClick();
    void ExcluirClick();
    void LimparClick() override;
    // The services panel.
    void consulta2DblClick();
    void ser_inClick();
    void ser_exClick();
    void ser_saClick();
    // The print panel.
    void Imprimir2Click();
    void imp1Click();
    void visualizarClick(bool preview);
    void Label15Click();

private:
    QGroupBox* buildServices();
    QGroupBox* buildPrint();
    int currentEquipment() const;
    void resetService();
    // The service panel's equipment and sequence: kept as numbers, shown in the labels.
    void setServiceKey(int equipment, int sequence);
    QString company() const;

    db::Database& db_;
    QGroupBox* cadastro_;
    TIntEdit* cod_;
    QLineEdit *des_, *mar_, *ser_;
    TDataEdit* aqu_;
    QComboBox* con_;
    ui::RowsGrid* consulta1_;
    ui::RowsGrid* consulta2_;
    QWidget* buttons_;
    QPushButton *incluir_, *excluir_, *imprimir2_;

    QGroupBox* servicos_;
    QLabel *serEqu_, *serSeq_;
    int serviceEquipment_ = 0;
    int serviceSequence_ = 0;
    // What "Alterar", "&Excluir" and the service's "Excluir" act on: the equipment the code's
    // exit loaded and the service the list gave the panel.
    Equipment equipment_;
    EquipmentService service_;
    QLineEdit* serDes_;
    QComboBox* serPer_;
    QPushButton *serIn_, *serEx_;

    QGroupBox* impressao_;
    QRadioButton *imp1_, *imp2_;
    QGroupBox* filtro_;
    TDataEdit* dat20_;
};

} // namespace registry
