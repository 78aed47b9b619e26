// Menu: Cadastro > Chassi, Carroceria, Freio, Transmissão; Cadastro > Componentes > Marca do Componente, Tipo de Componente; Consultas > Cadastro > Chassi, Carroceria, Freio, Transmissão, Marca de Componentes, Tipo de Componente. Rules: registry/shared/code_catalogues.h
#pragma once

#include "registry/shared/catalogue_form.h"
#include "registry/shared/catalogue_picker.h"

#include <QByteArray>
#include <QList>

class QLabel;
class QListView;
class QStringListModel;
class QPushButton;

// The registry forms and pickers of the fleet catalogues.
namespace registry {

const CataloguePickerSpec& chassisPicker();        // TT_con_chas
const CataloguePickerSpec& bodyPicker();           // TT_con_carr
const CataloguePickerSpec& brakePicker();          // TT_con_frei
const CataloguePickerSpec& transmissionPicker();   // TT_con_tran
const CataloguePickerSpec& componentTypePicker();  // TT_con_mott
const CataloguePickerSpec& componentBrandPicker(); // TT_con_motm

const CatalogueFormSpec& chassisForm();        // TT_cad_cha
const CatalogueFormSpec& bodyForm();           // TT_cad_carr
const CatalogueFormSpec& brakeForm();          // TT_cad_frei
const CatalogueFormSpec& transmissionForm();   // TT_cad_tran
const CatalogueFormSpec& componentTypeForm();  // TT_tip_componente
const CatalogueFormSpec& componentBrandForm(); // TT_mar_componente

// All of them, for the menu.
QList<const CatalogueFormSpec*> fleetCatalogueForms();
QList<const CataloguePickerSpec*> fleetCataloguePickers();

// The body form's side panel: the picture and the vehicles built on the body.
class BodyPicturePanel : public CatalogueFormPanel {
    Q_OBJECT
public:
    explicit BodyPicturePanel(CatalogueForm& form);

    // The bytes stored by the next inclusion or alteration; empty: null.
    const QByteArray& picture() const { return picture_; }

    void CarregarClick();
    void CarrosClick();

    void lookingUp() override;
    void lookedUp(const QString& code, const CatalogueRecord* found) override;
    void gather(CatalogueRecord& record) const override;
    void cleared() override { lookingUp(); }

private:
    void setPicture(const QByteArray& bytes);

    CatalogueForm& form_;
    QByteArray picture_;
    QLabel* foto_;
    QPushButton* carregar_;
    QPushButton* carros_;
    QListView* todos_;
    QStringListModel* cars() const;
};

} // namespace registry
