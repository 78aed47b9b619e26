/*
 * Lets a clerk add kilometres typed by hand to a vehicle, or delete the special-km record stored
 * for a date and vehicle. Leaving either key field runs lookUp, which searches for the record and
 * decides which of the two action buttons is enabled. A record found is kept in record_ as it was
 * read, and the deletion hands over that copy so the write can compare it with the stored row. A
 * refused write leaves the fields as they are, while a successful one clears the form and then
 * reports.
 */
#include "fuel/special_km/dig_esp.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "fuel/shared/fuelling.h"
#include "fuel/special_km/special_km.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/vehicle_code.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/write_cycle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::named;
using registry::parts::panel;

TT_dig_esp::TT_dig_esp(db::Database& db, QWidget* parent)
    : QWidget(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Digitação de Km Especial"));
    setWindowFlags(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    dat_ = named(new TDataEdit(this), QStringLiteral("dat"));
    car_ = named(new TTextEdit(this), QStringLiteral("car"));
    car_->setTag(1);
    // The qualified name calls the width limit of QLineEdit itself, whatever TTextEdit declares
    // under the same name.
    car_->QLineEdit::setMaxLength(registry::VehicleCodeWidth);
    auto* consulta = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("BitBtn3"));
    consulta->setToolTip(QStringLiteral("Consulta Veículos"));
    // A click leaves the keyboard focus in the field being edited, and Tab passes over the button.
    consulta->setFocusPolicy(Qt::NoFocus);
    consulta->setMaximumWidth(28);
    des_cha1_ = panel(QStringLiteral("des_cha1"), this);
    des_cha2_ = panel(QStringLiteral("des_cha2"), this);
    od_ = named(new TCurrencyEdit(this), QStringLiteral("od"));
    od_->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
    od_->setMaxLength(10);
    // Km the counters add up: never negative.
    od_->setAcceptsNegative(false);
    g->addWidget(new QLabel(QStringLiteral("Data:"), this), 0, 0);
    g->addWidget(dat_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Veículo:"), this), 1, 0);
    g->addWidget(car_, 1, 1);
    g->addWidget(consulta, 1, 2);
    g->addWidget(des_cha1_, 1, 3);
    g->addWidget(des_cha2_, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Km:"), this), 2, 0);
    g->addWidget(od_, 2, 1);
    layout->addLayout(g);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    incluir_ = named(new QPushButton(QStringLiteral("&Incluir"), this), QStringLiteral("incluir"));
    alterar_ = named(new QPushButton(QStringLiteral("&Excluir"), this), QStringLiteral("Alterar"));
    auto* limpar =
        named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    auto* sair = named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    for (QPushButton* b : {incluir_, alterar_, limpar, sair})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    connect(dat_, &EditControl::exited, this, db::handled(this, &TT_dig_esp::datExit));
    connect(car_, &EditControl::exited, this, db::handled(this, &TT_dig_esp::carExit));
    lookups::connectPicker<registry::TT_con_veic>(consulta, this, QStringLiteral("B"), car_, od_,
                                                  db_);
    connect(incluir_, &QPushButton::clicked, this, db::handled(this, &TT_dig_esp::IncluirClick));
    // "&Excluir" deletes the record of the date and vehicle shown, once they are those of the
    // record found.
    typed().actsOnLoaded(alterar_, KeyAction::Deletion,
                         db::handled(this, &TT_dig_esp::AlterarClick));
    connect(limpar, &QPushButton::clicked, this, db::handled(this, &TT_dig_esp::LimparClick));
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    // The km typed, Enter goes on to what the day and vehicle allow: include, or delete the
    // record they hold.
    keyboardrules::setEnterGoesOn(od_, {incluir_, alterar_});
    // Both stay off until lookUp has judged a complete pair of keys.
    incluir_->setEnabled(false);
    alterar_->setEnabled(false);
    typed().addKeys({dat_, car_});
    typed().setRecordName(QStringLiteral("o Km Especial consultado"));
    typed().clearsOnClose([this] { db::runHandled([this] { LimparClick(); }, this); });
}

void TT_dig_esp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising. They
    // leave the focus where the clerk had it.
    if (event->spontaneous())
        return;
    dat_->setFocus();
}

// Turns both actions off and drops the old record before reading, so a failed read or an
// incomplete key cannot leave a button enabled for the previous keys. With a date but no vehicle,
// for example, both buttons stay off.
void TT_dig_esp::lookUp() {
    incluir_->setEnabled(false);
    alterar_->setEnabled(false);
    record_.reset();
    const auto read = [this]() -> std::optional<Fuelling> {
        const QDate d = dat_->date();
        if (!d.isValid() || car_->text().trimmed().isEmpty())
            return std::nullopt;
        return readSpecialKm(db_, generic::cod_empresa.trimmed(), d, car_->text());
    };
    const auto [record, show] = typed().lookUp(read);
    // An empty result can mean incomplete keys or no record stored. This test separates the two,
    // because only the second may enable the inclusion.
    if (!dat_->date().isValid() || car_->text().trimmed().isEmpty())
        return;
    if (record) {
        // When `show` is false the km field keeps its content, but the record is still kept below
        // for the deletion.
        if (show)
            od_->setValue(record->A_HKM);
        record_ = record;
        alterar_->setEnabled(true);
        return;
    }
    incluir_->setEnabled(true);
}

void TT_dig_esp::datExit() {
    lookUp();
}

// The order matters: showVehicle pads the code, or empties it when the vehicle is unknown, and
// lookUp then searches with what is left in the field.
void TT_dig_esp::carExit() {
    showVehicle();
    lookUp();
}

void TT_dig_esp::showVehicle() {
    des_cha1_->clear();
    des_cha2_->clear();
    if (!car_->text().trimmed().isEmpty()) {
        // The padded code is put back in the field because lookUp and IncluirClick read it from
        // there.
        car_->setText(registry::padVehicleCode(car_->text()));
        const std::optional<SpecialKmVehicle> v =
            readSpecialKmVehicle(db_, generic::cod_empresa.trimmed(), car_->text());
        if (v) {
            des_cha1_->setText(v->C_PLA);
            des_cha2_->setText(v->C_CNU);
        } else {
            dialogs::warning(registry::VehicleNotFound, this);
            // With the code emptied, the lookUp that follows in carExit leaves both buttons off.
            car_->setText(QString());
            car_->setFocus();
        }
    }
}

void TT_dig_esp::IncluirClick() {
    // The confirmation is asked only when the button is enabled, since the first test ends the
    // condition otherwise.
    if (!incluir_->isEnabled() || !generic::confirma_operacao(generic::Inclusao))
        return;
    // The date is not passed on: it served only to find out whether a record already exists.
    if (const std::optional<Refusal> refused =
            addSpecialKm(db_, generic::cod_empresa.trimmed(), car_->text(), od_->value())) {
        ui::showRefusal(*refused, this);
        return;
    }
    // Clearing comes before the message, so the form is already empty when the clerk reads that
    // the km were included.
    LimparClick();
    typed().written();
    Session::instance().tellDone(Written::Included);
}

void TT_dig_esp::AlterarClick() {
    if (!alterar_->isEnabled())
        return;
    // The deletion dereferences record_, so it must hold a value from here on.
    if (!record_)
        return;
    // Another workstation may have deleted it, or entered it again with other km.
    if (const std::optional<Refusal> refused = deleteSpecialKm(db_, *record_)) {
        registry::parts::sayDeleted(false, this, refused->message);
        return;
    }
    LimparClick();
    typed().written();
    registry::parts::sayDeleted(true, this);
}

void TT_dig_esp::LimparClick() {
    dat_->setText(QString());
    car_->setText(QString());
    od_->setValue(Fixed());
    des_cha1_->clear();
    des_cha2_->clear();
    // With both keys blank this reads nothing from the database. It drops record_ and turns both
    // buttons off.
    lookUp();
    dat_->setFocus();
}

} // namespace fuel
