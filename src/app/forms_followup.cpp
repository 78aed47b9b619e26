/*
 * Registers the forms of the followup namespace and hands the maintenance side its complaint
 * picker. The forms go through addForm(), which takes the name from the class's FormName and
 * builds the form on the main database when it is opened. The picker is a separate hook, set once
 * along with them.
 */
#include "app/form_registry.h"
#include "db/database.h"
#include "followup/breakdown_grid/con_grade.h"
#include "followup/breakdowns/con_ocor.h"
#include "followup/breakdowns/dig_ocor.h"
#include "followup/defect_follow_up/dig_acompanhamento.h"
#include "followup/defect_reports/con_defeitos.h"
#include "followup/defect_reports/con_reclamacoes.h"
#include "followup/engine_moves/con_reti.h"
#include "followup/engine_moves/con_troc.h"
#include "followup/engine_moves/dig_reti.h"
#include "followup/engine_moves/dig_troc.h"
#include "followup/fleet_events/eventos_de_frota.h"
#include "followup/retained_vehicles/con_retidos.h"
#include "followup/retained_vehicles/dig_retidos.h"
#include "followup/service_scheduling/dvo_agendamento.h"
#include "followup/tachograph/con_taco.h"
#include "followup/tachograph/dig_taco.h"
#include "followup/tachograph_occurrences/cad_oco_tacografo.h"
#include "followup/tachograph_occurrences/con_oco_tacografo.h"
#include "followup/vehicle_impediments/carros_impedidos.h"

namespace app {

void registerFollowUpForms(FormRegistry& forms) {
    // A form added here needs a static FormName and a constructor taking the database and the
    // owner; addForm() does not compile without them.
    addForm<followup::TT_dig_ocor>(forms);
    addForm<followup::TT_con_ocor>(forms);
    addForm<followup::Tdvo_grade_ocor>(forms);
    addForm<followup::Tdvo_grade_os>(forms);
    addForm<followup::TT_dig_retidos>(forms);
    addForm<followup::TT_cad_oco_tacografo>(forms);
    addForm<followup::TT_dig_taco>(forms);
    addForm<followup::TT_con_taco>(forms);
    addForm<followup::TT_dig_reti>(forms);
    addForm<followup::TT_con_reti>(forms);
    addForm<followup::TT_dig_troc>(forms);
    addForm<followup::TT_con_troc>(forms);
    addForm<followup::TT_carros_impedidos>(forms);
    addForm<followup::TT_eventos_de_frota>(forms);
    addForm<followup::TT_con_defeitos>(forms);
    addForm<followup::TT_dvo_agendamento>(forms);
    addForm<followup::TT_dig_acompanhamento>(forms);
    // Passed in from here, so that maintenance receives the picker through a setter. Unlike the
    // factories above, this line calls db::Database::main() at registration and not when a form
    // opens, so the main database object must be obtainable by then.
    maintenance::setComplaintPicker(followup::complaintPicker(db::Database::main()));
}

} // namespace app
