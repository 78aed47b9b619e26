#include "app/form_registry.h"
#include "db/database.h"
#include "reports/fuel/con_med.h"
#include "reports/fuel/dvo_diario.h"
#include "reports/fuel/dvo_kmxab.h"
#include "reports/fuel/dvo_med.h"
#include "reports/fuel/dvo_movements.h"
#include "reports/maintenance/dvo_mov.h"
#include "reports/maintenance/dvo_revisao.h"

namespace app {

namespace {

template <class F> void add(FormRegistry& forms) {
    forms.add(F::FormName, [](QWidget* owner) { return new F(db::Database::main(), owner); });
}

} // namespace

void registerReportForms(FormRegistry& forms) {
    add<reports::fuel::Tdvo_diario>(forms);
    add<reports::fuel::Tdvo_med>(forms);
    add<reports::fuel::Tdvo_kmXab>(forms);
    add<reports::fuel::Tdvo_mbom>(forms);
    add<reports::fuel::Tdvo_odom>(forms);
    add<reports::fuel::TT_con_med>(forms);
    add<reports::maintenance::Tdvo_mov>(forms);
    add<reports::maintenance::Tdvo_revisao>(forms);
}

} // namespace app
