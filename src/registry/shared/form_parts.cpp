/*
 * Makes the labelled fields, groups and buttons of the registry forms and runs the cycle of a
 * record on them. exitCode looks up a code, lets the record found fill the form and enables the
 * buttons to match; a write or deletion then goes through the database and, when it succeeds, ends
 * in LimparClick. The typed-value guard sits across this path: it can stop a lookup, and altering
 * and deleting pass through it. addButtons must run before the first exitCode, which uses button
 * pointers that are null until then.
 */
#include "registry/shared/form_parts.h"

#include "controls/currencyedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "db/errors.h"
#include "db/transaction.h"
#include "lookups/caller_table.h"
#include "lookups/fornec2.h"
#include "lookups/picker.h"
#include "registry/shared/catalogue_form.h"
#include "registry/shared/supplier_code.h"
#include "ui/company_combo.h"

#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace registry::parts {

QLineEdit* textField(const char* name, int width, QWidget* parent) {
    auto* e = named(new QLineEdit(parent), QString::fromLatin1(name));
    e->setMaxLength(width);
    return e;
}

TCurrencyEdit* decimalField(const char* name, const char* format, QWidget* parent) {
    auto* e = named(new TCurrencyEdit(parent), QString::fromLatin1(name));
    e->setDisplayFormat(QString::fromLatin1(format));
    return e;
}

TTextEdit* freeCodeField(const char* name, int width, QWidget* parent) {
    auto* e = named(new TTextEdit(parent), QString::fromLatin1(name));
    e->setTag(1);
    // The QLineEdit width only: the control's own width would zero-fill the code.
    static_cast<QLineEdit*>(e)->setMaxLength(width);
    return e;
}

QLabel* label(const char* caption, QWidget* parent) {
    return new QLabel(QString::fromUtf8(caption), parent);
}

QLabel* panel(const QString& name, QWidget* parent) {
    auto* l = named(new QLabel(parent), name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(160);
    return l;
}

QPushButton* searchButton(const QString& name, const QString& hint, QWidget* parent) {
    auto* b = named(new QPushButton(QStringLiteral("..."), parent), name);
    b->setToolTip(hint);
    // Taking the focus on a click would pull it from a field such as SupplierField's code and set
    // off that field's exit before the picker opens.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMaximumWidth(28);
    return b;
}

void upperCase(QLineEdit* field) {
    // textEdited fires for the user's edits only, so the setText below does not call this handler
    // again. setText also sends the cursor to the end, hence the saved position: typing "b"
    // between "A" and "C" leaves it at 2, not 3.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& t) {
        const int at = field->cursorPosition();
        field->setText(t.toUpper());
        field->setCursorPosition(at);
    });
}

// `captions` must not be empty, since button 0 is checked without a null test. With the name
// "tipo" and two captions the buttons are "tipo0" and "tipo1", with ids 0 and 1. The group belongs
// to the box.
QGroupBox* radioGroup(const QString& name, const QString& title, const QStringList& captions,
                      QButtonGroup*& group, QWidget* parent) {
    auto* box = named(new QGroupBox(title, parent), name);
    auto* v = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = named(new QRadioButton(captions.at(i), box), name + QString::number(i));
        v->addWidget(r);
        group->addButton(r, i);
    }
    group->button(0)->setChecked(true);
    return box;
}

// A 0 in a Qt mask accepts a digit without requiring it, and the blank after the semicolon fills
// the gaps. Any mask but DigitSupplierMask gets the second shape, where ">" turns the first
// character to upper case.
QString qtSupplierMask(const QString& mask) {
    if (mask == DigitSupplierMask)
        return QStringLiteral("000000; ");
    return QStringLiteral(">x-0000; ");
}

bool supplierExit(db::Database& db, QLineEdit* field, QLabel* name, QWidget* parent) {
    // Emptied before anything can return, so the name of an earlier supplier never stays beside a
    // code that was not completed or not found.
    name->clear();
    const std::optional<QString> completed =
        completeSupplierCode(field->displayText(), generic::mascara_fornecedor.str());
    if (!completed)
        return true;
    // Turns false only in the not-found branch: a lookup that ends in a handled database error
    // still returns true, and the focus is not pulled back.
    bool found = true;
    db::runHandled(
        [&] {
            field->setText(*completed);
            if (auto n = supplierName(db, *completed)) {
                name->setText(*n);
                return;
            }
            found = false;
            dialogs::warning(SupplierNotFound, parent);
            field->clear();
        },
        parent);
    return found;
}

QGroupBox* decimalGroup(const QString& title, const char* format,
                        std::initializer_list<DecimalRow> rows, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* g = new QGridLayout(box);
    int row = 0;
    for (const DecimalRow& r : rows) {
        // `field` is a reference to the caller's pointer, so this assignment fills the caller's
        // variable even though the row itself is const.
        r.field = decimalField(r.name, format, box);
        g->addWidget(label(r.caption, box), row, 0);
        g->addWidget(r.field, row++, 1);
    }
    return box;
}

SupplierField::SupplierField(db::Database& db, const QString& hint, QWidget* box, QWidget* form,
                             std::function<void()> refocus)
    : QObject(form)
    , code(named(new QLineEdit(box), QStringLiteral("forn")))
    , search(searchButton(QStringLiteral("bt_forn"), hint, box))
    , name(panel(QStringLiteral("des_for"), box))
    , db_(db)
    , form_(form)
    , refocus_(std::move(refocus)) {
    // The filter lets this object see the focus leave a plain QLineEdit without subclassing it.
    code->installEventFilter(this);
}

void SupplierField::refreshMask() {
    const QString mask = qtSupplierMask(generic::mascara_fornecedor.str());
    if (code->inputMask() != mask)
        code->setInputMask(mask);
}

// Shared by the focus-out filter and the callback handed to the picker, so a picked code is
// completed and named just as a typed one is.
void SupplierField::exit() {
    if (!supplierExit(db_, code, name, form_))
        refocus_();
}

void SupplierField::connectPicker(const QString& origin, QWidget* next) {
    connect(search, &QPushButton::clicked, this, [this, origin, next] {
        lookups::openPicker<lookups::TT_fornec2>(form_, origin, {code, [this] { exit(); }, next},
                                                 db_);
    });
}

// The event is passed on after the check, not consumed, because the line edit still has its own
// focus-out work to do.
bool SupplierField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == code && event->type() == QEvent::FocusOut)
        exit();
    return QObject::eventFilter(watched, event);
}

void RegistryButtons::disableWrites() {
    for (QPushButton* b : {incluir, excluir, alterar})
        b->setEnabled(false);
}

// Including and altering exclude each other: a stored key enables "&Excluir" and "&Alterar" and
// turns "&Incluir" off, a new key does the reverse.
void RegistryButtons::found(bool found) {
    incluir->setEnabled(!found);
    excluir->setEnabled(found);
    alterar->setEnabled(found);
}

RegistryButtons registryButtons(QHBoxLayout* row, QWidget* parent) {
    auto button = [&](const char* caption, const char* name) {
        auto* b =
            named(new QPushButton(QString::fromUtf8(caption), parent), QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    // A braced list is evaluated left to right, so this order sets both the place in the row and
    // the struct member filled; it must match the members' declaration order.
    RegistryButtons b{button("&Incluir", "incluir"), button("&Excluir", "excluir"),
                      button("&Alterar", "alterar"), button("&Limpar", "limpar"),
                      button("&Sair", "sair")};
    b.disableWrites();
    return b;
}

RegistryForm::RegistryForm(db::Database& db, const QString& formName, const QString& caption,
                           const QString& table, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , table_(table) {
    setObjectName(formName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    // The lambda puts off the virtual call until a close, when the derived form exists;
    // LimparClick is pure here and cannot be called during construction.
    typed().clearsOnClose([this] { LimparClick(); });
}

void RegistryForm::addButtons(QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    buttons_ = registryButtons(row, this);
    keyboardrules::setExit(this, buttons_.sair);
    layout->addLayout(row);
    connect(buttons_.incluir, &QPushButton::clicked, this, [this] { IncluirClick(); });
    // Deleting and altering depend on the record loaded, so they go through the guard; an
    // inclusion has none to compare with and is connected directly.
    typed().actsOnLoaded(buttons_.excluir, KeyAction::Deletion, [this] { ExcluirClick(); });
    typed().actsOnLoaded(buttons_.alterar, KeyAction::Alteration, [this] { AlterarClick(); });
    connect(buttons_.limpar, &QPushButton::clicked, this, [this] { LimparClick(); });
    connect(buttons_.sair, &QPushButton::clicked, this, &RegistryForm::SairClick);
}

void RegistryForm::write(Written done, const ui::WriteStep& check, const QString& confirmation,
                         const ui::WriteStep& op, bool clearsOnCancel) {
    const ui::WriteCycle cycle{check, confirmation, op, duplicateKeyMessage(), done};
    const ui::WriteOutcome outcome = ui::runWriteCycle(
        db_, cycle, [this](const Refusal& r) { refuse(r); }, this);
    // A refusal matches neither branch, so what was typed stays for correction. A cancelled
    // inclusion stays too unless `clearsOnCancel` is set, as it is for a deletion.
    if (outcome == ui::WriteOutcome::Written)
        LimparClick();
    else if (clearsOnCancel && outcome == ui::WriteOutcome::Cancelled) {
        LimparClick();
        typed().cleared();
    }
}

void sayDeleted(bool deleted, QWidget* form, const QString& notFound) {
    if (deleted) {
        Session::instance().tellDone(Written::Deleted);
        return;
    }
    // The status bar may still tell of this record's saving: that no longer holds.
    Session::instance().tellDone(QString());
    dialogs::warning(notFound, form);
}

void RegistryForm::erase(const std::function<bool()>& op) {
    db::runHandled(
        [&] {
            const bool confirmed = generic::confirma_operacao(generic::Exclusao);
            // `op` runs only after a Yes. If it throws, the lines below are skipped and the form
            // keeps the record.
            const bool deleted = confirmed && op();
            LimparClick();
            typed().cleared();
            // After a No `deleted` is false as well; without this test the clerk would be warned
            // of a missing record that was never looked for.
            if (confirmed)
                sayDeleted(deleted, this);
        },
        this);
}

// The empty step means there is nothing to check before the question; the final true clears the
// form on a No, in line with the other overload.
void RegistryForm::erase(const ui::WriteStep& op) {
    write(Written::Deleted, {}, generic::Exclusao, op, true);
}

QString RegistryForm::duplicateKeyMessage() const {
    return primaryKeyGuardMessage(windowTitle(), table_);
}

void RegistryForm::refuse(const Refusal& r) {
    ui::showRefusal(r, this);
}

void RegistryForm::guardTyped(QLineEdit* code, const QList<QWidget*>& ignored) {
    typed().addKeys({code});
    typed().addChoices(ignored);
}

void RegistryForm::clearsOnSwitch(CompanyCombo* companies) {
    companies->setLeaveCheck([this] { return typed().mayLose(); });
    connect(companies, &CompanyCombo::switched, this, &RegistryForm::LimparClick);
}

bool RegistryForm::keepTyped(const QString& key, const std::function<bool()>& exists) {
    // A code not found keeps what the fields hold: only a record found would replace it.
    bool found = false;
    // The extra query is spent only when typed values are at stake and the key is not blank. A
    // handled database error leaves `found` false, as if no record existed.
    if (!key.trimmed().isEmpty() && typed().typedOver())
        db::runHandled([&] { found = exists(); }, this);
    return !typed().mayShow(found);
}

void RegistryForm::exitCode(const QString& key, const std::function<bool()>& exists,
                            const std::function<bool()>& load, EditControl* code) {
    // Comes before the buttons are touched, so an exit that stops here leaves them as they were
    // for the record still shown.
    if (keepTyped(key, exists))
        return;
    // Disabled ahead of the lookup: an empty key or a load that throws leaves all three writes off
    // rather than enabled for the previous record.
    buttons().disableWrites();
    if (key.isEmpty())
        return;
    db::runHandled(
        [&] {
            if (code)
                code->setText(key);
            // The guard is told only once `load` has filled the fields. In the template version
            // `find` runs here and also in `exists`, so typed-over values cost two queries.
            const bool found = load();
            if (found)
                typed().recordShown();
            buttons().found(found);
        },
        this);
}

void RegistryForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised;
    // activating on those would rerun the form's start in mid-use.
    if (!event->spontaneous())
        FormActivate();
}

} // namespace registry::parts
