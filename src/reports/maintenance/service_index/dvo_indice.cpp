/*
 * Gathers a closing period and two vehicle kinds on a form and passes them to the service index as
 * one parameter set. The constructor builds the fields and registers the enabling condition, which
 * looks only at the two dates. Both the graphic and the text output take their filter from
 * params(), so the same entries give both the same vehicles and counts.
 */
#include "reports/maintenance/service_index/dvo_indice.h"

#include "controls/dataedit.h"
#include "core/generic.h"

#include <QCheckBox>
#include <QGridLayout>

namespace reports::maintenance {

namespace {

ReportForm::Options indiceOptions() {
    ReportForm::Options o;
    o.consolidarEnabled = false;
    o.impressaoChecked = false;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

Tdvo_indice::Tdvo_indice(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Índice de Serviços Executado por Carro"), db, parent,
                  indiceOptions()) {
    QGridLayout* g = nullptr;
    group(QString(), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    lin1_ = checkBox(QStringLiteral("lin1"), QStringLiteral("Intermunicipal"), true);
    lin2_ = checkBox(QStringLiteral("lin2"), QStringLiteral("Municipal"), true);
    g->addWidget(lin1_, 0, 2);
    g->addWidget(lin2_, 1, 2);
    for (QCheckBox* c : {lin1_, lin2_})
        connect(c, &QCheckBox::clicked, this, &Tdvo_indice::updateEnabling);
    setEnabling([this] { return bothDates(dat1_, dat2_); });
    setFirstField(dat1_);
    finishLayout();
}

service_index::Params Tdvo_indice::params() const {
    service_index::Params p;
    p.session = session();
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    // The dates travel twice: the QDate values are bound to the query, while these texts go
    // unchanged into the heading of the graphic layout.
    p.dat1Text = dat1_->text();
    p.dat2Text = dat2_->text();
    p.intermunicipal = lin1_->isChecked();
    p.municipal = lin2_->isChecked();
    return p;
}

void Tdvo_indice::runGraphic(Output sender) {
    graphicOutput(sender, {service_index::layout(database(), params())});
}

void Tdvo_indice::runText(Output sender) {
    textOutput(sender, service_index::Spool, &service_index::writeText, params(), false);
}

} // namespace reports::maintenance
