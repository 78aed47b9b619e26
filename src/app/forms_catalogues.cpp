/*
 * Registers two generic form classes many times over, once per specification, the registers first
 * and the pickers after them. The specification gives the form its name and is handed to the
 * constructor when the form is opened.
 */
#include "app/form_registry.h"
#include "db/database.h"
#include "maintenance/catalogues/classification_forms.h"
#include "registry/fleet_catalogues/catalogue_forms.h"

namespace app {

// The code-and-description catalogues: long-lived registry forms and their pickers, which the
// menu opens with "Z" to browse.
void registerCatalogueForms(FormRegistry& forms) {
    QList<const registry::CatalogueFormSpec*> registries = registry::fleetCatalogueForms();
    registries += maintenance::maintenanceCatalogueForms();
    // The lambda keeps the pointer and not a copy of the specification, so the specifications must
    // live as long as the registry. The list itself is temporary and may go.
    for (const registry::CatalogueFormSpec* setup : registries)
        forms.add(setup->formName, [setup](QWidget* owner) {
            return new registry::CatalogueForm(*setup, db::Database::main(), owner);
        });
    QList<const registry::CataloguePickerSpec*> pickers = registry::fleetCataloguePickers();
    pickers += maintenance::maintenanceCataloguePickers();
    for (const registry::CataloguePickerSpec* setup : pickers)
        forms.add(setup->formName, [setup](QWidget* owner) {
            return new registry::CataloguePicker(*setup, db::Database::main(), owner);
        });
}

} // namespace app
