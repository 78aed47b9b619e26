/*
 * Takes a revision service and a range of sectors and sends the efficacy layout to the graphic
 * output. The code is looked up when its field is left and its description appears beside it.
 * Output waits until the code and both bounds are filled; then params() packs the fields with the
 * session, and layout() does the querying and drawing.
 */
#include "reports/maintenance/revision_efficacy/dvo_eficacia.h"

#include "controls/edit_control.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "maintenance/service_catalogue/service_catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace reports::maintenance {

namespace {

// The report's Params has no member for consolidation or condensed print, so the base form's two
// choices are switched off.
ReportForm::Options eficaciaOptions() {
    ReportForm::Options o;
    o.consolidarEnabled = false;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

Tdvo_eficacia::Tdvo_eficacia(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Eficácia de Revisão"), db, parent, eficaciaOptions()) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Referência "), &g);
    cod_ = code(g, 0, 0, QStringLiteral("cod"), QStringLiteral("Revisão:"), 3);
    desSer_ = new QLabel(this);
    desSer_->setObjectName(QStringLiteral("des_ser"));
    desSer_->setFrameShape(QFrame::Panel);
    desSer_->setFrameShadow(QFrame::Sunken);
    g->addWidget(desSer_, 0, 2, 1, 2);
    set_ = bounds(g, 1, QStringLiteral("set"), QStringLiteral("Setor"), 2);
    tipoImp()->setEnabled(false);
    connect(static_cast<EditControl*>(cod_), &EditControl::exited, this, &Tdvo_eficacia::codExit);
    for (QLineEdit* e : {set_.lower, set_.upper})
        watchForEnabling(static_cast<EditControl*>(e));
    setEnabling([this] {
        return !cod_->text().trimmed().isEmpty() && !set_.lower->text().trimmed().isEmpty() &&
               !set_.upper->text().trimmed().isEmpty();
    });
    setFirstField(cod_);
    finishLayout();
}

void Tdvo_eficacia::codExit() {
    // Cleared first, so an empty or unknown code does not keep the previous description.
    desSer_->clear();
    if (!cod_->text().trimmed().isEmpty()) {
        // Services belong to no company.
        if (const auto service = ::maintenance::readService(database(), cod_->text())) {
            desSer_->setText(service->S_DE1);
        } else {
            dialogs::information(QStringLiteral("Serviço não encontrado."), this);
            cod_->clear();
            cod_->setFocus();
        }
    }
    // cod_ is not among the fields given to watchForEnabling, so the buttons are re-evaluated
    // here, also after a refused code was cleared.
    updateEnabling();
}

revision_efficacy::Params Tdvo_eficacia::params() const {
    revision_efficacy::Params p{cod_->text(), {}, {}, session()};
    set_.into(p.set1, p.set2);
    return p;
}

void Tdvo_eficacia::runGraphic(Output sender) {
    graphicOutput(sender, {revision_efficacy::layout(database(), params())});
}

} // namespace reports::maintenance
