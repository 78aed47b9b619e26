/*
 * Common part of the tank and pump registers: the code, description and fuel type fields, the
 * search button, and the flow from leaving the code to writing. A derived constructor adds its own
 * fields and then calls finish(). Leaving the code disables writing, lets the derived form forget
 * its old record, and asks it to show the new one; the result sets the buttons. Writes on an
 * existing record go through one helper that tells deletion from alteration.
 */
#include "fuel/tanks_and_pumps/fuel_point_form.h"

#include "controls/textedit.h"
#include "core/dialogs.h"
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
    // The button id is the position in the list, which is how product() and setProduct() reach the
    // matching code. There must be at least one caption, as the first is checked below.
    for (int i = 0; i < productCaptions.size(); ++i) {
        auto* r = named(new QRadioButton(productCaptions.at(i), box),
                        QStringLiteral("tipo%1").arg(i + 1));
        radios->addWidget(r);
        products_->addButton(r, i);
    }
    products_->button(0)->setChecked(true);
    layout_->addWidget(box);

    connect(cod_, &EditControl::exited, this, &FuelPointForm::codExit);
    connect(consulta, &QPushButton::clicked, this,
            [this] { db::runHandled([this] { openPicker(); }, this); });
}

// Called last by the derived constructor, because the buttons go under whatever the layout holds
// by then. Writing starts disabled until a code has been looked up.
void FuelPointForm::finish(QWidget* extra) {
    if (extra)
        layout_->addWidget(extra);
    addButtons(layout_);
    buttons().disableWrites();
    guardTyped(cod_);
    // The tanks and pumps are the garage's, whichever company reads them.
    typed().recordsOfNoCompany();
}

QString FuelPointForm::product() const {
    const int id = products_->checkedId();
    // Id 1 gives the second code. With no button checked the id is -1 and the first code is used,
    // so the code list must not be empty.
    return id >= 0 && id < productCodes_.size() ? productCodes_.at(id) : productCodes_.first();
}

void FuelPointForm::setProduct(const QString& code) {
    // Surrounding blanks in the stored code are ignored. An unknown code gives -1 and leaves the
    // current choice as it was.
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

void FuelPointForm::codExit() {
    // The existence test is passed as a function, so keepTyped() decides whether to query. When it
    // returns true, the form and its buttons stay as they are.
    if (keepTyped(code(), [this] { return exists(code()); }))
        return;
    // Disabled before the search, so an empty code or a failed read leaves no write enabled for
    // the previous record.
    buttons().disableWrites();
    lookingUp();
    if (code().isEmpty())
        return;
    db::runHandled(
        [this] {
            const bool found = showRecord(code());
            if (found)
                typed().recordShown();
            // Reached only if showRecord() returned normally; an exception there skips it and the
            // buttons stay disabled.
            buttons().found(found);
        },
        this);
}

// Deletion passes the Exclusao operation and true as the last argument; alteration passes an empty
// operation and false. The check for changes is handed over ahead of the write itself.
void FuelPointForm::writeLoaded(KeyAction action, const ui::WriteStep& changed,
                                const ui::WriteStep& op) {
    const bool deletion = action == KeyAction::Deletion;
    write(deletion ? Written::Deleted : Written::Altered, changed,
          deletion ? generic::Exclusao : QString(), op, deletion);
}

void FuelPointForm::LimparClick() {
    buttons().disableWrites();
    // The derived form drops its loaded record here, so altering and deleting stop working along
    // with the buttons. The fuel type keeps its current choice.
    clearOwnFields();
    cod_->setText(QString());
    des_->clear();
    cod_->setFocus();
}

} // namespace fuel
