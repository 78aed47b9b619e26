/*
 * Gathers the filters of the tachograph occurrence listing and passes them to the taco report as
 * graphic or text output. The constructor builds the fields and keeps the output buttons tied to
 * both dates, which params() then reads as required. Each output method calls params() afresh, so
 * the report follows the form as it stands at that moment. The type and order choices are cast
 * straight to enums, which makes the order of their captions part of the contract.
 */
#include "reports/maintenance/dvo_taco.h"

#include "controls/dataedit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace reports::maintenance {

namespace {

// A free function, because the options go to the base constructor before any member of the form
// exists.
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
    QGridLayout* g = nullptr;
    group(QString(), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    // The initial bound starts at column 0 and the final one at column 2, so each pair shares a
    // row.
    car1_ = code(g, 2, 0, QStringLiteral("car1"), QStringLiteral("Veículo Inicial:"), 8);
    car2_ = code(g, 2, 2, QStringLiteral("car2"), QStringLiteral("Veículo Final:"), 8);
    mot1_ = code(g, 3, 0, QStringLiteral("mot1"), QStringLiteral("Motorista Inicial:"), 6);
    mot2_ = code(g, 3, 2, QStringLiteral("mot2"), QStringLiteral("Motorista Final:"), 6);
    lin1_ = code(g, 4, 0, QStringLiteral("lin1"), QStringLiteral("Linha Inicial:"), 3);
    lin2_ = code(g, 4, 2, QStringLiteral("lin2"), QStringLiteral("Linha Final:"), 3);
    oco1_ = code(g, 5, 0, QStringLiteral("oco1"), QStringLiteral("Ocorrência Inicial:"), 2);
    oco2_ = code(g, 5, 2, QStringLiteral("oco2"), QStringLiteral("Ocorrência Final:"), 2);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Ocorrência:"), this), 6, 0);
    tip_ = new QComboBox(this);
    tip_->setObjectName(QStringLiteral("tip"));
    // params() casts the index to taco::Tipo, so an item inserted in the middle would shift the
    // later ones. A combo filled from empty starts on its first item, here "Operacional".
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

// The code bounds are passed as the fields hold them, empty ones included, with no check here that
// the first is below the last.
taco::Params Tdvo_taco::params() const {
    taco::Params p;
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    p.car1 = car1_->text();
    p.car2 = car2_->text();
    p.mot1 = mot1_->text();
    p.mot2 = mot2_->text();
    p.lin1 = lin1_->text();
    p.lin2 = lin2_->text();
    p.oco1 = oco1_->text();
    p.oco2 = oco2_->text();
    p.tipo = taco::Tipo(tip_->currentIndex());
    p.ordem = taco::Ordem(ordem_->checkedId());
    p.consolidar = consolidated();
    return p;
}

void Tdvo_taco::runGraphic(Output sender) {
    graphicOutput(sender, {taco::layout(database(), params())}, true);
}

void Tdvo_taco::runText(Output sender) {
    // The fixed false stands where other forms pass their condensed flag, which keeps this text in
    // normal print.
    textOutput(sender, taco::Spool, &taco::writeText, params(), false);
}

} // namespace reports::maintenance
