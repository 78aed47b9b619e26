/*
 * Collects the filters of the fuellings and km report and sends them to one of three outputs in
 * fuelling_records: the layout, the paged text report or the bare file. params() joins the base
 * form's consumption filter with this form's own choices and serves all three. The kind buttons
 * outrank the output choice: with "Gerar Arquivo" checked graphicChosen() is false, and runText()
 * then branches to the file.
 */
#include "reports/fuel/fuellings_and_km/dvo_kmxab.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "core/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace reports::fuel {

namespace {

QRadioButton* radio(QWidget* parent, QGridLayout* g, int col, const QString& name,
                    const QString& caption) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    g->addWidget(b, 0, col);
    return b;
}

} // namespace

Tdvo_kmXab::Tdvo_kmXab(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Relatório de Abastecimentos e Km"), db, parent) {
    addFilter(QStringLiteral("dat"), true, true);
    addDeviation(QStringLiteral("Somente veículos com Média INFERIOR    a"),
                 QStringLiteral("Somente veículos com Média SUPERIOR  a"));
    guias_ =
        checkBox(QStringLiteral("guias"), QStringLiteral("Apresentar Movimentação Guias no dia"));
    naoAbastecido_ = checkBox(QStringLiteral("nao_abastecido"),
                              QStringLiteral("Apresentar Somente Carros NÃO abastecidos"));
    body()->addWidget(guias_);
    body()->addWidget(naoAbastecido_);
    addCondition(QStringLiteral(" Veículo "));
    QGridLayout* t = nullptr;
    group(QString(), &t);
    tipo1_ = radio(this, t, 0, QStringLiteral("tipo1"), QStringLiteral("Relatório"));
    tipo2_ = radio(this, t, 1, QStringLiteral("tipo2"), QStringLiteral("Gerar Arquivo"));
    tipo1_->setChecked(true);
    // Choosing the kind also resets the percentages.
    connect(tipo1_, &QRadioButton::clicked, this, &Tdvo_kmXab::somenteClick);
    connect(tipo2_, &QRadioButton::clicked, this, &Tdvo_kmXab::somenteClick);
    QGridLayout* o = nullptr;
    group(QStringLiteral(" Ordem "), &o);
    ord1_ = radio(this, o, 0, QStringLiteral("ord1"), QStringLiteral("Por Data"));
    ord2_ = radio(this, o, 1, QStringLiteral("ord2"), QStringLiteral("Por Veículo"));
    ord1_->setChecked(true);
    finishLayout();
}

fuelling_records::Params Tdvo_kmXab::params() const {
    fuelling_records::Params p;
    // Assigns just the ConsumptionFilter part of Params; the members that Params adds are filled
    // from this form's widgets below.
    static_cast<ConsumptionFilter&>(p) = consumptionFilter();
    p.guias = guias_->isChecked();
    p.notFuelled = naoAbastecido_->isChecked();
    p.condicao = condicao();
    p.byVehicle = ord2_->isChecked();
    p.impressao = impressao()->isChecked();
    return p;
}

void Tdvo_kmXab::closing() {
    dat1_->setText(TDataEdit::Blank);
    dat2_->setText(TDataEdit::Blank);
    car1_->clear();
    car2_->clear();
    // Called after the clearing, so that it works from the emptied fields.
    updateEnabling();
}

bool Tdvo_kmXab::graphicChosen() const {
    // Names ReportForm explicitly, so an override in FuelForm would have no say here.
    return ReportForm::graphicChosen() && tipo1_->isChecked();
}

void Tdvo_kmXab::runGraphic(Output sender) {
    graphicOutput(sender, {fuelling_records::graphic(database(), params())});
}

void Tdvo_kmXab::runText(Output sender) {
    const fuelling_records::Params p = params();
    // The page callback is left unnamed because writeFile() takes none. The lambda holds p by
    // reference, which is enough as long as writeSpool() calls it before returning, and the
    // message below relies on that too.
    if (tipo2_->isChecked()) {
        // The file is neither shown nor printed, whichever button was pressed.
        const QString path = writeSpool(fuelling_records::SpoolNumber,
                                        [&](const QString& file, const std::function<void(int)>&) {
                                            fuelling_records::writeFile(database(), p, file);
                                        });
        dialogs::information(fuelling_records::fileMessage(path), this);
        // Both kinds use the same SpoolNumber; returning here keeps the paged report from being
        // written as well.
        return;
    }
    textOutput(sender, fuelling_records::SpoolNumber, &fuelling_records::writeReport, p,
               p.impressao);
}

} // namespace reports::fuel
