/*
 * Supplies a picker with its title, two columns and size, and passes the requested column to
 * costCentreList, which builds the list request.
 */
#include "lookups/con_centro.h"

#include "lookups/lists.h"

namespace lookups {

TT_con_centro::TT_con_centro(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Centro de Custo"),
             {{QStringLiteral("CODIGO")}, {QStringLiteral("DESCRICAO")}}, db, parent) {
    resize(420, 360);
}

std::optional<db::ListRequest> TT_con_centro::listFor(int column) {
    return costCentreList(column);
}

} // namespace lookups
