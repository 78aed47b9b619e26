/*
 * Offers the active lines in a picker that leaves the querying to lineList: Picker calls listFor
 * with column 0 on showing, then with the column of a clicked title.
 */
#include "lookups/con_linh.h"

#include "lookups/lists.h"

namespace lookups {

TT_con_linh::TT_con_linh(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Linhas"),
             {{QStringLiteral("CÓDIGO")},
              {QStringLiteral("DESCRIÇÃO")},
              {QStringLiteral("GUIAS/VIAG"), {}, Qt::AlignRight | Qt::AlignVCenter}},
             db, parent) {
    resize(520, 380);
}

std::optional<db::ListRequest> TT_con_linh::listFor(int column) {
    return lineList(column);
}

} // namespace lookups
