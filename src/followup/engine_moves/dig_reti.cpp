/*
 * Records or deletes one engine rebuild or ring change, found by its date and document. Leaving
 * the key fields runs docExit(), which either offers inclusion or shows the stored record, locks
 * the groups and offers deletion. For a new record, motExit() and retExit() check the engine and
 * the rebuilder before IncluirClick() gathers the fields. rebuild_ keeps the record found, and it
 * is what ExcluirClick() deletes. LimparClick() brings the window back to its starting state, and
 * also ends the constructor.
 */
#include "followup/engine_moves/dig_reti.h"
#include "followup/engine_moves/con_reti.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/fornec2.h"
#include "registry/components/con_moto.h"
#include "registry/shared/form_parts.h"
#include "registry/shared/supplier_code.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace followup {

TT_dig_reti::TT_dig_reti(db::Database& db, QWidget* parent)
    : EngineEntryForm(FormName, QStringLiteral("Digitação de Retífica/Troca de Anéis de Motores"),
                      db, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* ident = titledGroup(QStringLiteral(" Identificação "), this);
    auto* g = new QGridLayout(ident);
    addKeyRows(g, ident, [](QWidget* in) { return freeCodeField(QStringLiteral("doc"), 10, in); });
    auto* mot = engineField(QStringLiteral("mot"), ident);
    mot_ = mot;
    auto* consultaReti = searchButton(QStringLiteral("consulta_reti"),
                                      QStringLiteral("Consulta Movimento Motores"), ident);
    // F4 in the engine opens the engines' look-up: the movements' is reached by Tab, and Enter
    // passes over it.
    consultaReti->setFocusPolicy(Qt::TabFocus);
    auto* consultaMot =
        searchButton(QStringLiteral("consulta_mot"), QStringLiteral("Consulta Motores"), ident);
    addRow(g, 2, QStringLiteral("Motor:"), {mot_, consultaReti, consultaMot});
    layout->addWidget(ident);

    layout->addWidget(counterGroup(QStringLiteral(" Km's "), {"km", "kr", "kt"}, counters_, this));

    auto* middle = new QHBoxLayout;
    // The order of the pairs matters here and in the next group: the code reads id 0 as the first
    // button and id 1 as the second, so "R" and stock are 0, "T" and scrap are 1.
    QGroupBox* tipo = radios(QStringLiteral(" Tipo de Serviço "),
                             {{QStringLiteral("t1"), QStringLiteral("Retífica")},
                              {QStringLiteral("t2"), QStringLiteral("Troca de Anéis")}},
                             tipo_);
    QGroupBox* destino = radios(QStringLiteral(" Destino "),
                                {{QStringLiteral("des1"), QStringLiteral("Estoque")},
                                 {QStringLiteral("des2"), QStringLiteral("Sucata")}},
                                destinationGroup_);
    destino->setObjectName(QStringLiteral("des"));
    middle->addWidget(tipo);
    middle->addWidget(destino);
    layout->addLayout(middle);

    auto* retifica = titledGroup(QStringLiteral(" Retífica/Tr Anéis"), this);
    auto* r = new QGridLayout(retifica);
    ret_ = new QLineEdit(retifica);
    ret_->setObjectName(QStringLiteral("ret"));
    ret_->setInputMask(registry::parts::qtSupplierMask(registry::LetterSupplierMask));
    auto* consultaRet = searchButton(QStringLiteral("consulta_ret"),
                                     QStringLiteral("Consulta Retificadores"), retifica);
    desRet_ = descriptionPanel(QStringLiteral("des_ret"), retifica);
    addRow(r, 0, QStringLiteral("Retificador:"), {ret_, consultaRet, desRet_});
    vlr_ = new TCurrencyEdit(retifica);
    vlr_->setObjectName(QStringLiteral("vlr"));
    vlr_->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    addRow(r, 1, QStringLiteral("Valor:"), {vlr_});
    layout->addWidget(retifica);
    // The groups locked while a stored record is shown. The counters are left out, being
    // read-only, and the buttons stand outside them, so deletion and clearing stay within reach.
    groups_ = {retifica, ident, tipo, destino};

    // Has to come before setEnterGoesOn() below, which takes incluir_ and excluir_: both are null
    // until the buttons are made.
    addButtons(
        layout, [this] { IncluirClick(); }, [this] { ExcluirClick(); });
    connect(mot, &EditControl::exited, this, handled([this] { motExit(); }));
    connect(ret_, &QLineEdit::editingFinished, this, handled([this] { retExit(); }));
    connect(consultaReti, &QPushButton::clicked, this, handled([this] { consultaRetiClick(); }));
    lookups::connectPicker<registry::TT_con_moto>(consultaMot, this, QStringLiteral("B"), mot, ret_,
                                                  database());
    keyboardrules::setSearchButton(ret_, consultaRet);
    // The look-up is handed retExit() as well, so that a rebuilder chosen there goes through the
    // same check as a typed one and gets its name shown.
    connect(consultaRet, &QPushButton::clicked, this, handled([this] {
                lookups::openPicker<lookups::TT_fornec2>(
                    this, QStringLiteral("D"), {ret_, [this] { retExit(); }, vlr_}, database());
            }));
    // Enter on the value goes to the write button that is offered.
    keyboardrules::setEnterGoesOn(vlr_, {incluir_, excluir_});
    // Last, because it touches the fields, the counters, the groups and the buttons made above.
    LimparClick();
}

// The identification group holds the date and the document, so locking also keeps the key from
// changing under the record in rebuild_ until LimparClick() unlocks it.
void TT_dig_reti::lockGroups(bool locked) {
    for (QGroupBox* g : std::as_const(groups_))
        g->setEnabled(!locked);
}

void TT_dig_reti::docExit() {
    // Trimmed and blank-filled to ten.
    if (!doc_->text().trimmed().isEmpty())
        doc_->setText(rebuildDocument(doc_->text()));
    if (!dateOf(dat_).isValid() || doc_->text().trimmed().isEmpty())
        return;
    const auto [r, show] = lookUpKeys(
        [this] { return findRebuild(database(), engineCompany(), dateOf(dat_), doc_->text()); });
    // Kept for ExcluirClick(); when nothing is found, an empty record replaces the one of an
    // earlier look-up.
    rebuild_ = r.value_or(Rebuild{});
    if (r) {
        // Without show the fields are left as they are, but the record still counts as found: the
        // groups are locked and deletion is offered.
        if (show) {
            tipo_->button(r->R_TIP == u"R" ? 0 : 1)->setChecked(true);
            mot_->setText(r->R_MOT);
            ret_->setText(r->R_RET);
            vlr_->setValue(r->R_VLR);
            // These are the kilometres stored with the rebuild, not the engine's present ones; the
            // other members of Engine are just filled in. motExit() is not called, since it would
            // replace them and would refuse an engine that is no longer at the rebuilder.
            counters_.show(Engine{{}, 0, {}, r->R_KM, r->R_KR, r->R_KT});
            retExit();
        }
        // Locked before offer() moves the focus to "&Excluir", as disabling a group that holds the
        // focus makes Qt move it elsewhere.
        lockGroups(true);
    }
    offer(r.has_value());
}

void TT_dig_reti::motExit() {
    // Cleared first, so that a blank or refused engine does not leave the counters of the previous
    // one on show.
    counters_.show(std::nullopt);
    if (mot_->text().trimmed().isEmpty())
        return;
    mot_->setText(engineCode(mot_->text()));
    // Asks for an engine that is at the rebuilder; one in another situation comes back without an
    // engine and with the refusal to show.
    const EngineLookUp e =
        engineIn(database(), engineCompany(), mot_->text(), AtRebuilder, EngineNotAtRebuilder);
    if (showOrRefuse(e.engine ? Shown::found({}) : Shown::refused(e.refusal), mot_, nullptr, this))
        counters_.show(e.engine);
}

// The name in desRet_ doubles as the sign of a valid rebuilder: it is cleared first and filled
// when the supplier is found, and IncluirClick() tests it instead of the code.
void TT_dig_reti::retExit() {
    desRet_->clear();
    // With an input mask, text() drops the blank positions while displayText() keeps them, so the
    // code is read here as it is laid out on the screen.
    const std::optional<QString> code = rebuilderCode(ret_->displayText());
    if (!code)
        return;
    ret_->setText(*code);
    const std::optional<QString> name = registry::supplierName(database(), *code);
    showOrRefuse(name ? Shown::found(*name) : Shown::refused(RebuilderNotFound), ret_, desRet_,
                 this);
}

// The date and the document are not tested here: docExit() offers inclusion after both are filled.
// Declining the confirmation clears the whole form, while a missing engine or rebuilder keeps what
// was typed.
void TT_dig_reti::IncluirClick() {
    if (!required(mot_, QStringLiteral("Atenção !  Obrigatória a identificação do Motor")))
        return;
    if (desRet_->text().isEmpty()) {
        dialogs::warning(QStringLiteral("Atenção !  Obrigatória a identificação do Retificador"),
                         this);
        ret_->setFocus();
        return;
    }
    if (!generic::confirma_operacao(generic::Inclusao)) {
        LimparClick();
        return;
    }
    Rebuild r;
    r.R_DAT = dateOf(dat_);
    r.R_DOC = doc_->text();
    r.R_MOT = mot_->text();
    // The reverse of docExit(): id 1 is written as "T", and anything else, even no button checked,
    // as "R".
    r.R_TIP = tipo_->checkedId() == 1 ? QStringLiteral("T") : QStringLiteral("R");
    r.R_RET = ret_->text();
    r.R_VLR = vlr_->value();
    // The destination is passed beside the record, not as a part of it.
    const bool toScrap = destinationGroup_->checkedId() == 1;
    // The operator has already confirmed above, so no operation is passed here, unlike in
    // ExcluirClick().
    writeOrRefuse(Written::Included, {}, QStringLiteral("MANRETIF"),
                  [&] { return includeRebuild(database(), engineCompany(), r, toScrap); });
}

// Deletes the record as it was read by docExit(), not one rebuilt from the fields.
void TT_dig_reti::ExcluirClick() {
    writeOrRefuse(Written::Deleted, generic::Exclusao, QStringLiteral("MANRETIF"),
                  [this] { return deleteRebuild(database(), engineCompany(), rebuild_); });
}

void TT_dig_reti::LimparClick() {
    rebuild_ = Rebuild{};
    // Unlocked before clearKey() puts the focus on the date, since a field in a disabled group
    // cannot take it.
    lockGroups(false);
    destinationGroup_->button(0)->setChecked(true);
    for (QLineEdit* e : {mot_, ret_})
        e->setText(QString());
    desRet_->clear();
    vlr_->setValue(Fixed());
    counters_.show(std::nullopt);
    clearKey();
}

void TT_dig_reti::consultaRetiClick() {
    pickRecord(std::make_unique<TT_con_reti>(database(), this));
}

} // namespace followup
