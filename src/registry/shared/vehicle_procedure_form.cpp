/*
 * Runs the common part of a vehicle dialog: a fleet number is typed, the look-up fills plate and
 * chassis and remembers the vehicle, and the action button works on it. The typed guard is told
 * which fields are keys, when they were found and when the form was cleared. vehicleGroup must run
 * before addConditions, which uses its grid, and addButtons before a look-up or a clearing, which
 * use the action button without testing it for null.
 */
#include "registry/shared/vehicle_procedure_form.h"

#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace registry {

VehicleProcedureForm::VehicleProcedureForm(const QString& formName, const QString& caption,
                                           db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    // LimparClick is pure virtual here, so it may run only once the derived form is built; the
    // lambda puts the call off until closing.
    typed().clearsOnClose([this] { LimparClick(); });
    typed().setRecordName(QStringLiteral("o veículo consultado"));
    setObjectName(formName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
}

QGroupBox* VehicleProcedureForm::vehicleGroup(const QString& title) {
    auto* group = new QGroupBox(title, this);
    grid_ = new QGridLayout(group);
    car_ = parts::freeCodeField("car", VehicleCodeWidth, group);
    plate_ = parts::panel(QStringLiteral("placa"), group);
    plate_->setMinimumWidth(90);
    chassis_ = parts::panel(QStringLiteral("chassi"), group);
    grid_->addWidget(parts::label("Nº de Ordem:", group), 0, 0);
    grid_->addWidget(car_, 0, 1);
    grid_->addWidget(plate_, 0, 2);
    grid_->addWidget(chassis_, 0, 3);
    typed().addKeys({group});
    return group;
}

void VehicleProcedureForm::addConditions(const QStringList& captions, QButtonGroup*& group) {
    QGroupBox* conditions =
        parts::radioGroup(QStringLiteral("condicao"), QStringLiteral("Condição:"), captions, group,
                          grid_->parentWidget());
    grid_->addWidget(conditions, 1, 0, 1, 4);
    typed().addChoices({conditions});
}

QPushButton* VehicleProcedureForm::addButtons(QBoxLayout* layout, const QString& name,
                                              const QString& caption, KeyAction action,
                                              std::function<void()> handler) {
    auto* row = new QHBoxLayout;
    action_ = parts::named(new QPushButton(caption, this), name);
    // The methods of this class only ever disable the button directly; the guard gets it below
    // through actsOnLoaded.
    action_->setEnabled(false);
    auto* limpar =
        parts::named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    auto* sair =
        parts::named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    row->addStretch();
    for (QPushButton* b : {action_, limpar, sair})
        row->addWidget(b);
    layout->addLayout(row);
    connect(limpar, &QPushButton::clicked, this, &VehicleProcedureForm::clearShown);
    connect(sair, &QPushButton::clicked, this, &VehicleProcedureForm::SairClick);
    keyboardrules::setExit(this, sair);
    typed().actsOnLoaded(action_, action, std::move(handler));
    return action_;
}

void VehicleProcedureForm::FormActivate() {
    car_->setFocus();
}

void VehicleProcedureForm::SairClick() {
    close();
}

bool VehicleProcedureForm::lookUpVehicle(const Find& find, const QString& notFound) {
    // The earlier vehicle is dropped before anything can fail, so a blank code, a miss or a
    // database error leaves none behind for the action to work on.
    action_->setEnabled(false);
    found_.reset();
    plate_->clear();
    chassis_->clear();
    if (car_->text().trimmed().isEmpty())
        return false;
    bool found = false;
    // `found` is set last, so if `find` throws and runHandled deals with the error, the caller
    // still gets false.
    db::runHandled(
        [&] {
            // Written back before the search, so the field shows exactly the code that `find`
            // receives.
            car_->setText(padVehicleCode(car_->text()));
            if (auto v = find(car_->text())) {
                found_ = v;
                plate_->setText(v->plate);
                chassis_->setText(v->chassis);
                typed().keysFound();
                found = true;
                return;
            }
            dialogs::warning(notFound, this);
            car_->setText(QString());
            car_->setFocus();
        },
        this);
    return found;
}

void VehicleProcedureForm::clearVehicle() {
    found_.reset();
    car_->setText(QString());
    plate_->clear();
    chassis_->clear();
    action_->setEnabled(false);
}

void VehicleProcedureForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // skipping them leaves the keyboard in the field where the operator had it.
    if (!event->spontaneous())
        FormActivate();
}

void VehicleProcedureForm::clearShown() {
    LimparClick();
    typed().cleared();
}

} // namespace registry
