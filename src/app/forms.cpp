/*
 * Fills the one FormRegistry with a factory for each form, the general ones here and the others
 * through one function per area. No form is built at this point: a factory runs when the registry
 * is asked to open its form. A name added twice keeps the later factory, so names must differ
 * across the areas.
 */
#include "app/about.h"
#include "app/cad_para.h"
#include "app/form_registry.h"
#include "db/database.h"
#include "lookups/fornec2.h"
#include "ui/check_tables.h"

namespace app {

// Declared here and not in a header; each signature must match its definition in the area's own
// source, or the program does not link.
void registerCatalogueForms(FormRegistry& forms);
void registerFollowUpForms(FormRegistry& forms);
void registerFuelForms(FormRegistry& forms);
void registerMaintenanceForms(FormRegistry& forms);
void registerRegistryForms(FormRegistry& forms);
void registerReportForms(FormRegistry& forms);

void registerForms() {
    FormRegistry& forms = FormRegistry::instance();
    forms.add(QStringLiteral("Tcheck_tables"),
              [](QWidget* owner) { return new ui::Tcheck_tables(db::Database::main(), owner); });
    forms.add(QStringLiteral("TT_about"), [](QWidget* owner) { return new TT_about(owner); });
    forms.add(QStringLiteral("TT_cad_para"),
              [](QWidget* owner) { return new app::TT_cad_para(db::Database::main(), owner); });
    forms.add(QStringLiteral("TT_fornec2"),
              [](QWidget* owner) { return new lookups::TT_fornec2(db::Database::main(), owner); });
    registerCatalogueForms(forms);
    registerFuelForms(forms);
    registerMaintenanceForms(forms);
    registerRegistryForms(forms);
    registerFollowUpForms(forms);
    registerReportForms(forms);
}

} // namespace app
