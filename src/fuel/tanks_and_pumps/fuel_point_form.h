// Opened from: Cadastro > Tanques; Cadastro > Bombas de Abastecimento (the form both derive from). Rules: fuel/tanks_and_pumps/tank_registry.h
#pragma once

#include "core/shown_keys.h"
#include "db/database.h"
#include "lookups/tanks_pumps.h"
#include "registry/shared/form_parts.h"
#include "ui/write_cycle.h"

#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TTextEdit;

namespace fuel {

// What the tank and pump registries share: the code with its picker button, the description, the
// product radios " Tipo de Combustível " (`tipo1`, `tipo2`, ...; the first checked at first, and
// kept by "&Limpar") and the registry buttons. The code's exit looks the code up: found enables
// "&Alterar" and "&Excluir", not found "&Incluir". Long-lived: closing clears it.
class FuelPointForm : public registry::parts::RegistryForm {
    Q_OBJECT
public:
    void FormActivate() override;
    void codExit();
    void LimparClick() override;
    // The product code of the checked radio ("D", "L", "A").
    QString product() const;

protected:
    FuelPointForm(const QString& formName, const QString& caption, const QString& table,
                  const QStringList& productCaptions, const QStringList& productCodes,
                  const QString& searchHint, db::Database& db, QWidget* parent);

    // The rows of the form's own fields go here, below the description.
    QGridLayout* fieldGrid() const { return grid_; }
    // Adds the product radios, `extra` below them (may be null), the buttons and Enter order.
    void finish(QWidget* extra);

    void setProduct(const QString& code);
    QString code() const;

    QLineEdit* description() const { return des_; }
    // "&Alterar" (no question) or "&Excluir" (asked; Cancel clears the form) of the record looked
    // up: `changed` says, before anything is asked, that it is no longer stored as loaded; `op`
    // alters or deletes it, judging that again. A refusal keeps what the form shows.
    void writeLoaded(KeyAction action, const ui::WriteStep& changed, const ui::WriteStep& op);
    TTextEdit* codeField() const { return cod_; }

    // On activation, before the focus goes to the code.
    virtual void prepare() {}
    // The start of every code exit.
    virtual void lookingUp() {}
    // Shows the record of the code; false when there is none.
    virtual bool showRecord(const QString& code) = 0;
    // Whether the code has a record.
    virtual bool exists(const QString& code) = 0;
    virtual void openPicker() = 0;
    // "&Limpar" of the form's own fields.
    virtual void clearOwnFields() = 0;

private:
    QStringList productCodes_;
    QVBoxLayout* layout_;
    QGridLayout* grid_;
    TTextEdit* cod_;
    QLineEdit* des_;
    QButtonGroup* products_;
};

} // namespace fuel
