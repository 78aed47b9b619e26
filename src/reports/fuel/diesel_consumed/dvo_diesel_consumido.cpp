/*
 * Stores the comparison of the chosen year with the year before, then prints it from the stored
 * row.
 */
#include "reports/fuel/diesel_consumed/dvo_diesel_consumido.h"

#include <QComboBox>

namespace reports::fuel {

Tdvo_diesel_consumido::Tdvo_diesel_consumido(db::Database& db, QWidget* parent)
    : MonthsForm(FormName, QStringLiteral("Comparativo de Diesel Consumido por Mês"), db, parent,
                 {}, true) {
    addYearAndMonths();
    tipoImp()->setEnabled(false); // graphic output only
    finishLayout();
}

diesel_year_comparison::Params Tdvo_diesel_consumido::params() const {
    return {year(), boxes(), consolidated(), session()};
}

void Tdvo_diesel_consumido::runGraphic(Output sender) {
    const diesel_year_comparison::Params p = params();
    // The layout reads the stored row back, so the fill comes first; one params value keeps
    // company and year equal in both.
    diesel_year_comparison::fill(database(), p);
    graphicOutput(sender, {diesel_year_comparison::graphic(database(), p.session.company, p.year)});
}

} // namespace reports::fuel
