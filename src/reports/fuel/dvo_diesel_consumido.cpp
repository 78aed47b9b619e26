/*
 * Collects a year, a choice of months and the consolidation flag and shows the diesel comparison
 * as a layout.
 */
#include "reports/fuel/dvo_diesel_consumido.h"

#include <QComboBox>

namespace reports::fuel {

Tdvo_diesel_consumido::Tdvo_diesel_consumido(db::Database& db, QWidget* parent)
    : MonthsForm(FormName, QStringLiteral("Comparativo de Diesel Consumido por Mês"), db, parent,
                 {}, true) {
    addYearAndMonths();
    tipoImp()->setEnabled(false); // graphic output only
    finishLayout();
}

diesel_consumido::Params Tdvo_diesel_consumido::params() const {
    return {year(), boxes(), consolidated()};
}

void Tdvo_diesel_consumido::runGraphic(Output sender) {
    const diesel_consumido::Params p = params();
    // graphic() receives just the year, so the months and consolidation take effect through
    // fill(), which has to run first.
    diesel_consumido::fill(database(), p);
    graphicOutput(sender, {diesel_consumido::graphic(database(), p.year)});
}

} // namespace reports::fuel
