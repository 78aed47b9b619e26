/*
 * Entry screen for what went into and out of one tank on one day. Leaving the tank code checks the
 * tank and hands over to the base form's date handling. The load hook then fills the fields from
 * the day's row, or proposes an opening balance when there is none, and enables altering or
 * including to match. Leaving a litre field reworks the closing balance from what the fields show.
 * Saving compares the database with the row kept from the load before it asks and writes, so a
 * load has to come first.
 */
#include "fuel/tank_and_pump_moves/dig_odom.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/given_actions.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "fuel/movement_queries/con_odom.h"
#include "lookups/con_tanque.h"
#include "lookups/tanks_pumps.h"
#include "registry/shared/form_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace fuel {

using registry::parts::named;

TT_dig_odom::TT_dig_odom(db::Database& db, QWidget* parent)
    : DailyEntryForm(FormName, QStringLiteral("Digitação de Movimentação de Tanques"),
                     QStringLiteral("tan"), QStringLiteral("Nº Tanque:"), db, parent) {
    auto* consultaMov = lookupButton(QStringLiteral("consulta_movimentos"),
                                     QStringLiteral("Consulta Movimentação de Tanques"));
    auto* consultaTan =
        lookupButton(QStringLiteral("consulta_tanques"), QStringLiteral("Consulta Tanques"));
    identificacao_->addWidget(consultaMov, 0, 2);
    identificacao_->addWidget(consultaTan, 1, 2);
    QGridLayout* entradas = group(QStringLiteral(" Entradas "));
    const auto document = [&](const QString& name, int row) {
        auto* e = named(new TTextEdit(this), name);
        e->setTag(1);
        // The qualified call picks QLineEdit's own limit, whatever TTextEdit may declare under the
        // same name.
        e->QLineEdit::setMaxLength(10);
        registry::parts::upperCase(e);
        entradas->addWidget(new QLabel(QStringLiteral("Documento:"), this), row, 0);
        entradas->addWidget(e, row, 1);
        return e;
    };
    doc_ = document(QStringLiteral("doc"), 0);
    ent_ = decimal(QStringLiteral("ent"), QStringLiteral("Entrada:"), entradas, 1, 6);
    doc2_ = document(QStringLiteral("doc2"), 2);
    ent2_ = decimal(QStringLiteral("ent2"), QStringLiteral("Entrada:"), entradas, 3, 6);
    QGridLayout* saidas = group(QStringLiteral(" Saídas "));
    car_ = decimal(QStringLiteral("car"), QStringLiteral("Veículos:"), saidas, 0);
    cdi_ = decimal(QStringLiteral("cdi"), QStringLiteral("Outros Consumos:"), saidas, 1, 6);
    per_ = decimal(QStringLiteral("per"), QStringLiteral("Perdas:"), saidas, 2, 6);
    QGridLayout* saldo = group(QString());
    ini_ = decimal(QStringLiteral("ini"), QStringLiteral("Saldo Anterior:"), saldo, 0);
    fin_ = decimal(QStringLiteral("fin"), QStringLiteral("Saldo Final:"), saldo, 1);
    // These three are filled by load() and recalcula(), not typed, so they stay disabled in both
    // the new and the stored case.
    for (TCurrencyEdit* e : {car_, ini_, fin_})
        e->setEnabled(false);
    saldos_ = named(new QPushButton(QStringLiteral("Sal&dos"), this), QStringLiteral("saldos"));
    saldosAcao_ = new GivenValueActions({dat_, cod_}, {saldos_}, this);
    // Balance correction stays off until load() has run for a tank and day.
    saldosAcao_->setReady(false);
    finish(per_, saldos_);

    connect(cod_, &EditControl::exited, this, handled(&TT_dig_odom::tanExit));
    // Each of these changes the closing balance; the losses field has its own handler because it
    // also moves on to saving.
    for (TCurrencyEdit* e : {ent_, ent2_, cdi_})
        connect(e, &EditControl::exited, this, &TT_dig_odom::recalcula);
    connect(per_, &EditControl::exited, this, &TT_dig_odom::perExit);
    connect(saldos_, &QPushButton::clicked, this, handled(&TT_dig_odom::SaldosClick));
    connect(consultaMov, &QPushButton::clicked, this, handled(&TT_dig_odom::openMovements));
    lookups::connectPicker<lookups::TT_con_tanque>(consultaTan, this, QStringLiteral("F"), cod_,
                                                   doc_, database());
}

void TT_dig_odom::openMovements() {
    openEntryLookup<TT_con_odom>([this] { tanExit(); });
}

// Looks up the description for the typed code. An empty code skips the search without a warning,
// and an unknown one is warned about and blanked.
void TT_dig_odom::tanExit() {
    if (keepTyped())
        return;
    des_->clear();
    if (!codeText().isEmpty()) {
        if (const std::optional<lookups::Tank> t = lookups::findTank(database(), codeText())) {
            des_->setText(t->T_DES);
        } else {
            dialogs::warning(TankNotFound, this);
            cod_->setText(QString());
            cod_->setFocus();
        }
    }
    // Runs for a found, an empty and a rejected code alike, so the day's part of the form follows
    // the code as it now stands, blank after a rejection.
    datExit();
}

void TT_dig_odom::beforeLoad() {
    saldosAcao_->setReady(false);
}

// Chooses between altering and including by whether the tank already has a row for the day.
// Balance correction becomes ready in both cases.
void TT_dig_odom::load() {
    saldosAcao_->setReady(true);
    // Kept as the database held it, because save() passes it both to the check for changes and to
    // the write.
    stored_ = readTankMovement(database(), codeText(), day());
    if (const std::optional<TankMovement>& m = stored_) {
        doc_->setText(m->doc);
        doc2_->setText(m->doc2);
        ent_->setValue(m->ent);
        ent2_->setValue(m->ent2);
        car_->setValue(m->car);
        cdi_->setValue(m->out);
        per_->setValue(m->per);
        ini_->setValue(m->sin);
        fin_->setValue(m->sfi);
        alterar_->setEnabled(true);
        return;
    }
    incluir_->setEnabled(true);
    // This also resets stored_, which is harmless here because the read found nothing; on the
    // branch above it would lose the row just read.
    clearFields();
    // A tank with no earlier balance opens with a default Fixed. With an earlier balance of 500
    // litres, opening and closing both show 500 until an entry is typed.
    ini_->setValue(previousTankBalance(database(), codeText(), day()).value_or(Fixed()));
    fin_->setValue(ini_->value());
}

// Leaves sfi unset: the closing balance is worked out from the other figures by fechamento() and
// not read back from its field.
TankMovement TT_dig_odom::shown() const {
    TankMovement m;
    m.tank = codeText();
    m.day = day();
    m.sin = ini_->value();
    m.doc = doc_->text();
    m.ent = ent_->value();
    m.doc2 = doc2_->text();
    m.ent2 = ent2_->value();
    m.car = car_->value();
    m.out = cdi_->value();
    m.per = per_->value();
    return m;
}

void TT_dig_odom::recalcula() {
    fin_->setValue(shown().fechamento());
}

void TT_dig_odom::perExit() {
    recalcula();
    focusSave();
}

// Serves both inclusion and alteration; an empty stored_ is what marks the day as new for the
// check and the write. The operation only chooses the question and the final message.
void TT_dig_odom::save(const QString& operation) {
    const bool inclusion = operation == generic::Inclusao;
    // The comparison comes first, so the clerk isn't asked to confirm an operation that is already
    // refused. Refusal or cancelling leaves before anything is written.
    if (refused(tankDayChanged(database(), codeText(), day(), stored_)) ||
        !generic::confirma_operacao(operation))
        return;
    // The opening and the vehicles' litres are the ledger's, read again under the tank's lock.
    if (refused(writeTankMovement(database(), generic::cod_empresa.trimmed(), stored_, shown())))
        return;
    written(inclusion ? Written::Included : Written::Altered);
}

void TT_dig_odom::IncluirClick() {
    // The handler is public and can be called without the button, so the button's state, set by
    // load(), is tested again here.
    if (incluir_->isEnabled())
        save(generic::Inclusao);
}

void TT_dig_odom::AlterarClick() {
    if (alterar_->isEnabled())
        save(generic::Alteracao);
}

void TT_dig_odom::SaldosClick() {
    if (!saldos_->isEnabled() ||
        !dialogs::okCancel(
            QStringLiteral("Confirme a correção de Saldos a partir de ") + dat_->text(), this))
        return;
    // Filled by fixBalances through the pointer and shown only when the correction was not
    // refused.
    int lidos = 0;
    if (const std::optional<Refusal> refusal =
            fixBalances(database(), generic::cod_empresa.trimmed(), codeText(), day(), &lidos)) {
        ui::showRefusal(*refusal, this);
        return;
    }
    dialogs::information(
        QStringLiteral("Fim das correções !\nTotal de registro lidos: %1").arg(lidos), this);
}

void TT_dig_odom::clearFields() {
    // Forgetting the row along with the fields keeps a later save from comparing against a day no
    // longer shown.
    stored_.reset();
    doc_->setText(QString());
    doc2_->setText(QString());
    for (TCurrencyEdit* e : {ent_, ent2_, car_, cdi_, per_, ini_, fin_})
        e->setValue(Fixed());
}

} // namespace fuel
