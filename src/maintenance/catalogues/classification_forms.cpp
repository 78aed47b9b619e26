/*
 * Defines the registration forms and search pickers of the three maintenance catalogues as data.
 * Each form points to its picker, and both point to the same catalogue, so the three levels share
 * one description of the table. All of them are function statics built on first use, which keeps
 * these pointers valid whichever accessor is called first.
 */
#include "maintenance/catalogues/classification_forms.h"

#include "maintenance/catalogues/catalogues.h"

namespace maintenance {

namespace {

using registry::CatalogueFormField;
using registry::CatalogueFormSpec;
using registry::CataloguePickerSpec;

CataloguePickerSpec picker(const char* name, const char* caption,
                           const registry::Catalogue& catalogue) {
    // Captions hold accented letters, as in "Ocorrências", and need UTF-8 decoding; the names are
    // plain ASCII. The two titles stand in the order of the catalogue's listColumns, code before
    // description.
    return {QString::fromLatin1(name),
            QString::fromUtf8(caption),
            &catalogue,
            {registry::textColumn(QStringLiteral("CÓDIGO")),
             registry::textColumn(QStringLiteral("DESCRIÇÃO"))},
            480};
}

CatalogueFormSpec form(const char* name, const char* caption, const registry::Catalogue& catalogue,
                       int width, const char* hint, const CataloguePickerSpec& picker) {
    CatalogueFormSpec s;
    s.formName = QString::fromLatin1(name);
    s.caption = QString::fromUtf8(caption);
    s.catalogue = &catalogue;
    s.fields = {{catalogue.fields.first().column, QStringLiteral("Edesc"),
                 QStringLiteral("Descrição:"), CatalogueFormField::Control::Text, width}};
    s.searchHint = QString::fromUtf8(hint);
    // Only the address is kept, so the argument must be one of the static pickers; a temporary
    // would leave a dangling pointer.
    s.picker = &picker;
    return s;
}

} // namespace

const CataloguePickerSpec& sectorPicker() {
    static const CataloguePickerSpec s =
        picker("TT_con_setor", "Consulta de Setores", sectorCatalogue());
    return s;
}

const CataloguePickerSpec& groupPicker() {
    static const CataloguePickerSpec s =
        picker("TT_con_grupo", "Consulta de Defeitos", groupCatalogue());
    return s;
}

const CataloguePickerSpec& breakdownPicker() {
    static const CataloguePickerSpec s =
        picker("TT_con_pane", "Consulta Ocorrências de Pane", breakdownCatalogue());
    return s;
}

const CatalogueFormSpec& sectorForm() {
    // The width 40 repeats the one sectorCatalogue gives S_DE; change both together.
    static const CatalogueFormSpec s =
        form("TT_cad_setor", "Cadastro de Setores", sectorCatalogue(), 40, "Consulta Setores",
             sectorPicker());
    return s;
}

const CatalogueFormSpec& groupForm() {
    static const CatalogueFormSpec s =
        form("TT_cad_grupo", "Cadastro de Defeitos", groupCatalogue(), 20, "Consulta Defeitos",
             groupPicker());
    return s;
}

const CatalogueFormSpec& breakdownForm() {
    static const CatalogueFormSpec s = [] {
        // The lambda lets the second field be appended before the object becomes const and shared.
        CatalogueFormSpec k =
            form("TT_cad_pane", "Cadastro de Ocorrências de Pane", breakdownCatalogue(), 30,
                 "Consulta Ocorrências de Pane", breakdownPicker());
        // The item index of "Agrupador:" is the stored grouping value.
        k.fields.append({QStringLiteral("P_AG"),
                         QStringLiteral("agr"),
                         QStringLiteral("Agrupador:"),
                         CatalogueFormField::Control::Choice,
                         0,
                         {},
                         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}});
        return k;
    }();
    return s;
}

// The pointers are never null and stay owned by the accessors, so callers must not delete them.
// Building the list also creates what it refers to: sectorForm calls sectorPicker, which calls
// sectorCatalogue.
QList<const CatalogueFormSpec*> maintenanceCatalogueForms() {
    return {&sectorForm(), &groupForm(), &breakdownForm()};
}

QList<const CataloguePickerSpec*> maintenanceCataloguePickers() {
    // Same order as the forms: sectors, defect groups, breakdowns.
    return {&sectorPicker(), &groupPicker(), &breakdownPicker()};
}

} // namespace maintenance
