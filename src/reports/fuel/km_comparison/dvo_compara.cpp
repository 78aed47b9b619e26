/*
 * Collects a period and a consolidation choice and hands them to operational_km, whose rows go out
 * as a layout or as spool text. Both routes read the form through params(), so they cover the same
 * selection.
 */
#include "reports/fuel/km_comparison/dvo_compara.h"

#include "controls/dataedit.h"

#include <QCheckBox>

namespace reports::fuel {

namespace {

ReportForm::Options options() {
    ReportForm::Options o;
    o.impressaoEnabled = false; // text output is always normal print
    return o;
}

} // namespace

Tdvo_compara::Tdvo_compara(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Relatório Comparativo de Km Operacional X Km Real"), db,
               parent, options()) {
    addFilter(QStringLiteral("dat"), false, false);
    finishLayout();
}

// The members are filled by position, so this order must stay that of operational_km::Params.
operational_km::Params Tdvo_compara::params() const {
    return {requiredDate(dat1_), requiredDate(dat2_), consolidated(), session()};
}

void Tdvo_compara::closing() {
    clearPeriod();
}

void Tdvo_compara::runGraphic(Output sender) {
    graphicOutput(sender, {operational_km::graphic(database(), params())});
}

void Tdvo_compara::runText(Output sender) {
    textOutput(sender, operational_km::SpoolNumber, &operational_km::writeText, params(), false);
}

} // namespace reports::fuel
