/*
 * Lists retentions by garage, period, shift and area so that one can be picked for the entry form.
 * The controls hold the whole filter: filter() reads them afresh and FormActivate passes the
 * result through retentionList to the list. Radio clicks and date exits go straight there, while
 * leaving the garage first checks its code. The caller uses preset before showing the window.
 */
#include "followup/retained_vehicles/con_retidos.h"
#include "followup/shared/checks.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "followup/shared/entry_form.h"
#include "lookups/caller_table.h"
#include "maintenance/catalogues/classification_forms.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/vehicle_code.h"
#include "registry/vehicle_lookup/con_veic.h"
#include "ui/company_combo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace followup {

// The column order is a contract with TT_dig_retidos::returned, which reads the date and vehicle
// at positions 0 and 1 and the sector, group and company codes at 7, 8 and 9. A column put in or
// moved here must be followed there.
TT_con_retidos::TT_con_retidos(db::Database& db, QWidget* parent)
    : RowPicker(FormName, QStringLiteral("Consulta de Veículos Tecnicamente Retidos"),
                {{QStringLiteral("DATA"), dateCell},
                 {QStringLiteral("VEÍCULO")},
                 {QStringLiteral("SETOR")},
                 {QStringLiteral("GRUPO")},
                 {QStringLiteral("TURNO")},
                 {QStringLiteral("SET")},
                 {QStringLiteral("DESCRIÇÃO")},
                 {QStringLiteral("T_SET")},
                 {QStringLiteral("T_GRU")},
                 {QStringLiteral("T_EMP")}},
                7, db, parent) {
    resize(820, 440);
    auto* top = new QHBoxLayout;
    top->addWidget(radioBox(this, QStringLiteral("Turno:"),
                            {{QStringLiteral("tur1"), QStringLiteral("Manhã")},
                             {QStringLiteral("tur2"), QStringLiteral("Tarde")},
                             {QStringLiteral("tur3"), QStringLiteral("Noite")},
                             {QStringLiteral("tur4"), QStringLiteral("Todos")}},
                            turno_));
    top->addWidget(radioBox(this, QStringLiteral("Setor:"),
                            {{QStringLiteral("set1"), QStringLiteral("Manutenção")},
                             {QStringLiteral("set2"), QStringLiteral("Tráfego")},
                             {QStringLiteral("set3"), QStringLiteral("Administração")},
                             {QStringLiteral("set4"), QStringLiteral("Todos")}},
                            setor_));
    turno_->button(3)->setChecked(true);
    setor_->button(3)->setChecked(true);
    auto* fields = new QWidget(this);
    auto* g = new QGridLayout(fields);
    gar_ = digitField(QStringLiteral("gar"), 1, fields);
    desGar_ = descriptionPanel(QStringLiteral("des_gar"), fields);
    dat1_ = dateField(QStringLiteral("dat1"), fields, true);
    dat2_ = dateField(QStringLiteral("dat2"), fields, true);
    addRow(g, 0, QStringLiteral("Garagem:"), {gar_, desGar_});
    addRow(g, 1, QStringLiteral("Data Inicial:"), {dat1_});
    addRow(g, 2, QStringLiteral("Data Final:"), {dat2_});
    top->addWidget(fields, 1);
    filterArea()->addLayout(top);

    // One handler serves both radio groups and both dates. The garage has its own below, because
    // its code may be refused.
    const auto again = [this] { db::runHandled([this] { FormActivate(); }, this); };
    connect(turno_, &QButtonGroup::idClicked, this, again);
    connect(setor_, &QButtonGroup::idClicked, this, again);
    connect(dat1_, &EditControl::exited, this, again);
    connect(dat2_, &EditControl::exited, this, again);
    connect(gar_, &EditControl::exited, this,
            [this] { db::runHandled([this] { garExit(); }, this); });
}

// Both ends of the period get the same date, so the list starts with a single day. An unknown
// garage stays in its field without a name and without a warning.
void TT_con_retidos::preset(const QString& date, const QString& garage) {
    dat1_->setText(date);
    dat2_->setText(date);
    gar_->setText(garage);
    if (const auto name = garageName(garage, true))
        desGar_->setText(*name);
}

RetentionFilter TT_con_retidos::filter() const {
    RetentionFilter f;
    f.garage = gar_->text();
    f.dat1 = dateOf(dat1_);
    f.dat2 = dateOf(dat2_);
    f.shift = RetentionShifts.value(turno_->checkedId());
    f.area = RetentionAreas.value(setor_->checkedId());
    return f;
}

void TT_con_retidos::FormActivate() {
    showList(retentionList(filter()), -1);
}

// An empty garage lists again at once, a known one just shows its name, and an unknown one is
// refused and then treated as empty.
void TT_con_retidos::garExit() {
    desGar_->clear();
    if (gar_->text().trimmed().isEmpty()) {
        FormActivate();
        return;
    }
    // A known garage waits for the next date exit or radio click to filter the list.
    if (const auto name = garageName(gar_->text(), true)) {
        desGar_->setText(*name);
        return;
    }
    dialogs::warning(GarageNotFound, this);
    // Emptied before the list runs, or filter() would still carry the refused code.
    gar_->setText(QString());
    gar_->setFocus();
    FormActivate();
}

// No column has a list request of its own; the rows are given to showList by FormActivate.
std::optional<db::ListRequest> TT_con_retidos::listFor(int) {
    return std::nullopt;
}

} // namespace followup
