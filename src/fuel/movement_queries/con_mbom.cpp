/*
 * A look-up of one pump's daily meter readings, with the period and pump code filled in by the
 * shared entry look-up.
 */
#include "fuel/movement_queries/con_mbom.h"

namespace fuel {

TT_con_mbom::TT_con_mbom(db::Database& db, QWidget* parent)
    : EntryLookup(FormName, QStringLiteral("Consulta Movimentação de Bombas"),
                  {dateColumn(), number("HOD.INICIAL"), number("HOD. FINAL"), number("QUANTIDADE"),
                   number("VEÍCULOS"), number("OUTROS"), number("DIFERENÇA")},
                  db, parent) {
    // No second name is given, so this is a single code and not a range.
    addCodeField(QStringLiteral("bom"), QStringLiteral("Indique a Bomba:"), 3);
    resize(640, 400);
}

std::optional<db::ListRequest> TT_con_mbom::list(const MovementFilter& f, int column) {
    return pumpMovementList(f, column);
}

} // namespace fuel
