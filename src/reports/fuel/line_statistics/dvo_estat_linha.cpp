/*
 * Takes a period and sends the consumption report to text output, whichever output route is
 * called. Two callbacks go along: one for the pages, the other to show on the form what is being
 * read. Only the two dates reach the report.
 */
#include "reports/fuel/line_statistics/dvo_estat_linha.h"

#include "controls/dataedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace reports::fuel {

namespace {

ReportForm::Options lineStatisticsOptions() {
    ReportForm::Options o;
    o.consolidarEnabled = false; // always every company
    o.impressaoEnabled = false;
    return o;
}

} // namespace

Tdvo_estatLinha::Tdvo_estatLinha(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Estatística de Consumo de Óleo Diesel por Linha"), db,
               parent, lineStatisticsOptions()) {
    addFilter(QStringLiteral("dat"), false, false);
    // Ticked to show what the report does, though params() passes no such choice on.
    consolidar()->setChecked(true);
    tipoImp()->setCurrentIndex(1);
    tipoImp()->setEnabled(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    body()->addWidget(status_);
    // Both dates typed: on to "&Imprimir".
    for (TDataEdit* d : {dat1_, dat2_})
        connect(d, &EditControl::exited, this, [this] {
            if (bothDates(dat1_, dat2_))
                imprimir()->setFocus();
        });
    finishLayout();
}

line_consumption::Params Tdvo_estatLinha::params() const {
    return {requiredDate(dat1_), requiredDate(dat2_)};
}

void Tdvo_estatLinha::closing() {
    clearPeriod();
}

void Tdvo_estatLinha::runText(Output sender) {
    const line_consumption::Params p = params();
    // The lambda adds the status callback, which the function given to textOutput has no parameter
    // for.
    textOutput(
        sender, line_consumption::SpoolNumber,
        [&](const QString& path, const std::function<void(int)>& progress) {
            line_consumption::writeText(database(), p, path, progress, [this](const QString& s) {
                status_->setText(s);
                // Paints at once, because setText() only schedules a repaint and the report does
                // not return to the event loop between messages.
                status_->repaint();
            });
        },
        false);
}

} // namespace reports::fuel
