/*
 * Gathers the period, figure, order and ranges of the driver average report and hands them to one
 * of three builders in driver_km_per_litre: detailed layout, summary layout or text file. Both run
 * methods start from params(), which turns the widgets into one Params value. The order buttons
 * steer the rest: o1Click() uses them to open and empty the range fields, and params() turns the
 * checked one into the sort order. The P_MOT flag comes from activated(), so params() carries the
 * value last read there.
 */
#include "reports/fuel/driver_average/dvo_km_mot.h"

#include "controls/dataedit.h"
#include "reports/base/report_query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace reports::fuel {

Tdvo_km_mot::Tdvo_km_mot(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Média de Km por Motorista"), db, parent) {
    addFilter(QStringLiteral("dat1"), false, false, QStringLiteral(" Competência "));
    QGridLayout* g = nullptr;
    group(QString(), &g);
    tipoRelat_ = new QComboBox(this);
    tipoRelat_->setObjectName(QStringLiteral("tipo_relat"));
    tipoRelat_->addItems(
        {QStringLiteral("Relatório Detalhado"), QStringLiteral("Relatório Resumido")});
    // Index 0 is the detailed report and 1 the summary; graphicChosen() and runGraphic() test for
    // 0, so the order of the items matters.
    tipoRelat_->setCurrentIndex(1);
    apresentar_ = new QComboBox(this);
    apresentar_->setObjectName(QStringLiteral("apresentar"));
    // In the order of Figure, because params() passes the index on as the value.
    apresentar_->addItems(
        {QStringLiteral("km"), QStringLiteral("Diesel"), QStringLiteral("Média")});
    apresentar_->setCurrentIndex(driver_km_per_litre::Average);
    // The line choice is shown and never used.
    auto* lins = new QComboBox(this);
    lins->setObjectName(QStringLiteral("lins"));
    lins->setEnabled(false);
    auto* linhas = new QPushButton(QStringLiteral("..."), this);
    linhas->setObjectName(QStringLiteral("SpeedButton2"));
    linhas->setToolTip(QStringLiteral("Consulta Linhas"));
    linhas->setEnabled(false);
    g->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 0, 0);
    g->addWidget(tipoRelat_, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Apresentar:"), this), 1, 0);
    g->addWidget(apresentar_, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Linhas:"), this), 2, 0);
    g->addWidget(lins, 2, 1);
    g->addWidget(linhas, 2, 2);

    group(QStringLiteral(" Ordem "), &g);
    // In the order of SortOrder: a button's index is used as the order's value here, in o1Click()
    // and in params().
    const QStringList orders = {QStringLiteral("Centro de Custo e Registro"),
                                QStringLiteral("Centro de Custo e Nome"),
                                QStringLiteral("Registro"), QStringLiteral("Nome")};
    for (int i = 0; i < 4; ++i) {
        o_[i] = new QRadioButton(orders.at(i), this);
        o_[i]->setObjectName(QStringLiteral("o") + QString::number(i + 1));
        g->addWidget(o_[i], i / 2, i % 2);
        // clicked is not emitted by setChecked(), so the constructor calls o1Click() itself once
        // the range fields exist.
        connect(o_[i], &QRadioButton::clicked, this, &Tdvo_km_mot::o1Click);
    }
    o_[driver_km_per_litre::Number]->setChecked(true);

    group(QStringLiteral(" Filtro "), &g);
    const char* names[] = {"c1", "c2", "r1", "r2", "n1", "n2"};
    const int lengths[] = {7, 6, 40};
    const QStringList captions = {QStringLiteral("Centro de Custo:"), QStringLiteral("Registro:"),
                                  QStringLiteral("Nome:")};
    // Two fields share a caption, a length and a row: i / 2 picks the pair and i % 2 its end.
    // Field 3, r2, takes length 6, row 1 and column 3.
    for (int i = 0; i < 6; ++i) {
        range_[i] = new QLineEdit(this);
        range_[i]->setObjectName(QString::fromLatin1(names[i]));
        range_[i]->setMaxLength(lengths[i / 2]);
        if (i % 2 == 0) {
            g->addWidget(new QLabel(captions.at(i / 2), this), i / 2, 0);
            g->addWidget(range_[i], i / 2, 1);
            g->addWidget(new QLabel(QStringLiteral("à"), this), i / 2, 2);
        } else {
            g->addWidget(range_[i], i / 2, 3);
        }
    }
    consolidar()->setChecked(true);
    o1Click();
    finishLayout();
}

// Clears all six fields, the open pair included, so params() can copy them all without bringing in
// a range of another order.
void Tdvo_km_mot::o1Click() {
    // Only the range of the chosen order is open; the others are emptied.
    const bool centre = o_[driver_km_per_litre::CentreThenNumber]->isChecked() ||
                        o_[driver_km_per_litre::CentreThenName]->isChecked();
    // One entry per pair of fields: with Nome chosen it is {false, false, true}, and just n1 and
    // n2 stay enabled.
    const std::array<bool, 3> open = {centre, o_[driver_km_per_litre::Number]->isChecked(),
                                      o_[driver_km_per_litre::Name]->isChecked()};
    for (int i = 0; i < 6; ++i) {
        range_[i]->clear();
        range_[i]->setEnabled(open[i / 2]);
    }
}

// Only an upper-case S, after trimming, turns the flag on; other text leaves it false.
void Tdvo_km_mot::activated() {
    pMot_ =
        parameter(database(), QStringLiteral("P_MOT")).toString().trimmed() == QStringLiteral("S");
}

driver_km_per_litre::Params Tdvo_km_mot::params() const {
    driver_km_per_litre::Params p;
    p.session = session();
    p.dat = requiredDate(dat1_);
    p.dat2 = requiredDate(dat2_);
    p.apresentar = apresentar_->currentIndex();
    for (int i = 0; i < 4; ++i)
        if (o_[i]->isChecked())
            p.ordem = i;
    p.c1 = range_[0]->text();
    p.c2 = range_[1]->text();
    p.r1 = range_[2]->text();
    p.r2 = range_[3]->text();
    p.n1 = range_[4]->text();
    p.n2 = range_[5]->text();
    p.consolidar = consolidated();
    p.condensed = impressao()->isChecked();
    p.driverAtFuelling = pMot_;
    return p;
}

bool Tdvo_km_mot::graphicChosen() const {
    // The detailed report is a layout whatever the output choice.
    return tipoRelat_->currentIndex() == 0 || FuelForm::graphicChosen();
}

void Tdvo_km_mot::runGraphic(Output sender) {
    const driver_km_per_litre::Params p = params();
    graphicOutput(sender,
                  {tipoRelat_->currentIndex() == 0 ? driver_km_per_litre::detailed(database(), p)
                                                   : driver_km_per_litre::summary(database(), p)});
}

void Tdvo_km_mot::runText(Output sender) {
    const driver_km_per_litre::Params p = params();
    // The print choice goes along twice: inside p for the writer and on its own for textOutput().
    textOutput(sender, driver_km_per_litre::SpoolNumber, &driver_km_per_litre::writeText, p,
               p.condensed);
}

} // namespace reports::fuel
