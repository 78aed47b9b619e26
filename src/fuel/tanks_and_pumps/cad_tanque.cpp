/*
 * Registers fuel tanks on top of the shared form, adding the stock warehouse each tank is tied to.
 * The warehouse list is filled when the form is activated, and has to be there before a tank is
 * shown, because a stored warehouse is displayed by finding its entry in the list. As the code is
 * left, the tank read is kept as a copy, and altering or deleting needs that copy. Including takes
 * the fields alone and insists on a warehouse.
 */
#include "fuel/tanks_and_pumps/cad_tanque.h"

#include "controls/textedit.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "fuel/tanks_and_pumps/tank_registry.h"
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
    // Places the warehouse box between the fuel type and the buttons.
    finish(box);
    typed().setRecordName(TankLookedUp);
}

void TT_cad_tanque::prepare() {
    alm_->clear();
    alm_->addItems(lookups::warehouseItems(database()));
    // Qt selects the first entry when items are added to an empty combo box; without this a
    // warehouse nobody chose would be saved.
    alm_->setCurrentIndex(-1);
}

void TT_cad_tanque::lookingUp() {
    loaded_.reset();
    // Dropping the choice here matters because showRecord() leaves the list alone when it finds no
    // match, and the previous tank's warehouse would otherwise stay selected.
    alm_->setCurrentIndex(-1);
}

bool TT_cad_tanque::exists(const QString& code) {
    return lookups::findTank(database(), code).has_value();
}

bool TT_cad_tanque::showRecord(const QString& code) {
    const std::optional<lookups::Tank> t = lookups::findTank(database(), code);
    loaded_ = t;
    if (!t)
        return false;
    description()->setText(t->T_DES);
    setProduct(t->T_TIP);
    // The first three characters of an entry are its warehouse code. A stored "002" selects the
    // first entry beginning with 002, while a stored "2" matches none and leaves the list
    // unselected.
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
    loaded_.reset();
    alm_->setCurrentIndex(-1);
}

lookups::Tank TT_cad_tanque::shown() const {
    lookups::Tank t;
    t.T_COD = code();
    t.T_DES = description()->text();
    t.T_TIP = product();
    // Takes the same three characters that showRecord() compares. With nothing selected the code
    // is empty, which the inclusion check turns into a refusal.
    t.T_ALM = alm_->currentIndex() < 0 ? QString() : alm_->currentText().left(3);
    return t;
}

void TT_cad_tanque::IncluirClick() {
    const lookups::Tank t = shown();
    // A refusal keeps what was typed; a cancelled question clears the form.
    write(
        Written::Included,
        [&]() -> std::optional<Refusal> {
            // The refusal carries the object name given to the combo box in the constructor, so
            // the two must be kept the same.
            if (t.T_ALM.trimmed().isEmpty())
                return Refusal{QStringLiteral("alm"), WarehouseRequired};
            return std::nullopt;
        },
        generic::Inclusao, [&] { return insertTank(database(), t); }, true);
}

void TT_cad_tanque::AlterarClick() {
    if (!loaded_)
        return;
    // Copied from the fields before the write starts, so the update uses what was on screen at the
    // click.
    const lookups::Tank t = shown();
    writeLoaded(
        KeyAction::Alteration,
        [&] { return tankChanged(database(), *loaded_, KeyAction::Alteration); },
        [&] { return updateTank(database(), *loaded_, t); });
}

void TT_cad_tanque::ExcluirClick() {
    if (!loaded_)
        return;
    // The first step checks the stored tank against the database for this action, and the second
    // deletes it.
    writeLoaded(
        KeyAction::Deletion, [&] { return tankChanged(database(), *loaded_, KeyAction::Deletion); },
        [&] { return deleteTank(database(), *loaded_); });
}

} // namespace fuel
