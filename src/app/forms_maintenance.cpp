/*
 * Registers the maintenance forms, each under its class's own FormName with a factory that builds
 * it on the main database. The registry calls the factory on the first use of a long-lived form
 * and again for each modal run. The caller of the factory passes the owner, which becomes the
 * form's parent.
 */
#include "app/form_registry.h"
#include "db/database.h"
#include "maintenance/closed_work_orders/dig_serv3.h"
#include "maintenance/km_adjustments/i_ajuste.h"
#include "maintenance/km_adjustments/i_ajuste2.h"
#include "maintenance/km_adjustments/i_ajuste3.h"
#include "maintenance/km_plan/cad_km.h"
#include "maintenance/km_plan/con_km.h"
#include "maintenance/service_catalogue/cad_serv.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "maintenance/service_grouping/ass_servicos.h"
#include "maintenance/service_requests/con_mov.h"
#include "maintenance/service_requests/dig_serv.h"
#include "maintenance/work_orders/con_os.h"
#include "maintenance/work_orders/dig_serv2a.h"

namespace app {

void registerMaintenanceForms(FormRegistry& forms) {
    // Written out in full, this is what addForm() does: same name, same constructor arguments. The
    // lambda captures nothing, so db::Database::main() is called at the moment the form opens and
    // registration touches no database.
    forms.add(maintenance::TT_cad_serv::FormName, [](QWidget* owner) {
        return new maintenance::TT_cad_serv(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_con_serv::FormName, [](QWidget* owner) {
        return new maintenance::TT_con_serv(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_cad_km::FormName, [](QWidget* owner) {
        return new maintenance::TT_cad_km(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_con_km::FormName, [](QWidget* owner) {
        return new maintenance::TT_con_km(db::Database::main(), owner);
    });
    forms.add(maintenance::Tass_servicos::FormName, [](QWidget* owner) {
        return new maintenance::Tass_servicos(db::Database::main(), owner);
    });
    // TT_dig_serv2a, TT_dig_serv and TT_dig_serv3 are separate classes with similar names. Each
    // factory must build the class whose FormName it is stored under, or the menu opens the wrong
    // form without any compile error.
    forms.add(maintenance::TT_dig_serv2a::FormName, [](QWidget* owner) {
        return new maintenance::TT_dig_serv2a(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_con_OS::FormName, [](QWidget* owner) {
        return new maintenance::TT_con_OS(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_dig_serv::FormName, [](QWidget* owner) {
        return new maintenance::TT_dig_serv(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_con_mov::FormName, [](QWidget* owner) {
        return new maintenance::TT_con_mov(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_dig_serv3::FormName, [](QWidget* owner) {
        return new maintenance::TT_dig_serv3(db::Database::main(), owner);
    });
    // The three adjustment forms are likewise independent entries, each with its own name and,
    // when long-lived, its own instance.
    forms.add(maintenance::TT_i_ajuste::FormName, [](QWidget* owner) {
        return new maintenance::TT_i_ajuste(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_i_ajuste2::FormName, [](QWidget* owner) {
        return new maintenance::TT_i_ajuste2(db::Database::main(), owner);
    });
    forms.add(maintenance::TT_i_ajuste3::FormName, [](QWidget* owner) {
        return new maintenance::TT_i_ajuste3(db::Database::main(), owner);
    });
}

} // namespace app
