/*
 * Turns one day's fuellings of a company into stock exit documents. ProcurarClick refuses closed
 * items, then loads the day into loaded_ and notes its date and company; the grid and the totals
 * are drawn from loaded_. FecharClick joins loaded_ with the items, cost centres and requester on
 * the form, checks that the day is still as loaded, and writes after any question about an earlier
 * issue. The warehouse travels from the search to the issue in generic::almoxarifado_atual, which
 * lives outside the dialog. RequesterField adds the employee field with its look-up button to a
 * form's grid.
 */
#include "fuel/stock_issue/i_estoque.h"

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/given_actions.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/con_func.h"
#include "lookups/picker.h"
#include "lookups/stock_item_edit.h"
#include "registry/shared/form_parts.h"
#include "ui/company_combo.h"
#include "ui/loaded_record.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::named;
using registry::parts::panel;

namespace {

// The least number of rows shown: 5 vehicles still give 12 rows, and 20 give 20.
constexpr int IssueGridRows = 12;

// Makes text for the grid cells only. The issue works with the Fixed values in loaded_, so the
// conversion to double never reaches what is written.
QString litres(const Fixed& f, int decimals) {
    return generic::formatFloat(f.toDouble(), decimals, false);
}

} // namespace

// The widgets go into the caller's grid at `row`, and the form is the parent of this object and of
// its fields, so it deletes them all.
RequesterField::RequesterField(db::Database& db, const QString& pickerCode, QWidget* form,
                               QGridLayout* grid, int row, const QString& caption)
    : QObject(form)
    , db_(db)
    , form_(form) {
    fun_ = named(new TTextEdit(form), QStringLiteral("fun"));
    fun_->setMaxLength(6);
    des_fun_ = panel(QStringLiteral("des_fun"), form);
    auto* consulta = registry::parts::searchButton(QStringLiteral("consulta_funcionarios"),
                                                   QStringLiteral("Consulta Funcionários"), form);
    grid->addWidget(new QLabel(caption, form), row, 0);
    grid->addWidget(fun_, row, 1);
    grid->addWidget(consulta, row, 2);
    grid->addWidget(des_fun_, row, 3, 1, 2);
    // The chosen number goes into the field; the keyboard stays where it was, and the form's
    // other values stay as typed.
    connect(consulta, &QPushButton::clicked, this, [this, pickerCode] {
        // pickerCode was captured by copy, because the string behind the constructor's reference
        // may be gone when the button is clicked.
        db::runHandled(
            [&] {
                lookups::openPicker<lookups::TT_con_func>(form_, pickerCode,
                                                          {fun_, {}, lookups::Unchanged}, db_);
            },
            form_);
    });
}

QString RequesterField::code() const {
    return fun_->text().trimmed();
}

void RequesterField::clear() {
    fun_->setText(QString());
    des_fun_->clear();
}

// Checks the number against the given company. An unknown employee, or a question the clerk does
// not accept, empties the field and brings the focus back, so a rejected number never stays on the
// form.
void RequesterField::exit(const QString& company) {
    if (code().isEmpty())
        return;
    const std::optional<Requester> r = readRequester(db_, code(), company);
    if (!r) {
        dialogs::warning(EmployeeNotFound, form_);
        clear();
        fun_->setFocus();
        return;
    }
    // The name is shown before the question, so the clerk sees whom it concerns.
    des_fun_->setText(r->name);
    if (!r->question.isEmpty() && !dialogs::okCancel(r->question, form_, dialogs::Icon::Warning)) {
        clear();
        fun_->setFocus();
    }
}

// Each entry starts with the warehouse code, which ProcurarClick cuts back out of the chosen text.
// Calling this again replaces the whole list.
void fillWarehouses(db::Database& db, QComboBox* combo, const QString& separator,
                    const QString& company) {
    combo->clear();
    for (const Warehouse& w : warehouses(db, company))
        combo->addItem(w.code + separator + w.name);
    // Qt selects the first entry added to an empty combo box. Resetting the index makes the clerk
    // choose, and ProcurarClick refuses to search until that is done.
    combo->setCurrentIndex(-1);
}

TT_I_estoque::TT_I_estoque(db::Database& db, QWidget* parent)
    : QDialog(parent)
    , db_(db) {
    setObjectName(FormName);
    // Its fields choose the day and the warehouse the issue is made for.
    formrules::holdsNoValues(this);
    setWindowTitle(QStringLiteral("Gerar Saída de Estoque para Abastecimentos"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    empresas_ = new CompanyCombo(this);
    almox_ = named(new QComboBox(this), QStringLiteral("todos_os_almox"));
    fillWarehouses(db_, almox_, QStringLiteral(" "));
    top->addWidget(empresas_);
    top->addWidget(almox_);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* items = new QGroupBox(QStringLiteral(" Item de Estoque "), this);
    auto* gi = new QGridLayout(items);
    centros_ = new QGroupBox(QStringLiteral(" Centro de Custo "), this);
    auto* gc = new QGridLayout(centros_);
    // The same index stands for a product in the fields, totals and parameters, while object names
    // count from 1: k = 0 gives "mat1" and "cc1".
    for (int k = 0; k < ProductCount; ++k) {
        const auto i = std::size_t(k);
        const QString n = QString::number(k + 1);
        auto* label = new QLabel(QString::fromUtf8(products()[i].label), items);
        mat_[i] = named(new lookups::StockItemEdit(this), QStringLiteral("mat") + n);
        // From the seventh product on, the item cannot be typed and stays as FormActivate set it
        // from the parameters.
        mat_[i]->setReadOnly(k >= 6);
        des_mat_[i] = panel(QStringLiteral("des_mat") + n, this);
        cc_[i] = named(new TTextEdit(this), QStringLiteral("cc") + n);
        cc_[i]->setMaxLength(4);
        auto* ccLabel = new QLabel(QString::fromUtf8(products()[i].label), centros_);
        gi->addWidget(label, k, 0);
        gi->addWidget(mat_[i], k, 1);
        gi->addWidget(des_mat_[i], k, 2);
        gc->addWidget(ccLabel, k, 0);
        gc->addWidget(cc_[i], k, 1);
        // Kept together so FormActivate can show or hide a product as a whole, in both group
        // boxes.
        productWidgets_[i] = {label, mat_[i], des_mat_[i], cc_[i], ccLabel};
        // k is captured by value, since the loop variable no longer exists when the field is left.
        connect(mat_[i], &EditControl::exited, this, [this, k] { run([this, k] { matExit(k); }); });
        connect(cc_[i], &EditControl::exited, this, [this, k] { run([this, k] { ccExit(k); }); });
    }
    middle->addWidget(items);
    middle->addWidget(centros_);
    layout->addLayout(middle);

    auto* ident = new QGroupBox(QStringLiteral(" Identificação "), this);
    auto* gid = new QGridLayout(ident);
    dat_ = named(new TDataEdit(this), QStringLiteral("dat"));
    gid->addWidget(new QLabel(QStringLiteral("Data de Saída:"), this), 0, 0);
    gid->addWidget(dat_, 0, 1);
    requester_ =
        new RequesterField(db_, QStringLiteral("I"), this, gid, 1, QStringLiteral("Requisitante:"));
    layout->addWidget(ident);

    // The first product has its own warehouse column and the others share the second one. Product
    // k from 1 on is therefore in column k + 3. ProcurarClick fills its cells in this same order,
    // so a change here needs one there.
    QStringList titles{QStringLiteral("VEÍCULO"), QStringLiteral("ALM"),
                       QString::fromUtf8(products()[0].title), QStringLiteral("ALM")};
    for (int k = 1; k < ProductCount; ++k)
        titles << QString::fromUtf8(products()[std::size_t(k)].title);
    lanca_ = new QStandardItemModel(IssueGridRows, int(titles.size()), this);
    lanca_->setHorizontalHeaderLabels(titles);
    grid_ = named(new QTableView(this), QStringLiteral("Lanca"));
    grid_->setModel(lanca_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_);

    total_ = named(new QGroupBox(QStringLiteral("TOTAL"), this), QStringLiteral("total"));
    auto* gt = new QHBoxLayout(total_);
    for (int k = 0; k < ProductCount; ++k) {
        auto* e = named(new TCurrencyEdit(this), QStringLiteral("t%1").arg(k + 1));
        // Two decimals for the first product and one for the others, as in the grid cells.
        e->setDisplayFormat(k == 0 ? QStringLiteral(",0.00") : QStringLiteral(",0.0"));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        t_[std::size_t(k)] = e;
        gt->addWidget(e);
    }
    layout->addWidget(total_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    procurar_ =
        named(new QPushButton(QStringLiteral("&Procurar"), this), QStringLiteral("procurar"));
    fechar_ = named(new QPushButton(QStringLiteral("&Fechar"), this), QStringLiteral("fechar"));
    auto* limpar =
        named(new QPushButton(QStringLiteral("&Limpar"), this), QStringLiteral("limpar"));
    auto* sair = named(new QPushButton(QStringLiteral("&Sair"), this), QStringLiteral("sair"));
    for (QPushButton* b : {procurar_, fechar_, limpar, sair}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in a field could press
        // one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Both act on the day the clerk typed, never on one the field proposed.
    new GivenValueActions({dat_}, {procurar_, fechar_}, this);

    keyboardrules::setEnterGoesOn(requester_->fun(), {procurar_});
    connect(dat_, &EditControl::exited, this, [this] { run([this] { datExit(); }); });
    connect(requester_->fun(), &EditControl::exited, this,
            [this] { run([this] { requester_->exit(generic::cod_empresa.trimmed()); }); });
    // Switching the company drops the loaded day, which belonged to the company before.
    connect(empresas_, &CompanyCombo::switched, this, [this] { run([this] { LimparClick(); }); });
    connect(procurar_, &QPushButton::clicked, this, [this] { run([this] { ProcurarClick(); }); });
    connect(fechar_, &QPushButton::clicked, this, [this] { run([this] { FecharClick(); }); });
    connect(limpar, &QPushButton::clicked, this, [this] { run([this] { LimparClick(); }); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    // The requester's look-up closed without a choice: the activation's focus, the date. The
    // activation does not run whole: it would put the items and cost centres typed back to the
    // parameters'.
    lookups::whenNothingPicked(this, [this] { dat_->setFocus(); });
}

// The one path for the dialog's slots that do work, so that a database error raised in any of them
// reaches the same handler, with this dialog as parent.
void TT_I_estoque::run(const std::function<void()>& handler) {
    db::runHandled(handler, this);
}

void TT_I_estoque::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A restore by the window system must not run the activation, which would replace the items
    // and cost centres typed.
    if (!event->spontaneous())
        run([this] { FormActivate(); });
}

void TT_I_estoque::closeEvent(QCloseEvent* event) {
    // The loaded day is dropped along with the fields before the base class deals with the event.
    run([this] { LimparClick(); });
    QDialog::closeEvent(event);
}

// Puts items, cost centres and product visibility back to the stock parameters, overwriting what
// was typed in those fields. The loaded day is left alone.
void TT_I_estoque::FormActivate() {
    empresas_->refresh();
    const StockParameters p = readStockParameters(db_);
    bool anyCentre = false;
    for (int k = 0; k < ProductCount; ++k) {
        const auto i = std::size_t(k);
        for (QWidget* w : productWidgets_[i])
            w->setVisible(p.shown[i]);
        // A parameter without an item takes the same blank text that matExit writes after an
        // unknown one.
        mat_[i]->setText(p.items[i].isEmpty() ? lookups::StockItemEdit::Blank : p.items[i]);
        cc_[i]->setText(p.costCentres[i]);
        // A single filled cost centre, even of a hidden product, is enough to show the whole group
        // box.
        anyCentre = anyCentre || !p.costCentres[i].trimmed().isEmpty();
        des_mat_[i]->clear();
        // An item without a description just leaves the panel empty. The warning is kept for items
        // the clerk types, in matExit.
        if (!itemBlank(p.items[i]))
            des_mat_[i]->setText(itemDescription(db_, p.items[i]).value_or(QString()));
    }
    centros_->setVisible(anyCentre);
    dat_->setFocus();
}

// A day loaded for the 10th is discarded when the field is left showing the 11th, and kept when it
// still shows the 10th. loadedCompany_ may keep its old value, as it is read only while loadedDay_
// is valid.
void TT_I_estoque::datExit() {
    // What was loaded belongs to the day it was loaded for.
    if (loadedDay_.isValid() && dat_->date() != loadedDay_) {
        loaded_ = {};
        loadedDay_ = {};
        clearGrid();
        showTotals();
    }
}

// The old description goes first, so it cannot stand beside a blank or rejected item. The code is
// completed before the search, and the field keeps the completed form.
void TT_I_estoque::matExit(int k) {
    const auto i = std::size_t(k);
    des_mat_[i]->clear();
    if (itemBlank(mat_[i]->text()))
        return;
    mat_[i]->setText(completeItem(mat_[i]->text()));
    if (const std::optional<QString> d = itemDescription(db_, mat_[i]->text())) {
        des_mat_[i]->setText(*d);
        return;
    }
    dialogs::warning(ItemNotFound, this);
    mat_[i]->setText(lookups::StockItemEdit::Blank);
    mat_[i]->setFocus();
}

void TT_I_estoque::ccExit(int k) {
    TTextEdit* cc = cc_[std::size_t(k)];
    // A blank cost centre is accepted here, and only a filled one is looked up.
    if (cc->text().trimmed().isEmpty() || costCentreExists(db_, cc->text().trimmed()))
        return;
    dialogs::warning(CostCentreNotFound, this);
    cc->setText(QString());
    cc->setFocus();
}

// Covers every product, including those hidden on the form. The text is passed on as the field
// holds it, untrimmed, unlike the cost centres.
TextPerProduct TT_I_estoque::items() const {
    TextPerProduct out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = mat_[i]->text();
    return out;
}

TextPerProduct TT_I_estoque::costCentres() const {
    TextPerProduct out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = cc_[i]->text().trimmed();
    return out;
}

void TT_I_estoque::clearGrid() {
    // Removing the rows destroys their cells. Setting the row count alone would leave the text of
    // the first twelve in place.
    lanca_->removeRows(0, lanca_->rowCount());
    lanca_->setRowCount(IssueGridRows);
}

// Draws from loaded_, so it must run after each change to it. With 7 rows loaded the title reads
// "TOTAL (7)", and with none just "TOTAL".
void TT_I_estoque::showTotals() {
    for (std::size_t i = 0; i < t_.size(); ++i)
        t_[i]->setValue(loaded_.totals[i]);
    total_->setTitle(loaded_.rows.isEmpty()
                         ? QStringLiteral("TOTAL")
                         : QStringLiteral("TOTAL (%1)").arg(loaded_.rows.size()));
}

void TT_I_estoque::ProcurarClick() {
    if (!procurar_->isEnabled())
        return;
    if (almox_->currentIndex() < 0) {
        dialogs::warning(QStringLiteral("Defina o Almoxarifado de saída"), this);
        almox_->setFocus();
        return;
    }
    // The first three characters of the entry are the code: "001 CENTRAL" gives "001". FecharClick
    // takes the warehouse from this shared value and not from the combo box.
    generic::almoxarifado_atual = almox_->currentText().left(3);
    const QDate day = dat_->date();
    const QList<Refusal> fechados =
        closedItems(db_, generic::almoxarifado_atual.str(), day, items());
    // Every closed item is reported before stopping, so the clerk learns of them all in one
    // search.
    if (!fechados.isEmpty()) {
        for (const Refusal& r : fechados)
            ui::showRefusal(r, this);
        return;
    }
    // Company and day are noted together with the rows, because FecharClick must know what they
    // were read for.
    loadedCompany_ = generic::cod_empresa.trimmed();
    loaded_ = loadDay(db_, loadedCompany_, day);
    loadedDay_ = day;
    clearGrid();
    // Extends the grid beyond its minimum when there are more vehicles, so each loaded row has a
    // place.
    lanca_->setRowCount(std::max(IssueGridRows, int(loaded_.rows.size())));
    for (int r = 0; r < loaded_.rows.size(); ++r) {
        const IssueRow& l = loaded_.rows.at(r);
        QStringList cells{l.vehicle, l.dieselWarehouse, litres(l.quantity[0], 2),
                          l.lubricantWarehouse};
        for (int k = 1; k < ProductCount; ++k)
            cells << litres(l.quantity[std::size_t(k)], 1);
        for (int c = 0; c < cells.size(); ++c)
            lanca_->setItem(r, c, new QStandardItem(cells.at(c)));
    }
    showTotals();
}

void TT_I_estoque::FecharClick() {
    if (!fechar_->isEnabled())
        return;
    IssueRequest g;
    g.company = generic::cod_empresa.trimmed();
    g.warehouse = generic::almoxarifado_atual.trimmed();
    g.requester = requester_->code();
    // The day that was loaded takes precedence over the date field, so the movements go out under
    // the date they were read for.
    g.day = loadedDay_.isValid() ? loadedDay_ : dat_->date();
    g.movements = loaded_;
    g.items = items();
    g.costCentres = costCentres();
    if (loadedDay_.isValid()) {
        // The day issued is the one read, in its company, as it is stored: a company switched in
        // another window, or a fuelling of the day saved, deleted or changed elsewhere since,
        // issues nothing.
        const QStringList day{dateKey(loadedDay_)};
        // Both sides carry the same day, so only a different company can make this comparison
        // fail.
        if (!ui::showsLoaded(ShownKeys{loadedCompany_, day}, {g.company, day}, KeyAction::Storing,
                             QStringLiteral("o dia consultado"), this))
            return;
        if (const std::optional<Refusal> refused =
                issueDayChanged(db_, g.company, g.day, loaded_)) {
            ui::showRefusal(*refused, this);
            return;
        }
    }
    const QList<Refusal> refusals = checkIssue(db_, g);
    // All refusals are shown together, and the loaded day stays so the clerk can correct the
    // fields and try again.
    if (!refusals.isEmpty()) {
        for (const Refusal& r : refusals)
            ui::showRefusal(r, this);
        return;
    }
    // A question that is not empty means the day already has an issue. Answering no writes nothing
    // and keeps the form. Answering yes hands the documents found to writeIssue through
    // g.reissuing.
    if (const IssueMade made = issueAlreadyMade(db_, g); !made.question.isEmpty()) {
        if (!dialogs::yesNo(made.question, {}, this, true))
            return;
        g.reissuing = made.documents;
    }
    QList<IssuedDocument> written;
    // A returned text is the failure message. The form is then left as it was, so the issue can be
    // tried again without another search.
    if (const std::optional<QString> failure = writeIssue(db_, g, &written)) {
        dialogs::error(*failure, this);
        return;
    }
    dialogs::information(issuesDone(written), this);
    // Drops the movements just issued along with the fields, so they are not held for a second
    // click.
    LimparClick();
}

// The warehouse, items and cost centres stay as they are, ready for another day. loadedDay_ is
// reset before the date is emptied, so datExit finds nothing left to discard.
void TT_I_estoque::LimparClick() {
    loaded_ = {};
    loadedDay_ = {};
    loadedCompany_.clear();
    clearGrid();
    showTotals();
    dat_->setText(QString());
    requester_->clear();
    dat_->setFocus();
}

} // namespace fuel
