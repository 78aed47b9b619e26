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

namespace {
template <class F> void add(FormRegistry& forms) {
    forms.add(F::FormName, [](QWidget* owner) { return new F(db::Database::main(), owner); });
}
} // namespace

void registerFuelForms(FormRegistry& forms) {
    add<fuel::TT_cad_tanque>(forms);
    add<fuel::TT_cad_bomb>(forms);
    add<fuel::TT_cad_precos>(forms);
    add<fuel::TT_dig_aba>(forms);
    add<fuel::TT_dig_esp>(forms);
    add<fuel::TT_con_abas>(forms);
    add<lookups::TT_con_tanque>(forms);
    add<lookups::TT_con_bomb>(forms);
    add<fuel::TT_dig_mbom>(forms);
    add<fuel::TT_dig_odom>(forms);
    add<fuel::TT_con_mbom>(forms);
    add<fuel::TT_con_odom>(forms);
    add<fuel::TT_con_oleo>(forms);
    add<fuel::TT_con_dig_rol_hod>(forms);
    add<fuel::TT_I_estoque>(forms);
    add<fuel::TT_fechamento>(forms);
    add<fuel::TT_i_shell>(forms);
    add<fuel::TT_ipiranga>(forms);
    add<fuel::TT_i_km>(forms);
    add<fuel::TT_dig_troca_hodometro>(forms);
}

} // namespace app
