/*
 * Lets the user pick a year, months, a chassis model and an indicator, and outputs the comparison.
 * params gathers the choices, and runGraphic passes the same copy first to fill and then to
 * graphic, since the second reads the rows the first has stored.
 */
#include "reports/fuel/chassis_monthly_chart/gra_consumo_mensal.h"

#include "controls/textedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace reports::fuel {

Tgra_consumo_mensal::Tgra_consumo_mensal(db::Database& db, QWidget* parent)
    : MonthsForm(FormName, QStringLiteral("Comparativo Mensal de Consumo por Chassi"), db, parent,
                 {}, true) {
    addYearAndMonths();
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Filtro "), &g);
    chassis_ = new QComboBox(this);
    chassis_->setObjectName(QStringLiteral("chassis"));
    chassis_->setMaxVisibleItems(15);
    chassis_->addItems(chassis_monthly::chassisItems(database()));
    // No chassis is preselected, so the enabling test below fails until one is chosen.
    chassis_->setCurrentIndex(-1);
    indicador_ = new QComboBox(this);
    indicador_->setObjectName(QStringLiteral("indicador"));
    // The list index is used as the Indicator value, so the order must follow the enum.
    indicador_->addItems({QStringLiteral("Km Percorrido"), QStringLiteral("Oleo Diesel consumido"),
                          QStringLiteral("Km por Litro (K/L)")});
    indicador_->setCurrentIndex(chassis_monthly::KmPerLitre);
    g->addWidget(new QLabel(QStringLiteral("Chassi:"), this), 0, 0);
    g->addWidget(chassis_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Indicador:"), this), 1, 0);
    g->addWidget(indicador_, 1, 1);
    // Choosing a chassis proposes the months again.
    connect(chassis_, &QComboBox::activated, this, &Tgra_consumo_mensal::anoExit);
    consolidar()->setEnabled(false);
    tipoImp()->setEnabled(false); // graphic output only
    setEnabling(
        [this] { return !ano_->text().trimmed().isEmpty() && chassis_->currentIndex() >= 0; });
    finishLayout();
}

chassis_monthly::Params Tgra_consumo_mensal::params() const {
    // left(3) relies on chassisItems opening each item with the three characters of C_CO.
    return {year(), boxes(), chassis_->currentText().left(3), indicador_->currentIndex(),
            session()};
}

void Tgra_consumo_mensal::runGraphic(Output sender) {
    const chassis_monthly::Params p = params();
    const chassis_monthly::FleetTotals fleet = chassis_monthly::fill(database(), p);
    graphicOutput(sender, {chassis_monthly::graphic(database(), p, fleet)});
}

} // namespace reports::fuel
