/*
 * Provides one shared filter form for two engine listings and lets each derived form add its
 * title, settings and text writer. The base constructor builds the order, period and engine fields
 * and locks the output type; params() reads them for both listings. Only Tdvo_retif creates
 * `tipo_`, so the shared code treats it as optional. finishLayout() is left to the derived
 * constructors, which call it once their own widgets exist.
 */
#include "reports/maintenance/engine_moves/dvo_engines.h"

#include "controls/dataedit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

namespace reports::maintenance {

namespace {

ReportForm::Options engineOptions(bool condensed) {
    ReportForm::Options o;
    o.consolidarEnabled = false;
    o.impressaoChecked = condensed;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

EngineListingForm::EngineListingForm(const QString& formName, const QString& caption,
                                     db::Database& db, QWidget* parent, bool condensed,
                                     int engineWidth)
    : ListingForm(formName, caption, db, parent, engineOptions(condensed)) {
    ordem_ = options(QStringLiteral("ordem"), QStringLiteral(" Ordem da Consulta "),
                     {QStringLiteral("ordem")},
                     {QStringLiteral("Por Data"), QStringLiteral("Por Motor")}, 0);
    QGridLayout* g = nullptr;
    group(QString(), &g);
    dat1_ = dateField(g, 0, QStringLiteral("dat1"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    mot_ = bounds(g, 2, QStringLiteral("mot"), QStringLiteral("Motor"), engineWidth);
    tipoImp()->setCurrentIndex(1);
    tipoImp()->setEnabled(false);
    // engineOptions() disables this box, so the cleared state stays and the listing keeps to one
    // company.
    consolidar()->setChecked(false);
    // Comes after the fields are created, since the list takes the pointers as they are now.
    clearOnActivation({dat1_, dat2_, mot_.lower, mot_.upper});
    setFirstField(ordem_->button(0));
}

// Goes back to "Por Data" before the base does its own activation work. The choice in `tipo_` is
// not touched here.
void EngineListingForm::activated() {
    ordem_->button(0)->setChecked(true);
    ListingForm::activated();
}

engines::Params EngineListingForm::params() const {
    engines::Params p;
    p.session = session();
    p.byEngine = ordem_->checkedId() == 1;
    p.dat1 = dateOf(dat1_);
    p.dat2 = dateOf(dat2_);
    mot_.into(p.mot1, p.mot2);
    // Without the group, the default Kind::Both stays. The ids follow the enum: 1 "Troca de Anéis"
    // becomes Kind::RingChange.
    if (tipo_)
        p.tipo = engines::Kind(tipo_->checkedId());
    return p;
}

Tdvo_retif::Tdvo_retif(db::Database& db, QWidget* parent)
    : EngineListingForm(FormName, QStringLiteral("Relatório de Retíficas de Motores"), db, parent,
                        true, 6) {
    tipo_ = options(
        QStringLiteral("tipo"), QStringLiteral(" Tipo "), {QStringLiteral("tipo")},
        {QStringLiteral("Retífica"), QStringLiteral("Troca de Anéis"), QStringLiteral("Ambos")}, 2);
    finishLayout();
}

void Tdvo_retif::runText(Output sender) {
    textOutput(sender, engines::RebuildSpool, &engines::writeRebuilds, params(), false);
}

Tdvo_troca::Tdvo_troca(db::Database& db, QWidget* parent)
    : EngineListingForm(FormName, QStringLiteral("Relatório de Trocas de Motores"), db, parent,
                        false, 3) {
    finishLayout();
}

void Tdvo_troca::runText(Output sender) {
    textOutput(sender, engines::ExchangeSpool, &engines::writeExchanges, params(), false);
}

} // namespace reports::maintenance
