/*
 * Registers fuel tanks and pumps in two forms built on one base. FuelPointForm creates the code,
 * description and product fields and drives the look-up: leaving the code disables the writes,
 * calls lookingUp and passes the answer of showRecord to the buttons. Each derived form adds its
 * own fields, ends its constructor with finish(), and gathers what is on screen in shown() for its
 * inclusion and alteration.
 */
#include "fuel/cad_tanque.h"

#include "controls/textedit.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "fuel/tank_registry.h"
#include "lookups/caller_table.h"
#include "lookups/con_tanque.h"
#include "lookups/lists.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fuel {

using registry::parts::label;
using registry::parts::named;
using registry::parts::textField;

FuelPointForm::FuelPointForm(const QString& formName, const QString& caption, const QString& table,
                             const QStringList& productCaptions, const QStringList& productCodes,
                             const QString& searchHint, db::Database& db, QWidget* parent)
    : RegistryForm(db, formName, caption, table, parent)
    , productCodes_(productCodes) {
    layout_ = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    cod_ = named(new TTextEdit(this), QStringLiteral("cod"));
    cod_->setMaxLength(3);
    auto* consulta = registry::parts::searchButton(QStringLiteral("BitBtn1"), searchHint, this);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(cod_);
    codeRow->addWidget(consulta);
    codeRow->addStretch();
    des_ = textField("des", 20, this);
    grid_->addWidget(label("Código:", this), 0, 0);
    grid_->addLayout(codeRow, 0, 1);
    grid_->addWidget(label("Descrição:", this), 1, 0);
    grid_->addWidget(des_, 1, 1);
    layout_->addLayout(grid_);

    auto* box =
        named(new QGroupBox(QStringLiteral(" Tipo de Combustível "), this), QStringLiteral("tipo"));
    auto* radios = new QHBoxLayout(box);
    products_ = new QButtonGroup(box);
    // Each button's id is its index in productCaptions, and product() and setProduct() use that id
    // as an index into productCodes_, so both lists must run in parallel. In the tank form, id 2
    // is Arla in both.
    for (int i = 0; i < productCaptions.size(); ++i) {
        auto* r = named(new QRadioButton(productCaptions.at(i), box),
                        QStringLiteral("tipo%1").arg(i + 1));
        radios->addWidget(r);
        products_->addButton(r, i);
    }
    // One product is checked from the start. The list of captions must not be empty, as button(0)
    // would then be null.
    products_->button(0)->setChecked(true);
    layout_->addWidget(box);

    connect(cod_, &EditControl::exited, this, &FuelPointForm::codExit);
    // openPicker does not handle database errors itself, so it is wrapped here; codExit has its
    // own runHandled.
    connect(consulta, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { openPicker(); }, this); });
}

// Must come last in a derived constructor: the buttons go below the extra box, and the Enter key
// handling is set up once the derived fields exist. The writes can be disabled only after
// addButtons has run.
void FuelPointForm::finish(QWidget* extra) {
    if (extra)
        layout_->addWidget(extra);
    addButtons(layout_);
    registry::parts::enterMovesFocus(this);
    buttons().disableWrites();
}

QString FuelPointForm::product() const {
    const int id = products_->checkedId();
    // checkedId() is -1 when no button is checked; the first product's code is returned then.
    return id >= 0 && id < productCodes_.size() ? productCodes_.at(id) : productCodes_.first();
}

void FuelPointForm::setProduct(const QString& code) {
    // A code that is not among this form's products gives -1 and leaves the present choice as it
    // is.
    const int i = int(productCodes_.indexOf(code.trimmed()));
    if (i >= 0)
        products_->button(i)->setChecked(true);
}

QString FuelPointForm::code() const {
    return cod_->text().trimmed();
}

void FuelPointForm::FormActivate() {
    db::runHandled([this] { prepare(); }, this);
    cod_->setFocus();
}

// Disabling the writes and calling lookingUp come before the read, so an empty code or a failed
// look-up does not leave the former record's buttons enabled. Only a completed look-up reaches
// found(), with true when a record was shown.
void FuelPointForm::codExit() {
    buttons().disableWrites();
    lookingUp();
    if (code().isEmpty())
        return;
    db::runHandled([this] { buttons().found(showRecord(code())); }, this);
}

// Empties the fields and returns to the code; the product choice is left as it was.
void FuelPointForm::LimparClick() {
    buttons().disableWrites();
    clearOwnFields();
    cod_->setText(QString());
    des_->clear();
    cod_->setFocus();
}

TT_cad_tanque::TT_cad_tanque(db::Database& db, QWidget* parent)
    : FuelPointForm(
          FormName, QStringLiteral("Cadastro de Tanques"), QStringLiteral("MANTANQU"),
          {QStringLiteral("Diesel"), QStringLiteral("Lubrificante"), QStringLiteral("Arla")},
          {lookups::Diesel, lookups::Lubricant, lookups::Arla}, QStringLiteral("Consulta Tanques"),
          db, parent) {
    auto* box = new QGroupBox(QStringLiteral(" Associação com Estoque"), this);
    auto* row = new QHBoxLayout(box);
    alm_ = named(new QComboBox(box), QStringLiteral("alm"));
    alm_->setMinimumWidth(240);
    row->addWidget(label("Almoxarifado:", box));
    row->addWidget(alm_, 1);
    finish(box);
}

void TT_cad_tanque::prepare() {
    alm_->clear();
    alm_->addItems(lookups::warehouseItems(database()));
    // Adding items to an empty combo box selects the first of them, so the index is put back to -1
    // to leave no warehouse chosen.
    alm_->setCurrentIndex(-1);
}

void TT_cad_tanque::lookingUp() {
    // showRecord sets a warehouse only when one matches, so the former tank's must be dropped
    // before the look-up.
    alm_->setCurrentIndex(-1);
}

bool TT_cad_tanque::showRecord(const QString& code) {
    const std::optional<lookups::Tank> t = lookups::findTank(database(), code);
    if (!t)
        return false;
    description()->setText(t->T_DES);
    setProduct(t->T_TIP);
    // An item matches by its first three characters, the same three that shown() takes back: an
    // item beginning with "012" matches a T_ALM of "012". Without a match the warehouse stays
    // unselected, as lookingUp left it.
    for (int i = 0; i < alm_->count(); ++i)
        if (alm_->itemText(i).left(3) == t->T_ALM) {
            alm_->setCurrentIndex(i);
            break;
        }
    return true;
}

void TT_cad_tanque::openPicker() {
    lookups::openPicker<lookups::TT_con_tanque>(
        this, QStringLiteral("A"), {codeField(), lookups::leaving(codeField()), description()},
        database());
}

void TT_cad_tanque::clearOwnFields() {
    alm_->setCurrentIndex(-1);
}

lookups::Tank TT_cad_tanque::shown() const {
    lookups::Tank t;
    t.T_COD = code();
    t.T_DES = description()->text();
    t.T_TIP = product();
    // No selection gives an empty code, which IncluirClick refuses.
    t.T_ALM = alm_->currentIndex() < 0 ? QString() : alm_->currentText().left(3);
    return t;
}

void TT_cad_tanque::IncluirClick() {
    const lookups::Tank t = shown();
    // A refusal keeps what was typed; a cancelled question clears the form.
    if (t.T_ALM.trimmed().isEmpty()) {
        refuse({QStringLiteral("alm"), SemAlmoxarifado});
        return;
    }
    // The warehouse is checked before this question, so nobody is asked to confirm an inclusion
    // that would then be refused.
    if (!generic::confirma_operacao(generic::Inclusao)) {
        LimparClick();
        return;
    }
    write(Written::Included, {}, {}, [&] { return incluiTanque(database(), t); });
}

void TT_cad_tanque::AlterarClick() {
    write(Written::Altered, {}, {}, [&] { return alteraTanque(database(), shown()); });
}

void TT_cad_tanque::ExcluirClick() {
    erase([&] { excluiTanque(database(), code()); });
}

TT_cad_bomb::TT_cad_bomb(db::Database& db, QWidget* parent)
    : FuelPointForm(FormName, QStringLiteral("Cadastro de Bombas"), QStringLiteral("MANBOMBA"),
                    {QStringLiteral("Diesel"), QStringLiteral("Lubrificante")},
                    {lookups::Diesel, lookups::Lubricant}, QStringLiteral("Consulta Bombas"), db,
                    parent) {
    num_ = textField("num", 10, this);
    loc_ = textField("loc", 10, this);
    // The base form uses rows 0 and 1 of the grid for the code and the description, so the pump's
    // own fields start at row 2.
    fieldGrid()->addWidget(label("Número:", this), 2, 0);
    fieldGrid()->addWidget(num_, 2, 1);
    fieldGrid()->addWidget(label("Localização:", this), 3, 0);
    fieldGrid()->addWidget(loc_, 3, 1);
    // The pump's fields sit in the shared grid, so there is no extra box to place above the
    // buttons.
    finish(nullptr);
}

bool TT_cad_bomb::showRecord(const QString& code) {
    const std::optional<lookups::Pump> b = lookups::findPump(database(), code);
    if (!b)
        return false;
    description()->setText(b->B_DES);
    num_->setText(b->B_NUM);
    loc_->setText(b->B_LOC);
    setProduct(b->B_TIP);
    return true;
}

void TT_cad_bomb::openPicker() {
    lookups::openPicker<lookups::TT_con_bomb>(
        this, QStringLiteral("A"), {codeField(), lookups::leaving(codeField()), description()},
        database());
}

void TT_cad_bomb::clearOwnFields() {
    num_->clear();
    loc_->clear();
}

lookups::Pump TT_cad_bomb::shown() const {
    lookups::Pump b;
    b.B_COD = code();
    b.B_DES = description()->text();
    b.B_NUM = num_->text();
    b.B_LOC = loc_->text();
    b.B_TIP = product();
    return b;
}

void TT_cad_bomb::IncluirClick() {
    if (!generic::confirma_operacao(generic::Inclusao)) {
        LimparClick();
        return;
    }
    // Read only after the question is confirmed, since a cancelled one clears the fields and
    // returns.
    const lookups::Pump b = shown();
    // The lambda itself never refuses: it answers nullopt once incluiBomba returns, so a failure
    // can reach write() only as an exception.
    write(Written::Included, {}, {}, [&]() -> std::optional<registry::Refusal> {
        incluiBomba(database(), b);
        return std::nullopt;
    });
}

void TT_cad_bomb::AlterarClick() {
    // The fields are copied before write() starts, whereas the tank form reads them inside its
    // lambda.
    const lookups::Pump b = shown();
    write(Written::Altered, {}, {}, [&]() -> std::optional<registry::Refusal> {
        alteraBomba(database(), b);
        return std::nullopt;
    });
}

void TT_cad_bomb::ExcluirClick() {
    // The deletion goes by the trimmed code alone; the other fields on the form play no part in
    // it.
    erase([&] { excluiBomba(database(), code()); });
}

} // namespace fuel
