/*
 * Provides the parameter forms of the pump and the tank movement reports. Each constructor adds
 * the shared period and code filter, and params() gathers the typed values anew for every run. The
 * graphic output gets a finished layout built from the database, while the text output gets a
 * writer function and the parameters to call it with.
 */
#include "reports/fuel/tank_and_pump_moves/dvo_movements.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace reports::fuel {

Tdvo_mbom::Tdvo_mbom(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Relatório de Movimentação de Bombas"), db, parent,
               codeReportOptions()) {
    // The returned field is kept because params() reads the pump number from it.
    bom1_ = addCodeFilter(QStringLiteral("bom1"), QStringLiteral("Nº da Bomba:"));
    consolidar2_ = checkBox(QStringLiteral("consolidar2"), QStringLiteral("Consolidar"));
    consolidar2_->setLayoutDirection(Qt::RightToLeft); // caption left of the box
    body()->addWidget(consolidar2_);
    // Comes last, once the box that only this form has is in the body.
    finishLayout();
}

movements::Params Tdvo_mbom::params() const {
    movements::Params p;
    p.session = session();
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    // Trimmed like the text in the enabling condition, so a code that enables the output is not
    // empty here.
    p.code = bom1_->text().trimmed();
    p.consolidar2 = consolidar2_->isChecked();
    return p;
}

void Tdvo_mbom::runGraphic(Output sender) {
    graphicOutput(sender, {movements::pumpLayout(database(), params())});
}

void Tdvo_mbom::runText(Output sender) {
    // The writer is handed over as a function pointer and not called here.
    textOutput(sender, movements::PumpSpool, &movements::writePump, params(), false);
}

Tdvo_odom::Tdvo_odom(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Relatório de Movimentação de Tanques"), db, parent,
               codeReportOptions()) {
    tan_ = addCodeFilter(QStringLiteral("tan"), QStringLiteral("Nº do Tanque:"));
    finishLayout();
}

// Leaves consolidar2 as Params sets it, since this form has no such box.
movements::Params Tdvo_odom::params() const {
    movements::Params p;
    p.session = session();
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    p.code = tan_->text().trimmed();
    return p;
}

void Tdvo_odom::runGraphic(Output sender) {
    graphicOutput(sender, {movements::tankLayout(database(), params())});
}

void Tdvo_odom::runText(Output sender) {
    textOutput(sender, movements::TankSpool, &movements::writeTank, params(), false);
}

} // namespace reports::fuel
