/*
 * Registers the report forms in three groups: fuel, maintenance and registry. Nearly all have a
 * class of their own and go through addForm(); the catalogue reports share one class and are
 * registered from a table. No report is built and no data is read here. What is stored is a name
 * and a factory, and the registry runs the factory when the menu asks for the form.
 */
#include "app/form_registry.h"
#include "db/database.h"
#include "reports/fuel/chassis_monthly_chart/gra_consumo_mensal.h"
#include "reports/fuel/daily/dvo_diario.h"
#include "reports/fuel/diesel_consumed/dvo_diesel_consumido.h"
#include "reports/fuel/diesel_per_month/dvo_consumo_diesel.h"
#include "reports/fuel/diesel_tax_refund/dvo_ressarcimento_icms.h"
#include "reports/fuel/driver_average/dvo_km_mot.h"
#include "reports/fuel/fuellings_and_km/dvo_kmxab.h"
#include "reports/fuel/km_comparison/dvo_compara.h"
#include "reports/fuel/line_average/dvo_media_por_linha.h"
#include "reports/fuel/line_statistics/dvo_estat_linha.h"
#include "reports/fuel/monthly_average/dvo_media_mensal.h"
#include "reports/fuel/period_chart/gr_medias.h"
#include "reports/fuel/period_statistics/dvo_medias.h"
#include "reports/fuel/tank_and_pump_moves/dvo_movements.h"
#include "reports/fuel/vehicle_average/dvo_med.h"
#include "reports/fuel/vehicle_average_lookup/con_med.h"
#include "reports/maintenance/breakdowns/dvo_ocor.h"
#include "reports/maintenance/engine_moves/dvo_engines.h"
#include "reports/maintenance/executed_services/dvo_mov.h"
#include "reports/maintenance/km_projection/dvo_varnel.h"
#include "reports/maintenance/request_analysis/dvo_pane2.h"
#include "reports/maintenance/request_summary/dvo_pane.h"
#include "reports/maintenance/retained_vehicles/dvo_retidos.h"
#include "reports/maintenance/revision_efficacy/dvo_eficacia.h"
#include "reports/maintenance/revision_orders/dvo_revisao.h"
#include "reports/maintenance/revision_plan_km/dvo_km.h"
#include "reports/maintenance/service_index/dvo_indice.h"
#include "reports/maintenance/tachograph/dvo_taco.h"
#include "reports/maintenance/work_order_hours/dvo_compara_os.h"
#include "reports/registry/batteries/dvo_bateria.h"
#include "reports/registry/catalogues/dvo_catalogue.h"
#include "reports/registry/components/dvo_motor.h"
#include "reports/registry/costs/dvo_custo.h"
#include "reports/registry/fleet_age/dvo_idade.h"
#include "reports/registry/services/dvo_serv.h"
#include "reports/registry/vehicles/dvo_veic.h"

namespace app {

void registerReportForms(FormRegistry& forms) {
    // The name comes from the class and not from this list, so a report whose FormName changes
    // must change in the menu table too; otherwise its menu item finds no registered form.
    addForm<reports::fuel::Tdvo_diario>(forms);
    addForm<reports::fuel::Tdvo_med>(forms);
    addForm<reports::fuel::Tdvo_kmXab>(forms);
    addForm<reports::fuel::Tdvo_mbom>(forms);
    addForm<reports::fuel::Tdvo_odom>(forms);
    // A look-up form among the reports; it is registered in the same way and needs the same
    // constructor.
    addForm<reports::fuel::TT_con_med>(forms);
    addForm<reports::fuel::Tdvo_ressarcimento_icms>(forms);
    addForm<reports::fuel::Tdvo_compara>(forms);
    addForm<reports::fuel::Tdvo_consumo_diesel>(forms);
    addForm<reports::fuel::Tdvo_diesel_consumido>(forms);
    addForm<reports::fuel::Tgra_consumo_mensal>(forms);
    addForm<reports::fuel::Tdvo_estatLinha>(forms);
    addForm<reports::fuel::Tdvo_media_por_linha>(forms);
    addForm<reports::fuel::Tdvo_media_mensal>(forms);
    addForm<reports::fuel::Tdvo_medias>(forms);
    addForm<reports::fuel::Tgr_medias>(forms);
    addForm<reports::fuel::Tdvo_km_mot>(forms);
    // From here on the maintenance reports. The grouping is for the reader: the registry keeps one
    // flat table, so a form name must be unique across the groups and the other areas as well.
    addForm<reports::maintenance::Tdvo_mov>(forms);
    addForm<reports::maintenance::Tdvo_revisao>(forms);
    addForm<reports::maintenance::Tdvo_retif>(forms);
    addForm<reports::maintenance::Tdvo_troca>(forms);
    addForm<reports::maintenance::Tdvo_taco>(forms);
    addForm<reports::maintenance::Tdvo_ocor>(forms);
    addForm<reports::maintenance::Tdvo_resumo>(forms);
    addForm<reports::maintenance::Tdvo_indice>(forms);
    // Two classes, not two settings of one: Tdvo_pane and Tdvo_pane2 each have their own FormName,
    // and equal names would make the second replace the first.
    addForm<reports::maintenance::Tdvo_pane>(forms);
    addForm<reports::maintenance::Tdvo_pane2>(forms);
    addForm<reports::maintenance::Tdvo_eficacia>(forms);
    addForm<reports::maintenance::Tdvo_compara_os>(forms);
    addForm<reports::maintenance::Tdvo_retidos>(forms);
    addForm<reports::maintenance::Tdvo_km>(forms);
    addForm<reports::maintenance::Tdvo_varnel>(forms);
    // One form class serves every catalogue in the table; the member gives both the name to
    // register and the data for the constructor. A catalogue added to the table is registered
    // without a change here.
    for (const reports::registry::catalogue::CatalogueMember& m :
         reports::registry::catalogue::members())
        forms.add(m.form, [&m](QWidget* owner) {
            // The lambda holds a reference to the table's element, used each time the report
            // opens. The elements must therefore stay where they are for the whole run; a list
            // returned by value would leave the reference dangling.
            return new reports::registry::CatalogueReportForm(m, db::Database::main(), owner);
        });
    // The registry reports with classes of their own, again through addForm().
    addForm<reports::registry::Tdvo_serv>(forms);
    addForm<reports::registry::Tdvo_bateria>(forms);
    addForm<reports::registry::Tdvo_idade>(forms);
    addForm<reports::registry::Tdvo_motor>(forms);
    addForm<reports::registry::Tdvo_veic>(forms);
    addForm<reports::registry::Tdvo_custo2_por_carro>(forms);
    addForm<reports::registry::Tdvo_custo_manut_tessa>(forms);
    addForm<reports::registry::Tdvo_custo_frota>(forms);
}

} // namespace app
