/*
 * Builds the common part of the daily entry windows and runs their cycle of look-up, entry and
 * save. Leaving the date turns both save buttons off, checks the day and, once day and code are
 * filled, calls the derived form's load(), which turns on the button that fits what it found. A
 * derived constructor adds its fields first and calls finish() afterwards, since the buttons go
 * below them and the Tab order starts at the last field. The typed-value guard runs through the
 * whole cycle: it is asked before a load and told of each row shown or written.
 */
#include "fuel/tank_and_pump_moves/daily_entry_form.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "registry/shared/form_parts.h"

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

} // namespace

DailyEntryForm::DailyEntryForm(const QString& formName, const QString& caption,
                               const QString& codeName, const QString& codeCaption,
                               db::Database& db, QWidget* parent)
    : QWidget(parent)
    , db_(db) {
    setObjectName(formName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    // The layout installs itself on the window. group() and finish() fetch it through layout() and
    // cast it to QVBoxLayout, so it must exist before the first group and keep that type.
    new QVBoxLayout(this);
    identificacao_ = group(QStringLiteral(" Identificação "));
    dat_ = named(new TDataEdit(this), QStringLiteral("dat"));
    cod_ = codeField(codeName);
    des_ = panel(QStringLiteral("des_") + codeName, this);
    identificacao_->addWidget(new QLabel(QStringLiteral("Data:"), this), 0, 0);
    identificacao_->addWidget(dat_, 0, 1);
    identificacao_->addWidget(new QLabel(codeCaption, this), 1, 0);
    identificacao_->addWidget(cod_, 1, 1);
    identificacao_->addWidget(des_, 1, 3);
    incluir_ = named(new QPushButton(QStringLiteral("&Incluir"), this), QStringLiteral("incluir"));
    alterar_ = named(new QPushButton(QStringLiteral("&Alterar"), this), QStringLiteral("alterar"));
    // Nothing has been looked up yet; the buttons wait for load() to choose one of them.
    incluir_->setEnabled(false);
    alterar_->setEnabled(false);
    connect(dat_, &EditControl::exited, this, handled(&DailyEntryForm::datExit));
    // The day and the code name the row, of the company it was looked up in; "&Limpar" twice
    // empties both.
    typed().addKeys({dat_, cod_});
    typed().setRecordName(QStringLiteral("o movimento consultado"));
    typed().actsOnLoaded(incluir_, KeyAction::Storing, handled(&DailyEntryForm::IncluirClick));
    typed().actsOnLoaded(alterar_, KeyAction::Alteration, handled(&DailyEntryForm::AlterarClick));
    // One LimparClick() empties the code if there is one and otherwise the date, so it takes two
    // to leave both empty.
    typed().clearsOnClose([this] {
        run([this] {
            LimparClick();
            LimparClick();
        });
    });
}

QGridLayout* DailyEntryForm::group(const QString& title) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
    return grid;
}

TCurrencyEdit* DailyEntryForm::decimal(const QString& name, const QString& caption,
                                       QGridLayout* grid, int row, int width) {
    auto* e = named(new TCurrencyEdit(this), name);
    e->setDisplayFormat(Decimal);
    e->setMaxLength(width);
    // Readings, entries, other uses and losses: what the tank ledger posts is never negative.
    e->setAcceptsNegative(false);
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(e, row, 1);
    return e;
}

TTextEdit* DailyEntryForm::codeField(const QString& name) {
    auto* e = named(new TTextEdit(this), name);
    e->setMaxLength(3);
    return e;
}

QPushButton* DailyEntryForm::lookupButton(const QString& name, const QString& hint) {
    return registry::parts::searchButton(name, hint, this);
}

// `lastField` must already exist: the Tab chain continues from it. `extra` may be null, and is
// then left out of both the row and the chain.
void DailyEntryForm::finish(QWidget* lastField, QPushButton* extra) {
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
    keyboardrules::setExit(this, sair);
    keyboardrules::setEnterGoesOn(lastField, {incluir_, alterar_});
    // The buttons come after the fields, as the clerk reaches them.
    QWidget* previous = lastField;
    // `previous` moves only when a button is really there, so a null `extra` links alterar_
    // straight to limpar.
    for (QWidget* b : {incluir_, alterar_, extra, limpar, sair})
        if (b) {
            setTabOrder(previous, b);
            previous = b;
        }
}

// With neither button enabled the focus stays where it is.
void DailyEntryForm::focusSave() {
    if (incluir_->isEnabled())
        incluir_->setFocus();
    else if (alterar_->isEnabled())
        alterar_->setFocus();
}

// True tells the calling exit to stop before it clears or loads anything. Without a full key no
// row would be loaded, so there is nothing to protect and the exit goes on.
bool DailyEntryForm::keepTyped() {
    // A day and a code load their row over the fields, whether it is there or not.
    if (!day().isValid() || codeText().isEmpty())
        return false;
    // Negated because the guard answers whether a row may be shown, while the callers ask whether
    // to stop.
    return !typed().mayShow(true);
}

bool DailyEntryForm::refused(const std::optional<Refusal>& refusal) {
    if (refusal)
        ui::showRefusal(*refusal, this);
    return refusal.has_value();
}

// Both fields are filled before `codeExit` runs, so the look-up sees the day and code of the same
// chosen row.
void DailyEntryForm::take(const EscolhaMovimento& chosen, const std::function<void()>& codeExit) {
    dat_->setText(generic::texto_data(chosen.dia));
    cod_->setText(chosen.codigo);
    codeExit();
}

void DailyEntryForm::run(const std::function<void()>& handler) {
    db::runHandled(handler, this);
}

QDate DailyEntryForm::day() const {
    return dat_->date();
}

QString DailyEntryForm::codeText() const {
    return cod_->text().trimmed();
}

// Spontaneous show events come from the window system, as when a minimised window is restored;
// those leave the clerk's field focused.
void DailyEntryForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        dat_->setFocus();
}

// The buttons go off before the day is checked, so a refused day or an incomplete key leaves
// nothing to save with. load() runs last and turns one back on.
void DailyEntryForm::datExit() {
    if (keepTyped())
        return;
    incluir_->setEnabled(false);
    alterar_->setEnabled(false);
    beforeLoad();
    if (day().isValid()) {
        if (const std::optional<Refusal> refusal =
                checaDiaMovimento(db_, generic::cod_empresa.trimmed(), day())) {
            ui::showRefusal(*refusal, this);
            // The refused date is emptied and the method returns, so load() is never called for
            // it.
            dat_->setText(QString());
            return;
        }
    }
    if (day().isValid() && !codeText().isEmpty()) {
        load();
        // A row found or not, the day and code looked up name the row the buttons write.
        typed().recordShown();
    }
}

// Called with the code still filled, the single LimparClick() empties the code and keeps the day,
// ready for another code of the same day.
void DailyEntryForm::written(Written done) {
    LimparClick();
    typed().written();
    Session::instance().tellDone(done);
}

// The derived fields are cleared on each call, but only one part of the key. With a day and code
// "001" the first call empties the code and focuses it; the second finds no code and empties the
// date.
void DailyEntryForm::LimparClick() {
    incluir_->setEnabled(false);
    alterar_->setEnabled(false);
    clearFields();
    if (!codeText().isEmpty()) {
        cod_->setText(QString());
        des_->clear();
        cod_->setFocus();
    } else {
        dat_->setText(QString());
        dat_->setFocus();
    }
}

} // namespace fuel
