#include "app/form_registry.h"
#include "db/database.h"
#include "fuel/cad_precos.h"
#include "fuel/cad_tanque.h"
#include "fuel/con_abas.h"
#include "fuel/con_movimentos.h"
#include "fuel/dig_aba.h"
#include "fuel/dig_esp.h"
#include "fuel/dig_movimentos.h"
#include "fuel/dig_troca_hodometro.h"
#include "fuel/fechamento.h"
#include "fuel/i_estoque.h"
#include "fuel/i_km.h"
#include "fuel/i_shell.h"
#include "fuel/ipiranga.h"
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
