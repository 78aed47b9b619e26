/*
 * A look-up of the company's daily diesel balance, filtered by period alone; it has no code field,
 * so the filter carries empty codes.
 */
#include "fuel/movement_queries/con_oleo.h"

#include <QPushButton>

namespace fuel {

TT_con_oleo::TT_con_oleo(db::Database& db, QWidget* parent)
    : MovementLookup(FormName, QStringLiteral("Consulta Saldo Diário de Oleo Diesel"),
                     {dateColumn(), number("SALDO ANTERIOR"), number("ENTRADAS"), number("SAÍDAS"),
                      number("SALDO FINAL")},
                     db, parent) {
    // Ok closes this window, so it stays usable even when the list is empty.
    setOkAlwaysEnabled(true);
    findChild<QPushButton*>(QStringLiteral("retorna"))->hide();
    resize(560, 400);
}

std::optional<db::ListRequest> TT_con_oleo::list(const MovementFilter& f, int column) {
    return dieselBalanceList(f, column);
}

} // namespace fuel
