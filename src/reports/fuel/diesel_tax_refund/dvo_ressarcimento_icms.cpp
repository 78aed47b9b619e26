/*
 * Runs the diesel tax refund export from a dialog with two dates. ButtonClick passes the dates,
 * the session's company and the user's spool folder to tax_refund_file::generate, then lists the
 * vehicles left out, announces the km total and opens the written file in the viewer. datExit sets
 * the state of the generate button from the two dates, so code that changes them has to call it.
 */
#include "reports/fuel/diesel_tax_refund/dvo_ressarcimento_icms.h"

#include "controls/dataedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "printing/text_report.h"
#include "printing/visualizar.h"
#include "reports/fuel/diesel_tax_refund/tax_refund_file.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace reports::fuel {

namespace {

ReportForm::Options refundOptions() {
    ReportForm::Options o;
    o.outputs = false; // its own buttons: the form writes a file, not a report
    return o;
}

} // namespace

Tdvo_ressarcimento_icms::Tdvo_ressarcimento_icms(db::Database& db, QWidget* parent)
    : ReportForm(FormName, QStringLiteral("Ressarcimento do ICMS do Óleo Diesel"), db, parent,
                 refundOptions()) {
    QGridLayout* g = nullptr;
    group(QStringLiteral(" Filtro "), &g);
    dat_ = dateField(g, 0, QStringLiteral("dat"), QStringLiteral("Data Inicial:"));
    dat2_ = dateField(g, 1, QStringLiteral("dat2"), QStringLiteral("Data Final:"));
    for (TDataEdit* d : {dat_, dat2_})
        connect(d, &EditControl::exited, this, &Tdvo_ressarcimento_icms::datExit);
    setFirstField(dat_);

    auto* buttons = new QHBoxLayout;
    gerar_ = new QPushButton(QStringLiteral("&Gerar Arquivo"), this);
    gerar_->setObjectName(QStringLiteral("visualizar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {gerar_, cancelar}) {
        // With auto-default on, Qt would let Enter in a date field press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    body()->addLayout(buttons);
    connect(gerar_, &QPushButton::clicked, this, &Tdvo_ressarcimento_icms::ButtonClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    QGridLayout* l = nullptr;
    group(QStringLiteral(" Veículos não localizados "), &l);
    localizados_ = new QPlainTextEdit(this);
    localizados_->setObjectName(QStringLiteral("localizados"));
    localizados_->setReadOnly(true);
    l->addWidget(localizados_, 0, 0);
    finishLayout();
    // Buttons start enabled, so the state is set once here, before a date field has been left.
    datExit();
}

void Tdvo_ressarcimento_icms::datExit() {
    gerar_->setEnabled(bothDates(dat_, dat2_));
}

void Tdvo_ressarcimento_icms::ButtonClick() {
    db::runHandled(
        [&] {
            const QDate d1 = requiredDate(dat_);
            const QDate d2 = requiredDate(dat2_);
            // Cleared before the run, so that a refusal or an error does not leave the vehicles of
            // an earlier run on show.
            localizados_->clear();
            const ReportSession who = session();
            const tax_refund_file::Result r = tax_refund_file::generate(
                database(), who.company, d1, d2, printing::spoolFolder(who.user));
            // A refusal comes back before a file is written, so there is no path to show.
            if (!r.refusal.isEmpty()) {
                dialogs::information(r.refusal, this);
                return;
            }
            localizados_->setPlainText(r.localizados);
            dialogs::information(tax_refund_file::totalText(r.total), this);
            printing::TT_Visualizar viewer(this);
            viewer.mostra(r.path, windowTitle());
            dialogs::execModal(&viewer);
        },
        this);
}

void Tdvo_ressarcimento_icms::closing() {
    dat_->setText(TDataEdit::Blank);
    dat2_->setText(TDataEdit::Blank);
    // The dates were changed by code, so the button is brought in line with them by hand.
    datExit();
}

} // namespace reports::fuel
