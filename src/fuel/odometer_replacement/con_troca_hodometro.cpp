/*
 * Lists the company's odometer replacements and hands the chosen day and vehicle to the form that
 * opened it through onChoose, which must be set before the choice is made.
 */
#include "fuel/odometer_replacement/con_troca_hodometro.h"

#include "core/generic.h"
#include "db/query.h"
#include "fuel/odometer_replacement/odometer_replacement.h"

#include <QTableView>

namespace fuel {

TT_con_troca_hodometro::TT_con_troca_hodometro(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta Trocas de Hodômetro"),
             {{QStringLiteral("DATA"),
               [](const QVariant& v) { return generic::texto_data(db::toDate(v)); }},
              {QStringLiteral("VEÍCULO")},
              {QStringLiteral("HODÔMETRO"),
               [](const QVariant& v) { return Fixed::fromVariant(v).toString(1); },
               Qt::AlignRight | Qt::AlignVCenter}},
             db, parent) {
    resize(420, 320);
}

std::optional<db::ListRequest> TT_con_troca_hodometro::listFor(int column) {
    return odometerReplacementList(generic::cod_empresa.trimmed(), column);
}

void TT_con_troca_hodometro::returnChoice() {
    // For another caller code, without a receiver or on an empty list, nothing is handed back.
    if (callerCode() != u"A" || !onChoose || model()->rowCount() == 0)
        return;
    const int row = grid()->currentIndex().isValid() ? grid()->currentIndex().row() : 0;
    // Positions 0 and 1 rely on the day and vehicle coming first in odometerReplacementList's
    // SELECT.
    onChoose(db::toDate(model()->key(row, 0)), model()->key(row, 1));
}

} // namespace fuel
