/*
 * Lists km plan rows for a company, vehicle range and service range, and marks the due ones in
 * red. Showing the dialog runs FormActivate, which empties the range fields and reads the ceiling
 * mode into modo_. SelecionarClick then turns the controls into a KmLookupFilter, passes it with
 * modo_ to kmPlanLookup, fills the grid and colours it from the flags in the result. The list uses
 * the mode read at the last activation, so FormActivate has to come before the first selection.
 */
#include "maintenance/km_plan/con_km.h"

#include "controls/named.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "maintenance/shared/order_fields.h"
#include "ui/company_combo.h"
#include "ui/rows_grid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace maintenance {

TT_con_km::TT_con_km(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Its fields choose what it lists.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Consulta de Km de Serviços e Agregados"));
    resize(820, 520);
    auto* layout = new QVBoxLayout(this);
    empresas_ = controls::named(new CompanyCombo(this), QStringLiteral("todas_as_empresas"));
    layout->addWidget(empresas_);

    auto* top = new QHBoxLayout;
    auto* ordem = new QGroupBox(QStringLiteral(" Ordem da Consulta "), this);
    auto* lo = new QVBoxLayout(ordem);
    ord1_ = controls::named(new QRadioButton(QStringLiteral("Por Veículo"), ordem),
                            QStringLiteral("ord1"));
    ord2_ = controls::named(new QRadioButton(QStringLiteral("Por Serviço"), ordem),
                            QStringLiteral("ord2"));
    consolidar_ = controls::named(new QCheckBox(QStringLiteral("Consolidar Empresas"), ordem),
                                  QStringLiteral("consolidar"));
    for (QWidget* w : std::initializer_list<QWidget*>{ord1_, ord2_, consolidar_})
        lo->addWidget(w);
    top->addWidget(ordem);

    auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto* lf = new QGridLayout(filtro);
    car1_ = fields::vehicleFilterField(filtro, QStringLiteral("car1"));
    car2_ = fields::vehicleFilterField(filtro, QStringLiteral("car2"));
    ser1_ = fields::serviceFilterField(filtro, QStringLiteral("ser1"));
    ser2_ = fields::serviceFilterField(filtro, QStringLiteral("ser2"));
    lf->addWidget(new QLabel(QStringLiteral("Veículo Inicial:"), filtro), 0, 0);
    lf->addWidget(car1_, 0, 1);
    lf->addWidget(new QLabel(QStringLiteral("Veículo Final:"), filtro), 0, 2);
    lf->addWidget(car2_, 0, 3);
    lf->addWidget(new QLabel(QStringLiteral("Serviço Inicial:"), filtro), 1, 0);
    lf->addWidget(ser1_, 1, 1);
    lf->addWidget(new QLabel(QStringLiteral("Serviço Final:"), filtro), 1, 2);
    lf->addWidget(ser2_, 1, 3);
    pendentes_ = controls::named(new QCheckBox(QStringLiteral("Serviços Pendentes"), filtro),
                                 QStringLiteral("pendentes"));
    somente_ = controls::named(new QCheckBox(QStringLiteral("Somente Carros Ativos"), filtro),
                               QStringLiteral("somente"));
    // Starts checked, like activeOnly in KmLookupFilter. FormActivate does not touch the check
    // boxes, so a choice made here survives hiding and showing the dialog again.
    somente_->setChecked(true);
    lf->addWidget(pendentes_, 2, 0, 1, 2);
    lf->addWidget(somente_, 2, 2, 1, 2);
    top->addWidget(filtro, 1);
    layout->addLayout(top);

    grid_ = new ui::RowsGrid(QStringLiteral("DBGrid1"),
                             {QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO"),
                              QStringLiteral("VEÍCULO"), QStringLiteral("KM"),
                              QStringLiteral("PEN"), QStringLiteral("EXEC"),
                              QStringLiteral("ULTIMA EXEC"), QStringLiteral("PRÓXIMA EXEC")},
                             this, ui::OrderedList);
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    auto* selecionar = controls::named(new QPushButton(QStringLiteral("&Selecionar"), this),
                                       QStringLiteral("selecionar"));
    auto* ok = controls::named(new QPushButton(QStringLiteral("&Ok"), this), QStringLiteral("ok"));
    bottom->addWidget(selecionar);
    bottom->addStretch();
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    connect(selecionar, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { SelecionarClick(); }, this); });
    // Ok and activating a row both just close with Accepted. The chosen row is not stored here: a
    // caller reads it from grid() afterwards.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(grid_, &ui::RowsGrid::rowActivated, this, &QDialog::accept);
    // The switch itself is the combo's; the list of the former company goes.
    connect(empresas_, &CompanyCombo::switched, grid_, &ui::RowsGrid::clearRows);
}

void TT_con_km::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window.
    // Activating then would wipe the ranges the clerk had typed.
    if (!event->spontaneous())
        db::runHandled([this] { FormActivate(); }, this);
}

// Checking ord1_ unchecks ord2_, as both are radio buttons of one box. The ceiling mode is read
// again at each activation, so a changed parameter takes effect the next time the dialog is shown.
void TT_con_km::FormActivate() {
    empresas_->refresh();
    ord1_->setChecked(true);
    for (TTextEdit* e : {car1_, car2_, ser1_, ser2_})
        e->setText(QString());
    modo_ = loadCeilingMode(db_);
    ord1_->setFocus();
}

// An empty range field stays an empty string, which kmPlanLookup takes as no limit on that side.
// The company is the session's current one, not a value read from the combo, and it goes along
// even when consolidating, where it is ignored.
KmLookupFilter TT_con_km::filtro() const {
    KmLookupFilter f;
    f.company = generic::cod_empresa.trimmed();
    f.consolidate = consolidar_->isChecked();
    f.firstVehicle = car1_->text().trimmed();
    f.lastVehicle = car2_->text().trimmed();
    f.firstService = ser1_->text().trimmed();
    f.lastService = ser2_->text().trimmed();
    f.pendingOnly = pendentes_->isChecked();
    f.activeOnly = somente_->isChecked();
    f.order = ord2_->isChecked() ? KmLookupOrder::ByService : KmLookupOrder::ByVehicle;
    return f;
}

void TT_con_km::SelecionarClick() {
    const QList<KmLookupRow> linhas = kmPlanLookup(db_, filtro(), modo_, Clock::now());
    QList<QStringList> rows;
    // The cells follow the order of Coluna and of the grid's titles: a column moved in one of the
    // three must move in all of them, or the colours and alignments land on the wrong cells.
    for (const KmLookupRow& l : linhas)
        rows.append({l.S_COD, l.S_DE1, l.K_CAR, generic::formatFloat(l.K_KM.toDouble(), 1, true),
                     l.K_PEN, QString::number(l.K_EXE), generic::texto_data(l.K_UEX),
                     l.nextExecution});
    grid_->setRows(rows);
    // Runs after setRows because it addresses cells that must already exist. Grid row r was built
    // from linhas[r], so the same index serves both.
    for (int r = 0; r < linhas.size(); ++r) {
        const KmLookupRow& l = linhas.at(r);
        // The two flags are independent. A row due by the km test is red from Codigo to
        // ProximaExec, eight cells; a row that only has nextOverdue set gets one red cell, the
        // last.
        if (l.due)
            for (int c = Codigo; c <= ProximaExec; ++c)
                grid_->setCellColour(r, c, vermelho());
        if (l.nextOverdue)
            grid_->setCellColour(r, ProximaExec, vermelho());
        grid_->setCellAlignment(r, Km, Qt::AlignRight | Qt::AlignVCenter);
        grid_->setCellAlignment(r, ProximaExec, Qt::AlignRight | Qt::AlignTop);
    }
}

} // namespace maintenance
