/*
 * Lets the clerk post or take back the km of one day and shows how the run goes. The two actions
 * follow the same path: reset the counters, run the day with a callback that counts and names each
 * vehicle, then hand the result to mostra, which shows the refusal or the final figures. The last
 * integrated date is read from the database on activation and updated on screen after an
 * integration.
 */
#include "fuel/daily_km/i_km.h"

#include "controls/dataedit.h"
#include "controls/given_actions.h"
#include "controls/intedit.h"
#include "controls/typed_guard.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "fuel/daily_km/daily_km.h"
#include "fuel/shared/import_form_parts.h"
#include "registry/shared/form_parts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::named;

namespace {
constexpr int LinhasDaLista = 5;
}

TT_i_km::TT_i_km(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Its fields choose what is imported.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Integração de Km Diária Rodada"));
    auto* layout = new QVBoxLayout(this);

    auto* competencia = new QGroupBox(QStringLiteral(" Competência "), this);
    auto* gc = new QGridLayout(competencia);
    comp_ = named(new TDataEdit(this), QStringLiteral("comp"));
    data_km_ = named(new TDataEdit(this), QStringLiteral("data_km"));
    data_km_->setReadOnly(true);
    data_km_->setFocusPolicy(Qt::NoFocus);
    gc->addWidget(new QLabel(QStringLiteral("Data:"), this), 0, 0);
    gc->addWidget(comp_, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Última atualização:"), this), 0, 2);
    gc->addWidget(data_km_, 0, 3);
    layout->addWidget(competencia);

    auto* status = new QGroupBox(QStringLiteral(" Status "), this);
    auto* gs = new QGridLayout(status);
    rl_ = named(new TIntEdit(this), QStringLiteral("rl"));
    rg_ = named(new TIntEdit(this), QStringLiteral("rg"));
    // Output only: neither Tab nor a mouse click gives them the focus.
    for (TIntEdit* e : {rl_, rg_}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    gs->addWidget(new QLabel(QStringLiteral("Registros Lidos:"), this), 0, 0);
    gs->addWidget(rl_, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("Gravados:"), this), 0, 2);
    gs->addWidget(rg_, 0, 3);
    layout->addWidget(status);

    auto* leituras = new QGroupBox(QStringLiteral(" Leituras "), this);
    auto* gl = new QVBoxLayout(leituras);
    leitura_ = registry::parts::panel(QStringLiteral("leitura"), this);
    gl->addWidget(leitura_);
    layout->addWidget(leituras);

    auto* naoGravados = new QGroupBox(QStringLiteral(" Registros não Gravados "), this);
    auto* gn = new QVBoxLayout(naoGravados);
    lanca_ = named(new QListWidget(this), QStringLiteral("Lanca"));
    gn->addWidget(lanca_);
    layout->addWidget(naoGravados);

    const importparts::BotoesEdicao b = importparts::faixaEdicao(
        this, layout, QStringLiteral("&Integrar"), QStringLiteral("&Apagar "));
    incluir_ = b.incluir;
    excluir_ = b.excluir;
    // Both act on the day the clerk typed, never on one the field proposed.
    new GivenValueActions({comp_}, {incluir_, excluir_}, this);
    // Sets the starting state and touches fields from all four groups, so it has to follow their
    // creation.
    LimparClick();
}

void TT_i_km::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimized window is a spontaneous show and does not reload the date or move the
    // focus.
    if (!event->spontaneous())
        db::runHandled([this] { FormActivate(); }, this);
}

// Closing a dialog normally just hides it, so it is emptied now and starts blank if shown again.
void TT_i_km::closeEvent(QCloseEvent* event) {
    db::runHandled([this] { LimparClick(); }, this);
    QDialog::closeEvent(event);
}

void TT_i_km::FormActivate() {
    // Emptied first, so no earlier date stays when nothing has been integrated.
    data_km_->setText(QString());
    if (const std::optional<QDate> d = lastKmIntegration(db_))
        data_km_->setText(generic::texto_data(*d));
    comp_->setFocus();
}

void TT_i_km::mostra(const DailyKmResult& r, const QString& fim) {
    // A refusal comes before any vehicle is read, so the counters stay at the zeros set by the
    // caller; the day is emptied to be typed again.
    if (r.refusal) {
        ui::showRefusal(*r.refusal, this);
        comp_->setText(QString());
        return;
    }
    rl_->setValue(r.read);
    rg_->setValue(r.written);
    leitura_->setText(fim);
}

void TT_i_km::IncluirClick() {
    const QDate d = comp_->date();
    if (!incluir_->isEnabled() || !d.isValid())
        return;
    rl_->setValue(0);
    rg_->setValue(0);
    // Runs inside the open transaction. Processing events repaints the counter and the vehicle,
    // while user input is held back so that a click cannot start a second run midway.
    const DailyKmResult r = integrateDailyKm(db_, d, [this](const QString& veiculo) {
        rl_->setValue(rl_->value() + 1);
        leitura_->setText(veiculo);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    mostra(r, KmIntegrationDone);
    if (!r.refusal)
        data_km_->setText(generic::texto_data(d));
}

void TT_i_km::ExcluirClick() {
    const QDate d = comp_->date();
    if (!excluir_->isEnabled() || !d.isValid())
        return;
    rl_->setValue(0);
    rg_->setValue(0);
    const DailyKmResult r = deleteDailyKm(db_, d, [this](const QString& veiculo) {
        rl_->setValue(rl_->value() + 1);
        leitura_->setText(veiculo);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // data_km_ is left alone, since deleteDailyKm does not move the last integrated date.
    mostra(r, KmZeroed);
}

// Leaves data_km_ as it is, because that date comes from the database and not from the clerk.
void TT_i_km::LimparClick() {
    comp_->setText(QString());
    leitura_->clear();
    lanca_->clear();
    for (int i = 0; i < LinhasDaLista; ++i)
        lanca_->addItem(QString());
    rl_->setValue(0);
    rg_->setValue(0);
    comp_->setFocus();
}

} // namespace fuel
