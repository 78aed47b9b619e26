/*
 * Builds the form that picks order, service type, safety margin, vehicles and services for the km
 * plan report, and turns them into one Params value. Each output path takes that snapshot, has
 * km_plan_standing::fill rebuild the session's MANTEMPO rows from it, and then hands the same
 * snapshot to the graphic or text writer. The fill has to come first, because both writers print
 * whatever rows the session holds. The two margin fields exclude each other through margemClick(),
 * and selCodExit() feeds the list of single service codes.
 */
#include "reports/maintenance/revision_plan_km/dvo_km.h"

#include "controls/currencyedit.h"
#include "controls/edit_control.h"
#include "core/generic.h"
#include "reports/base/report_query.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace reports::maintenance {

Tdvo_km::Tdvo_km(db::Database& db, QWidget* parent)
    : ListingForm(FormName,
                  QStringLiteral("Emissão de Km de Serviços e Agregados - Plano de Revisão"), db,
                  parent) {
    QGridLayout* choices = nullptr;
    group(QString(), &choices);
    ordem_ = options(QStringLiteral("ordem"), QStringLiteral(" Ordem "),
                     {QStringLiteral("ord1"), QStringLiteral("ord2"), QStringLiteral("ord3"),
                      QStringLiteral("ord4")},
                     {QStringLiteral("Por Veículo"), QStringLiteral("Por Serviço"),
                      QStringLiteral("Por Km excedida"), QStringLiteral("Por Ultima Execução")},
                     0, choices, 0, 0);
    tipo_ = options(
        QStringLiteral("tipo"), QStringLiteral(" Tipo "),
        {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s4")},
        {QStringLiteral("Serviço Normal"), QStringLiteral("Revisão"),
         QStringLiteral("Tarefa de Revisão"), QStringLiteral("Todos")},
        1, choices, 0, 1);
    QGroupBox* margens = new QGroupBox(QStringLiteral("Margem de Segurança"), this);
    margens->setObjectName(QStringLiteral("margem"));
    auto* m = new QGridLayout(margens);
    margem1_ = new QRadioButton(QStringLiteral("Km"), margens);
    margem1_->setObjectName(QStringLiteral("margem1"));
    margem2_ = new QRadioButton(QStringLiteral("Percentual"), margens);
    margem2_->setObjectName(QStringLiteral("margem2"));
    margem1_->setChecked(true);
    int row = 0;
    // Each pass makes the value field of one radio button and stores it through the member's
    // address, so margem11_ goes with Km and margem12_ with the percentage. Both buttons share
    // margemClick(), connected to clicked, which answers the user and not setChecked().
    for (auto [button, edit, name] : {std::tuple{margem1_, &margem11_, "margem11"},
                                      std::tuple{margem2_, &margem12_, "margem12"}}) {
        auto* e = new TCurrencyEdit(margens);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
        e->setValue(Fixed());
        *edit = e;
        m->addWidget(button, row, 0);
        m->addWidget(e, row++, 1);
        connect(button, &QRadioButton::clicked, this, &Tdvo_km::margemClick);
    }
    // Km was checked by code and not by a click, so margemClick() has not run and the percentage
    // field must be disabled here to match.
    margem12_->setEnabled(false);
    choices->addWidget(margens, 0, 2);

    QGridLayout* g = nullptr;
    group(QString(), &g);
    car_ = bounds(g, 0, QStringLiteral("car"), QStringLiteral("Veículo"), 8);
    servico_ = bounds(g, 1, QStringLiteral("servico"), QStringLiteral("Servico"), 3);
    selCod_ = code(g, 2, 0, QStringLiteral("sel_cod"), QStringLiteral("Código Intercalado:"), 3);
    selServicos_ = new QListWidget(this);
    selServicos_->setObjectName(QStringLiteral("sel_servicos"));
    selServicos_->setSortingEnabled(true);
    selServicos_->setMaximumHeight(60);
    g->addWidget(selServicos_, 2, 2, 1, 3);
    // exited belongs to EditControl while the member is held as a QLineEdit, so this cast relies
    // on code() having created an EditControl.
    connect(static_cast<EditControl*>(selCod_), &EditControl::exited, this, &Tdvo_km::selCodExit);
    // Deleting a QListWidgetItem also takes it out of its list, so a double click withdraws the
    // code from the filter.
    connect(selServicos_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { delete item; });
    vencidas_ = checkBox(QStringLiteral("vencidas"), QStringLiteral("Somente Km´s vencidas"));
    pendentes_ =
        checkBox(QStringLiteral("pendentes"), QStringLiteral("Somente Serviços Pendentes"));
    agregados_ =
        checkBox(QStringLiteral("agregados"), QStringLiteral("Não imprimir Serviços Associados"));
    g->addWidget(vencidas_, 3, 0, 1, 2);
    g->addWidget(pendentes_, 4, 0, 1, 2);
    g->addWidget(agregados_, 5, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Apresentar em Relatório:"), this), 3, 2);
    // The order of the two items matters: params() turns index 1 into bodyModel. The choice swaps
    // one column of the graphic layout; the text report does not look at it.
    apr_ = new QComboBox(this);
    apr_->setObjectName(QStringLiteral("apr"));
    apr_->addItems({QStringLiteral("Ultima Execução"), QStringLiteral("Modelo da Carroceria")});
    g->addWidget(apr_, 3, 3);
    // The room left goes to a last column, under the list: the fields' columns are no wider than
    // their fields, so the captions' columns would take it.
    g->setColumnStretch(4, 1);
    auto* ultima = new QGroupBox(this);
    auto* u = new QGridLayout(ultima);
    u->addWidget(new QLabel(QStringLiteral("Última atualização de Km:"), ultima), 0, 0);
    dataKm_ = new QLineEdit(ultima);
    dataKm_->setObjectName(QStringLiteral("data_km"));
    u->addWidget(dataKm_, 0, 1);
    // The date is for display only: activated() loads it, and params() passes the text on to the
    // header of the graphic layout.
    ultima->setEnabled(false);
    body()->addWidget(ultima);
    addStatus();
    setFirstField(car_.lower);
    finishLayout();
}

void Tdvo_km::activated() {
    const QVariant d = parameter(database(), QStringLiteral("P_DATA_KM"));
    dataKm_->setText(::generic::texto_data(db::toDate(d)));
}

// Zeroes both values on every click, even on the button already chosen, then enables the field of
// the checked mode. A figure typed under one mode thus cannot be taken for the other: 500 typed as
// Km is gone after switching to Percentual, not read as 500 %.
void Tdvo_km::margemClick() {
    const bool byKm = margem1_->isChecked();
    margem11_->setValue(Fixed());
    margem12_->setValue(Fixed());
    margem11_->setEnabled(byKm);
    margem12_->setEnabled(!byKm);
}

// An empty field returns early, so the user can tab past it. Otherwise the code joins the list and
// focus comes back for the next one. Repeated codes are not filtered out; they only repeat a value
// in the SQL IN list.
void Tdvo_km::selCodExit() {
    const QString code = selCod_->text().trimmed();
    if (code.isEmpty())
        return;
    selServicos_->addItem(code);
    selCod_->clear();
    selCod_->setFocus();
}

// The button ids are cast straight to the enums, so ids and enumerator values must stay aligned
// when an option is added or moved. Listed codes are collected even if a service range is typed as
// well; km_plan_standing::fill decides between them, and the range wins.
km_plan_standing::Params Tdvo_km::params() const {
    km_plan_standing::Params p;
    p.session = session();
    p.ordem = km_plan_standing::SortOrder(ordem_->checkedId());
    car_.into(p.car1, p.car2);
    p.tipo = km_plan_standing::Kind(tipo_->checkedId());
    p.margem =
        margem1_->isChecked() ? km_plan_standing::Margin::Km : km_plan_standing::Margin::Percentage;
    p.margem11 = margem11_->value();
    p.margem12 = margem12_->value();
    p.vencidas = vencidas_->isChecked();
    p.pendentes = pendentes_->isChecked();
    p.agregados = agregados_->isChecked();
    p.bodyModel = apr_->currentIndex() == 1;
    servico_.into(p.servico1, p.servico2);
    for (int i = 0; i < selServicos_->count(); ++i)
        p.selectedServices << selServicos_->item(i)->text();
    p.dataKm = dataKm_->text();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    return p;
}

void Tdvo_km::fill(const km_plan_standing::Params& p) {
    filling(QStringLiteral("A lista de km não foi gerada: nenhuma linha foi gravada."),
            [&] { km_plan_standing::fill(database(), p, statusProgress()); });
}

void Tdvo_km::runGraphic(Output sender) {
    const km_plan_standing::Params p = params();
    fill(p);
    graphicOutput(sender, {km_plan_standing::layout(database(), p)});
}

void Tdvo_km::runText(Output sender) {
    const km_plan_standing::Params p = params();
    fill(p);
    // Printed condensed whatever the check box says.
    textOutput(sender, km_plan_standing::Spool, &km_plan_standing::writeText, p, true);
}

} // namespace reports::maintenance
