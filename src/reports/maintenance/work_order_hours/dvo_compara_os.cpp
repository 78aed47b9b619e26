#include "reports/maintenance/work_order_hours/dvo_compara_os.h"

#include "controls/dataedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace reports::maintenance {

namespace {

ReportForm::Options comparaOptions() {
    ReportForm::Options o;
    o.consolidarEnabled = false;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

Tdvo_compara_os::Tdvo_compara_os(db::Database& db, QWidget* parent)
    : ListingForm(FormName,
                  QStringLiteral("Comparativo Horas Ordem de Serviço X Horas Trabalhadas"), db,
                  parent, comparaOptions()) {
    QGridLayout* g = nullptr;
    group(QString(), &g);
    dat_ = dateField(g, 0, QStringLiteral("dat"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    g->addWidget(new QLabel(QStringLiteral("Tipo:"), this), 2, 0);
    tipo_ = new QComboBox(this);
    tipo_->setObjectName(QStringLiteral("tipo"));
    tipo_->addItems({QStringLiteral("Analítico"), QStringLiteral("Sintético")});
    tipo_->setCurrentIndex(1);
    g->addWidget(tipo_, 2, 1);
    reg_ = bounds(g, 3, QStringLiteral("reg"), QStringLiteral("Registro"), 6);
    fun_ = bounds(g, 4, QStringLiteral("fun"), QStringLiteral("Função"), 3);
    addStatus();
    tipoImp()->setEnabled(false);
    setEnabling([this] { return bothDates(dat_, dat2_); });
    setFirstField(dat_);
    finishLayout();
}

order_and_worked_hours::Params Tdvo_compara_os::params() const {
    order_and_worked_hours::Params p;
    p.session = session();
    p.dat = requiredDate(dat_);
    p.dat2 = requiredDate(dat2_);
    p.datText = dat_->text();
    p.dat2Text = dat2_->text();
    p.analytic = tipo_->currentIndex() == 0;
    reg_.into(p.reg1, p.reg2);
    fun_.into(p.fun1, p.fun2);
    return p;
}

void Tdvo_compara_os::runGraphic(Output sender) {
    const order_and_worked_hours::Params p = params();
    filling(QStringLiteral("O comparativo não foi gerado: nenhuma linha foi gravada."),
            [&] { order_and_worked_hours::gerarComparativo(database(), p, statusProgress()); });
    graphicOutput(sender, {order_and_worked_hours::layout(database(), p)});
}

} // namespace reports::maintenance
