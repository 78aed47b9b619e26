/*
 * Form for the analytical report of service requests, with graphic and text output. Both outputs
 * read the fields into one set of parameters, generate the request rows from it and only then
 * print, so a change in the fields takes effect at the next run. The text output also switches a
 * global print orientation for as long as it runs.
 */
#include "reports/maintenance/request_analysis/dvo_pane2.h"

#include "controls/dataedit.h"
#include "core/generic.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace reports::maintenance {

Tdvo_pane2::Tdvo_pane2(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Relatório de Solicitação de Serviço - Analítico"), db,
                  parent) {
    filter_ = requestBounds();
    QGridLayout* choices = nullptr;
    group(QString(), &choices);
    ordem_ = options(QStringLiteral("ordem"), QStringLiteral(" Ordem "), {QStringLiteral("ordem")},
                     {QStringLiteral("Por Data"), QStringLiteral("Por Veículo"),
                      QStringLiteral("Por Motorista"), QStringLiteral("Por Material Aplicado")},
                     1, choices, 0, 0);
    auto* material = new QGroupBox(QStringLiteral(" Em material aplicado... "), this);
    material->setObjectName(QStringLiteral("material"));
    auto* m = new QVBoxLayout(material);
    m->addWidget(new QLabel(QStringLiteral("Apresentar:"), material));
    apresentar_ = new QComboBox(material);
    apresentar_->setObjectName(QStringLiteral("apresentar"));
    // The position in this list is what the parameters are read from: index 1, also the initial
    // choice, means values instead of quantities.
    apresentar_->addItems({QStringLiteral("Quantidade"), QStringLiteral("Valor")});
    apresentar_->setCurrentIndex(1);
    m->addWidget(apresentar_);
    apsub_ = checkBox(QStringLiteral("apsub"), QStringLiteral("Apresentar Subtotal"), true);
    omitir_ = checkBox(QStringLiteral("omitir"), QStringLiteral("Omitir Tarefas de Revisão"));
    omitir2_ = checkBox(QStringLiteral("omitir2"), QStringLiteral("Omitir Revisão"));
    for (QCheckBox* c : {apsub_, omitir_, omitir2_})
        m->addWidget(c);
    choices->addWidget(material, 0, 1);
    addStatus();
    setFirstField(filter_.dat1);
    finishLayout();
}

request_history::Params Tdvo_pane2::params() const {
    request_history::Params p;
    p.session = session();
    p.dat1 = dateOf(filter_.dat1);
    p.dat2 = dateOf(filter_.dat2);
    filter_.into(p);
    // The button id is cast straight to the enum, so the choices listed in the constructor and the
    // values of SortOrder must keep the same order.
    p.ordem = request_history::SortOrder(ordem_->checkedId());
    p.valor = apresentar_->currentIndex() == 1;
    p.subtotal = apsub_->isChecked();
    p.omitir = omitir_->isChecked() || omitir2_->isChecked();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

// Shared by both outputs, and needed before either: they print the rows generated here.
void Tdvo_pane2::fill(const request_history::Params& p) {
    filling(QStringLiteral("O relatório não foi gerado: as linhas das solicitações não foram "
                           "gravadas."),
            [&] { request_history::gerar(database(), p, statusProgress()); });
}

void Tdvo_pane2::runGraphic(Output sender) {
    const request_history::Params p = params();
    fill(p);
    graphicOutput(sender, {request_history::layout(database(), p)});
}

void Tdvo_pane2::runText(Output sender) {
    const request_history::Params p = params();
    fill(p);
    // Printed landscape; the printer routine goes back to portrait when it is done, and so does
    // the form once the viewer closes.
    generic::orientacao_impressao = QStringLiteral("P");
    try {
        textOutput(sender, request_history::Spool, &request_history::writeText, p, p.condensed);
    } catch (...) {
        // The orientation is global and outlives this call, so it is put back on failure too
        // before the exception goes on; otherwise later printing would find it still set to
        // landscape.
        generic::orientacao_impressao = QStringLiteral("R");
        throw;
    }
    generic::orientacao_impressao = QStringLiteral("R");
}

} // namespace reports::maintenance
