#include "app/about.h"
#include "app/form_registry.h"
#include "db/check_tables.h"
#include "db/database.h"

namespace app {

void registerForms() {
    FormRegistry& forms = FormRegistry::instance();
    forms.add(QStringLiteral("Tcheck_tables"),
              [](QWidget* owner) { return new db::Tcheck_tables(db::Database::main(), owner); });
    forms.add(QStringLiteral("TT_about"), [](QWidget* owner) { return new TT_about(owner); });
}

} // namespace app
