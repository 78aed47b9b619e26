// Menu: Cadastro > Setores; Cadastro > Cadastro de Defeitos; Cadastro > Ocorrências de Pane; Consultas > Cadastro > Ocorrências de Pane. Opened from: Digitação > Solicitação de Serviços; Digitação > Veículos Tecnicamente Retidos; Cadastro > Serviços e Agregados. Rules: maintenance/catalogues/catalogues.h
#pragma once

#include "registry/shared/catalogue_form.h"
#include "registry/shared/catalogue_picker.h"

#include <QList>

// The registry forms and pickers of sectors, defect groups and breakdown types.
namespace maintenance {

const registry::CataloguePickerSpec& sectorPicker();    // TT_con_setor
const registry::CataloguePickerSpec& groupPicker();     // TT_con_grupo
const registry::CataloguePickerSpec& breakdownPicker(); // TT_con_pane

const registry::CatalogueFormSpec& sectorForm();    // TT_cad_setor
const registry::CatalogueFormSpec& groupForm();     // TT_cad_grupo
const registry::CatalogueFormSpec& breakdownForm(); // TT_cad_pane

QList<const registry::CatalogueFormSpec*> maintenanceCatalogueForms();
QList<const registry::CataloguePickerSpec*> maintenanceCataloguePickers();

} // namespace maintenance
