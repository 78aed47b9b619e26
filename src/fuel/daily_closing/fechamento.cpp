/*
 * Runs the dialog that closes one day of fuel movement and reopens a day already closed. Closing
 * goes through a review: FecharClick turns the fields into parameters, shows what reviewClosing
 * found, then stops on a refusal, asks for a release password on warnings, or asks a plain
 * confirmation. The review and its parameters stay in apuracao_ and reviewed_ for write(), so the
 * day stored is the one that was checked. Reopening rests on closing_, read when the date is left
 * and compared with the screen and the database before reopenDay runs.
 */
#include "fuel/daily_closing/fechamento.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/given_actions.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "core/shown_keys.h"
#include "db/error_policy.h"
#include "fuel/stock_issue/i_estoque.h"
#include "registry/shared/form_parts.h"
#include "ui/company_combo.h"
#include "ui/loaded_record.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::named;
using registry::parts::panel;

namespace {

constexpr int GridRows = 12;

QString oneDecimalText(const Fixed& f) {
    return generic::formatFloat(f.toDouble(), 1, false);
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A password field: ten characters, upper case, shown as "*".
QLineEdit* password(const QString& name, QWidget* parent) {
    auto* e = named(new QLineEdit(parent), name);
    e->setMaxLength(10);
    e->setEchoMode(QLineEdit::Password);
    registry::parts::upperCase(e);
    return e;
}

} // namespace

TT_fechamento::TT_fechamento(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Its fields choose the day closed and how.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Fechamento da Movimentação Diária"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    empresas_ = new CompanyCombo(this);
    almox_ = named(new QComboBox(this), QStringLiteral("todos_os_almox"));
    top->addWidget(empresas_);
    top->addWidget(almox_);
    layout->addLayout(top);

    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto* gi = new QGridLayout(ident);
    dat_ = named(new TDataEdit(this), QStringLiteral("dat"));
    des_dat_ = panel(QStringLiteral("des_dat"), this);
    // As wide as the longest situation (a user code of ten characters) from the start, so that
    // showing a closed day moves nothing.
    des_dat_->setFixedWidth(des_dat_->fontMetrics().horizontalAdvance(
                                QStringLiteral("Fechamento realizado por WWWWWWWWWW (com senha)")) +
                            2 * des_dat_->frameWidth() + 2 * des_dat_->margin() + 6);
    // Placed inside the group box but left out of groups_: it goes off with the box while a panel
    // is open, yet keeps its own enabled state when the box comes back.
    reabrir_ = named(new QPushButton(QStringLiteral("&Reabrir"), this), QStringLiteral("reabrir"));
    gi->addWidget(new QLabel(QStringLiteral("Data de Fechamento:"), this), 0, 0);
    gi->addWidget(dat_, 0, 1);
    gi->addWidget(des_dat_, 0, 3);
    gi->addWidget(reabrir_, 0, 4);
    requester_ = new RequesterField(db_, CallerCode, this, gi, 1, QStringLiteral("Registro:"));
    consolidar_ =
        named(new QCheckBox(QStringLiteral("Consolidar"), this), QStringLiteral("consolidar"));
    gi->addWidget(consolidar_, 2, 1);
    layout->addWidget(ident);

    const auto decimal = [this](const QString& name, QGridLayout* g, int row, const QString& cap) {
        auto* e = named(new TCurrencyEdit(this), name);
        e->setDisplayFormat(QStringLiteral(",0.0;(,0.0)"));
        g->addWidget(new QLabel(cap, this), row, 0);
        g->addWidget(e, row, 1);
        return e;
    };
    auto* media =
        new QGroupBox(QStringLiteral(" Média de Consumo por Veículo (últimos 7 dias) "), this);
    auto* gm = new QGridLayout(media);
    toler1_ = decimal(QStringLiteral("toler1"), gm, 0, QStringLiteral("Tolerância (%):"));
    veic_fora_ = named(new QListWidget(this), QStringLiteral("veic_fora"));
    gm->addWidget(new QLabel(QStringLiteral("Veículos fora da Média:"), this), 1, 0);
    gm->addWidget(veic_fora_, 1, 1);
    auto* bombas = new QGroupBox(QStringLiteral(" Bomba X Consumo Veículos "), this);
    auto* gb = new QGridLayout(bombas);
    toler2_ = decimal(QStringLiteral("toler2"), gb, 0, QStringLiteral("Tolerância (%):"));
    con_bom_ = decimal(QStringLiteral("con_bom"), gb, 1, QStringLiteral("Consumo da Bomba:"));
    con_car_ = decimal(QStringLiteral("con_car"), gb, 2, QStringLiteral("Consumo dos Veículos:"));
    for (TCurrencyEdit* e : {con_bom_, con_car_})
        e->setReadOnly(true);
    auto* checks = new QHBoxLayout;
    checks->addWidget(media);
    checks->addWidget(bombas);
    layout->addLayout(checks);

    // The six columns follow the order in which showApuracao builds its cells; changing one means
    // changing the other.
    insuficiencias_ = new QStandardItemModel(GridRows, 6, this);
    insuficiencias_->setHorizontalHeaderLabels(
        {QStringLiteral("ITEM DE ESTOQUE"), QStringLiteral("SALDO ATUAL"),
         QStringLiteral("MOVIMENTO DO DIA"), QStringLiteral("SALDO FINAL"),
         QStringLiteral("UNITÁRIO"), QStringLiteral("SALDO")});
    auto* grid = named(new QTableView(this), QStringLiteral("insuficiencias"));
    grid->setModel(insuficiencias_);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    layout->addWidget(grid);

    auto* progresso = new QGroupBox(QStringLiteral(" Andamento "), this);
    auto* gp = new QHBoxLayout(progresso);
    andamento_ = named(new QLabel(this), QStringLiteral("andamento"));
    gp->addWidget(andamento_);
    layout->addWidget(progresso);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    fechar_ = named(new QPushButton(QStringLiteral("&Fechar"), this), QStringLiteral("fechar"));
    auto* limpar =
        named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    buttons->addWidget(fechar_);
    buttons->addWidget(limpar);
    layout->addLayout(buttons);

    // Builds one password panel, hidden, and returns its frame and its confirming button. The
    // password field goes back through `field`. `memo` is null for a panel without a text area;
    // grid row 1 then stays empty and the password keeps row 2. Capturing by reference works
    // because the lambda is used only inside this constructor.
    const auto passwordPanel = [&](const QString& name, const QString& title, QLineEdit*& field,
                                   const QString& fieldName, const QString& button,
                                   const QString& buttonName, QPlainTextEdit** memo) {
        auto* frame = named(new QFrame(this), name);
        frame->setFrameShape(QFrame::Panel);
        auto* g = new QGridLayout(frame);
        auto* x = named(new QPushButton(QStringLiteral("X"), frame), name + QStringLiteral("_x"));
        g->addWidget(new QLabel(title, frame), 0, 0);
        g->addWidget(x, 0, 2);
        if (memo) {
            *memo = named(new QPlainTextEdit(frame), QStringLiteral("memo"));
            (*memo)->setReadOnly(true);
            g->addWidget(*memo, 1, 0, 1, 3);
        }
        field = password(fieldName, frame);
        auto* ok = named(new QPushButton(button, frame), buttonName);
        g->addWidget(new QLabel(QStringLiteral("Senha de Liberação"), frame), 2, 0);
        g->addWidget(field, 2, 1);
        g->addWidget(ok, 2, 2);
        frame->hide();
        layout->addWidget(frame);
        connect(x, &QPushButton::clicked, this, &TT_fechamento::hidePanels);
        keyboardrules::setPanelClose(frame, x);
        // Enter on the password confirms it.
        connect(field, &QLineEdit::returnPressed, ok, &QPushButton::click);
        keyboardrules::setAnswersEnter(field);
        return std::pair{frame, ok};
    };
    auto [status, liberar] = passwordPanel(
        QStringLiteral("status"), QStringLiteral("INCONSISTÊNCIAS"), sen1_, QStringLiteral("sen1"),
        QStringLiteral("&Fechar "), QStringLiteral("fechar_status"), &memo_);
    auto [reabertura, confirma] = passwordPanel(
        QStringLiteral("reabertura"), QStringLiteral("REABERTURA "), sen2_, QStringLiteral("sen2"),
        QStringLiteral("&Reabrir"), QStringLiteral("reabrir_senha"), nullptr);
    status_ = status;
    reabertura_ = reabertura;
    // What showPanel turns off and hidePanels turns on again. The panels themselves stay out, or
    // the password could not be typed.
    groups_ = {ident, media, bombas, progresso, grid, fechar_, limpar};

    keyboardrules::setEnterGoesOn(toler2_, {fechar_});
    fecharAcao_ = new GivenValueActions({dat_}, {fechar_}, this);
    reabrirAcao_ = new GivenValueActions({dat_}, {reabrir_}, this);
    reabrirAcao_->setReady(false);
    // A QDialog makes its push buttons auto-default, so Enter in a field could press one of them.
    // The loop comes after the last button is created because findChildren sees only those that
    // exist.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // Turns a member function into a slot that goes through run(). `this` and the pointer are
    // captured by value, since the slot outlives this local lambda; the checked flag of clicked()
    // is dropped.
    const auto handled = [this](void (TT_fechamento::*h)()) {
        return [this, h] { run([this, h] { (this->*h)(); }); };
    };
    connect(dat_, &EditControl::exited, this, handled(&TT_fechamento::datExit));
    connect(consolidar_, &QCheckBox::clicked, this, handled(&TT_fechamento::datExit));
    connect(requester_->fun(), &EditControl::exited, this,
            [this] { run([this] { requester_->exit(generic::cod_empresa.trimmed()); }); });
    // A switch of company refills the warehouses and the tolerances but does not read the day
    // again; closing_ still belongs to the former company, and reopeningRefusal turns that down.
    connect(empresas_, &CompanyCombo::switched, this, handled(&TT_fechamento::FormActivate));
    connect(almox_, &QComboBox::activated, this,
            [this] { generic::almoxarifado_atual = almox_->currentText().left(3); });
    connect(fechar_, &QPushButton::clicked, this, handled(&TT_fechamento::FecharClick));
    connect(limpar, &QPushButton::clicked, this, handled(&TT_fechamento::LimparClick));
    connect(reabrir_, &QPushButton::clicked, this, handled(&TT_fechamento::ReabrirClick));
    connect(liberar, &QPushButton::clicked, this, handled(&TT_fechamento::LiberarClick));
    connect(confirma, &QPushButton::clicked, this,
            handled(&TT_fechamento::ConfirmaReaberturaClick));
}

void TT_fechamento::run(const std::function<void()>& handler) {
    db::runHandled(handler, this);
}

void TT_fechamento::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored; running FormActivate then would overwrite tolerances the clerk had typed.
    if (!event->spontaneous())
        run([this] { FormActivate(); });
}

void TT_fechamento::FormActivate() {
    empresas_->refresh();
    fillWarehouses(db_, almox_, QStringLiteral("  "), generic::cod_empresa.trimmed());
    const ClosingTolerances tolerances = closingTolerances(db_);
    toler1_->setValue(tolerances.vehicles);
    toler2_->setValue(tolerances.pumps);
    dat_->setFocus();
}

// Reads the closing of the day typed and shows its situation. The old closing is dropped and
// "&Reabrir" turned off before the query, so an invalid date or a failed read leaves nothing to
// reopen. ConfirmaReaberturaClick also calls it to refresh the form.
void TT_fechamento::datExit() {
    reabrirAcao_->setReady(false);
    closing_.reset();
    const QDate d = dat_->date();
    des_dat_->clear();
    if (!d.isValid())
        return;
    closing_ = readDayClosing(db_, generic::cod_empresa.trimmed(), d);
    if (closing_)
        des_dat_->setText(closing_->status());
    reabrirAcao_->setReady(closing_.has_value());
}

// An empty result means the reopening may go on. The checks in memory run first and the database
// is asked last; the first check also guards the dereferences of closing_ below it.
std::optional<Refusal> TT_fechamento::reopeningRefusal() const {
    if (!closing_)
        return Refusal{QStringLiteral("dat"), DayNotClosed};
    const ShownKeys loaded{closing_->company, {dateKey(closing_->day)}};
    if (auto refused =
            refuseUnlessShown(loaded, {generic::cod_empresa.trimmed(), {dateKey(dat_->date())}},
                              KeyAction::Alteration, QStringLiteral("o fechamento consultado"),
                              QStringLiteral("dat")))
        return refused;
    return closingChanged(db_, *closing_);
}

// A snapshot of the fields, in the member order of ClosingParameters. The warehouse comes from the
// global and not from the combo, so FecharClick has to set the global first.
ClosingParameters TT_fechamento::parametros() const {
    return {generic::cod_empresa.trimmed(),
            dat_->date(),
            generic::almoxarifado_atual.trimmed(),
            toler1_->value(),
            toler2_->value(),
            consolidar_->isChecked()};
}

void TT_fechamento::showApuracao() {
    veic_fora_->clear();
    veic_fora_->addItems(apuracao_.vehiclesOut);
    con_car_->setValue(apuracao_.vehicleConsumption);
    con_bom_->setValue(apuracao_.pumpConsumption);
    // Removing the rows first discards the cells of the previous review, which setRowCount alone
    // would keep. Three items then give 12 rows, nine of them blank; fifteen give 15.
    insuficiencias_->removeRows(0, insuficiencias_->rowCount());
    insuficiencias_->setRowCount(std::max(GridRows, int(apuracao_.items.size())));
    for (int r = 0; r < apuracao_.items.size(); ++r) {
        const ClosingItem& i = apuracao_.items.at(r);
        QStringList cells{i.item};
        // An item not found has no balance or cost to show: its cells are the code, a blank and
        // the day's movement, and the loop below stops there, leaving the last three columns
        // empty.
        if (i.found)
            cells << oneDecimalText(i.currentBalance) << oneDecimalText(i.moved)
                  << oneDecimalText(i.finalBalance) << i.unitCost.toString(4)
                  << oneDecimalText(i.currentBalance);
        else
            cells << QString() << oneDecimalText(i.moved);
        for (int c = 0; c < cells.size(); ++c)
            insuficiencias_->setItem(r, c, new QStandardItem(cells.at(c)));
    }
}

void TT_fechamento::FecharClick() {
    if (!fechar_->isEnabled())
        return;
    if (almox_->currentIndex() < 0) {
        dialogs::warning(NoWarehouseGiven, this);
        almox_->setFocus();
        return;
    }
    // Set again here because activated() is emitted when the user picks an entry, not when the
    // code selects one, and parametros reads the global. The first three characters of the entry
    // are used.
    generic::almoxarifado_atual = almox_->currentText().left(3);
    if (requester_->code().isEmpty()) {
        dialogs::warning(NoRequesterGiven, this);
        requester_->fun()->setFocus();
        return;
    }
    const ClosingParameters p = parametros();
    andamento_->setText(averageProgress(p.day));
    apuracao_ = reviewClosing(db_, p);
    // Kept only after reviewClosing has returned: if it throws, apuracao_ and reviewed_ both still
    // hold what they held before and remain a pair.
    reviewed_ = p;
    showApuracao();
    andamento_->setText(QStringLiteral("Crítica da apuração...") + dateText(p.day));
    if (apuracao_.refusal) {
        ui::showRefusal(*apuracao_.refusal, this);
        return;
    }
    // Warnings can be overridden: the panel lists them, and LiberarClick carries on with
    // write(true).
    if (!apuracao_.warnings.isEmpty()) {
        memo_->setPlainText(apuracao_.warnings.join(u'\n'));
        showPanel(status_, sen1_);
        return;
    }
    if (dialogs::okCancel(ConfirmClosing, this))
        write(false);
}

// Last step of both ways to close, with `comSenha` telling writeClosing whether a password
// released it. It does nothing without a review, which is the case before the first one and after
// LimparClick.
void TT_fechamento::write(bool comSenha) {
    if (!reviewed_)
        return;
    // The day closed is the day reviewed, in the company it was reviewed in.
    const ClosingParameters& p = *reviewed_;
    const QStringList day{dateKey(p.day)};
    if (!ui::showsLoaded(
            ShownKeys{p.company, day}, {generic::cod_empresa.trimmed(), {dateKey(dat_->date())}},
            KeyAction::Storing, QStringLiteral("o dia apurado"), this, QStringLiteral("dat")))
        return;
    if (const std::optional<Refusal> refusal = writeClosing(
            db_, p, requester_->code(), generic::cod_usuario.trimmed(), comSenha, apuracao_))
        ui::showRefusal(*refusal, this);
    else
        Session::instance().tellDone(QStringLiteral("Dia ") + dateText(p.day) +
                                     QStringLiteral(" fechado."));
}

void TT_fechamento::showPanel(QFrame* panel, QLineEdit* password) {
    empresas_->setEnabled(false);
    for (QWidget* w : groups_)
        w->setEnabled(false);
    password->clear();
    panel->show();
    password->setFocus();
}

// Closes whichever panel is open and forgets both passwords. It serves the X buttons as well as
// the two confirmations.
void TT_fechamento::hidePanels() {
    sen1_->clear();
    sen2_->clear();
    status_->hide();
    reabertura_->hide();
    empresas_->setEnabled(true);
    for (QWidget* w : groups_)
        w->setEnabled(true);
    // The loop has just enabled "&Fechar" whether or not a day is given; apply() puts the action's
    // own rule back.
    fecharAcao_->apply();
    // The keyboard goes back to the form, where the panel was asked from.
    if (fechar_->isEnabled())
        fechar_->setFocus();
    else
        dat_->setFocus();
}

// A refused password leaves the panel open for another try. The field is emptied in either case,
// right after it is read.
void TT_fechamento::LiberarClick() {
    const std::optional<QString> refused = releasePasswordRefusal(db_, sen1_->text());
    sen1_->clear();
    if (refused) {
        dialogs::warning(*refused, this);
        sen1_->setFocus();
        return;
    }
    // Written before the panel closes: if write throws, hidePanels is skipped and the panel with
    // its warnings stays.
    write(true);
    hidePanels();
}

void TT_fechamento::ReabrirClick() {
    if (!reabrir_->isEnabled())
        return;
    // Another company, or a closing reopened or closed again elsewhere since the day was read:
    // said before the password is asked, and by the reopening when it came meanwhile.
    if (const std::optional<Refusal> refused = reopeningRefusal()) {
        ui::showRefusal(*refused, this);
        return;
    }
    showPanel(reabertura_, sen2_);
}

void TT_fechamento::ConfirmaReaberturaClick() {
    const std::optional<QString> passwordRefused = releasePasswordRefusal(db_, sen2_->text());
    sen2_->clear();
    if (passwordRefused) {
        dialogs::warning(*passwordRefused, this);
        sen2_->setFocus();
        return;
    }
    const QDate day = dat_->date();
    std::optional<Refusal> refused = reopeningRefusal();
    // closing_ has a value here, because reopeningRefusal returns a refusal when it is empty. A
    // refusal from reopenDay is then shown like the earlier ones.
    if (!refused)
        refused = reopenDay(db_, *closing_);
    // The form is refreshed before the message, on success and on refusal alike, so what stands
    // behind it is the day as now stored and not the closing just acted on.
    hidePanels();
    datExit();
    if (refused) {
        ui::showRefusal(*refused, this);
        return;
    }
    Session::instance().tellDone(QStringLiteral("Dia ") + dateText(day) +
                                 QStringLiteral(" reaberto."));
}

// Forgets the closing and the review together with the fields, so neither the reopening nor
// write() can act on a day that is no longer shown. The chosen company and warehouse stay.
void TT_fechamento::LimparClick() {
    reabrirAcao_->setReady(false);
    closing_.reset();
    reviewed_.reset();
    dat_->setText(QString());
    des_dat_->clear();
    requester_->clear();
    veic_fora_->clear();
    insuficiencias_->removeRows(0, insuficiencias_->rowCount());
    insuficiencias_->setRowCount(GridRows);
    andamento_->clear();
    for (TCurrencyEdit* e : {toler1_, toler2_, con_car_, con_bom_})
        e->setValue(Fixed());
    apuracao_ = {};
    dat_->setFocus();
}

} // namespace fuel
