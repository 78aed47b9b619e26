/*
 * Two parameter forms for the breakdown reports, one for the listing and one for the summary. Each
 * constructor builds the fields, and params() reads them into the plain struct that the report
 * functions take, so those functions do not depend on the widgets. runGraphic() lays the report
 * out and passes the result to graphicOutput(); runText() hands the writer function and the
 * parameters to textOutput(). In both constructors finishLayout() comes last, after the fields
 * exist.
 */
#include "reports/maintenance/breakdowns/dvo_ocor.h"

#include "controls/dataedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>

namespace reports::maintenance {

namespace {

// Built by a free function because the base class needs the options before the form itself exists.
ReportForm::Options breakdownOptions() {
    ReportForm::Options o;
    o.companyCombo = false;
    return o;
}

} // namespace

BreakdownForm::BreakdownForm(const QString& formName, const QString& caption, db::Database& db,
                             QWidget* parent)
    : ListingForm(formName, caption, db, parent, breakdownOptions()) {}

Tdvo_ocor::Tdvo_ocor(db::Database& db, QWidget* parent)
    : BreakdownForm(FormName, QStringLiteral("Relatório de Ocorrências de Pane"), db, parent) {
    QGridLayout* top = nullptr;
    group(QString(), &top);
    // The order of the buttons in these three groups carries meaning: params() turns the checked
    // id straight into a SortOrder, an event code or a type number.
    ordem_ = options(QStringLiteral("ordem"), QStringLiteral(" Ordem "),
                     {QStringLiteral("ordem1"), QStringLiteral("ordem2"), QStringLiteral("ordem3"),
                      QStringLiteral("ordem4")},
                     {QStringLiteral("Por Data"), QStringLiteral("Por Veículo"),
                      QStringLiteral("Por Motorista"), QStringLiteral("Por Ocorrência")},
                     0, top, 0, 0);
    evento_ = options(
        QStringLiteral("evento"), QStringLiteral(" Evento "),
        {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4")},
        {QStringLiteral("Proce&dente"), QStringLiteral("I&mprocedente"),
         QStringLiteral("Sem Ocorrê&ncia"), QStringLiteral("Todos")},
        3, top, 0, 1);
    tipo_ = options(QStringLiteral("tipo"), QStringLiteral(" Tipo "),
                    {QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3"),
                     QStringLiteral("b4"), QStringLiteral("b5")},
                    {QStringLiteral("Largando"), QStringLiteral("Retorno"),
                     QStringLiteral("Socorro"), QStringLiteral("Revisão"), QStringLiteral("Todos")},
                    4, top, 0, 2);
    // Creates the date, vehicle and driver fields through its reference arguments, so it must run
    // before clearOnActivation() and setFirstField() use them.
    QGridLayout* g = periodBounds(dat1_, dat2_, car_, mot_);
    oco_ = bounds(g, 4, QStringLiteral("oco"), QStringLiteral("Ocorrência"), 3);
    detalhado_ = checkBox(QStringLiteral("detalhado"), QStringLiteral("Relatório Detalhado"));
    body()->addWidget(detalhado_);
    clearOnActivation(
        {dat1_, dat2_, car_.lower, car_.upper, mot_.lower, mot_.upper, oco_.lower, oco_.upper});
    setFirstField(dat1_);
    finishLayout();
}

breakdown_list::Params Tdvo_ocor::params() const {
    breakdown_list::Params p;
    p.session = session();
    // A cast without a check: the ids 0 to 3 must follow the enum, so "Por Motorista", 2, is
    // Driver.
    p.ordem = breakdown_list::SortOrder(ordem_->checkedId());
    p.dat1 = dateOf(dat1_);
    p.dat2 = dateOf(dat2_);
    car_.into(p.car1, p.car2);
    mot_.into(p.mot1, p.mot2);
    oco_.into(p.oco1, p.oco2);
    p.evento = QStringList{QStringLiteral("P"), QStringLiteral("I"), QStringLiteral("S"), {}}.at(
        evento_->checkedId());
    p.tipo = tipo_->checkedId() == 4 ? -1 : tipo_->checkedId();
    p.detalhado = detalhado_->isChecked();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

void Tdvo_ocor::runGraphic(Output sender) {
    graphicOutput(sender, {breakdown_list::layout(database(), params())});
}

void Tdvo_ocor::runText(Output sender) {
    const breakdown_list::Params p = params();
    textOutput(sender, breakdown_list::Spool, &breakdown_list::writeText, p, p.condensed);
}

Tdvo_resumo::Tdvo_resumo(db::Database& db, QWidget* parent)
    : BreakdownForm(FormName, QStringLiteral("Resumo dos Defeitos Relatados"), db, parent) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Filtro "), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    // The summary needs both dates, unlike the listing, whose dates are optional; params() below
    // reads them with requiredDate().
    setEnabling([this] { return bothDates(dat1_, dat2_); });
    clearOnActivation({dat1_, dat2_});
    setFirstField(dat1_);
    finishLayout();
}

// The dates decide what is enabled and are registered for clearing on activation, so the test runs
// again after the base class has done its part.
void Tdvo_resumo::activated() {
    ListingForm::activated();
    updateEnabling();
}

breakdown_summary::Params Tdvo_resumo::params() const {
    breakdown_summary::Params p;
    p.session = session();
    p.dat1 = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    // The titles show the dates as typed, next to the parsed values used in the query.
    p.dat1Text = dat1_->text();
    p.dat2Text = dat2_->text();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

void Tdvo_resumo::runGraphic(Output sender) {
    graphicOutput(sender, {breakdown_summary::layout(database(), params())}, true);
}

void Tdvo_resumo::runText(Output sender) {
    const breakdown_summary::Params p = params();
    textOutput(sender, breakdown_summary::Spool, &breakdown_summary::writeText, p, p.condensed);
}

} // namespace reports::maintenance
