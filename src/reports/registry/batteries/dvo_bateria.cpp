/*
 * Builds the parameter form of the battery report and turns its widgets into the listing's Params.
 * The constructor hands the base form the layout and text functions, then adds the two radio
 * groups; params reads the checked buttons at the moment it is called.
 */
#include "reports/registry/batteries/dvo_bateria.h"

#include "registry/shared/form_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports::registry {

Tdvo_bateria::Tdvo_bateria(db::Database& db, QWidget* parent)
    : Form(FormName, QStringLiteral("Relatório de Baterias"), db, parent, battery_listing::Spool,
           &battery_listing::layout, &battery_listing::writeText) {
    auto* row = new QHBoxLayout;
    body()->addLayout(row);
    row->addWidget(::registry::parts::radioGroup(
        QStringLiteral("condicao"), QStringLiteral(" Condição "),
        {QStringLiteral("Estoque"), QStringLiteral("Carro"), QStringLiteral("Reformador"),
         QStringLiteral("Sucata"), QStringLiteral("Vendido"), QStringLiteral("Todos")},
        condicao_, this));
    condicao_->button(5)->setChecked(true);
    row->addWidget(
        ::registry::parts::radioGroup(QStringLiteral("ordem"), QStringLiteral(" Ordem "),
                                      {QStringLiteral("Número de Série"), QStringLiteral("Marca"),
                                       QStringLiteral("Tipo"), QStringLiteral("Veículo")},
                                      ordem_, this));
    // The cancel button of this form is `BitBtn3`.
    findChild<QPushButton*>(QStringLiteral("BitBtn2"))->setObjectName(QStringLiteral("BitBtn3"));
    finishLayout();
}

battery_listing::Params Tdvo_bateria::params() const {
    battery_listing::Params p;
    p.session = session();
    p.condicao = condicao_->checkedId();
    p.ordem = ordem_->checkedId();
    p.condensed = impressao()->isChecked();
    return p;
}

} // namespace reports::registry
