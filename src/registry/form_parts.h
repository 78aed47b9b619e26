#pragma once

#include "registry/refusal.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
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

namespace db {
class Database;
}

// Pieces shared by the battery and component registries.
namespace registry::parts {

template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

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

// Enter moves to the next control on every edit, combo and radio button of the form.
void enterMovesFocus(QDialog* form);

// The window and write cycle of a long-lived registry form: kept on top, activated each time it
// is shown, cleared when closed; a write that goes through clears the form.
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
    RegistryForm(const QString& formName, const QString& caption, const QString& table,
                 QWidget* parent);

    // The row of registry buttons at the bottom of `layout`, connected to the handlers.
    void addButtons(QBoxLayout* layout);
    RegistryButtons& buttons() { return buttons_; }

    using Step = std::function<std::optional<Refusal>()>;
    // Under the error policy: `check` (may be empty), then the question `confirmation` (none
    // when empty; Cancel leaves the form as it is), then `op`. A refusal is shown; a key
    // included meanwhile elsewhere is reported with the primary-key guard message and keeps what
    // was typed.
    void write(const Step& check, const QString& confirmation, const Step& op);
    // Exclusion: asks first; confirmed or not, the form is cleared.
    void erase(const std::function<void()>& op);
    // Shows a refusal: the warning, then the focus on its field.
    virtual void refuse(const Refusal& r);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString table_;
    RegistryButtons buttons_;
};

} // namespace registry::parts
