/*
 * A look-up of one tank's daily ledger, whose titles stand in the same order as the fields
 * tankMovementList selects.
 */
#include "fuel/movement_queries/con_odom.h"

namespace fuel {

TT_con_odom::TT_con_odom(db::Database& db, QWidget* parent)
    : EntryLookup(FormName, QStringLiteral("Consulta de Movimentação de Tanques"),
                  {dateColumn(), number("SDO.ANTER"), number("ENTRADAS"), number("ENTRADAS"),
                   number("VEÍCULOS"), number("OUTROS"), number("PERDAS"), number("SDO.FINAL")},
                  db, parent) {
    addCodeField(QStringLiteral("tan"), QStringLiteral("Nº do Tanque:"), 3);
    resize(700, 400);
}

std::optional<db::ListRequest> TT_con_odom::list(const MovementFilter& f, int column) {
    // The column number also picks the sort field there, so titles and fields must change
    // together.
    return tankMovementList(f, column);
}

} // namespace fuel
