/*
 * Builds a dialog for one catalogue out of a CatalogueFormSpec and runs its lookup, inclusion,
 * alteration and deletion. The constructor turns each field description into a control, and the
 * entries of controls_ tie that control to its column, so reading, showing and clearing are loops
 * over the same list. Leaving the code field drives the cycle: EcodiExit looks the code up, fills
 * the fields, keeps the record in loaded_ and opens the buttons that fit. The write buttons go
 * through write(), which hands a check and an operation to ui::runWriteCycle and clears the form
 * on success. An optional panel is told of each lookup and clearing and adds its own values to the
 * record.
 */
#include "registry/shared/catalogue_form.h"

#include "controls/currencyedit.h"
#include "controls/intedit.h"
#include "controls/keyboard_rules.h"
#include "controls/textedit.h"
#include "core/dialogs.h"
#include "core/fixed.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "lookups/caller_table.h"
#include "lookups/picker.h"
#include "registry/shared/catalogue_picker.h"
#include "registry/shared/form_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace registry {

using parts::named;

namespace {

using Kind = CatalogueFormField::Control;

// The two values a Flag field puts in the record; showRecord compares against Sim only, so the
// reading and writing sides must keep using the same constant.
const QString Sim = QStringLiteral("S");
const QString Nao = QStringLiteral("N");

} // namespace

// For what = "Pneus" and table = "PNEU" the second line reads "Pneus. Tabela PNEU"; the first line
// is fixed.
QString primaryKeyGuardMessage(const QString& what, const QString& table) {
    return QStringLiteral("Tentativa de violação de Chave Primária !\r\n") + what +
           QStringLiteral(". Tabela ") + table;
}

// The specification is held by reference, and controls_ keeps pointers to the elements of its
// fields list. It must therefore outlive the form, and its list must not be changed while the form
// exists.
CatalogueForm::CatalogueForm(const CatalogueFormSpec& setup, db::Database& db, QWidget* parent)
    : QDialog(parent)
    , setup_(setup)
    , db_(db) {
    setObjectName(setup.formName);
    setWindowTitle(setup.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);
    auto* grid = new QGridLayout;
    body->addLayout(grid);

    grid->addWidget(new QLabel(QStringLiteral("Código:"), this), 0, 0);
    auto* codeRow = new QHBoxLayout;
    code_ = named(new TTextEdit(this), QStringLiteral("Ecodi"));
    code_->setMaxLength(setup.catalogue->codeWidth);
    code_->setFixedWidth(60);
    connect(code_, &EditControl::exited, this, [this] { EcodiExit(); });
    typed().addKeys({code_});
    // A catalogue is the garage's, whichever company reads it.
    typed().recordsOfNoCompany();
    codeRow->addWidget(code_);
    auto* consulta =
        named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("consulta"));
    consulta->setToolTip(setup.searchHint);
    // Reachable with Tab; Enter passes over it.
    consulta->setFocusPolicy(Qt::TabFocus);
    consulta->setFixedWidth(28);
    connect(consulta, &QPushButton::clicked, this, [this] { ConsultaClick(); });
    codeRow->addWidget(consulta);
    codeRow->addStretch();
    grid->addLayout(codeRow, 0, 1);

    int row = 1;
    // Row 0 belongs to the code, so fields start at row 1. Each pass takes exactly one grid row,
    // and row is advanced where the control is placed, because the label beside it needs the same
    // number first.
    for (const CatalogueFormField& f : setup.fields) {
        grid->addWidget(new QLabel(f.label, this), row, 0);
        Control c{&f, nullptr};
        switch (f.control) {
        case Kind::Text: {
            auto* e = new QLineEdit(this);
            // A length of 0 leaves the line edit at Qt's own limit; passing 0 on would make the
            // field accept no text.
            if (f.maxLength > 0)
                e->setMaxLength(f.maxLength);
            c.widget = e;
            break;
        }
        case Kind::Integer: {
            // Catalogue numbers are counts and sizes (tyres, seats): never negative.
            auto* e = new TIntEdit(this);
            e->setMaxLength(f.maxLength);
            e->setAcceptsNegative(false);
            e->setFixedWidth(60);
            c.widget = e;
            break;
        }
        case Kind::Decimal: {
            auto* e = new TCurrencyEdit(this);
            e->setDisplayFormat(f.displayFormat);
            e->setMaxLength(f.maxLength);
            e->setAcceptsNegative(false);
            e->setFixedWidth(60);
            c.widget = e;
            break;
        }
        case Kind::Choice: {
            auto* e = new QComboBox(this);
            e->addItems(f.items);
            e->setCurrentIndex(0);
            c.widget = e;
            break;
        }
        case Kind::Flag: {
            // Radio buttons exclude one another among siblings of the same parent. Each flag gets
            // its own container, otherwise two flags on one form would share a single choice.
            auto* group = new QWidget(this);
            auto* h = new QHBoxLayout(group);
            h->setContentsMargins(0, 0, 0, 0);
            auto* sim =
                named(new QRadioButton(QStringLiteral("Sim"), group), QStringLiteral("sim"));
            auto* nao =
                named(new QRadioButton(QStringLiteral("Não"), group), QStringLiteral("nao"));
            nao->setChecked(true);
            h->addWidget(sim);
            h->addWidget(nao);
            h->addStretch();
            grid->addWidget(group, row++, 1);
            c.widget = sim;
            c.other = nao;
            controls_.append(c);
            // The flag has already been placed and listed. Going on to the common code would
            // rename "sim" to the field's name and move it out of its container into the grid,
            // away from "nao".
            continue;
        }
        }
        c.widget->setObjectName(f.name);
        if (f.unit.isEmpty()) {
            grid->addWidget(c.widget, row++, 1);
        } else {
            auto* h = new QHBoxLayout;
            h->addWidget(c.widget);
            h->addWidget(new QLabel(f.unit, this));
            h->addStretch();
            grid->addLayout(h, row++, 1);
        }
        controls_.append(c);
    }
    grid->setRowStretch(row, 1);

    if (setup.panel) {
        panel_ = setup.panel(*this);
        body->addWidget(panel_);
        // What the panel holds beyond its fields (a picture) is kept with them.
        typed().alsoKeep([this] {
            // The panel fills an empty record, and each value is reduced to "column=hash". A
            // picture thus adds a short number to the kept text rather than its bytes, and a
            // changed picture changes the text.
            CatalogueRecord r;
            panel_->gather(r);
            QString kept;
            for (auto it = r.values.cbegin(); it != r.values.cend(); ++it)
                kept += it.key() + u'=' + QString::number(qHash(it.value().toByteArray())) + u' ';
            return kept;
        });
    }

    auto* buttons = new QHBoxLayout;
    // A null slot leaves the button unconnected. That is used for "excluir" and "alterar", whose
    // actions are attached through the typed-values guard just below instead of directly to the
    // click.
    auto button = [&](const QString& caption, const QString& name, void (CatalogueForm::*slot)()) {
        auto* b = named(new QPushButton(caption, this), name);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    incluir_ =
        button(QStringLiteral("&Incluir"), QStringLiteral("incluir"), &CatalogueForm::IncluirClick);
    excluir_ = button(QStringLiteral("&Excluir"), QStringLiteral("excluir"), nullptr);
    alterar_ = button(QStringLiteral("&Alterar"), QStringLiteral("alterar"), nullptr);
    typed().actsOnLoaded(excluir_, KeyAction::Deletion, [this] { ExcluirClick(); });
    typed().actsOnLoaded(alterar_, KeyAction::Alteration, [this] { AlterarClick(); });
    button(QStringLiteral("&Limpar"), QStringLiteral("limpar"), &CatalogueForm::LimparClick);
    if (setup.withSair)
        keyboardrules::setExit(this, button(QStringLiteral("&Sair"), QStringLiteral("sair"),
                                            &CatalogueForm::SairClick));
    layout->addLayout(buttons);
    // No write is possible until a code has been looked up; EcodiExit is the only place that
    // enables these buttons.
    setButtons(false, false, false);
    // Closing the window in any way clears it, typed values only when let go.
    typed().clearsOnClose([this] { LimparClick(); });
}

// The extra lookup is made only when there is a code and typed values are at stake. If it throws,
// found stays false and the guard is asked as for a code that is not stored. The guard answers
// whether a record may be shown, so its answer is inverted here.
bool CatalogueForm::keepTyped(const QString& key) {
    // A code not found keeps what the fields hold: only a record found would replace it.
    bool found = false;
    if (!key.isEmpty() && typed().typedOver())
        db::runHandled([&] { found = findInCatalogue(db_, *setup_.catalogue, key).has_value(); },
                       this);
    return !typed().mayShow(found);
}

QString CatalogueForm::code() const {
    return catalogueCode(*setup_.catalogue, code_->text());
}

// Values are keyed by column name. The panel gathers last, so a column it shares with a field ends
// up with the panel's value.
CatalogueRecord CatalogueForm::shown() const {
    CatalogueRecord r;
    r.code = code();
    for (const Control& c : controls_) {
        QVariant v;
        switch (c.field->control) {
        case Kind::Text:
            v = static_cast<QLineEdit*>(c.widget)->text();
            break;
        case Kind::Integer:
            v = qint64(static_cast<TIntEdit*>(c.widget)->value());
            break;
        case Kind::Decimal:
            v = QVariant::fromValue(static_cast<TCurrencyEdit*>(c.widget)->value());
            break;
        case Kind::Choice:
            v = qint64(static_cast<QComboBox*>(c.widget)->currentIndex());
            break;
        case Kind::Flag:
            v = static_cast<QRadioButton*>(c.widget)->isChecked() ? Sim : Nao;
            break;
        }
        r.values.insert(c.field->column, v);
    }
    if (panel_)
        panel_->gather(r);
    return r;
}

// A column missing from the record yields an invalid QVariant, which shows as empty text, 0, the
// first item or "Não" according to the control.
void CatalogueForm::showRecord(const CatalogueRecord& record) {
    for (const Control& c : controls_) {
        const QVariant v = record.values.value(c.field->column);
        switch (c.field->control) {
        case Kind::Text:
            static_cast<QLineEdit*>(c.widget)->setText(v.toString());
            break;
        case Kind::Integer: {
            auto* e = static_cast<TIntEdit*>(c.widget);
            e->setValue(qint32(v.toLongLong()));
            e->MostraValor();
            break;
        }
        case Kind::Decimal: {
            auto* e = static_cast<TCurrencyEdit*>(c.widget);
            e->setValue(Fixed::fromVariant(v));
            e->MostraValor();
            break;
        }
        case Kind::Choice: {
            auto* e = static_cast<QComboBox*>(c.widget);
            const qint64 index = v.toLongLong();
            // The stored index may not fit the list: with three items, 2 selects the last one,
            // while 3 or -1 falls back to the first.
            e->setCurrentIndex(index >= 0 && index < e->count() ? int(index) : 0);
            break;
        }
        case Kind::Flag:
            // Trimming lets a blank-padded "S " count as yes; anything else, null included,
            // selects "Não". The opposite button is checked because Qt does not let the checked
            // button of an exclusive pair be unchecked by itself.
            if (v.toString().trimmed() == Sim)
                static_cast<QRadioButton*>(c.widget)->setChecked(true);
            else
                static_cast<QRadioButton*>(c.other)->setChecked(true);
            break;
        }
    }
}

void CatalogueForm::clearFields() {
    for (const Control& c : controls_) {
        switch (c.field->control) {
        case Kind::Text:
            static_cast<QLineEdit*>(c.widget)->clear();
            break;
        case Kind::Integer: {
            auto* e = static_cast<TIntEdit*>(c.widget);
            e->setValue(0);
            e->MostraValor();
            break;
        }
        case Kind::Decimal: {
            auto* e = static_cast<TCurrencyEdit*>(c.widget);
            e->setValue(Fixed());
            e->MostraValor();
            break;
        }
        case Kind::Choice:
            static_cast<QComboBox*>(c.widget)->setCurrentIndex(0);
            break;
        case Kind::Flag:
            // The choice stays; only the buttons open again.
            break;
        }
    }
}

void CatalogueForm::setButtons(bool incluir, bool excluir, bool alterar) {
    incluir_->setEnabled(incluir);
    excluir_->setEnabled(excluir);
    alterar_->setEnabled(alterar);
}

// Runs whenever the code field is left. The old state is dropped before the lookup, so an empty
// code or a lookup that throws ends with all three buttons disabled and no loaded record to alter
// or delete.
void CatalogueForm::EcodiExit() {
    const QString key = code();
    if (keepTyped(key))
        return;
    setButtons(false, false, false);
    if (panel_)
        panel_->lookingUp();
    loaded_.reset();
    if (key.isEmpty())
        return;
    db::runHandled(
        [&] {
            const std::optional<CatalogueRecord> found =
                findInCatalogue(db_, *setup_.catalogue, key);
            // A value fixed once the record exists cannot be changed on a found record.
            for (const Control& c : controls_) {
                // A field is locked only when a record was found and the catalogue marks its
                // column as not altered. A column the catalogue does not describe stays open, and
                // a code that is not found opens everything for inclusion.
                const CatalogueField* f = setup_.catalogue->fieldFor(c.field->column);
                const bool open = !found || !f || f->altered;
                c.widget->setEnabled(open);
                if (c.other)
                    c.other->setEnabled(open);
            }
            // When nothing is found the fields are left untouched, so values already entered can
            // be included under the new code.
            if (found)
                showRecord(*found);
            if (panel_)
                panel_->lookedUp(key, found ? &*found : nullptr);
            // Comes after both the fields and the panel have been filled, so the guard is notified
            // once the whole record is on the form.
            if (found) {
                typed().recordShown();
                loaded_ = found;
            }
            // Found gives (false, true, true) and not found gives (true, false, false), so
            // inclusion is never open together with the other two.
            setButtons(!found, bool(found), bool(found));
        },
        this);
}

// The refusal names its field by objectName, which is why the constructor gives each control the
// name from the specification. If no child has that name, the message is still shown and the focus
// stays put.
bool CatalogueForm::refused(const std::optional<Refusal>& refusal) {
    if (!refusal)
        return false;
    dialogs::information(refusal->message, this);
    if (auto* w = findChild<QWidget*>(refusal->field))
        w->setFocus(Qt::OtherFocusReason);
    return true;
}

// Shared path of the three write buttons. The operation is passed as a function, so the fields are
// read when the cycle runs it, not when the button handler prepares it. With checked set, the
// shown record is also examined by checkCatalogueRecord.
void CatalogueForm::write(Written done, const QString& confirmation,
                          const std::function<std::optional<Refusal>()>& op, bool checked) {
    ui::WriteCycle cycle{{},
                         confirmation,
                         op,
                         primaryKeyGuardMessage(setup_.caption, setup_.catalogue->table),
                         done};
    if (checked)
        cycle.check = [this] { return checkCatalogueRecord(*setup_.catalogue, shown()); };
    // Outcomes other than written and cancelled leave the form as it is, so the clerk can correct
    // the values and try again.
    switch (ui::runWriteCycle(
        db_, cycle, [this](const Refusal& r) { refused(r); }, this)) {
    case ui::WriteOutcome::Written:
        LimparClick();
        break;
    case ui::WriteOutcome::Cancelled:
        if (setup_.clearsOnCancel) {
            LimparClick();
            typed().cleared();
        }
        break;
    default:
        break;
    }
}

void CatalogueForm::IncluirClick() {
    write(
        Written::Included, QStringLiteral("I"),
        [&] { return includeInCatalogue(db_, *setup_.catalogue, shown()); }, true);
}

// Passes both the record as it was loaded and the record as now shown. Without a loaded record
// there is nothing to compare or alter, and dereferencing loaded_ would be undefined, hence the
// early return.
void CatalogueForm::AlterarClick() {
    if (!loaded_)
        return;
    write(
        Written::Altered, {},
        [&] { return alterInCatalogue(db_, *setup_.catalogue, *loaded_, shown()); }, true);
}

// Acts on the loaded record, not on what the fields now show, so edits made since the lookup play
// no part; that is also why the field check is skipped.
void CatalogueForm::ExcluirClick() {
    if (!loaded_)
        return;
    write(
        Written::Deleted, QStringLiteral("E"),
        [&] { return deleteFromCatalogue(db_, *setup_.catalogue, *loaded_); }, false);
}

// Returns the form to its state before any lookup; it also serves successful writes and the
// closing of the window. Controls must be enabled again because a found record may have locked
// some of them. A flag's choice survives, as clearFields leaves it alone.
void CatalogueForm::LimparClick() {
    code_->clear();
    clearFields();
    for (const Control& c : controls_) {
        c.widget->setEnabled(true);
        if (c.other)
            c.other->setEnabled(true);
    }
    if (panel_)
        panel_->cleared();
    setButtons(false, false, false);
    loaded_.reset();
    code_->setFocus(Qt::OtherFocusReason);
}

// Only closes; the clearing follows from the clearsOnClose handler registered in the constructor,
// the same as for the title bar's button.
void CatalogueForm::SairClick() {
    close();
}

void CatalogueForm::ConsultaClick() {
    if (!setup_.picker)
        return;
    // The first control after the code, or null for a catalogue with no further fields, since
    // first() may not be called on an empty list. For a leading flag this is its "sim" button.
    QWidget* next = controls_.isEmpty() ? nullptr : controls_.first().widget;
    db::runHandled(
        [&] {
            openCataloguePicker(*setup_.picker, this, setup_.pickerCode,
                                {code_, lookups::leaving(code_), next}, db_);
        },
        this);
}

// Spontaneous show events come from the window system, such as restoring a minimised window, and
// leave the focus where it was.
void CatalogueForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown again from the menu; the return from a picker keeps the focus the picker gave.
    if (!event->spontaneous())
        code_->setFocus(Qt::OtherFocusReason);
}

} // namespace registry
