/*
 * Collects a year, its months and the vehicle choices in a dialog and hands them to the monthly
 * diesel report.
 */
#include "reports/fuel/diesel_per_month/dvo_consumo_diesel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

namespace reports::fuel {

Tdvo_consumo_diesel::Tdvo_consumo_diesel(db::Database& db, QWidget* parent)
    : MonthsForm(FormName, QStringLiteral("Consumo de Diesel por mês"), db, parent, {}, false) {
    addYearAndMonths();
    ativos_ = checkBox(QStringLiteral("ativos"), QStringLiteral("Somente Veículos Ativos"));
    body()->addWidget(ativos_);
    tipoImp()->setEnabled(false); // graphic output only
    finishLayout();
}

monthly_diesel::Params Tdvo_consumo_diesel::params() const {
    // The values go by position into monthly_diesel::Params, where two bools stand side by side:
    // swapped, they would still compile.
    return {year(), boxes(), ativos_->isChecked(), consolidated(), session()};
}

void Tdvo_consumo_diesel::runGraphic(Output sender) {
    graphicOutput(sender, {monthly_diesel::graphic(database(), params())});
}

} // namespace reports::fuel
