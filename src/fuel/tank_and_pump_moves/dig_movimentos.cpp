/*
 * Runs the daily entry windows for pump readings and for tank movements on one shared base. In
 * both, leaving the code checks it and fills its description, then goes on to the date exit, which
 * turns the save buttons off, refuses a day that may not be entered and calls the window's load()
 * once day and code are filled. load() turns on the include or the alter button by whether a row
 * exists, and that button state is what the save methods test. After a write the fields are
 * cleared and the result is reported through the session. The tank window also keeps a running
 * closing balance and can start a correction of balances from the day shown.
 */
#include "fuel/tank_and_pump_moves/dig_movimentos.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "fuel/movement_queries/con_movimentos.h"
#include "lookups/caller_table.h"
#include "lookups/con_tanque.h"
#include "lookups/picker.h"
#include "lookups/tanks_pumps.h"
#include "maintenance/shared/form_grid.h"
#include "registry/shared/form_parts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::named;
using registry::parts::panel;

namespace {

// The part after the semicolon formats negative amounts, in parentheses instead of with a minus
// sign.
const QString Decimal = QStringLiteral(",0.0;(,0.0)");

// Codes of pumps and tanks are limited to three characters. The base's key field and the pump
// window's tank field both come from here.
TTextEdit* codeField(const QString& name, QWidget* parent) {
    auto* e = named(new TTextEdit(parent), name);
    e->setMaxLength(3);
    return e;
}

// Opens an entry form's movements look-up with the caller code "A": it starts at the form's
// day and code and hands the chosen row back.
template <class L>
void openEntryLookup(QWidget* owner, db::Database& db, const EscolhaMovimento& from,
                     std::function<void(const EscolhaMovimento&)> chosen) {
    // This is shared global state, so it is set before the look-up is built and already holds when
    // the look-up's constructor runs.
    generic::origem_consulta = QStringLiteral("A");
    auto lookup = std::make_unique<L>(db, owner);
    lookup->setCaller(from);
    lookup->onChoose = std::move(chosen);
    // Ownership of the window passes to the picker; `lookup` is empty afterwards, so the caller
    // and callback must be set before this.
    lookups::runPicker(std::move(lookup));
}

} // namespace

DailyEntryForm::DailyEntryForm(const QString& formName, const QString& caption,
                               const QString& codeName, const QString& codeCaption,
                               db::Database& db, QWidget* parent)
    : QWidget(parent)
    , db_(db) {
    setObjectName(formName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    // The layout installs itself on the window. group() and finish() get it back through layout()
    // with a cast to QVBoxLayout, so it has to come before the first group.
    new QVBoxLayout(this);
    identificacao_ = group(QStringLiteral(" Identificação "));
    dat_ = named(new TDataEdit(this), QStringLiteral("dat"));
    cod_ = codeField(codeName, this);
    des_ = panel(QStringLiteral("des_") + codeName, this);
    identificacao_->addWidget(new QLabel(QStringLiteral("Data:"), this), 0, 0);
    identificacao_->addWidget(dat_, 0, 1);
    identificacao_->addWidget(new QLabel(codeCaption, this), 1, 0);
    identificacao_->addWidget(cod_, 1, 1);
    identificacao_->addWidget(des_, 1, 3);
    incluir_ = named(new QPushButton(QStringLiteral("&Incluir"), this), QStringLiteral("incluir"));
    alterar_ = named(new QPushButton(QStringLiteral("&Alterar"), this), QStringLiteral("alterar"));
    // Both stay off until load() has looked up a day and code and chosen one.
    incluir_->setEnabled(false);
    alterar_->setEnabled(false);
    connect(dat_, &EditControl::exited, this, handled(&DailyEntryForm::datExit));
    // The save methods are virtual, so a click on the shared button reaches the derived window's
    // own version.
    connect(incluir_, &QPushButton::clicked, this, handled(&DailyEntryForm::IncluirClick));
    connect(alterar_, &QPushButton::clicked, this, handled(&DailyEntryForm::AlterarClick));
}

// Groups stack from top to bottom in the order they are requested, so the order of calls in a
// derived constructor is the order on screen.
QGridLayout* DailyEntryForm::group(const QString& title) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
    return grid;
}

// `row` is the grid row of the pair: caption in column 0, field in column 1. Columns 2 and 3 stay
// free for a look-up button and a description.
TCurrencyEdit* DailyEntryForm::decimal(const QString& name, const QString& caption,
                                       QGridLayout* grid, int row, int width) {
    auto* e = named(new TCurrencyEdit(this), name);
    e->setDisplayFormat(Decimal);
    e->setMaxLength(width);
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(e, row, 1);
    return e;
}

QPushButton* DailyEntryForm::lookupButton(const QString& name, const QString& hint) {
    return registry::parts::searchButton(name, hint, this);
}

// Call this last in a derived constructor: it puts the buttons below the groups and hooks up the
// fields that exist by then.
void DailyEntryForm::finish(QPushButton* extra) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* limpar =
        named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    auto* sair = named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    buttons->addWidget(incluir_);
    buttons->addWidget(alterar_);
    if (extra)
        buttons->addWidget(extra);
    buttons->addWidget(limpar);
    buttons->addWidget(sair);
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    connect(limpar, &QPushButton::clicked, this, handled(&DailyEntryForm::LimparClick));
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    auto* enter = new lookups::EnterMovesFocus(this);
    // The search covers all descendants, so fields that a layout has moved into a group box are
    // found too. A field created after this call would not be watched for Enter.
    for (EditControl* e : findChildren<EditControl*>())
        enter->watch(e);
}

void DailyEntryForm::run(const std::function<void()>& handler) {
    db::runHandled(handler, this);
}

QDate DailyEntryForm::day() const {
    return dat_->date();
}

// Trimmed, so a code of blanks counts as empty wherever the form asks whether one is filled.
QString DailyEntryForm::codeText() const {
    return cod_->text().trimmed();
}

void DailyEntryForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as on restoring a minimised window; the
    // focus then stays in the field being typed.
    if (!event->spontaneous())
        dat_->setFocus();
}

void DailyEntryForm::closeEvent(QCloseEvent* event) {
    // The first call empties the code and the second the date, so the window is blank when it is
    // shown again. If the code was already empty, the second call just clears the date once more.
    run([this] {
        LimparClick();
        LimparClick();
    });
    QWidget::closeEvent(event);
}

// Shared last step of both code exits. Turning the buttons off first means that no path out of
// here, refused day or incomplete key, leaves a button enabled from an earlier row.
void DailyEntryForm::datExit() {
    incluir_->setEnabled(false);
    alterar_->setEnabled(false);
    beforeLoad();
    if (day().isValid()) {
        if (const std::optional<registry::Refusal> refusal =
                checaDiaMovimento(db_, generic::cod_empresa.trimmed(), day())) {
            registry::parts::showRefusal(*refusal, this);
            // The day is emptied and the method ends here, so the refused date cannot load a row.
            dat_->setText(QString());
            return;
        }
    }
    // Either field may be left first: the row is loaded by whichever exit completes the key.
    if (day().isValid() && !codeText().isEmpty())
        load();
}

// As the code is still filled after a save, the one LimparClick() removes the code and keeps the
// day, so the next pump or tank of that day can be typed directly.
void DailyEntryForm::written(Written done) {
    LimparClick();
    Session::instance().tellDone(done);
}

void DailyEntryForm::LimparClick() {
    incluir_->setEnabled(false);
    alterar_->setEnabled(false);
    clearFields();
    // The code goes first and the date only when there is no code. With a day and code "001", one
    // click leaves the day and focuses the code; another empties the day and focuses it.
    if (!codeText().isEmpty()) {
        cod_->setText(QString());
        des_->clear();
        cod_->setFocus();
    } else {
        dat_->setText(QString());
        dat_->setFocus();
    }
}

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
    // The total comes from iniExit(), which works it out from the two readings, so the clerk
    // cannot type it.
    tot_->setEnabled(false);
    QGridLayout* outros = group(QStringLiteral(" Outros Consumos "));
    cdi_ = decimal(QStringLiteral("cdi"), QStringLiteral("Consumo Diversos:"), outros, 0, 6);
    tan_ = codeField(QStringLiteral("tan"), this);
    des_tan_ = panel(QStringLiteral("des_tan"), this);
    auto* consultaTan =
        lookupButton(QStringLiteral("consulta_tanques"), QStringLiteral("Consulta Tanques"));
    outros->addWidget(new QLabel(QStringLiteral("Nº Tanque:"), this), 1, 0);
    outros->addWidget(tan_, 1, 1);
    outros->addWidget(consultaTan, 1, 2);
    outros->addWidget(des_tan_, 1, 3);
    // All fields of the window must exist by now, since finish() looks them up to handle Enter.
    finish();

    connect(cod_, &EditControl::exited, this, handled(&TT_dig_mbom::bomExit));
    connect(tan_, &EditControl::exited, this, handled(&TT_dig_mbom::tanExit));
    // Start and end share one exit because a change in either gives a new total. It only computes,
    // so it is connected without handled().
    connect(ini_, &EditControl::exited, this, &TT_dig_mbom::iniExit);
    connect(enc_, &EditControl::exited, this, &TT_dig_mbom::iniExit);
    connect(consultaMov, &QPushButton::clicked, this, handled(&TT_dig_mbom::openReadings));
    lookups::connectPicker<lookups::TT_con_bomb>(consultaBom, this, QStringLiteral("E"), cod_,
                                                 nullptr, database());
    lookups::connectPicker<lookups::TT_con_tanque>(consultaTan, this, QStringLiteral("E"), tan_,
                                                   nullptr, database());
}

void TT_dig_mbom::openReadings() {
    openEntryLookup<TT_con_mbom>(this, database(), {day(), codeText()},
                                 [this](const EscolhaMovimento& e) {
                                     // Day and code are both in place before bomExit() runs, so
                                     // the chosen row is loaded in one pass, pump description and
                                     // type included.
                                     dat_->setText(maintenance::textoData(e.dia));
                                     cod_->setText(e.codigo);
                                     bomExit();
                                 });
}

// The description and type of the previous pump are dropped first, so neither survives an empty or
// unknown code. The type has to be known before datExit(), because loading a stored reading checks
// its tank against it.
void TT_dig_mbom::bomExit() {
    des_->clear();
    tipoBomba_.clear();
    if (!codeText().isEmpty()) {
        if (const std::optional<lookups::Pump> p = lookups::findPump(database(), codeText())) {
            des_->setText(p->B_DES);
            tipoBomba_ = p->B_TIP;
        } else {
            dialogs::warning(QStringLiteral("Bomba não encontrada"), this);
            // An unknown pump leaves the code empty, so the datExit() below turns the buttons off
            // and checks the day but does not load.
            cod_->setText(QString());
            cod_->setFocus();
        }
    }
    datExit();
}

void TT_dig_mbom::load() {
    const QString empresa = generic::cod_empresa.trimmed();
    if (const std::optional<LeituraBomba> l =
            leLeituraBomba(database(), empresa, codeText(), day())) {
        ini_->setValue(l->ini);
        enc_->setValue(l->enc);
        cdi_->setValue(l->out);
        tan_->setText(l->tanque);
        // Called directly so that a stored reading appears complete: the first fills the total,
        // the second checks the tank and fills its description.
        iniExit();
        tanExit();
        alterar_->setEnabled(true);
        return;
    }
    incluir_->setEnabled(true);
    // A new reading opens at the end reading found before this day, so an earlier end of 820.5 is
    // proposed as a start of 820.5. When none is found the start is not touched.
    if (const std::optional<Fixed> e = encerranteAnterior(database(), empresa, codeText(), day()))
        ini_->setValue(*e);
}

// No tank is allowed: the description is cleared and no check is made. A refused tank is emptied
// after its message, so it does not reach reading().
void TT_dig_mbom::tanExit() {
    des_tan_->clear();
    if (tan_->text().trimmed().isEmpty())
        return;
    // The type is the one bomExit() stored for the current pump; it is empty when no pump has been
    // found.
    const TanqueDaBomba t = checaTanqueDaBomba(database(), tan_->text(), tipoBomba_);
    if (t.recusa) {
        registry::parts::showRefusal(*t.recusa, this);
        tan_->setText(QString());
        return;
    }
    des_tan_->setText(t.descricao);
}

void TT_dig_mbom::iniExit() {
    tot_->setValue(litrosBombeados(ini_->value(), enc_->value()));
}

// Gathers the fields for both the check and the write. Values go by position, so the order must
// match the members of LeituraBomba; the empty braces leave one member at its default.
LeituraBomba TT_dig_mbom::reading() const {
    return {codeText(), day(),         ini_->value(),         enc_->value(),
            {},         cdi_->value(), tan_->text().trimmed()};
}

void TT_dig_mbom::IncluirClick() {
    // The method is public and can be called without a click, so the button state is tested again:
    // it shows that the look-up found no row.
    if (!incluir_->isEnabled())
        return;
    // The reading is checked before the clerk is asked, so a refused one stops with its message
    // and the fields stay as typed.
    if (const std::optional<registry::Refusal> refusal = checaLeituraBomba(reading())) {
        registry::parts::showRefusal(*refusal, this);
        return;
    }
    if (!generic::confirma_operacao(generic::Inclusao))
        return;
    incluiLeituraBomba(database(), generic::cod_empresa.trimmed(), reading());
    written(Written::Included);
}

void TT_dig_mbom::AlterarClick() {
    // The button is tested first, so no question appears unless a stored reading was loaded. A
    // "no" leaves the form untouched.
    if (!alterar_->isEnabled() || !generic::confirma_operacao(generic::Alteracao))
        return;
    alteraLeituraBomba(database(), generic::cod_empresa.trimmed(), reading());
    written(Written::Altered);
}

// Empties only what belongs to this window; the day, the code and the save buttons are handled by
// LimparClick().
void TT_dig_mbom::clearFields() {
    tipoBomba_.clear();
    for (TCurrencyEdit* e : {ini_, enc_, tot_, cdi_})
        e->setValue(Fixed());
    tan_->setText(QString());
    des_tan_->clear();
}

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
    // Builds one document field with its caption in the given row of the entries group. The two
    // documents take rows 0 and 2, leaving rows 1 and 3 for the quantity that goes with each.
    const auto document = [&](const QString& name, int row) {
        auto* e = named(new TTextEdit(this), name);
        e->setTag(1);
        // The qualified name reaches the QLineEdit limit directly, whatever TTextEdit itself does
        // under the same name.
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
    // The vehicles' litres and both balances are read or calculated, so they are shown but not
    // typed.
    for (TCurrencyEdit* e : {car_, ini_, fin_})
        e->setEnabled(false);
    saldos_ = named(new QPushButton(QStringLiteral("Sal&dos"), this), QStringLiteral("saldos"));
    // Off until load() runs, as a correction needs the tank and day to start from.
    saldos_->setEnabled(false);
    finish(saldos_);

    connect(cod_, &EditControl::exited, this, handled(&TT_dig_odom::tanExit));
    // Each of these quantities changes the closing balance. The losses field is left out because
    // its own exit recalculates and then moves the focus as well.
    for (TCurrencyEdit* e : {ent_, ent2_, cdi_})
        connect(e, &EditControl::exited, this, &TT_dig_odom::recalcula);
    connect(per_, &EditControl::exited, this, &TT_dig_odom::perExit);
    connect(saldos_, &QPushButton::clicked, this, handled(&TT_dig_odom::SaldosClick));
    connect(consultaMov, &QPushButton::clicked, this, handled(&TT_dig_odom::openMovements));
    lookups::connectPicker<lookups::TT_con_tanque>(consultaTan, this, QStringLiteral("F"), cod_,
                                                   nullptr, database());
}

void TT_dig_odom::openMovements() {
    openEntryLookup<TT_con_odom>(this, database(), {day(), codeText()},
                                 [this](const EscolhaMovimento& e) {
                                     // Both key fields are filled before tanExit(), so the tank is
                                     // checked and the row loaded for the day that was chosen with
                                     // it.
                                     dat_->setText(maintenance::textoData(e.dia));
                                     cod_->setText(e.codigo);
                                     tanExit();
                                 });
}

// Works like the pump code's exit: an unknown tank is reported and emptied, and datExit() then
// runs without reaching load(). The old description is cleared first so that it cannot stand
// beside another code.
void TT_dig_odom::tanExit() {
    des_->clear();
    if (!codeText().isEmpty()) {
        if (const std::optional<lookups::Tank> t = lookups::findTank(database(), codeText())) {
            des_->setText(t->T_DES);
        } else {
            dialogs::warning(TanqueNaoEncontrado, this);
            cod_->setText(QString());
            cod_->setFocus();
        }
    }
    datExit();
}

// datExit() calls this before it checks the day, so the balances button stays off when the day is
// refused or the key is incomplete.
void TT_dig_odom::beforeLoad() {
    saldos_->setEnabled(false);
}

void TT_dig_odom::load() {
    // Enabled whether or not the day has a row: the correction starts from a day and needs no
    // movement on it.
    saldos_->setEnabled(true);
    // Looked up by tank and day alone; no company is passed, unlike for the pump readings.
    if (const std::optional<MovimentoTanque> m = leMovimentoTanque(database(), codeText(), day())) {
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
    // Values of the row shown before must go before the opening balance is filled in, as
    // clearFields() zeroes the balances too.
    clearFields();
    // A tank with no earlier balance opens at zero. With no entries or exits typed yet the closing
    // equals the opening: an earlier balance of 5000.0 shows 5000.0 in both fields.
    ini_->setValue(saldoAnteriorTanque(database(), codeText(), day()).value_or(Fixed()));
    fin_->setValue(ini_->value());
}

// Collects the fields for the balance calculation and for the write. The closing balance sfi is
// not copied from the screen: recalcula() derives it from the other values through fechamento().
MovimentoTanque TT_dig_odom::shown() const {
    MovimentoTanque m;
    m.tanque = codeText();
    m.dia = day();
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
    // Worked out afresh from all the fields instead of adding a difference, so leaving the same
    // field twice does not count its quantity twice.
    fin_->setValue(shown().fechamento());
}

// Losses are the last quantity typed, so after the balance is updated the focus goes to whichever
// save button is enabled. With neither enabled it is not moved.
void TT_dig_odom::perExit() {
    recalcula();
    if (incluir_->isEnabled())
        incluir_->setFocus();
    else if (alterar_->isEnabled())
        alterar_->setFocus();
}

// Including and altering use the same write; `operation` only selects the question asked and the
// result reported. A "no" returns with the typed values still in place.
void TT_dig_odom::save(const QString& operation) {
    if (!generic::confirma_operacao(operation))
        return;
    // The opening and the vehicles' litres are the ledger's, read again under the tank's lock.
    gravaMovimentoTanque(database(), shown());
    // Reached only when the write returned normally. It clears the form, so nothing may read the
    // fields after it.
    written(operation == generic::Inclusao ? Written::Included : Written::Altered);
}

void TT_dig_odom::IncluirClick() {
    // The enabled button stands for a look-up that found no movement; a call in any other state
    // does nothing.
    if (incluir_->isEnabled())
        save(generic::Inclusao);
}

void TT_dig_odom::AlterarClick() {
    // Enabled only by load() when it found a stored movement of the tank and day.
    if (alterar_->isEnabled())
        save(generic::Alteracao);
}

void TT_dig_odom::SaldosClick() {
    // The question names the day because the correction is not limited to it but starts there.
    // Cancelling leaves the balances as they are.
    if (!saldos_->isEnabled() ||
        !dialogs::okCancel(
            QStringLiteral("Confirme a correção de Saldos a partir de ") + dat_->text(), this))
        return;
    // The returned count is shown to the clerk as the number of records read.
    const int lidos = corrigeSaldos(database(), codeText(), day());
    dialogs::information(
        QStringLiteral("Fim das correções !\nTotal de registro lidos: %1").arg(lidos), this);
}

// load() also calls this for a day without a row, after enabling the include button, so it must
// leave the day, the code and the buttons alone.
void TT_dig_odom::clearFields() {
    doc_->setText(QString());
    doc2_->setText(QString());
    for (TCurrencyEdit* e : {ent_, ent2_, car_, cdi_, per_, ini_, fin_})
        e->setValue(Fixed());
}

} // namespace fuel
