/*
 * Offers the equipment-by-vehicle print in a small dialog and sends it to the printer or to a
 * preview. The constructor wires both output buttons to ButtonClick, which differs only in its
 * preview flag. ButtonClick reads the check box at the moment of the click, has
 * vehicleEquipmentPrint build the print and passes the result to parts::showOrPrint. The database
 * reference is kept, not owned, so it must outlive the dialog.
 */
#include "registry/monitoring_equipment/dvo_gpsdvrcam.h"

#include "controls/typed_guard.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "registry/monitoring_equipment/monitoring_prints.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/panel_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace registry {

using parts::named;

Tdvo_gpsdvrcam::Tdvo_gpsdvrcam(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Its fields choose what is printed.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Equipamentos de Monitoramento e Controle"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    // Kept as a member because ButtonClick reads it later; the other controls are locals owned by
    // their Qt parent.
    consolidar_ = named(new QCheckBox(QStringLiteral("Consolidar Empresas"), this),
                        QStringLiteral("consolidar"));
    auto* condensada = named(new QCheckBox(QStringLiteral("Impressão Condensada"), this),
                             QStringLiteral("impressao"));
    condensada->setEnabled(false);
    auto* tipo = named(new QComboBox(this), QStringLiteral("tipo_imp"));
    tipo->addItems({QStringLiteral("Impressão Gráfica"), QStringLiteral("Impressão Texto")});
    tipo->setEnabled(false);
    auto* pagina =
        named(new QLabel(QStringLiteral("Imprimindo Página:     0"), this), QStringLiteral("pagi"));
    // The casts give the braced list one element type; mixed pointer types would not compile in
    // this loop.
    for (QWidget* w : {static_cast<QWidget*>(consolidar_), static_cast<QWidget*>(condensada),
                       static_cast<QWidget*>(tipo), static_cast<QWidget*>(pagina)})
        layout->addWidget(w);
    auto* row = new QHBoxLayout;
    auto* imprimir =
        named(new QPushButton(QStringLiteral("&Imprimir"), this), QStringLiteral("Imprimir"));
    auto* visualizar =
        named(new QPushButton(QStringLiteral("&Visualizar"), this), QStringLiteral("visualizar"));
    auto* cancelar =
        named(new QPushButton(QStringLiteral("&Cancelar"), this), QStringLiteral("BitBtn2"));
    for (QPushButton* b : {imprimir, visualizar, cancelar})
        row->addWidget(b);
    layout->addLayout(row);
    connect(imprimir, &QPushButton::clicked, this, [this] { ButtonClick(false); });
    connect(visualizar, &QPushButton::clicked, this, [this] { ButtonClick(true); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void Tdvo_gpsdvrcam::ButtonClick(bool preview) {
    // Building and showing the print run in one handled call, so an error in either is dealt with
    // in the same place.
    db::runHandled(
        [&] {
            // The company is read on each click, so a change made while the dialog is open counts
            // for the next print.
            parts::showOrPrint(vehicleEquipmentPrint(db_, generic::cod_empresa.trimmed(),
                                                     consolidar_->isChecked()),
                               preview, this);
        },
        this);
}

} // namespace registry
