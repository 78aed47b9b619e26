/*
 * Builds the options form of the summarised service request report and turns its controls into the
 * parameters for both outputs. The constructor creates the option groups, and params reads them
 * back by the number of the checked button. The order of the captions is therefore part of the
 * meaning and must be changed together with params. runGraphic and runText each call params
 * afresh, so they print what the form shows at that moment.
 */
#include "reports/maintenance/request_summary/dvo_pane.h"

#include "controls/dataedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>

namespace reports::maintenance {

Tdvo_pane::Tdvo_pane(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Relatório de Solicitação de Serviço - Resumido"), db,
                  parent) {
    filter_ = requestBounds();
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
    // The check captures this and reads both date fields, so filter_ has to be filled before it is
    // set up.
    setEnabling([this] { return bothDates(filter_.dat1, filter_.dat2); });
    setFirstField(filter_.dat1);
    finishLayout();
}

request_defects::Params Tdvo_pane::params() const {
    request_defects::Params p;
    p.session = session();
    p.dat1 = requiredDate(filter_.dat1);
    p.dat2 = requiredDate(filter_.dat2);
    filter_.into(p);
    p.nature = QStringList{QStringLiteral("P"), QStringLiteral("I"), QStringLiteral("F"), {}}.at(
        evento_->checkedId());
    p.tipo = tipo_->checkedId() == 4 ? -1 : tipo_->checkedId();
    p.ordem = request_defects::SortOrder(ordem_->checkedId());
    p.resumo = resumo_->isChecked();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

void Tdvo_pane::runGraphic(Output sender) {
    graphicOutput(sender, {request_defects::layout(database(), params())});
}

void Tdvo_pane::runText(Output sender) {
    // Taken once, so the report and the condensed setting come from the same reading of the form.
    const request_defects::Params p = params();
    textOutput(sender, request_defects::Spool, &request_defects::writeText, p, p.condensed);
}

} // namespace reports::maintenance
