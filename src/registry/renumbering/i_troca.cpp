/*
 * Form that collects a vehicle of the current company, a target company and a new number, and
 * hands them to transferVehicle. Leaving a field checks it early and enables the button; the
 * transfer repeats the decisive checks itself, so these are only for the user's convenience.
 * Choosing another target company discards the new number, because it was checked against the
 * previous one. While the transfer runs, a callback feeds the caption and the progress bar.
 */
#include "registry/renumbering/i_troca.h"

#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "registry/renumbering/renumbering.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"
#include "ui/company_combo.h"
#include "ui/write_cycle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace registry {

using parts::named;

TT_i_troca::TT_i_troca(db::Database& db, QWidget* parent)
    : VehicleProcedureForm(FormName, QStringLiteral("Mudança de Nº de Ordem"), db, parent) {
    auto* layout = new QVBoxLayout(this);
    QGroupBox* from = vehicleGroup(QStringLiteral(" Veículo a Transferir "));
    empresas_ = named(new CompanyCombo(from), QStringLiteral("todas_as_empresas"));
    vehicleGrid()->addWidget(parts::label("Empresa:", from), 1, 0);
    vehicleGrid()->addWidget(empresas_, 1, 1, 1, 3);
    layout->addWidget(from);

    auto* to = new QGroupBox(QStringLiteral(" Transferir para..."), this);
    auto* g = new QGridLayout(to);
    car2_ = parts::freeCodeField("car2", VehicleCodeWidth, to);
    todas2_ = named(new QComboBox(to), QStringLiteral("todas2"));
    g->addWidget(parts::label("Nº de Ordem:", to), 0, 0);
    g->addWidget(car2_, 0, 1);
    g->addWidget(parts::label("Empresa:", to), 1, 0);
    g->addWidget(todas2_, 1, 1, 1, 2);
    g->setColumnStretch(2, 1);
    layout->addWidget(to);

    status_ = named(new QLabel(this), QStringLiteral("status"));
    status2_ = named(new QProgressBar(this), QStringLiteral("status2"));
    // transferSteps counts from the same list that transferVehicle walks, so a completed transfer
    // ends exactly at the maximum.
    status2_->setRange(0, transferSteps());
    status2_->setValue(0);
    layout->addWidget(status_);
    layout->addWidget(status2_);
    addButtons(layout, QStringLiteral("incluir"), QStringLiteral("&Transferir"),
               KeyAction::Alteration, [this] { IncluirClick(); });

    connect(car_, &EditControl::exited, this, &TT_i_troca::carExit);
    connect(car2_, &EditControl::exited, this, &TT_i_troca::car2Exit);
    empresas_->setLeaveCheck([this] { return typed().mayLose(); });
    connect(empresas_, &CompanyCombo::switched, this, &TT_i_troca::clearShown);
    // `activated` is emitted for a choice by the user and not for setCurrentIndex, so refilling
    // the list in FormActivate does not clear the new number.
    connect(todas2_, &QComboBox::activated, this, &TT_i_troca::todas2Click);
}

// Rebuilds the target list on each activation, which also puts the target back to the current
// company.
void TT_i_troca::FormActivate() {
    empresas_->refresh();
    // The target list holds the companies the user may enter, the current one chosen.
    todas2_->clear();
    // Each item is expected to begin with the three-character company code; the loop below and
    // targetCompany both cut it from there.
    todas2_->addItems(Session::instance().companyItems());
    for (int i = 0; i < todas2_->count(); ++i)
        if (todas2_->itemText(i).left(3) == generic::cod_empresa.str())
            todas2_->setCurrentIndex(i);
    VehicleProcedureForm::FormActivate();
}

// An empty list gives an empty code, which transferVehicle refuses.
QString TT_i_troca::targetCompany() const {
    return todas2_->currentText().left(3);
}

void TT_i_troca::enableTransfer() {
    action_->setEnabled(!car_->text().trimmed().isEmpty() && !car2_->text().trimmed().isEmpty());
}

void TT_i_troca::carExit() {
    lookUpVehicle(
        [this](const QString& code) {
            return findVehicleIdentity(db_, generic::cod_empresa.trimmed(), code);
        },
        TransferVehicleNotFound);
    enableTransfer();
}

// Writes the padded code back into the field, so the user sees the number in the form used for the
// transfer, then checks it. The old number goes along because a vehicle may keep its number when
// it changes company.
void TT_i_troca::car2Exit() {
    if (!car2_->text().trimmed().isEmpty()) {
        db::runHandled(
            [&] {
                car2_->setText(padVehicleCode(car2_->text()));
                const TransferRequest r{generic::cod_empresa.trimmed(), car_->text(),
                                        targetCompany(), car2_->text()};
                if (auto taken = checkNewNumber(db_, r))
                    ui::refuseTyped(*taken, car2_, this);
            },
            this);
    }
    // A refused number leaves the button as it was: pressed, it says the number is missing.
    if (!car_->text().trimmed().isEmpty() && !car2_->text().trimmed().isEmpty())
        action_->setEnabled(true);
}

void TT_i_troca::todas2Click() {
    action_->setEnabled(false);
    car2_->setText(QString());
    car2_->setFocus();
}

void TT_i_troca::IncluirClick() {
    db::runHandled(
        [&] {
            // The target is read again at the moment of the click, not remembered from the earlier
            // check.
            const TransferRequest r{generic::cod_empresa.trimmed(), car_->text(), targetCompany(),
                                    car2_->text()};
            const TransferResult result = transferVehicle(
                db_, r, vehicleFound(), Session::instance().allowedCompanies(),
                [this](const QString& stage, int step) {
                    // Some steps report an empty stage; the previous caption then stays while the
                    // bar is still updated.
                    if (!stage.isEmpty())
                        status_->setText(stage);
                    status2_->setValue(step);
                    status_->repaint();
                    // Lets the window redraw during the long call but holds back mouse and
                    // keyboard input, so a second click cannot start another transfer inside this
                    // one.
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            if (!result.done) {
                // After a refusal the fields keep what was typed, so the user can correct it and
                // try again.
                if (!result.message.isEmpty())
                    dialogs::warning(result.message, this);
                return;
            }
            status_->clear();
            // A transfer that left tables behind still counts as done, but its list of those
            // tables is shown as a warning.
            if (result.skipped.isEmpty())
                dialogs::information(result.message, this);
            else
                dialogs::warning(result.message, this);
            clearShown();
        },
        this);
}

// The target company keeps its choice; the vehicle, the new number and the progress display are
// reset.
void TT_i_troca::LimparClick() {
    clearVehicle();
    car2_->setText(QString());
    status_->clear();
    status2_->setValue(0);
    car_->setFocus();
}

} // namespace registry
