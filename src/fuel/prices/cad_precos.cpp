/*
 * Shows the price periods in a grid and edits one of them in the fields below it. FormActivate
 * loads vigencias_ and shows the last period; showPeriod fills the fields and keeps the same
 * period in shownPeriod_, which an alteration hands over as the state it was read in. Whether t1_
 * is enabled is the mode itself: enabled while a new period is typed, disabled while one is viewed
 * or altered. A save passes through GravarClick, which asks, writes and then loads the whole table
 * again.
 */
#include "fuel/prices/cad_precos.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "registry/shared/form_parts.h"
#include "ui/rows_grid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace fuel {

namespace {

using registry::parts::named;

// For the grid only: a save takes its prices from the edits, so the passage through double never
// reaches the table.
QString price(const Fixed& f) {
    return generic::formatFloat(f.toDouble(), 3, true);
}

// An empty style sheet gives the control back its normal look; the gray marks a field that is
// closed to typing.
void setWhite(QWidget* w, bool white) {
    w->setStyleSheet(white ? QString() : QStringLiteral("background-color: #d4d0c8;"));
}

} // namespace

// Builds and connects the controls without reading a period; the table is read when the dialog is
// shown.
TT_cad_precos::TT_cad_precos(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tabela de Preços de Combustível e Lubrificantes"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("VIGÊNCIAS"), this));
    grid_ = new ui::RowsGrid(
        QStringLiteral("grid"),
        {QStringLiteral("INÍCIO"), QStringLiteral("FIM"), QStringLiteral("DIESEL"),
         QStringLiteral("MOTOR"), QStringLiteral("CÂMBIO"), QStringLiteral("HIDRÁULICO"),
         QStringLiteral("FREIO"), QStringLiteral("DIFERENCIAL"), QStringLiteral("GRAXA")},
        this, ui::OrderedList);
    grid_->setMinimumHeight(140);
    layout->addWidget(grid_, 1);

    auto* fields = new QHBoxLayout;
    t1_ = named(new QGroupBox(QStringLiteral("VIGÊNCIA ATUAL"), this), QStringLiteral("t1"));
    auto* g1 = new QGridLayout(t1_);
    dat1_ = named(new TDataEdit(t1_), QStringLiteral("dat1"));
    dat2_ = named(new TDataEdit(t1_), QStringLiteral("dat2"));
    // Disabled on its own, so it stays closed even when editMode enables t1_ around it: an end
    // comes only from the start of the next period.
    dat2_->setEnabled(false);
    g1->addWidget(new QLabel(QStringLiteral("Início de Vigência:"), t1_), 0, 0);
    g1->addWidget(dat1_, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Fim de Vigência:"), t1_), 1, 0);
    g1->addWidget(dat2_, 1, 1);
    g1->setRowStretch(2, 1);
    fields->addWidget(t1_);

    t4_ = named(new QGroupBox(this), QStringLiteral("t4"));
    auto* g4 = new QGridLayout(t4_);
    g4->addWidget(new QLabel(QStringLiteral("COMBUSTÍVEL"), t4_), 0, 0, 1, 2);
    g4->addWidget(new QLabel(QStringLiteral("LUBRIFICANTES"), t4_), 0, 2, 1, 2);
    // The order is that of PricePeriod::prices, since showPeriod and shown pair precos_[i] with
    // prices[i]. Moving an entry here alone would save a price under another product.
    const std::array<std::pair<const char*, const char*>, 7> captions = {
        {{"com1", "Oleo Diesel:"},
         {"lub1", "Oleo de Motor:"},
         {"lub2", "Oleo de Câmbio:"},
         {"lub3", "Oleo Hidráulico:"},
         {"lub4", "Oleo de Freio:"},
         {"lub5", "Oleo de diferencial:"},
         {"lub6", "Graxa:"}}};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* e = named(new TCurrencyEdit(t4_), QString::fromLatin1(captions[i].first));
        e->setDisplayFormat(QStringLiteral(",0.000;(,0.000)"));
        e->setMaxLength(12);
        precos_[i] = e;
        // Diesel sits alone on the left, at row 1, columns 0 and 1. The lubricants take rows 1 to
        // 6 on the right: i = 3 puts its label at row 3, column 2, and its edit at column 3.
        const int row = i == 0 ? 1 : int(i);
        const int column = i == 0 ? 0 : 2;
        g4->addWidget(new QLabel(QString::fromUtf8(captions[i].second), t4_), row, column);
        g4->addWidget(e, row, column + 1);
    }
    fields->addWidget(t4_, 1);
    layout->addLayout(fields);

    auto* botoes = new QHBoxLayout;
    novo_ = named(new QPushButton(QStringLiteral("&Novo"), this), QStringLiteral("Incluir"));
    alterar_ = named(new QPushButton(QStringLiteral("&Alterar"), this), QStringLiteral("Alterar"));
    gravar_ = named(new QPushButton(QStringLiteral("&Gravar"), this), QStringLiteral("Gravar"));
    auto* sair = named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("Sair"));
    for (QPushButton* b : {novo_, alterar_, gravar_, sair})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    alterar_->setEnabled(false);
    gravar_->setEnabled(false);

    // Another period over typed prices asks first; kept, the period typed over stays chosen.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                if (typed().mayLose()) {
                    gridClick();
                    return;
                }
                // Going back to the previous row changes the current row again; unblocked, that
                // would run this handler a second time.
                const QSignalBlocker block(grid_->selectionModel());
                grid_->selectRow(previous.row());
            });
    connect(dat1_, &EditControl::exited, this, db::handled(this, &TT_cad_precos::dat1Exit));
    connect(novo_, &QPushButton::clicked, this, &TT_cad_precos::IncluirClick);
    connect(alterar_, &QPushButton::clicked, this, &TT_cad_precos::AlterarClick);
    // "&Gravar" of the prices altered writes the period shown, the one it was read as: the
    // prices are the garage's, whichever company reads them.
    typed().recordsOfNoCompany();
    typed().keysShownBy([this] { return QStringList{dat1_->text()}; });
    typed().setRecordName(QStringLiteral("o período de vigência consultado"));
    // The last function is true while t1_ is disabled, when the save alters a period already read.
    // A new period has no stored record behind it.
    typed().actsOnLoaded(gravar_, KeyAction::Alteration,
                         db::handled(this, &TT_cad_precos::GravarClick),
                         [this] { return !t1_->isEnabled(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    displayMode();
}

void TT_cad_precos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // reading the table then would replace what is being typed.
    if (!event->spontaneous())
        db::runHandled([this] { FormActivate(); }, this);
}

void TT_cad_precos::FormActivate() {
    vigencias_ = readPricePeriods(db_);
    QList<QStringList> rows;
    for (const PricePeriod& v : vigencias_) {
        QStringList row{generic::texto_data(v.P_DAT1), generic::texto_data(v.P_DAT2)};
        for (const Fixed& p : v.prices)
            row << price(p);
        rows << row;
    }
    {
        // Filling the grid can move its current row, which must not be taken for a choice made by
        // the clerk.
        const QSignalBlocker block(grid_->selectionModel());
        grid_->setRows(rows);
    }
    alterar_->setEnabled(!vigencias_.isEmpty());
    // The periods come in start order, so the last row is the latest one: of three periods, row 2
    // is selected. With the signals blocked nothing else would fill the fields, hence the direct
    // call to showPeriod.
    if (!vigencias_.isEmpty()) {
        const QSignalBlocker block(grid_->selectionModel());
        grid_->selectRow(int(vigencias_.size()) - 1);
        showPeriod(vigencias_.last());
    }
    displayMode();
}

void TT_cad_precos::showPeriod(const PricePeriod& v) {
    shownPeriod_ = v;
    dat1_->setText(generic::texto_data(v.P_DAT1));
    dat2_->setText(generic::texto_data(v.P_DAT2));
    for (std::size_t i = 0; i < precos_.size(); ++i)
        precos_[i]->setValue(v.prices[i]);
    // Comes after all the fields are set, so that the guard records the complete period.
    typed().recordShown();
}

// Closes the fields but leaves gravar_ as it is; callers that leave an edit switch it off
// themselves.
void TT_cad_precos::displayMode() {
    t1_->setEnabled(false);
    t4_->setEnabled(false);
    setWhite(dat1_, false);
    for (TCurrencyEdit* e : precos_)
        setWhite(e, false);
}

// The prices open in both modes, the start only for a new period: in an alteration it is the key
// of the stored row.
void TT_cad_precos::editMode(bool newPeriod) {
    t4_->setEnabled(true);
    for (TCurrencyEdit* e : precos_)
        setWhite(e, true);
    t1_->setEnabled(newPeriod);
    setWhite(dat1_, newPeriod);
}

void TT_cad_precos::gridClick() {
    gravar_->setEnabled(false);
    // Rows and vigencias_ share their order, so the row is also the index. Without a current row
    // it is -1 and the fields keep what they show.
    const int row = grid_->currentIndex().row();
    if (row >= 0 && row < vigencias_.size())
        showPeriod(vigencias_.at(row));
    displayMode();
}

void TT_cad_precos::IncluirClick() {
    // The new period starts from the prices shown: emptied dates are not typed, typed prices
    // stay so.
    editMode(true);
    // Stays off until dat1Exit has accepted a start.
    gravar_->setEnabled(false);
    typed().propose({dat1_, dat2_}, [this] {
        dat1_->setText(QString());
        dat2_->setText(QString());
    });
    // Must follow editMode, because a disabled field cannot take the focus.
    dat1_->setFocus();
}

void TT_cad_precos::dat1Exit() {
    // Switched off first and on again only at the end, so a start changed after being accepted has
    // to pass again. An empty or incomplete date leaves it off without a message.
    gravar_->setEnabled(false);
    if (!t1_->isEnabled())
        return;
    const QDate inicio = dat1_->date();
    if (!inicio.isValid())
        return;
    if (const std::optional<Refusal> refused = checkPeriodStart(db_, inicio)) {
        ui::showRefusal(*refused, this);
        // A refused start abandons the new period and returns to the last one. The list can be
        // empty even here, if a period was added elsewhere after it was read.
        if (!vigencias_.isEmpty())
            showPeriod(vigencias_.last());
        displayMode();
        return;
    }
    gravar_->setEnabled(true);
}

void TT_cad_precos::AlterarClick() {
    // The method is public, so the disabled button alone does not keep it from running on an empty
    // table.
    if (vigencias_.isEmpty())
        return;
    editMode(false);
    gravar_->setEnabled(true);
    precos_[0]->setFocus();
}

// P_DAT2 stays invalid because neither write reads it: a new period is stored open and an
// alteration leaves the dates alone.
PricePeriod TT_cad_precos::shown() const {
    PricePeriod v;
    v.P_DAT1 = dat1_->date();
    for (std::size_t i = 0; i < precos_.size(); ++i)
        v.prices[i] = precos_[i]->value();
    return v;
}

void TT_cad_precos::GravarClick() {
    // Taken once, so that the check, the question and the write all concern the same operation.
    const bool newPeriod = t1_->isEnabled();
    if (!gravar_->isEnabled() || (!newPeriod && !shownPeriod_))
        return;
    const PricePeriod v = shown();
    // Shows the refusal and returns true when there is one, so each call can stand as the
    // condition for leaving.
    const auto refused = [this](const std::optional<Refusal>& r) {
        if (r)
            ui::showRefusal(*r, this);
        return r.has_value();
    };
    // Changed at another workstation since the table was read: said before the question, and by
    // the alteration when it came meanwhile.
    if (!newPeriod && refused(periodChanged(db_, *shownPeriod_)))
        return;
    const QString question =
        newPeriod ? QStringLiteral("Você confirma o NOVO período de vigência,\nA partir de ") +
                        dat1_->text() + QStringLiteral(" ?")
                  : QStringLiteral("Você confirma a ALTERAÇÃO do período de vigência,\niniciado "
                                   "em ") +
                        dat1_->text() + QStringLiteral(" ?");
    // The write runs only after the question is confirmed. Cancelled or refused, the form stays in
    // its mode with the typed prices and gravar_ still enabled.
    if (!dialogs::okCancel(question, this) ||
        refused(newPeriod ? newPricePeriod(db_, v) : updatePrices(db_, *shownPeriod_, v)))
        return;
    Session::instance().tellDone(newPeriod ? Written::Included : Written::Altered);
    gravar_->setEnabled(false);
    // A new period also changes the end of the one before it, so all rows are read again. The last
    // period is then selected, even when an earlier one was altered.
    FormActivate();
}

} // namespace fuel
