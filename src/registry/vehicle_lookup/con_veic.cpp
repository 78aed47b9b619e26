/*
 * Shows the vehicles of the current company in a picker, filtered by situation, chassis type and
 * body type. Every change of a filter or of the company ends in TitleClick(0), and the list
 * request comes from listFor(), which passes the current state of the controls to vehicleList().
 * The controls are therefore the only store of the filter, and they must be set before the list is
 * read. activate() puts them in their starting state and limits the situation choice by caller;
 * done() clears them again with the rows.
 */
#include "registry/vehicle_lookup/con_veic.h"

#include "controls/textedit.h"
#include "core/generic.h"
#include "core/session.h"
#include "lookups/caller_table.h"
#include "registry/shared/code_catalogues.h"
#include "ui/company_combo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace registry {

namespace {

QLabel* widePanel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(200);
    return l;
}

} // namespace

// The ten titles stand in the same order as the columns selected by vehicleList(), and a title's
// position is the column number listFor() receives. Moving one here means moving it in the SELECT
// and in the sort list too.
TT_con_veic::TT_con_veic(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Veículos"),
             {{QStringLiteral("Nº ORDEM")},
              {QStringLiteral("C")},
              {QStringLiteral("PLACA")},
              {QStringLiteral("LOT"), {}, Qt::AlignRight | Qt::AlignVCenter},
              {QStringLiteral("Nº DO CHASSI")},
              {QStringLiteral("FABRIC"), {}, Qt::AlignRight | Qt::AlignVCenter},
              {QStringLiteral("MODEL"), {}, Qt::AlignRight | Qt::AlignVCenter},
              {QStringLiteral("MARCA DA CARROCERIA")},
              {QStringLiteral("MODELO CARROCERIA")},
              {QStringLiteral("MARCA CHASSI")}},
             db, parent) {
    resize(820, 440);
    grid()->setObjectName(QStringLiteral("DBGrid1"));

    auto* top = new QHBoxLayout;
    empresas_ = new CompanyCombo(this);
    empresas_->setObjectName(QStringLiteral("todas_as_empresas"));
    top->addWidget(empresas_);

    situacao_ = new QGroupBox(QStringLiteral(" Situação "), this);
    situacao_->setObjectName(QStringLiteral("situacao"));
    auto* sit = new QVBoxLayout(situacao_);
    ativo_ = new QRadioButton(QStringLiteral("Ativo"), situacao_);
    ativo_->setObjectName(QStringLiteral("ativo"));
    outras_ = new QRadioButton(QStringLiteral("Outras Situações"), situacao_);
    outras_->setObjectName(QStringLiteral("outras"));
    sit->addWidget(ativo_);
    sit->addWidget(outras_);
    top->addWidget(situacao_);

    auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* f = new QGridLayout(filtro);
    cha_ = new TTextEdit(filtro);
    cha_->setObjectName(QStringLiteral("cha"));
    cha_->setMaxLength(3);
    car_ = new TTextEdit(filtro);
    car_->setObjectName(QStringLiteral("car"));
    car_->setMaxLength(3);
    chaDes_ = widePanel(QStringLiteral("cha_des"), filtro);
    carDes_ = widePanel(QStringLiteral("car_des"), filtro);
    f->addWidget(new QLabel(QStringLiteral("Tipo de Chassi:"), filtro), 0, 0);
    f->addWidget(cha_, 0, 1);
    f->addWidget(chaDes_, 0, 2);
    f->addWidget(new QLabel(QStringLiteral("Tipo de Carroceria:"), filtro), 1, 0);
    f->addWidget(car_, 1, 1);
    f->addWidget(carDes_, 1, 2);
    top->addWidget(filtro, 1);
    filterArea()->addLayout(top);

    // The description is refreshed first, then the list is read again with the new code.
    connect(cha_, &EditControl::exited, this, [this] {
        showModel(cha_, chaDes_, true);
        chaExit();
    });
    connect(car_, &EditControl::exited, this, [this] {
        showModel(car_, carDes_, false);
        chaExit();
    });
    // clicked is emitted for the user's clicks but not by setChecked(), so reset() can check Ativo
    // without reading the list; activate() does that once itself.
    connect(ativo_, &QRadioButton::clicked, this, &TT_con_veic::chaExit);
    connect(outras_, &QRadioButton::clicked, this, &TT_con_veic::chaExit);
    connect(empresas_, &CompanyCombo::switched, this, [this] { TitleClick(0); });
}

// The company is read afresh on each call, so a switch in the company combo needs no more than a
// new read of the list. The codes go out as typed; vehicleList() trims them.
VehicleListFilter TT_con_veic::filter() const {
    return {generic::cod_empresa.trimmed(), ativo_->isChecked(), cha_->text(), car_->text()};
}

std::optional<db::ListRequest> TT_con_veic::listFor(int column) {
    return vehicleList(filter(), column);
}

// Clears the panel before the look-up, so a blank or unknown code leaves no description of the
// previous one. An unknown code gives no message. The chassis catalogue supplies C_MA and the body
// catalogue A_MA.
void TT_con_veic::showModel(TTextEdit* field, QLabel* panel, bool chassis) {
    panel->clear();
    const Catalogue& catalogue = chassis ? chassisCatalogue() : bodyCatalogue();
    if (field->text().trimmed().isEmpty())
        return;
    if (auto row = findInCatalogue(database(), catalogue, field->text()))
        panel->setText(row->values.value(chassis ? QStringLiteral("C_MA") : QStringLiteral("A_MA"))
                           .toString());
}

void TT_con_veic::chaExit() {
    TitleClick(0);
}

void TT_con_veic::reset() {
    situacao_->setEnabled(true);
    ativo_->setChecked(true);
    for (TTextEdit* f : {cha_, car_})
        f->setText(QString());
    chaDes_->clear();
    carDes_->clear();
}

void TT_con_veic::activate() {
    empresas_->refresh();
    reset();
    // Only the registry and the menu may see vehicles that are not active.
    const QString code = callerCode();
    // This has to follow reset(), which enables the group again. With the group disabled, Ativo
    // stays checked as reset() left it, so filter() asks for active vehicles.
    situacao_->setEnabled(code == u"A" || code == lookups::Browse);
    TitleClick(0);
}

// The filters and rows are dropped before the base closes the dialog, so nothing of this search is
// left in them.
void TT_con_veic::done(int result) {
    reset();
    model()->clear();
    Picker::done(result);
}

} // namespace registry
