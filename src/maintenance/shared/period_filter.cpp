/*
 * Builds the filter box of dates and vehicles and turns its contents into a WorkOrderFilter.
 * periodFilter() must run first, because filter() dereferences the widget pointers it sets. The
 * widgets belong to the box, and the box to the parent, so the struct can be copied but is usable
 * only while the box lives.
 */
#include "maintenance/shared/period_filter.h"

#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "registry/shared/vehicle_code.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace maintenance {

// Reads the widgets at the moment of the call; a filter already handed out does not follow later
// typing.
WorkOrderFilter PeriodFilter::filter() const {
    WorkOrderFilter f;
    f.company = generic::cod_empresa;
    f.from = dat1->date();
    f.to = dat2->date();
    f.firstVehicle = car1->text();
    f.lastVehicle = car2->text();
    return f;
}

// Listed in the reading order of the grid: first row, then second.
QList<EditControl*> PeriodFilter::fields() const {
    return {dat1, dat2, car1, car2};
}

PeriodFilter periodFilter(QWidget* parent) {
    PeriodFilter p;
    p.box = new QGroupBox(QStringLiteral(" Filtro "), parent);
    p.grid = new QGridLayout(p.box);
    const auto data = [&](const QString& name) {
        auto* d = new TDataEdit(p.box);
        d->setObjectName(name);
        d->setText(generic::texto_data(Clock::today()));
        return d;
    };
    // No exit handler is attached here, unlike in fields::vehicleFilterField().
    const auto veiculo = [&](const QString& name) {
        auto* c = new TTextEdit(p.box);
        c->setObjectName(name);
        c->setTag(1);
        c->QLineEdit::setMaxLength(registry::VehicleCodeWidth);
        return c;
    };
    p.dat1 = data(QStringLiteral("dat1"));
    p.dat2 = data(QStringLiteral("dat2"));
    p.car1 = veiculo(QStringLiteral("car1"));
    p.car2 = veiculo(QStringLiteral("car2"));
    p.grid->addWidget(new QLabel(QStringLiteral("Data Inicial:"), p.box), 0, 0);
    p.grid->addWidget(p.dat1, 0, 1);
    p.grid->addWidget(new QLabel(QStringLiteral("Data Final:"), p.box), 0, 2);
    p.grid->addWidget(p.dat2, 0, 3);
    p.grid->addWidget(new QLabel(QStringLiteral("Veículo Inicial:"), p.box), 1, 0);
    p.grid->addWidget(p.car1, 1, 1);
    p.grid->addWidget(new QLabel(QStringLiteral("Veículo Final:"), p.box), 1, 2);
    p.grid->addWidget(p.car2, 1, 3);
    return p;
}

} // namespace maintenance
