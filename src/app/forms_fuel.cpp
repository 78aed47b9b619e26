/*
 * Registers the fuel forms, with two look-up forms among them. Each addForm() call stores a small
 * factory under the class's FormName; the form and its controls are made later, when the registry
 * opens it. The order of the calls has no effect, since the registry finds forms by name.
 */
#include "app/form_registry.h"
#include "db/database.h"
#include "fuel/card_import/i_shell.h"
#include "fuel/daily_closing/fechamento.h"
#include "fuel/daily_km/i_km.h"
#include "fuel/fuelling/dig_aba.h"
#include "fuel/fuelling_query/con_abas.h"
#include "fuel/movement_queries/con_dig_rol_hod.h"
#include "fuel/movement_queries/con_mbom.h"
#include "fuel/movement_queries/con_odom.h"
#include "fuel/movement_queries/con_oleo.h"
#include "fuel/odometer_replacement/dig_troca_hodometro.h"
#include "fuel/prices/cad_precos.h"
#include "fuel/special_km/dig_esp.h"
#include "fuel/stock_issue/i_estoque.h"
#include "fuel/tank_and_pump_moves/dig_mbom.h"
#include "fuel/tank_and_pump_moves/dig_odom.h"
#include "fuel/tanks_and_pumps/cad_bomb.h"
#include "fuel/tanks_and_pumps/cad_tanque.h"
#include "fuel/web_service_import/ipiranga.h"
#include "lookups/con_tanque.h"

namespace app {

void registerFuelForms(FormRegistry& forms) {
    addForm<fuel::TT_cad_tanque>(forms);
    addForm<fuel::TT_cad_bomb>(forms);
    addForm<fuel::TT_cad_precos>(forms);
    addForm<fuel::TT_dig_aba>(forms);
    addForm<fuel::TT_dig_esp>(forms);
    addForm<fuel::TT_con_abas>(forms);
    // These two come from the lookups namespace. They are registered here alone: a second
    // registration elsewhere would replace the factory and drop the instance held under that name.
    addForm<lookups::TT_con_tanque>(forms);
    addForm<lookups::TT_con_bomb>(forms);
    addForm<fuel::TT_dig_mbom>(forms);
    addForm<fuel::TT_dig_odom>(forms);
    addForm<fuel::TT_con_mbom>(forms);
    addForm<fuel::TT_con_odom>(forms);
    addForm<fuel::TT_con_oleo>(forms);
    addForm<fuel::TT_con_dig_rol_hod>(forms);
    addForm<fuel::TT_I_estoque>(forms);
    addForm<fuel::TT_fechamento>(forms);
    addForm<fuel::TT_i_shell>(forms);
    addForm<fuel::TT_ipiranga>(forms);
    addForm<fuel::TT_i_km>(forms);
    addForm<fuel::TT_dig_troca_hodometro>(forms);
}

} // namespace app
