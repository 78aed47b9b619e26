/*
 * Drives the entry window of an engine exchange, keyed by date and document. Leaving either key
 * field looks the exchange up: a stored one fills and locks the form and can be deleted, while an
 * unknown key leaves the fields open for inclusion. Leaving an engine field checks that engine's
 * condition and shows its counters, and the removed engine also supplies the vehicle. The writes
 * go to includeExchange and deleteExchange, which check everything again in their own transaction,
 * so what the fields show is a preview and not the authority.
 */
#include "followup/engine_moves/dig_troc.h"
#include "followup/engine_moves/con_troc.h"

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
#include "registry/shared/supplier_code.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace followup {

TT_dig_troc::TT_dig_troc(db::Database& db, QWidget* parent)
    : EngineEntryForm(FormName, QStringLiteral("Digitação de Trocas de Motores"), db, parent) {
    auto* layout = new QVBoxLayout(this);
    ident_ = titledGroup(QStringLiteral(" Identificação "), this);
    auto* g = new QGridLayout(ident_);
    // The document field takes up to four digits here; the base class asks for a maker because the
    // type of this field is left to each entry.
    addKeyRows(g, ident_, [](QWidget* in) { return digitField(QStringLiteral("doc"), 4, in); });
    auto* ret = engineField(QStringLiteral("ret"), ident_);
    ret_ = ret;
    auto* consultaMot =
        searchButton(QStringLiteral("consulta_mot"), QStringLiteral("Consulta Motores"), ident_);
    addRow(g, 2, QStringLiteral("Motor Retirado:"), {ret_, consultaMot});
    car_ = textField(QStringLiteral("car"), 8, ident_);
    // The vehicle is never typed: it comes from the removed engine in retExit or from the stored
    // exchange in docExit, so it stays out of the tab order.
    car_->setReadOnly(true);
    car_->setFocusPolicy(Qt::NoFocus);
    auto* consultaTroc = searchButton(QStringLiteral("consulta_troc"),
                                      QStringLiteral("Consulta Trocas de Motor"), ident_);
    addRow(g, 3, QStringLiteral("Veículo:"), {car_, consultaTroc});
    layout->addWidget(ident_);

    fittedBox_ = titledGroup(QStringLiteral(" Motor Colocado "), this);
    auto* c = new QGridLayout(fittedBox_);
    auto* col = engineField(QStringLiteral("col"), fittedBox_);
    col_ = col;
    auto* consultaCol = searchButton(QStringLiteral("consulta_col"),
                                     QStringLiteral("Consulta Motores"), fittedBox_);
    addRow(c, 0, QStringLiteral("Motor:"), {col_, consultaCol});
    layout->addWidget(fittedBox_);

    auto* kms = new QHBoxLayout;
    kms->addWidget(counterGroup(QStringLiteral(" Km's do Motor Retirado "), {"km", "ro", "kt"},
                                removed_, this));
    kms->addWidget(counterGroup(QStringLiteral(" Km's do Motor Colocado "), {"km2", "ro2", "kt2"},
                                fitted_, this));
    layout->addLayout(kms);

    addButtons(
        layout, [this] { IncluirClick(); }, [this] { ExcluirClick(); });
    // The fitted engine typed, Enter goes on to what the day and document allow.
    keyboardrules::setEnterGoesOn(col_, {incluir_, excluir_});
    connect(ret, &EditControl::exited, this, handled([this] { retExit(); }));
    connect(col, &EditControl::exited, this, handled([this] { colExit(); }));
    connect(consultaTroc, &QPushButton::clicked, this, handled([this] { consultaTrocClick(); }));
    lookups::connectPicker<registry::TT_con_moto>(consultaMot, this, QStringLiteral("C"), ret, col_,
                                                  database());
    lookups::connectPicker<registry::TT_con_moto>(consultaCol, this, QStringLiteral("D"), col,
                                                  lookups::Unchanged, database());
    // Has to come last: it touches the counters, both groups and, through clearKey, the key fields
    // and buttons that the calls above create.
    LimparClick();
}

void TT_dig_troc::docExit() {
    // Both key fields call this on exit, so the first one left usually finds the other still
    // blank; nothing is looked up until the date is valid and the document filled.
    if (!dateOf(dat_).isValid() || doc_->text().trimmed().isEmpty())
        return;
    const auto [t, show] = lookUpKeys(
        [this] { return findExchange(database(), engineCompany(), dateOf(dat_), doc_->text()); });
    // An unknown key resets the record to a default one, so a record found earlier cannot remain
    // as the target of a deletion.
    exchange_ = t.value_or(Exchange{});
    if (t) {
        if (show) {
            ret_->setText(t->T_RET);
            car_->setText(t->T_CAR);
            col_->setText(t->T_COL);
            // Only the three counters of these temporary engines matter, as EngineCounters::show
            // reads nothing else; code, condition and vehicle are left empty. The figures are
            // those saved with the exchange, not the engines' present ones.
            removed_.show(Engine{{}, 0, {}, t->T_KM, t->T_KR, t->T_KT});
            fitted_.show(Engine{{}, 0, {}, t->T_KM2, t->T_KR2, t->T_KT2});
        }
        // Locking the identification group also locks the date and document inside it, so the key
        // stays as found until LimparClick enables both groups again.
        fittedBox_->setEnabled(false);
        ident_->setEnabled(false);
    }
    offer(t.has_value());
}

void TT_dig_troc::retExit() {
    // Counters and vehicle are emptied before the checks, so a blank or refused code cannot leave
    // the data of the previous engine beside it.
    removed_.show(std::nullopt);
    car_->clear();
    if (ret_->text().trimmed().isEmpty())
        return;
    // The field is rewritten in the form the database search uses; " ab12 " becomes "AB12".
    ret_->setText(engineCode(ret_->text()));
    const EngineLookUp e =
        engineIn(database(), engineCompany(), ret_->text(), OnVehicle, EngineNotOnVehicle);
    // A refusal must return here, because the lines below read e.engine, which is empty in that
    // case.
    if (!showOrRefuse(e.engine ? Shown::found({}) : Shown::refused(e.refusal), ret_, nullptr, this))
        return;
    removed_.show(e.engine);
    car_->setText(e.engine->vehicle);
}

// Works as retExit does, but the engine must be in stock, and no vehicle is filled in since the
// fitted engine goes to the one the removed engine leaves.
void TT_dig_troc::colExit() {
    fitted_.show(std::nullopt);
    if (col_->text().trimmed().isEmpty())
        return;
    col_->setText(engineCode(col_->text()));
    const EngineLookUp e =
        engineIn(database(), engineCompany(), col_->text(), InStock, EngineNotInStock);
    if (showOrRefuse(e.engine ? Shown::found({}) : Shown::refused(e.refusal), col_, nullptr, this))
        fitted_.show(e.engine);
}

void TT_dig_troc::IncluirClick() {
    // The tests stop at the first blank field, so a single warning appears, for the removed engine
    // before the fitted one.
    if (!required(ret_,
                  QStringLiteral("Atenção !  Obrigatória a identificação do Motor Retirado")) ||
        !required(col_, QStringLiteral("Atenção !  Obrigatória a identificação do Motor Colocado")))
        return;
    // The counters are left out on purpose of the copy: includeExchange reads them from the
    // engines when it writes. The vehicle is passed so that it can be compared with the one the
    // removed engine is on by then.
    Exchange t;
    t.T_DAT = dateOf(dat_);
    t.T_DOC = doc_->text();
    t.T_RET = ret_->text();
    t.T_CAR = car_->text();
    t.T_COL = col_->text();
    // Whatever the answer, the form is cleared.
    if (!writeOrRefuse(Written::Included, generic::Inclusao, QStringLiteral("MANTROCA"),
                       [&] { return includeExchange(database(), engineCompany(), t); }))
        LimparClick();
}

void TT_dig_troc::ExcluirClick() {
    // Passes the record kept by docExit rather than the field texts, so deleteExchange can compare
    // it with what is stored now and refuse if they differ.
    if (!writeOrRefuse(Written::Deleted, generic::Exclusao, QStringLiteral("MANTROCA"),
                       [this] { return deleteExchange(database(), engineCompany(), exchange_); }))
        LimparClick();
}

void TT_dig_troc::LimparClick() {
    exchange_ = Exchange{};
    // The groups are enabled before clearKey runs, because Qt does not give the focus to a date
    // field inside a disabled group.
    ident_->setEnabled(true);
    fittedBox_->setEnabled(true);
    for (QLineEdit* e : {ret_, car_, col_})
        e->setText(QString());
    removed_.show(std::nullopt);
    fitted_.show(std::nullopt);
    clearKey();
}

void TT_dig_troc::consultaTrocClick() {
    pickRecord(std::make_unique<TT_con_troc>(database(), this));
}

} // namespace followup
