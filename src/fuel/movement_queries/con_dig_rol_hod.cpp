/*
 * A look-up of turnstile and odometer readings over a period and a vehicle range, re-read by the
 * shared base when a field is left.
 */
#include "fuel/movement_queries/con_dig_rol_hod.h"

#include <QPushButton>

namespace fuel {

TT_con_dig_rol_hod::TT_con_dig_rol_hod(db::Database& db, QWidget* parent)
    : MovementLookup(FormName, QStringLiteral("Digitação de Encerrantes de Roleta e Hodômetro"),
                     {dateColumn(),
                      {QStringLiteral("VEÍCULO")},
                      {QStringLiteral("ROLETA"), {}, Qt::AlignRight | Qt::AlignVCenter},
                      {QStringLiteral("HODÔMETRO"), quantity, Qt::AlignRight | Qt::AlignVCenter}},
                     db, parent) {
    addCodeField(QStringLiteral("car1"), QStringLiteral("Veículo Inicial:"), 8,
                 QStringLiteral("car2"), QStringLiteral("Veículo Final:"));
    for (auto* b : {okButton(), findChild<QPushButton*>(QStringLiteral("retorna"))})
        b->hide();
    resize(560, 420);
}

// The reading list has one fixed order, so just column 0 (DATA) yields a request; a click on
// another title gets nullopt and the remembered column stays 0.
std::optional<db::ListRequest> TT_con_dig_rol_hod::list(const MovementFilter& f, int column) {
    return column == 0 ? turnstileReadingList(f) : std::nullopt;
}

} // namespace fuel
