/*
 * Lets the user pick a sold or scrapped vehicle and delete it together with its history. Leaving
 * the vehicle field runs carExit(), which looks the code up in the current company under the
 * chosen condition and enables the deletion button when the vehicle is found. ExclusaoClick() then
 * hands that found vehicle to excludeVehicle(), so the deletion is checked against what the
 * look-up returned. Both steps take the condition from condition(), and changing the choice
 * between them makes the deletion refuse.
 */
#include "registry/vehicle_exclusion/i_excluir.h"

#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_exclusion/vehicle_exclusion.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace registry {

TT_i_excluir::TT_i_excluir(db::Database& db, QWidget* parent)
    : VehicleProcedureForm(FormName, QStringLiteral("Exclusão de Veículos"), db, parent) {
    auto* layout = new QVBoxLayout(this);
    QGroupBox* vehicle = vehicleGroup(QStringLiteral(" Veículo "));
    addConditions({QStringLiteral("Vendido"), QStringLiteral("Sucata"), QStringLiteral("Ativo")},
                  condition_);
    // Buttons are numbered in caption order, so 2 is Ativo: it is shown but cannot be chosen,
    // which leaves condition() with "V" and "S".
    condition_->button(2)->setEnabled(false);
    layout->addWidget(vehicle);

    status_ = parts::named(new QLabel(this), QStringLiteral("status"));
    status_->setAutoFillBackground(true);
    status_->setStyleSheet(QStringLiteral("QLabel { color: white; background: #000080; }"));
    layout->addWidget(status_);

    auto* tables = new QGroupBox(QStringLiteral(" Tabelas atingidas com a Exclusão "), this);
    auto* g = new QGridLayout(tables);
    const QStringList left = {QStringLiteral("- Movimento de Troca de Motores"),
                              QStringLiteral("- Movimento de Km e Abastecimentos"),
                              QStringLiteral("- Movimento de Ocorrências de Pane"),
                              QStringLiteral("- Movimento de Serviços Executados"),
                              QStringLiteral("- Movimento de Ocorrências Tacógrafo")};
    const QStringList right = {QStringLiteral("- Movimento de Km de Serviços"),
                               QStringLiteral("- Movimento de Troca de Pneus"),
                               QStringLiteral("- Movimento de Itens de Estoque")};
    for (int i = 0; i < left.size(); ++i)
        g->addWidget(new QLabel(left.at(i), tables), i, 0);
    for (int i = 0; i < right.size(); ++i)
        g->addWidget(new QLabel(right.at(i), tables), i, 1);
    layout->addWidget(tables);
    addButtons(layout, QStringLiteral("exclusao"), QStringLiteral("&Exclusão"), KeyAction::Deletion,
               [this] { ExclusaoClick(); });

    connect(car_, &EditControl::exited, this, &TT_i_excluir::carExit);
}

// Button 1 (Sucata) gives "S"; any other id, including the -1 of a group with nothing checked,
// gives "V".
QString TT_i_excluir::condition() const {
    return condition_->checkedId() == 1 ? QStringLiteral("S") : QStringLiteral("V");
}

void TT_i_excluir::FormActivate() {
    status_->clear();
    VehicleProcedureForm::FormActivate();
}

void TT_i_excluir::carExit() {
    if (lookUpVehicle(
            [&](const QString& c) {
                return findVehicleIdentity(db_, generic::cod_empresa.trimmed(), c, condition());
            },
            VehicleNotFound))
        action_->setEnabled(true);
}

void TT_i_excluir::ExclusaoClick() {
    db::runHandled(
        [&] {
            auto refused = excludeVehicle(db_, generic::cod_empresa.trimmed(), car_->text(),
                                          condition(), vehicleFound(), [this](const QString& text) {
                                              status_->setText(text);
                                              // The deletions all run inside this one click,
                                              // without a return to the event loop, so a plain
                                              // setText() would not be painted between steps. The
                                              // immediate repaint makes each table's text appear
                                              // while its rows are being deleted.
                                              status_->repaint();
                                          });
            // A refusal leaves the vehicle on the form and puts the keyboard back on its code;
            // only a completed deletion reaches clearShown().
            if (refused) {
                dialogs::warning(refused->message, this);
                car_->setFocus();
                return;
            }
            clearShown();
        },
        this);
}

void TT_i_excluir::LimparClick() {
    status_->clear();
    // Button 0 is Vendido, so after clearing, condition() gives "V".
    condition_->button(0)->setChecked(true);
    clearVehicle();
    car_->setFocus();
}

} // namespace registry
