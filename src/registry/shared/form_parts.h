#pragma once

#include "controls/named.h"
#include "controls/typed_guard.h"
#include "core/session.h"
#include "core/shown_keys.h"
#include "registry/shared/record_checks.h"
#include "ui/write_cycle.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TCurrencyEdit;
class TTextEdit;

class CompanyCombo;
class EditControl;

namespace db {
class Database;
}

// Pieces shared by the battery and component registries.
namespace registry::parts {

using controls::named;

// Field builders: a text of a width; a decimal with its display format; a free-text code of a
// fixed width that the control neither zero-fills nor cuts; a caption.
QLineEdit* textField(const char* name, int width, QWidget* parent);
TCurrencyEdit* decimalField(const char* name, const char* format, QWidget* parent);
TTextEdit* freeCodeField(const char* name, int width, QWidget* parent);
QLabel* label(const char* caption, QWidget* parent);

// A sunken panel that shows a description.
QLabel* panel(const QString& name, QWidget* parent);
// The small "..." button that opens a picker; it never takes the focus.
QPushButton* searchButton(const QString& name, const QString& hint, QWidget* parent);
// What is typed is shown in upper case.
void upperCase(QLineEdit* field);

// A group of radio buttons, the first one checked; each button's id in `group` is its position.
QGroupBox* radioGroup(const QString& name, const QString& title, const QStringList& captions,
                      QButtonGroup*& group, QWidget* parent);

// The supplier field's Qt mask for `mascara_fornecedor`: the same shape, the digits optional
// while typing.
QString qtSupplierMask(const QString& mask);
// The supplier field's exit: empties the name panel, completes the code by the mask and shows the
// supplier's name. False when the supplier is not there: the warning was shown and the field
// emptied (the form refocuses it).
bool supplierExit(db::Database& db, QLineEdit* field, QLabel* name, QWidget* parent);

// The registry buttons "&Incluir", "&Excluir", "&Alterar" (disabled), "&Limpar", "&Sair", in a row.
struct RegistryButtons {
    QPushButton *incluir = nullptr, *excluir = nullptr, *alterar = nullptr, *limpar = nullptr,
                *sair = nullptr;
    void disableWrites();
    void found(bool found);
};
RegistryButtons registryButtons(QHBoxLayout* row, QWidget* parent);

// A titled group of decimal fields of one display format, each after its caption.
struct DecimalRow {
    TCurrencyEdit*& field;
    const char* name;
    const char* caption;
};
QGroupBox* decimalGroup(const QString& title, const char* format,
                        std::initializer_list<DecimalRow> rows, QWidget* parent);

// The supplier of a record: the code "forn" (masked by `mascara_fornecedor`, checked when it
// loses the focus), its look-up "bt_forn" and the panel "des_for" with the supplier's name,
// made in that order in `box`. After a refusal `refocus` puts the focus back on the code.
class SupplierField : public QObject {
    Q_OBJECT
public:
    SupplierField(db::Database& db, const QString& hint, QWidget* box, QWidget* form,
                  std::function<void()> refocus);
    QLineEdit* const code;
    QPushButton* const search;
    QLabel* const name;

    // The mask follows the parameter, which may have changed since the form was last shown.
    void refreshMask();
    // The code's exit: the supplier's name, or the warning and the focus back on the code.
    void exit();
    // The look-up, run under caller code `origin`; the code chosen goes on to `next`.
    void connectPicker(const QString& origin, QWidget* next);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Database& db_;
    QWidget* form_;
    std::function<void()> refocus_;
};

// The outcome of a deletion: "Registro excluído." on the status bar, or, when nothing was there,
// the status bar cleared and `notFound` shown.
void sayDeleted(bool deleted, QWidget* form, const QString& notFound = AlreadyDeleted);

// The window and write cycle of a long-lived registry form: kept on top, activated each time it
// is shown, cleared when closed (its guard asking first when typed values would go); a write
// that goes through clears the form. "&Alterar" and "&Excluir" act on the record loaded only
// while the form shows it (formrules::TypedGuard::actsOnLoaded()).
class RegistryForm : public QDialog {
    Q_OBJECT
public:
    virtual void FormActivate() = 0;
    virtual void IncluirClick() = 0;
    virtual void AlterarClick() = 0;
    virtual void ExcluirClick() = 0;
    virtual void LimparClick() = 0;
    void SairClick() { close(); }

protected:
    // `table`: the table named by the primary-key guard message.
    RegistryForm(db::Database& db, const QString& formName, const QString& caption,
                 const QString& table, QWidget* parent);
    db::Database& database() const { return db_; }

    // The row of registry buttons at the bottom of `layout`, connected to the handlers.
    void addButtons(QBoxLayout* layout);
    RegistryButtons& buttons() { return buttons_; }

    // The write cycle (runWriteCycle) of a record `done`, with the primary-key guard message;
    // cleared when written (and on Cancel when `clearsOnCancel`), left as it is otherwise.
    void write(Written done, const ui::WriteStep& check, const QString& confirmation,
               const ui::WriteStep& op, bool clearsOnCancel = false);
    // Exclusion: asks first; confirmed or not, the form is cleared; a deletion is told on the
    // status bar, one that found nothing (`op` false) is warned of.
    void erase(const std::function<bool()>& op);
    // Exclusion by a write that may refuse (the record no longer stored as loaded): asks first;
    // a refusal is shown and the form keeps what it shows; otherwise, confirmed or not, the form
    // is cleared and a deletion told on the status bar.
    void erase(const ui::WriteStep& op);
    // What the clerk typed over the record shown is kept until let go. `code` is the field whose
    // exit loads a record; `ignored` are fields no record fills (the company switch).
    void guardTyped(QLineEdit* code, const QList<QWidget*>& ignored = {});
    // The start of the code's exit for `key` (as stored): true when the exit stops and the typed
    // values stay: `key` is the one last looked up, or `exists` (a record would replace them)
    // and the clerk keeps them, the code going back to the last one.
    bool keepTyped(const QString& key, const std::function<bool()>& exists);
    // The whole exit of the code for `key` (as stored): keepTyped, the writes disabled, and for a
    // key the record `find` gives (into `loaded`, cleared when none) shown by `show`; the buttons
    // follow whether there was one. `code`, when given, shows the key as stored.
    template <class Record, class Find, class Show>
    void exitCode(const QString& key, Find find, Record& loaded, Show show,
                  EditControl* code = nullptr) {
        exitCode(
            key, [&] { return find().has_value(); },
            [&] {
                const std::optional<Record> r = find();
                loaded = r.value_or(Record{});
                if (r)
                    show(*r);
                return r.has_value();
            },
            code);
    }
    // The same, `load` showing the record of the key and saying whether there was one.
    void exitCode(const QString& key, const std::function<bool()>& exists,
                  const std::function<bool()>& load, EditControl* code);
    // Something shown differs from what was last loaded or cleared.
    bool typedOver() { return typed().typedOver(); }
    // The form's part that keeps what the clerk typed and the record loaded, and checks
    // "&Alterar" and "&Excluir" against the record shown.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
    // A company switch from `companies` clears the form; over typed values it asks first.
    void clearsOnSwitch(CompanyCombo* companies);

    // Shows a refusal: the warning, then the focus on its field.
    virtual void refuse(const Refusal& r);
    // What a key stored meanwhile elsewhere is reported with: the primary-key guard message.
    virtual QString duplicateKeyMessage() const;

    void showEvent(QShowEvent* event) override;

private:
    db::Database& db_;
    QString table_;
    RegistryButtons buttons_;
};

} // namespace registry::parts
