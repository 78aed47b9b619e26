/*
 * Collects the filters of a summarised service request listing and hands them to the pane report.
 * The constructor builds the fields and ties the output buttons to the two dates, because params()
 * reads both as required. At output time params() turns the widgets into one set of values, which
 * runGraphic() gives to the layout and runText() to the text writer. The choice groups are read by
 * button id, so the caption order here and the conversions in params() have to change together.
 */
#include "reports/maintenance/dvo_pane.h"

#include "controls/dataedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>

namespace reports::maintenance {

Tdvo_pane::Tdvo_pane(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Relatório de Solicitação de Serviço - Resumido"), db,
                  parent) {
    QGridLayout* g = nullptr;
    group(QString(), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    car_ = bounds(g, 2, QStringLiteral("car"), QStringLiteral("Veículo"), 8);
    mot_ = bounds(g, 3, QStringLiteral("mot"), QStringLiteral("Motorista"), 6);
    set_ = bounds(g, 4, QStringLiteral("set"), QStringLiteral("Setor"), 2);
    gru_ = bounds(g, 5, QStringLiteral("gru"), QStringLiteral("Grupo"), 2);
    QGridLayout* choices = nullptr;
    group(QString(), &choices);
    evento_ =
        options(QStringLiteral("evento"), QStringLiteral(" Natureza "), {QStringLiteral("evento")},
                {QStringLiteral("Procedente"), QStringLiteral("Improcedente"),
                 QStringLiteral("Pendente"), QStringLiteral("Todos")},
                3, choices, 0, 0);
    tipo_ = options(QStringLiteral("tipo"), QStringLiteral(" Tipo "), {QStringLiteral("tipo")},
                    {QStringLiteral("Largando (encerrando viagens)"),
                     QStringLiteral("Retorno (suprimindo viagens)"),
                     QStringLiteral("Socorro (atendimento na rua)"),
                     QStringLiteral("Revisão (programação)"), QStringLiteral("Todos")},
                    4, choices, 0, 1);
    ordem_ = options(QStringLiteral("ordem"), QStringLiteral(" Ordem "), {QStringLiteral("ordem")},
                     {QStringLiteral("Por Data"), QStringLiteral("Por Veículo"),
                      QStringLiteral("Por Motorista")},
                     0, choices, 0, 2);
    resumo_ = checkBox(QStringLiteral("resumo"), QStringLiteral("Somente Resumo"));
    body()->addWidget(resumo_);
    setEnabling([this] { return bothDates(dat1_, dat2_); });
    setFirstField(dat1_);
    finishLayout();
}

pane::Params Tdvo_pane::params() const {
    pane::Params p;
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    car_.into(p.car1, p.car2);
    mot_.into(p.mot1, p.mot2);
    set_.into(p.set1, p.set2);
    gru_.into(p.gru1, p.gru2);
    p.natureza = QStringList{QStringLiteral("P"), QStringLiteral("I"), QStringLiteral("F"), {}}.at(
        evento_->checkedId());
    p.tipo = tipo_->checkedId() == 4 ? -1 : tipo_->checkedId();
    p.ordem = pane::Ordem(ordem_->checkedId());
    p.resumo = resumo_->isChecked();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

void Tdvo_pane::runGraphic(Output sender) {
    graphicOutput(sender, {pane::layout(database(), params())});
}

void Tdvo_pane::runText(Output sender) {
    // Read once, so the writer and the print mode argument work from the same state of the form.
    const pane::Params p = params();
    textOutput(sender, pane::Spool, &pane::writeText, p, p.condensed);
}

} // namespace reports::maintenance
