/*
 * Runs in two steps: fill() recomputes the stored rows of the company and user, then graphic()
 * lays those rows out. The order matters, since graphic() reads only what is stored and would
 * otherwise print an earlier run.
 */
#include "reports/fuel/line_average/dvo_media_por_linha.h"

#include "controls/dataedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace reports::fuel {

namespace {

ReportForm::Options lineAverageOptions() {
    ReportForm::Options o;
    o.consolidarEnabled = false;
    return o;
}

} // namespace

Tdvo_media_por_linha::Tdvo_media_por_linha(db::Database& db, QWidget* parent)
    : FuelForm(FormName, QStringLiteral("Média de Km/Litro por Linha"), db, parent,
               lineAverageOptions()) {
    addFilter(QStringLiteral("dat1"), true, false);
    resumo_ = checkBox(QStringLiteral("resumo"), QStringLiteral("Somente Resumo"));
    body()->addWidget(resumo_);
    status_ = new QProgressBar(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setValue(0);
    body()->addWidget(status_);
    tipoImp()->setEnabled(false); // graphic output only
    finishLayout();
}

line_km_per_litre::Params Tdvo_media_por_linha::params() const {
    return {requiredDate(dat1_), requiredDate(dat2_),  car1_->text(),
            car2_->text(),       resumo_->isChecked(), session()};
}

void Tdvo_media_por_linha::runGraphic(Output sender) {
    const line_km_per_litre::Params p = params();
    // Days count from 1: a period from the 1st to the 10th gives a range of 0 to 10, and the last
    // day fills the bar.
    status_->setRange(0, int(p.dat.daysTo(p.dat2)) + 1);
    status_->setValue(0);
    line_km_per_litre::fill(database(), p, [this](int day) {
        status_->setValue(day);
        // Lets the bar repaint while clicks and keys stay queued, so the user cannot start a
        // second run during the fill.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    graphicOutput(sender, {line_km_per_litre::graphic(database(), p)});
}

} // namespace reports::fuel
