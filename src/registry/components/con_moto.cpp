/*
 * Shows the components of the current company in one condition, optionally between two codes. Each
 * time it is activated, the caller's code decides the starting condition and whether the user may
 * change it, and a first list is shown without bounds. The "Seleciona" button then lists again
 * from what the filter controls hold, through the same componentList query.
 */
#include "registry/components/con_moto.h"

#include "controls/textedit.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "registry/components/components.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/form_parts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace registry {

namespace {

// Limits a bound to the width of a component code.
TTextEdit* codeField(const QString& name, QWidget* parent) {
    auto* e = parts::named(new TTextEdit(parent), name);
    e->setMaxLength(ComponentCodeWidth);
    return e;
}

} // namespace

// The seven titles stand in the order in which componentList selects its columns, so the two must
// change together.
TT_con_moto::TT_con_moto(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta do Cadastro de Componentes"),
             {textColumn(QStringLiteral("CÓDIGO")),
              textColumn(QStringLiteral("MARCA")),
              textColumn(QStringLiteral("TIPO")),
              {QStringLiteral("ANO"), {}, Qt::AlignRight | Qt::AlignVCenter},
              numberColumn(QStringLiteral("KM TOTAL"), 1),
              numberColumn(QStringLiteral("KM RETÍFICA"), 1),
              numberColumn(QStringLiteral("KM ANÉIS"), 1)},
             db, parent) {
    resize(760, 420);
    grid()->setObjectName(QStringLiteral("DBGrid1"));
    auto* top = new QHBoxLayout;
    // The position of a caption is the M_CON value it stands for, 0 for "Estoque" to 4 for
    // "Vendido", as condition() passes the button id straight to the query. Reordering the
    // captions would list the wrong components.
    group_ = parts::radioGroup(QStringLiteral("condicao"), QStringLiteral(" Condição "),
                               {QStringLiteral("Estoque"), QStringLiteral("Veículo"),
                                QStringLiteral("Retífica"), QStringLiteral("Sucata"),
                                QStringLiteral("Vendido")},
                               condicao_, this);
    top->addWidget(group_);
    inicial_ = codeField(QStringLiteral("inicial"), this);
    final_ = codeField(QStringLiteral("final"), this);
    top->addWidget(new QLabel(QStringLiteral("Componente Inicial:"), this));
    top->addWidget(inicial_);
    top->addWidget(new QLabel(QStringLiteral("Componente Final:"), this));
    top->addWidget(final_);
    auto* seleciona = parts::named(new QPushButton(QStringLiteral("&Seleciona"), this),
                                   QStringLiteral("seleciona"));
    top->addWidget(seleciona);
    top->addStretch(1);
    filterArea()->addLayout(top);
    connect(seleciona, &QPushButton::clicked, this, &TT_con_moto::SelecionaClick);
}

int TT_con_moto::condition() const {
    // checkedId() is -1 when no button is checked; that becomes 0, "Estoque".
    return qMax(0, condicao_->checkedId());
}

void TT_con_moto::activate() {
    inicial_->setText(QString());
    final_->setText(QString());
    // The engine rebuild and exchange entries fix the condition they pick from.
    const QString code = callerCode();
    // "B" starts on 2 and "C" on 1; other callers start on 0.
    int chosen = 0;
    if (code == u"B")
        chosen = 2;
    else if (code == u"C")
        chosen = 1;
    // Checked even when the group is about to be disabled, because "Seleciona" reads the condition
    // back from the button. A "B" caller can thus narrow the codes but stays on condition 2.
    condicao_->button(chosen)->setChecked(true);
    group_->setEnabled(code == u"A" || code == lookups::Browse);
    showList(componentList(generic::cod_empresa.trimmed(), chosen), -1);
}

void TT_con_moto::SelecionaClick() {
    // A blank bound leaves its side open: "A1" with no final code lists from A1 to the last.
    db::runHandled(
        [&] {
            showList(componentList(generic::cod_empresa.trimmed(), condition(), inicial_->text(),
                                   final_->text()),
                     -1);
        },
        this);
}

} // namespace registry
