/*
 * Lets the user choose a range of vehicles and of services, then lists the odometer and service km
 * adjustments found for each vehicle. IncluirClick copies the fields into a filter, asks
 * KmAdjustment for the vehicles and has it adjust them one at a time, so that the lists and the
 * bar move in between. The form writes nothing itself: the choice to save travels in the filter,
 * and it also selects the closing message.
 */
#include "maintenance/km_adjustments/i_ajuste.h"

#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "maintenance/km_adjustments/km_adjustment.h"
#include "maintenance/service_catalogue/con_serv.h"
#include "maintenance/service_catalogue/service_catalogue.h"
#include "maintenance/shared/order_fields.h"
#include "registry/shared/form_parts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace maintenance {

using registry::parts::named;

TT_i_ajuste::TT_i_ajuste(db::Database& db, QWidget* parent)
    : AjusteForm(FormName, QStringLiteral("Ajuste de Km´s (Hodômetro/Serviços e Agregados/Chassi)"),
                 db, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QHBoxLayout;
    car1_ = fields::vehicleFilterField(this, QStringLiteral("car1"));
    car2_ = fields::vehicleFilterField(this, QStringLiteral("car2"));
    ser1_ = fields::serviceFilterField(this, QStringLiteral("ser1"));
    ser2_ = fields::serviceFilterField(this, QStringLiteral("ser2"));
    filtros->addWidget(range(QStringLiteral(" Veículo "), QStringLiteral("Inicial:"), car1_,
                             QStringLiteral("Final:"), car2_, this));
    filtros->addWidget(range(QStringLiteral(" Serviço "), QStringLiteral("Inicial:"), ser1_,
                             QStringLiteral("Final:"), ser2_, this));
    auto* opcoes = new QVBoxLayout;
    // The two radio buttons exclude each other because they share this form as parent, so one is
    // checked from the start and IncluirClick needs to read only cara2_.
    cara1_ = named(new QRadioButton(QStringLiteral("Exec Única"), this), QStringLiteral("cara1"));
    cara2_ = named(new QRadioButton(QStringLiteral("Sequencial"), this), QStringLiteral("cara2"));
    cara2_->setChecked(true);
    gravar_ =
        named(new QCheckBox(QStringLiteral("Gravar Ajustes"), this), QStringLiteral("gravar"));
    gravar_->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cara1_, cara2_, gravar_})
        opcoes->addWidget(w);
    filtros->addLayout(opcoes);
    layout->addLayout(filtros);

    auto* listas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    // The last argument is the line length that sets the list's minimum width. The heading
    // positions have to match the columns built by odometerLine, and those of the second list the
    // columns of serviceKmLine.
    hodometro_ = addList(esquerda, QStringLiteral("hodometro"),
                         {QStringLiteral("INCONSISTÊNCIAS - HODÔMETRO"),
                          headingLine({{1, QStringLiteral("VEÍCULO")},
                                       {18, QStringLiteral("ATUAL")},
                                       {28, QStringLiteral("CORRIGIDO")},
                                       {42, QStringLiteral("DIFERENÇA")}})},
                         52);
    servicos_ = addList(direita, QStringLiteral("servicos"),
                        {QStringLiteral("INCONSISTÊNCIAS - SERVIÇOS E AGREGADOS"),
                         headingLine({{1, QStringLiteral("VEÍCULO")},
                                      {12, QStringLiteral("SERV")},
                                      {21, QStringLiteral("KM ATUAL")},
                                      {33, QStringLiteral("CORRIGIDA")},
                                      {46, QStringLiteral("DIFERENÇA")}})},
                        63);
    listas->addLayout(esquerda);
    listas->addLayout(direita);
    layout->addLayout(listas, 1);
    addButtons(layout, true);
}

void TT_i_ajuste::IncluirClick() {
    clearLists();
    KmAdjustmentFilter f;
    f.firstVehicle = car1_->text();
    f.lastVehicle = car2_->text();
    f.firstService = ser1_->text();
    f.lastService = ser2_->text();
    f.sequential = cara2_->isChecked();
    f.save = gravar_->isChecked();
    KmAdjustment ajuste(db_, f);
    const QList<AdjustedVehicle> veiculos = ajuste.vehicles();
    // The bar counts vehicles: with three it moves through 1, 2 and 3 and ends full. With none the
    // maximum is held at 1, since a maximum of 0 would turn the bar into a busy animation, and the
    // loop is skipped.
    progresso_->setMaximum(qMax(1, int(veiculos.size())));
    QStringList alterados;
    for (int i = 0; i < veiculos.size(); ++i) {
        const VehicleAdjustment a = ajuste.adjust(veiculos.at(i));
        // The odometer part is optional, so a vehicle can add lines to the services list without
        // having one in the odometer list.
        if (a.odometer)
            hodometro_->addItem(odometerLine(a.vehicle.C_COD, *a.odometer));
        for (const ServiceKmAdjustment& s : a.services)
            servicos_->addItem(serviceKmLine(a.vehicle.C_COD, s));
        // Gathered over the whole run, so that the user gets one warning at the end instead of one
        // for each vehicle. Without saving, the gathered entries are not shown.
        alterados << a.changed;
        advance(i + 1);
    }
    if (f.save)
        tellWritten(alterados);
    else
        tellNothingCorrected();
}

} // namespace maintenance
