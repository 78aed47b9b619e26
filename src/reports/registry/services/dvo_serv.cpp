/*
 * Puts a type choice and three pairs of code bounds on a listing form and turns them into the
 * parameters of the service listing. The constructor hands the base form the layout and text
 * functions, and the base calls params() when either output runs, so the fields are read at that
 * moment. Activation resets part of the input and leaves the rest as the user last set it.
 */
#include "reports/registry/services/dvo_serv.h"

#include "registry/shared/form_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports::registry {

Tdvo_serv::Tdvo_serv(db::Database& db, QWidget* parent)
    : Form(FormName, QStringLiteral("Emissão do Cadastro de Serviços e Agregados"), db, parent,
           service_listing::Spool, &service_listing::layout, &service_listing::writeText) {
    QGroupBox* tipo = ::registry::parts::radioGroup(
        QStringLiteral("tipo"), QStringLiteral(" Tipo "),
        {QStringLiteral("Serviço Normal"), QStringLiteral("Revisão Periódica"),
         QStringLiteral("Tarefas"), QStringLiteral("Todos")},
        tipo_, this);
    tipo_->button(3)->setChecked(true);
    body()->addWidget(tipo);

    QGridLayout* g = nullptr;
    group(QStringLiteral(" Filtro "), &g);
    int row = 0;
    // Each entry holds the addresses of two members, so the loop can store the edits it creates in
    // them.
    for (auto [first, last, n1, c1, n2, c2, width] :
         {std::tuple{&set1_, &set2_, "set1", "Setor Inicial:", "set2", "Setor Final:", 2},
          std::tuple{&gru1_, &gru2_, "gru1", "Grupo Inicial:", "gru2", "Grupo Final:", 2},
          std::tuple{&ser1_, &ser2_, "ser1", "Serviço Inicial:", "ser2", "Serviço Final:", 3}}) {
        int column = 0;
        // The first bound takes grid columns 0 and 1, the last takes 2 and 3.
        for (auto [edit, name, caption] : {std::tuple{first, n1, c1}, std::tuple{last, n2, c2}}) {
            *edit = new QLineEdit(this);
            (*edit)->setObjectName(QString::fromLatin1(name));
            (*edit)->setMaxLength(width);
            g->addWidget(new QLabel(QString::fromUtf8(caption), this), row, column);
            g->addWidget(*edit, row, column + 1);
            column += 2;
        }
        ++row;
    }
    setFirstField(tipo_->checkedButton());
    finishLayout();
}

void Tdvo_serv::activated() {
    // The sector and group bounds start empty at every activation; the service range stays.
    for (QLineEdit* e : {set1_, set2_, gru1_, gru2_})
        e->clear();
    if (QAbstractButton* b = tipo_->checkedButton())
        b->setFocus();
}

// Bounds are passed as typed, blanks included; the listing decides what an empty one means.
service_listing::Params Tdvo_serv::params() const {
    service_listing::Params p;
    p.tipo = tipo_->checkedId();
    p.set1 = set1_->text();
    p.set2 = set2_->text();
    p.gru1 = gru1_->text();
    p.gru2 = gru2_->text();
    p.ser1 = ser1_->text();
    p.ser2 = ser2_->text();
    p.condensed = impressao()->isChecked();
    return p;
}

} // namespace reports::registry
