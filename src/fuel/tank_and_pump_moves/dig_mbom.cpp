/*
 * Enters one pump's start and end readings for a day, with its other consumption and tank. Leaving
 * the pump code finds the pump and its type, then goes through the shared date exit to load(),
 * which shows the stored reading or proposes a start reading for a new one. The row found is kept
 * in stored_ and compared again when the clerk saves, so a reading changed meanwhile is refused.
 * The pump type must be set before the tank is checked, because the tank check depends on it.
 */
#include "fuel/tank_and_pump_moves/dig_mbom.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "fuel/movement_queries/con_mbom.h"
#include "lookups/con_tanque.h"
#include "lookups/tanks_pumps.h"
#include "registry/shared/form_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace fuel {

using registry::parts::named;
using registry::parts::panel;

TT_dig_mbom::TT_dig_mbom(db::Database& db, QWidget* parent)
    : DailyEntryForm(FormName, QStringLiteral("Digitação de Movimentação de Bombas"),
                     QStringLiteral("bom"), QStringLiteral("Bomba:"), db, parent) {
    auto* consultaMov = lookupButton(QStringLiteral("consulta_movimentos"),
                                     QStringLiteral("Consulta Movimentos de Bomba"));
    auto* consultaBom =
        lookupButton(QStringLiteral("consulta_bombas"), QStringLiteral("Consulta Bombas"));
    identificacao_->addWidget(consultaBom, 1, 2);
    identificacao_->addWidget(consultaMov, 0, 2);
    QGridLayout* encerrantes = group(QStringLiteral(" Encerrantes "));
    ini_ = decimal(QStringLiteral("ini"), QStringLiteral("Iniciante:"), encerrantes, 0);
    enc_ = decimal(QStringLiteral("enc"), QStringLiteral("Encerrante:"), encerrantes, 1);
    tot_ = decimal(QStringLiteral("tot"), QStringLiteral("Total:"), encerrantes, 2);
    // The total is derived from the two readings by iniExit(), so it is not typed.
    tot_->setEnabled(false);
    QGridLayout* outros = group(QStringLiteral(" Outros Consumos "));
    cdi_ = decimal(QStringLiteral("cdi"), QStringLiteral("Consumo Diversos:"), outros, 0, 6);
    tan_ = codeField(QStringLiteral("tan"));
    des_tan_ = panel(QStringLiteral("des_tan"), this);
    auto* consultaTan =
        lookupButton(QStringLiteral("consulta_tanques"), QStringLiteral("Consulta Tanques"));
    outros->addWidget(new QLabel(QStringLiteral("Nº Tanque:"), this), 1, 0);
    outros->addWidget(tan_, 1, 1);
    outros->addWidget(consultaTan, 1, 2);
    outros->addWidget(des_tan_, 1, 3);
    // Comes after all the fields are built, with the tank as the last one before the save buttons.
    finish(tan_);

    connect(cod_, &EditControl::exited, this, handled(&TT_dig_mbom::bomExit));
    connect(tan_, &EditControl::exited, this, handled(&TT_dig_mbom::tanExit));
    // Connected without handled(): this exit only computes from the fields and does not go to the
    // database.
    connect(ini_, &EditControl::exited, this, &TT_dig_mbom::iniExit);
    connect(enc_, &EditControl::exited, this, &TT_dig_mbom::iniExit);
    connect(consultaMov, &QPushButton::clicked, this, handled(&TT_dig_mbom::openReadings));
    lookups::connectPicker<lookups::TT_con_bomb>(consultaBom, this, QStringLiteral("E"), cod_, ini_,
                                                 database());
    lookups::connectPicker<lookups::TT_con_tanque>(consultaTan, this, QStringLiteral("E"), tan_,
                                                   lookups::Unchanged, database());
}

void TT_dig_mbom::openReadings() {
    openEntryLookup<TT_con_mbom>([this] { bomExit(); });
}

void TT_dig_mbom::bomExit() {
    // Asked before anything is cleared; otherwise the description and pump type would be lost
    // while the row's values stayed on screen.
    if (keepTyped())
        return;
    des_->clear();
    tipoBomba_.clear();
    if (!codeText().isEmpty()) {
        if (const std::optional<lookups::Pump> p = lookups::findPump(database(), codeText())) {
            des_->setText(p->B_DES);
            tipoBomba_ = p->B_TIP;
        } else {
            dialogs::warning(PumpNotFound, this);
            // With the code emptied, datExit() below still checks the day and turns the buttons
            // off, but does not reach load().
            cod_->setText(QString());
            cod_->setFocus();
        }
    }
    datExit();
}

void TT_dig_mbom::load() {
    const QString empresa = generic::cod_empresa.trimmed();
    // Kept whole, not just shown: AlterarClick() passes it on as the row the clerk started from.
    // It is empty when the day has no reading.
    stored_ = readPumpReading(database(), empresa, codeText(), day());
    if (const std::optional<PumpReading>& l = stored_) {
        ini_->setValue(l->ini);
        enc_->setValue(l->enc);
        cdi_->setValue(l->out);
        tan_->setText(l->tank);
        // The exits are called directly to fill the total and the tank description. tanExit()
        // relies on tipoBomba_, which bomExit() set before the load.
        iniExit();
        tanExit();
        alterar_->setEnabled(true);
        return;
    }
    incluir_->setEnabled(true);
    // A new reading starts where the last one before this day ended: an earlier end of 1500.0
    // gives a start of 1500.0. With no earlier reading the field is left alone.
    if (const std::optional<Fixed> e = lastEndReadingBefore(database(), empresa, codeText(), day()))
        ini_->setValue(*e);
}

// A blank tank is accepted here and just leaves the description empty; a refused one is shown and
// emptied.
void TT_dig_mbom::tanExit() {
    des_tan_->clear();
    if (tan_->text().trimmed().isEmpty())
        return;
    const PumpTank t = checkPumpTank(database(), tan_->text(), tipoBomba_);
    if (t.refusal) {
        ui::showRefusal(*t.refusal, this);
        tan_->setText(QString());
        return;
    }
    des_tan_->setText(t.description);
}

void TT_dig_mbom::iniExit() {
    tot_->setValue(litresPumped(ini_->value(), enc_->value()));
}

// The values are matched by position, so their order must follow the members of PumpReading. The
// empty braces leave one member at its default.
PumpReading TT_dig_mbom::reading() const {
    return {codeText(), day(),         ini_->value(),         enc_->value(),
            {},         cdi_->value(), tan_->text().trimmed()};
}

void TT_dig_mbom::IncluirClick() {
    if (!incluir_->isEnabled())
        return;
    const QString empresa = generic::cod_empresa.trimmed();
    // std::nullopt states that no row was expected, matching what load() found. The chain stops at
    // the first refusal or at a "no" from the clerk, and the form is cleared only after the insert
    // went through.
    if (refused(pumpReadingChanged(database(), empresa, codeText(), day(), std::nullopt)) ||
        refused(checkPumpReading(reading())) || !generic::confirma_operacao(generic::Inclusao) ||
        refused(insertPumpReading(database(), empresa, reading())))
        return;
    written(Written::Included);
}

void TT_dig_mbom::AlterarClick() {
    // stored_ is dereferenced below, so an alteration without a loaded row must stop here.
    if (!alterar_->isEnabled() || !stored_)
        return;
    const QString empresa = generic::cod_empresa.trimmed();
    // The comparison comes before the question, so the clerk does not confirm a change that is
    // already refused. stored_ goes to the update as well, beside the new values.
    if (refused(pumpReadingChanged(database(), empresa, codeText(), day(), stored_)) ||
        !generic::confirma_operacao(generic::Alteracao) ||
        refused(updatePumpReading(database(), empresa, *stored_, reading())))
        return;
    written(Written::Altered);
}

void TT_dig_mbom::clearFields() {
    tipoBomba_.clear();
    // Forgetting the row makes AlterarClick() return at once until another look-up finds one.
    stored_.reset();
    for (TCurrencyEdit* e : {ini_, enc_, tot_, cdi_})
        e->setValue(Fixed());
    tan_->setText(QString());
    des_tan_->clear();
}

} // namespace fuel
