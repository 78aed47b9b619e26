/*
 * Registers fuel pumps on top of the shared form for tanks and pumps, adding a number and a
 * location. The base form calls the hooks here when the code is left: one forgets the pump held so
 * far, the next reads and shows the new one and keeps a copy. Altering and deleting work against
 * that copy, so they do nothing until a pump has been found, while including uses only the fields.
 */
#include "fuel/tanks_and_pumps/cad_bomb.h"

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

// The captions and the product codes are parallel lists: the second caption, Lubrificante, stands
// for the second code, lookups::Lubricant. Keep their order and length equal.
TT_cad_bomb::TT_cad_bomb(db::Database& db, QWidget* parent)
    : FuelPointForm(FormName, QStringLiteral("Cadastro de Bombas"), QStringLiteral("MANBOMBA"),
                    {QStringLiteral("Diesel"), QStringLiteral("Lubrificante")},
                    {lookups::Diesel, lookups::Lubricant}, QStringLiteral("Consulta Bombas"), db,
                    parent) {
    num_ = textField("num", 10, this);
    loc_ = textField("loc", 10, this);
    // Rows 0 and 1 of this grid already hold the base form's code and description.
    fieldGrid()->addWidget(label("Número:", this), 2, 0);
    fieldGrid()->addWidget(num_, 2, 1);
    fieldGrid()->addWidget(label("Localização:", this), 3, 0);
    fieldGrid()->addWidget(loc_, 3, 1);
    // Tab goes down the fields as they are shown, then to the fuel type below them.
    setTabOrder(description(), num_);
    setTabOrder(num_, loc_);
    finish(nullptr);
    typed().setRecordName(PumpLookedUp);
}

// Only asks the database and leaves the fields and loaded_ alone, since the base form calls it
// before deciding whether to look the code up.
bool TT_cad_bomb::exists(const QString& code) {
    return lookups::findPump(database(), code).has_value();
}

void TT_cad_bomb::lookingUp() {
    loaded_.reset();
}

bool TT_cad_bomb::showRecord(const QString& code) {
    const std::optional<lookups::Pump> b = lookups::findPump(database(), code);
    // Assigned before the test, so a code that isn't found leaves loaded_ empty and the fields
    // untouched.
    loaded_ = b;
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
    loaded_.reset();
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
    // A cancelled question clears the form.
    const lookups::Pump b = shown();
    // The empty second argument means no check precedes the question. The insertion step reports
    // no refusal of its own. It holds b by reference, so write() must be done with it before this
    // method returns.
    write(
        Written::Included, {}, generic::Inclusao,
        [&]() -> std::optional<Refusal> {
            insertPump(database(), b);
            return std::nullopt;
        },
        true);
}

void TT_cad_bomb::AlterarClick() {
    // Both steps below dereference loaded_, so it must hold a pump now and must not be reset until
    // they have run.
    if (!loaded_)
        return;
    const lookups::Pump b = shown();
    writeLoaded(
        KeyAction::Alteration,
        [&] { return pumpChanged(database(), *loaded_, KeyAction::Alteration); },
        [&] { return updatePump(database(), *loaded_, b); });
}

void TT_cad_bomb::ExcluirClick() {
    if (!loaded_)
        return;
    // Deletion needs no values from the fields; it goes by the stored pump alone.
    writeLoaded(
        KeyAction::Deletion, [&] { return pumpChanged(database(), *loaded_, KeyAction::Deletion); },
        [&] { return deletePump(database(), *loaded_); });
}

} // namespace fuel
