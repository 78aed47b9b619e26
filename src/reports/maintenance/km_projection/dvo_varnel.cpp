/*
 * Form that gathers the vehicle and service bounds and the order, then produces the km projection
 * as a graphic report. Each run first refills the session's MANTEMPO rows and then builds the
 * layout from them, so the two steps must stay in that order.
 */
#include "reports/maintenance/km_projection/dvo_varnel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>

namespace reports::maintenance {

namespace {

ReportForm::Options varnelOptions() {
    ReportForm::Options o;
    o.consolidarEnabled = false;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

Tdvo_varnel::Tdvo_varnel(db::Database& db, QWidget* parent)
    : ListingForm(FormName, QStringLiteral("Projeção de Km de Serviços e Agregados"), db, parent,
                  varnelOptions()) {
    QGridLayout* g = nullptr;
    group(QString(), &g);
    car_ = bounds(g, 0, QStringLiteral("car"), QStringLiteral("Veículo"), 8);
    ser_ = bounds(g, 1, QStringLiteral("ser"), QStringLiteral("Serviço"), 3);
    ordem_ = options(QStringLiteral("ordem"), QStringLiteral("Ordem da Consulta"),
                     {QStringLiteral("ord1"), QStringLiteral("ord2")},
                     {QStringLiteral("Por Veículo"), QStringLiteral("Por Serviço")}, 0);
    addStatus();
    tipoImp()->setEnabled(false);
    setFirstField(car_.lower);
    finishLayout();
}

ceiling_projection::Params Tdvo_varnel::params() const {
    ceiling_projection::Params p;
    p.session = session();
    car_.into(p.car1, p.car2);
    ser_.into(p.ser1, p.ser2);
    // The ids count from 0 in the order the choices are listed, so 1 is "Por Serviço".
    p.byService = ordem_->checkedId() == 1;
    return p;
}

void Tdvo_varnel::runGraphic(Output sender) {
    // Read once for both steps, so the layout looks for its rows under the same company and key.
    // The scratch key stays empty, which selects this program's own session.
    const ceiling_projection::Params p = params();
    filling(QStringLiteral("A projeção não foi gerada: nenhuma linha foi gravada."),
            [&] { ceiling_projection::fill(database(), p, statusProgress()); });
    graphicOutput(sender, {ceiling_projection::layout(database(), p)}, true);
}

} // namespace reports::maintenance
