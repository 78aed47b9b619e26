/*
 * Asks for a month, a year and one of four figures, and turns the choice into the parameters of
 * the grid of vehicles against days. The constructor fills the controls, params() reads them back,
 * and running the form builds the grid from those parameters and passes it to the form base for
 * output. The position of the chosen radio button is what form and grid share: it is the Figure
 * value.
 */
#include "reports/fuel/monthly_average/dvo_media_mensal.h"

#include "core/clock.h"
#include "reports/fuel/shared/months.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace reports::fuel {

Tdvo_media_mensal::Tdvo_media_mensal(db::Database& db, QWidget* parent)
    : ReportForm(FormName, QStringLiteral("Relatório de Consumo Mensal por Carro"), db, parent) {
    QGridLayout* f = nullptr;
    group(QStringLiteral(" Filtro "), &f);
    mes_ = new QComboBox(this);
    mes_->setObjectName(QStringLiteral("mes"));
    for (int m = 1; m <= 12; ++m)
        mes_->addItem(QString::number(m).rightJustified(2, u'0') + QStringLiteral(" - ") +
                      months::name(m));
    ano_ = new QComboBox(this);
    ano_->setObjectName(QStringLiteral("ano"));
    // The years up to the current one, the current one chosen.
    const int current = Clock::today().year();
    for (int y = 2000; y <= current; ++y)
        ano_->addItem(QString::number(y));
    ano_->setCurrentIndex(ano_->count() - 1);
    f->addWidget(new QLabel(QStringLiteral("Mes:"), this), 0, 0);
    f->addWidget(mes_, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Ano:"), this), 0, 2);
    f->addWidget(ano_, 0, 3);
    QGridLayout* r = nullptr;
    group(QStringLiteral(" Referência "), &r);
    const QStringList captions = {QStringLiteral("Consumo Diesel"), QStringLiteral("Km Rodado"),
                                  QStringLiteral("Média de Km/Lt"),
                                  QStringLiteral("Consumo Oleo de Reposição")};
    // The index runs through captions, buttons and Figure values alike, so the captions must stay
    // in the enum's order. The buttons fall in two rows of two: index 2 goes to row 1, column 0.
    for (int i = 0; i < 4; ++i) {
        ref_[i] = new QRadioButton(captions.at(i), this);
        ref_[i]->setObjectName(QStringLiteral("ref%1").arg(i + 1));
        r->addWidget(ref_[i], i / 2, i % 2);
    }
    ref_[vehicle_days_grid::KmPerLitre]->setChecked(true);
    impressao()->setEnabled(false);
    tipoImp()->setEnabled(false); // graphic output only
    finishLayout();
}

vehicle_days_grid::Params Tdvo_media_mensal::params() const {
    vehicle_days_grid::Params p;
    p.session = session();
    // The month is read back from the first two characters of the item, "03 - ..." giving 3, so
    // the items must keep their two-digit start.
    p.month = mes_->currentText().left(2).toInt();
    p.year = ano_->currentText().toInt();
    for (int i = 0; i < 4; ++i)
        if (ref_[i]->isChecked())
            p.figure = i;
    p.consolidar = consolidated();
    return p;
}

void Tdvo_media_mensal::runGraphic(Output sender) {
    graphicOutput(sender, {vehicle_days_grid::graphic(database(), params())}, true);
}

} // namespace reports::fuel
