#include "reports/maintenance/tachograph/dvo_taco.h"

#include "controls/dataedit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace reports::maintenance {

namespace {

ReportForm::Options tacoOptions() {
    ReportForm::Options o;
    o.companyCombo = false;
    o.impressaoEnabled = false; // always normal print
    return o;
}

} // namespace

Tdvo_taco::Tdvo_taco(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Relatório de Ocorrências de Tacógrafo"), db, parent,
                  tacoOptions()) {
    QGridLayout* g = periodBounds(dat1_, dat2_, car_, mot_);
    lin_ = bounds(g, 4, QStringLiteral("lin"), QStringLiteral("Linha"), 3);
    oco_ = bounds(g, 5, QStringLiteral("oco"), QStringLiteral("Ocorrência"), 2);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Ocorrência:"), this), 6, 0);
    tip_ = new QComboBox(this);
    tip_->setObjectName(QStringLiteral("tip"));
    tip_->addItems(
        {QStringLiteral("Operacional"), QStringLiteral("Manutenção"), QStringLiteral("<todas>")});
    g->addWidget(tip_, 6, 1);
    ordem_ = options(QStringLiteral("ordem"), QStringLiteral(" Ordem da Consulta "),
                     {QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o3"),
                      QStringLiteral("o4"), QStringLiteral("o5")},
                     {QStringLiteral("Por Data"), QStringLiteral("Por Veículo"),
                      QStringLiteral("Por Ocorrência"), QStringLiteral("Por Linha"),
                      QStringLiteral("Por Motorista")},
                     0);
    setEnabling([this] { return bothDates(dat1_, dat2_); });
    setFirstField(dat1_);
    finishLayout();
}

tachograph_occurrences::Params Tdvo_taco::params() const {
    tachograph_occurrences::Params p;
    p.session = session();
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    car_.into(p.car1, p.car2);
    mot_.into(p.mot1, p.mot2);
    lin_.into(p.lin1, p.lin2);
    oco_.into(p.oco1, p.oco2);
    p.tipo = tachograph_occurrences::Kind(tip_->currentIndex());
    p.ordem = tachograph_occurrences::SortOrder(ordem_->checkedId());
    p.consolidar = consolidated();
    return p;
}

void Tdvo_taco::runGraphic(Output sender) {
    graphicOutput(sender, {tachograph_occurrences::layout(database(), params())}, true);
}

void Tdvo_taco::runText(Output sender) {
    textOutput(sender, tachograph_occurrences::Spool, &tachograph_occurrences::writeText, params(),
               false);
}

} // namespace reports::maintenance
