/*
 * Builds the battery form and joins its controls to a Battery record. Leaving the number field
 * looks the battery up; a found one is kept in loaded_ and spread over the controls by the
 * binding, and the write buttons collect the controls again through shown(). The alteration passes
 * on both records and the deletion the loaded one, so loaded_ has to stay what was last read. The
 * company is taken from generic::cod_empresa at the moment of each look-up or write.
 */
#include "registry/batteries/cad_bateria.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "registry/batteries/con_bateria.h"
#include "registry/shared/vehicle_code.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"
#include "ui/write_cycle.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace registry {

using parts::named;

TT_cad_bateria::TT_cad_bateria(db::Database& db, QWidget* parent)
    : RegistryForm(db, FormName, QStringLiteral("Cadastro de Baterias"), QStringLiteral("MANBATER"),
                   parent)
    , db_(db) {
    auto* layout = new QVBoxLayout(this);
    using parts::decimalField;
    using parts::label;
    using parts::textField;

    empresas_ = named(new CompanyCombo(this), QStringLiteral("todas_as_empresas"));
    layout->addWidget(empresas_);

    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto* g = new QGridLayout(ident);
    seq_ = named(new TTextEdit(ident), QStringLiteral("seq"));
    seq_->setMaxLength(BatteryNumberWidth);
    auto* btSeq =
        parts::searchButton(QStringLiteral("bt_seq"), QStringLiteral("Consulta Baterias"), ident);
    numNf_ = textField("num_nf", 8, ident);
    serie_ = textField("serie", 20, ident);
    // Hidden, but still bound to B_SE below: a loaded value goes through the field and comes back
    // in shown(), so an alteration does not blank it.
    serie_->setVisible(false);
    marca_ = textField("marca", 20, ident);
    tipo_ = textField("tipo", 20, ident);
    g->addWidget(label("Número:", ident), 0, 0);
    g->addWidget(seq_, 0, 1);
    g->addWidget(btSeq, 0, 2);
    g->addWidget(label("Nº de Fogo:", ident), 1, 0);
    g->addWidget(numNf_, 1, 1);
    g->addWidget(serie_, 1, 3);
    g->addWidget(label("Marca:", ident), 2, 0);
    g->addWidget(marca_, 2, 1);
    g->addWidget(label("Tipo:", ident), 3, 0);
    g->addWidget(tipo_, 3, 1);
    layout->addWidget(ident);

    auto* compra = new QGroupBox(QStringLiteral(" Dados de Compra "), this);
    g = new QGridLayout(compra);
    // The callback reads forn_ when it runs, not now: the pointer is assigned just below.
    supplier_ = new parts::SupplierField(db_, QStringLiteral("Consulta Fornecedor"), compra, this,
                                         [this] { forn_->setFocus(); });
    forn_ = supplier_->code;
    desFor_ = supplier_->name;
    dtcomp_ = named(new TDataEdit(compra), QStringLiteral("dtcomp"));
    valor_ = decimalField("valor", ",0.00;(,0.00)", compra);
    g->addWidget(label("Fornecedor:", compra), 0, 0);
    g->addWidget(forn_, 0, 1);
    g->addWidget(supplier_->search, 0, 2);
    g->addWidget(desFor_, 0, 3);
    g->addWidget(label("Data:", compra), 1, 0);
    g->addWidget(dtcomp_, 1, 1);
    g->addWidget(label("Valor:", compra), 2, 0);
    g->addWidget(valor_, 2, 1);
    layout->addWidget(compra);

    auto* middle = new QHBoxLayout;
    middle->addWidget(parts::radioGroup(QStringLiteral("condicao"), QStringLiteral(" Condição "),
                                        {QStringLiteral("Estoque"), QStringLiteral("Carro"),
                                         QStringLiteral("Reformador"), QStringLiteral("Sucata"),
                                         QStringLiteral("Vendido")},
                                        condicao_, this));
    auto* local = new QGroupBox(QStringLiteral(" Localização "), this);
    g = new QGridLayout(local);
    carro_ = parts::freeCodeField("carro", 8, local);
    auto* btCarro =
        parts::searchButton(QStringLiteral("bt_carro"), QStringLiteral("Consulta Veículos"), local);
    pos_ = textField("pos", 1, local);
    parts::upperCase(pos_);
    g->addWidget(label("Carro:", local), 0, 0);
    g->addWidget(carro_, 0, 1);
    g->addWidget(btCarro, 0, 2);
    g->addWidget(label("Lado:", local), 1, 0);
    g->addWidget(pos_, 1, 1);
    middle->addWidget(local);
    middle->addWidget(parts::decimalGroup(QStringLiteral(" Quilometragens  "), " ,0.0;(,0.0)",
                                          {{km_, "km", "Km Total:"}, {kt_, "kt", "Km de Troca:"}},
                                          this));
    layout->addLayout(middle);

    addButtons(layout);

    // A bind ties a control to one member, and that pair serves load, save and clear alike. A
    // field of Battery without a bind here would not reach shown().
    binding_.bind(static_cast<EditControl*>(seq_), &Battery::B_NO);
    binding_.bind(numNf_, &Battery::B_NF);
    binding_.bind(serie_, &Battery::B_SE);
    binding_.bind(marca_, &Battery::B_MA);
    binding_.bind(tipo_, &Battery::B_TI);
    binding_.bind(forn_, &Battery::B_FO);
    binding_.bind(dtcomp_, &Battery::B_DA);
    binding_.bind(valor_, &Battery::B_VA);
    // The radio group is not a single edit control, so its load, save and clear are given by hand.
    // The button id is the condition itself: "3" checks Sucata. A stored number without a button
    // leaves the choice as it was, and qMax turns the -1 of no choice into 0.
    binding_.bind(
        {[this](const Battery& b) {
             if (QAbstractButton* r = condicao_->button(b.B_CO.trimmed().toInt()))
                 r->setChecked(true);
         },
         [this](Battery& b) { b.B_CO = QString::number(qMax(0, condicao_->checkedId())); },
         [this] { condicao_->button(0)->setChecked(true); }});
    binding_.bind(static_cast<EditControl*>(carro_), &Battery::B_CA);
    binding_.bind(pos_, &Battery::B_PO);
    binding_.bind(km_, &Battery::B_KM);
    binding_.bind(kt_, &Battery::B_KT);

    connect(seq_, &EditControl::exited, this, &TT_cad_bateria::seqExit);
    connect(carro_, &EditControl::exited, this, &TT_cad_bateria::carroExit);
    lookups::connectPicker<TT_con_bateria>(btSeq, this, QStringLiteral("A"), seq_, marca_, db_);
    supplier_->connectPicker(QStringLiteral("E"), dtcomp_);
    lookups::connectPicker<TT_con_veic>(btCarro, this, QStringLiteral("I"), carro_, km_, db_);
    clearsOnSwitch(empresas_);
    guardTyped(seq_, {empresas_});
}

void TT_cad_bateria::FormActivate() {
    supplier_->refreshMask();
    empresas_->refresh();
    seq_->setFocus();
}

// Looks up by the padded number, so typing 123 finds the row stored with leading zeros. exitCode
// receives the search, loaded_ and the function that shows a found battery.
void TT_cad_bateria::seqExit() {
    const QString company = generic::cod_empresa.trimmed();
    const QString key = normaliseBatteryNumber(seq_->text());
    exitCode(
        key, [&] { return findBattery(db_, company, key); }, loaded_,
        [this](const Battery& b) { fill(b); });
}

// The supplier's name is not part of Battery, so fornExit looks it up, after the load has put the
// code in its field.
void TT_cad_bateria::fill(const Battery& b) {
    loaded_ = b;
    binding_.load(b);
    fornExit();
}

Battery TT_cad_bateria::shown() const {
    return binding_.save();
}

void TT_cad_bateria::fornExit() {
    supplier_->exit();
}

// A blank vehicle is accepted here; whether the condition demands one is decided by checkBattery
// at the write. The padded code goes back into the field before the check, so the user sees the
// form that is stored.
void TT_cad_bateria::carroExit() {
    if (carro_->text().trimmed().isEmpty())
        return;
    db::runHandled(
        [&] {
            carro_->setText(padVehicleCode(carro_->text()));
            if (auto refused = checkBatteryVehicle(db_, carro_->text()))
                ui::refuseTyped(*refused, carro_, this);
        },
        this);
}

// The controls are read once, and the check and the insert then use the same copy.
void TT_cad_bateria::IncluirClick() {
    const Battery b = shown();
    write(
        Written::Included, [&] { return checkBattery(b); }, generic::Inclusao,
        [&] { return includeBattery(db_, generic::cod_empresa.trimmed(), b); });
}

// No separate check is passed, as alterBattery runs checkBattery itself.
void TT_cad_bateria::AlterarClick() {
    write(Written::Altered, {}, {},
          [&] { return alterBattery(db_, generic::cod_empresa.trimmed(), loaded_, shown()); });
}

void TT_cad_bateria::ExcluirClick() {
    erase([&] { return deleteBattery(db_, generic::cod_empresa.trimmed(), loaded_); });
}

// desFor_ and loaded_ are outside the binding and need their own reset. The write buttons go off
// with them: without a loaded battery there is nothing to alter or delete.
void TT_cad_bateria::LimparClick() {
    binding_.clear();
    loaded_ = Battery{};
    desFor_->clear();
    buttons().disableWrites();
    seq_->setFocus();
}

} // namespace registry
