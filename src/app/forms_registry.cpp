/*
 * Registers the forms of the registry namespace. Most entries pair one class with its FormName;
 * the monitoring registers instead share one class, registered once per kind under the name the
 * kind carries. Every factory takes the main database when the form is opened and the owner from
 * the registry's caller.
 */
#include "app/form_registry.h"
#include "db/database.h"
#include "registry/batteries/cad_bateria.h"
#include "registry/components/cad_componente.h"
#include "registry/components/con_moto.h"
#include "registry/monitoring_equipment/cad_monitoring.h"
#include "registry/monitoring_equipment/dvo_gpsdvrcam.h"
#include "registry/renumbering/i_troca.h"
#include "registry/vehicle_exclusion/i_excluir.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "registry/vehicle_record/cad_veic.h"
#include "registry/vehicle_transfer/i_venda.h"
#include "registry/workshop_equipment/cad_equipamentos.h"

namespace app {

// The fleet registry's forms and its vehicle picker.
void registerRegistryForms(FormRegistry& forms) {
    // The new form is returned as a bare pointer: its owner is its parent, and for a modal run the
    // registry also frees it at the end.
    forms.add(registry::TT_cad_veic::FormName, [](QWidget* owner) {
        return new registry::TT_cad_veic(db::Database::main(), owner);
    });
    forms.add(registry::TT_cad_bateria::FormName, [](QWidget* owner) {
        return new registry::TT_cad_bateria(db::Database::main(), owner);
    });
    forms.add(registry::TT_cad_componente::FormName, [](QWidget* owner) {
        return new registry::TT_cad_componente(db::Database::main(), owner);
    });
    forms.add(registry::TT_con_moto::FormName, [](QWidget* owner) {
        return new registry::TT_con_moto(db::Database::main(), owner);
    });
    forms.add(registry::TT_con_veic::FormName, [](QWidget* owner) {
        return new registry::TT_con_veic(db::Database::main(), owner);
    });
    for (const registry::MonitoringKind& kind : registry::monitoringKinds()) {
        // The id is copied out so that the lambda holds a value of its own. Capturing the loop's
        // reference would tie the factory, which runs much later, to the lifetime of the list of
        // kinds.
        const registry::MonitoringKindId id = kind.id;
        forms.add(kind.formName, [id](QWidget* owner) {
            // The captured id tells the shared class which kind to show; two kinds with the same
            // formName would leave just the later one reachable.
            return new registry::MonitoringRegisterForm(id, db::Database::main(), owner);
        });
    }
    forms.add(registry::TT_cad_equipamentos::FormName, [](QWidget* owner) {
        return new registry::TT_cad_equipamentos(db::Database::main(), owner);
    });
    forms.add(registry::Tdvo_gpsdvrcam::FormName, [](QWidget* owner) {
        return new registry::Tdvo_gpsdvrcam(db::Database::main(), owner);
    });
    forms.add(registry::TT_i_troca::FormName,
              [](QWidget* owner) { return new registry::TT_i_troca(db::Database::main(), owner); });
    forms.add(registry::TT_i_venda::FormName,
              [](QWidget* owner) { return new registry::TT_i_venda(db::Database::main(), owner); });
    forms.add(registry::TT_i_excluir::FormName, [](QWidget* owner) {
        return new registry::TT_i_excluir(db::Database::main(), owner);
    });
}

} // namespace app
