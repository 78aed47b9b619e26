/*
 * Collects a period and the consolidation choice for the comparison report and hands them, read
 * afresh through params() on each run, to the layout or the text builder in compara.
 */
#include "reports/fuel/dvo_compara.h"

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

compara::Params Tdvo_compara::params() const {
    return {requiredDate(dat1_), requiredDate(dat2_), consolidated()};
}

void Tdvo_compara::closing() {
    clearPeriod();
}

void Tdvo_compara::runGraphic(Output sender) {
    graphicOutput(sender, {compara::graphic(database(), params())});
}

void Tdvo_compara::runText(Output sender) {
    // The constant false matches the print option that options() disables, so no widget is
    // consulted here.
    textOutput(sender, compara::SpoolNumber, &compara::writeText, params(), false);
}

} // namespace reports::fuel
