/*
 * Puts a filter form in front of the vehicle consumption report. The constructor adds the period
 * and deviation fields to the inherited ones and closes with `finishLayout`; both run methods then
 * read the filter afresh through `params` and pass it to the report's layout or text writer.
 */
#include "reports/fuel/vehicle_average/dvo_med.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"

#include <QCheckBox>
#include <QLineEdit>

namespace reports::fuel {

namespace {

ReportForm::Options averageOptions() {
    ReportForm::Options o;
    o.impressaoEnabled = false; // always normal print
    return o;
}

} // namespace

Tdvo_med::Tdvo_med(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Relatório de Consumo por Carro"), db, parent,
               averageOptions()) {
    addFilter(QStringLiteral("dat"), true, true);
    addDeviation(QStringLiteral("Somente veículos com Média INFERIOR a"),
                 QStringLiteral("Somente veículos com Média SUPERIOR a"));
    // `clicked` answers the user's action; a `setChecked` from code does not emit it and would
    // need its own call to `updateEnabling`.
    connect(consolidar(), &QCheckBox::clicked, this, &Tdvo_med::updateEnabling);
    finishLayout();
}

vehicle_consumption::Params Tdvo_med::params() const {
    return consumptionFilter();
}

void Tdvo_med::closing() {
    dat1_->setText(TDataEdit::Blank);
    dat2_->setText(TDataEdit::Blank);
}

void Tdvo_med::runGraphic(Output sender) {
    graphicOutput(sender, {vehicle_consumption::graphic(database(), params())});
}

void Tdvo_med::runText(Output sender) {
    textOutput(sender, vehicle_consumption::SpoolNumber, &vehicle_consumption::writeText, params(),
               false);
}

} // namespace reports::fuel
