/*
 * Shows a form that looks up a vehicle under its present condition and moves it to another. Clicks
 * go to presentChosen() and newChosen(), which ask before typed values are lost and then call
 * presentClick() and newClick(); these two set the buttons, the exit date and the remembered
 * choices. The same pair serves the form's own resets, without a question. The transfer itself is
 * left to changeCondition(), which either returns a refusal to show or succeeds, and then the form
 * is emptied.
 */
#include "registry/vehicle_transfer/i_venda.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "registry/shared/date_field.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_transfer/vehicle_condition.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace registry {

namespace {
// The position in this list is the button id in both groups and the argument of code(), so the
// order must match the letters there.
const QStringList Conditions = {QStringLiteral("Ativo"), QStringLiteral("Vendido"),
                                QStringLiteral("Sucata")};
}

TT_i_venda::TT_i_venda(db::Database& db, QWidget* parent)
    : VehicleProcedureForm(FormName, QStringLiteral("Transferência de Condição de Veículos"), db,
                           parent) {
    auto* layout = new QVBoxLayout(this);
    QGroupBox* vehicle = vehicleGroup(QStringLiteral(" Veículo "));
    addConditions(Conditions, present_);
    layout->addWidget(vehicle);

    auto* to = new QGroupBox(QStringLiteral(" Transferir para..."), this);
    auto* g = new QGridLayout(to);
    g->addWidget(parts::radioGroup(QStringLiteral("nova"), QStringLiteral("Condição:"), Conditions,
                                   next_, to),
                 0, 0, 1, 2);
    sop_ = parts::named(new TDataEdit(to), QStringLiteral("sop"));
    sop_->setTag(1);
    g->addWidget(parts::label("Saída de Operação:", to), 1, 0);
    g->addWidget(sop_, 1, 1);
    layout->addWidget(to);
    addButtons(layout, QStringLiteral("transferir"), QStringLiteral("&Transferir"),
               KeyAction::Alteration, [this] { TransferirClick(); });

    connect(car_, &EditControl::exited, this, &TT_i_venda::carExit);
    // idClicked follows a user's click and not setChecked(), so the handlers below can set buttons
    // without calling themselves again.
    connect(present_, &QButtonGroup::idClicked, this, &TT_i_venda::presentChosen);
    connect(next_, &QButtonGroup::idClicked, this, &TT_i_venda::newChosen);
    // Runs last because it touches both groups, the date and the vehicle field, which must all
    // exist by then.
    LimparClick();
}

// Position 1 gives "V". With no button checked, checkedId() is -1 and value() returns an empty
// string instead of failing.
QString TT_i_venda::code(int position) {
    return QStringList{QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("S")}.value(
        position);
}

void TT_i_venda::carExit() {
    const QString condition = code(present_->checkedId());
    // The search includes the present condition: a sold vehicle is not found while "Ativo" is
    // checked. The action button is enabled only after a hit.
    if (lookUpVehicle(
            [&](const QString& c) {
                return findVehicleIdentity(db_, generic::cod_empresa.trimmed(), c, condition);
            },
            VehicleNotFound))
        action_->setEnabled(true);
}

void TT_i_venda::presentClick(int condition) {
    presentShown_ = condition;
    present_->button(condition)->setChecked(true);
    // All buttons are enabled first to undo the previous choice, then the one equal to the present
    // condition is disabled. Choosing "Vendido" (1) disables 1 and selects "Ativo" (0); choosing
    // "Ativo" selects "Vendido".
    for (QAbstractButton* b : next_->buttons())
        b->setEnabled(true);
    next_->button(condition)->setEnabled(false);
    const int other = condition == 0 ? 1 : 0;
    next_->button(other)->setChecked(true);
    newClick(other);
    // The vehicle was looked up under the former condition, so it cannot stay when that changes.
    clearVehicle();
}

void TT_i_venda::newClick(int condition) {
    newShown_ = condition;
    next_->button(condition)->setChecked(true);
    const bool active = condition == 0;
    // An active vehicle has no exit date, so the field is disabled and emptied. Between "Vendido"
    // and "Sucata" a typed date is kept.
    sop_->setEnabled(!active);
    if (active)
        sop_->setText(QString());
}

void TT_i_venda::presentChosen(int condition) {
    // It chooses the new condition again and empties the vehicle: what was typed goes with it.
    if (!typed().mayLose()) {
        // The click has already moved the check mark. presentShown_ still holds the former choice,
        // because only presentClick() updates it.
        present_->button(presentShown_)->setChecked(true);
        return;
    }
    presentClick(condition);
}

void TT_i_venda::newChosen(int condition) {
    // "Ativo" empties the exit date.
    if (condition == 0 && sop_->date().isValid() && !formrules::discardTyped(this)) {
        next_->button(newShown_)->setChecked(true);
        return;
    }
    newClick(condition);
}

void TT_i_venda::TransferirClick() {
    db::runHandled(
        [&] {
            const ConditionChange change{generic::cod_empresa.trimmed(), car_->text(),
                                         code(present_->checkedId()), code(next_->checkedId()),
                                         parts::dateOf(sop_)};
            if (auto refused = changeCondition(db_, change, vehicleFound())) {
                dialogs::warning(refused->message, this);
                // Only a refusal about the exit date puts the cursor there; every other one leads
                // back to the vehicle. The entries stay in place for correction.
                if (refused->field == u"sop")
                    sop_->setFocus();
                else
                    car_->setFocus();
                return;
            }
            clearShown();
        },
        this);
}

void TT_i_venda::LimparClick() {
    presentClick(0);
    // presentClick(0) selects "Vendido" as the new condition, which leaves the date as it was, so
    // it is emptied separately.
    sop_->setText(QString());
    car_->setFocus();
}

} // namespace registry
