/*
 * Shows tanks and pumps in two pickers whose lists depend on who opened them. Picker reads the
 * caller code when the window is shown, before its first listFor call, so the code is ready to go
 * to tankList or pumpList with the clicked column. If they return nothing, the grid stays as it
 * is.
 */
#include "lookups/con_tanque.h"

#include "lookups/tanks_pumps.h"

namespace lookups {

TT_con_tanque::TT_con_tanque(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Tanques"),
             {{QStringLiteral("CÓDIGO")},
              {QStringLiteral("DESCRIÇÃO")},
              {QStringLiteral("TIPO")},
              {QStringLiteral("ALMOX")}},
             db, parent) {
    resize(460, 320);
}

std::optional<db::ListRequest> TT_con_tanque::listFor(int column) {
    return tankList(callerCode(), column);
}

TT_con_bomb::TT_con_bomb(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Bombas"),
             {{QStringLiteral("CÓDIGO")},
              {QStringLiteral("DESCRIÇÃO")},
              {QStringLiteral("LOCALIZAÇÃO")},
              {QStringLiteral("TIPO")}},
             db, parent) {
    resize(460, 320);
}

std::optional<db::ListRequest> TT_con_bomb::listFor(int column) {
    return pumpList(callerCode(), column);
}

} // namespace lookups
