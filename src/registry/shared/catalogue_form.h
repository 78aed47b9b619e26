#pragma once

#include "controls/typed_guard.h"
#include "core/session.h"
#include "core/shown_keys.h"
#include "db/database.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/record_checks.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class TTextEdit;

namespace registry {

struct CataloguePickerSpec;
class CatalogueForm;

// One field of a registry form beside the code: the column it shows and the control that shows
// it.
struct CatalogueFormField {
    enum class Control {
        Text,    // free text of up to maxLength characters
        Integer, // TIntEdit
        Decimal, // TCurrencyEdit with displayFormat
        Choice,  // drop-down list of `items`; the stored value is the item index
        Flag,    // radio buttons "sim" ("Sim", "S") and "nao" ("Não", "N"), "Não" at first
    };
    QString column;
    QString name; // objectName
    QString label;
    Control control = Control::Text;
    int maxLength = 0;
    QString displayFormat{};
    QStringList items{};
    QString unit{}; // a label after the control
};

// What a form adds beyond its catalogue's fields, placed beside them.
class CatalogueFormPanel : public QWidget {
public:
    using QWidget::QWidget;
    // The start of every code exit, an empty code too.
    virtual void lookingUp() {}
    // The end of a code exit that looked `code` up; `found` is null when it is not there.
    virtual void lookedUp(const QString& code, const CatalogueRecord* found) {
        Q_UNUSED(code);
        Q_UNUSED(found);
    }
    // Adds its values to the record to be written.
    virtual void gather(CatalogueRecord& record) const { Q_UNUSED(record); }
    virtual void cleared() {}
};

// A registry form of one catalogue.
struct CatalogueFormSpec {
    QString formName;
    QString caption;
    const Catalogue* catalogue = nullptr;
    QList<CatalogueFormField> fields; // after the code, in tab order
    QString searchHint;
    const CataloguePickerSpec* picker = nullptr;
    QString pickerCode = QStringLiteral("A");
    bool withSair = true;
    // A cancelled confirmation of "&Incluir" or "&Excluir" clears the form; false: it leaves the
    // form as it is.
    bool clearsOnCancel = true;
    std::function<CatalogueFormPanel*(CatalogueForm&)> panel{};
};

// "Tentativa de violação de Chave Primária !" and what was being written.
QString primaryKeyGuardMessage(const QString& what, const QString& table);

// The registry cycle of a code-and-description catalogue: the code's exit looks the code up and
// enables "&Alterar" and "&Excluir" (found) or "&Incluir" (not found); inclusion and exclusion
// are confirmed; "&Limpar" resets. A long-lived window: closing it clears it.
class CatalogueForm : public QDialog {
    Q_OBJECT
public:
    CatalogueForm(const CatalogueFormSpec& setup, db::Database& db = db::Database::main(),
                  QWidget* parent = nullptr);

    const CatalogueFormSpec& setup() const { return setup_; }
    db::Database& database() const { return db_; }
    TTextEdit* codeField() const { return code_; }
    // The code as it is stored (trimmed, zero-filled).
    QString code() const;

    // The record as the fields show it.
    CatalogueRecord shown() const;

    void EcodiExit();
    void IncluirClick();
    void ExcluirClick();
    void AlterarClick();
    void LimparClick();
    void SairClick();
    // The search button: the catalogue's picker returns into the code field.
    void ConsultaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Control {
        const CatalogueFormField* field;
        QWidget* widget;
        QWidget* other = nullptr; // "nao" of a flag
    };

    void setButtons(bool incluir, bool excluir, bool alterar);
    // Before the code's exit loads a record over typed values: true when they stay (the code is
    // the one they belong to, or the clerk kept them and the code went back).
    bool keepTyped(const QString& key);
    void showRecord(const CatalogueRecord& record);
    void clearFields();
    // Shows a refusal and focuses its field; false when there is none.
    bool refused(const std::optional<Refusal>& refusal);
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
    // A refused or unconfirmed write, then the write itself; a duplicate key is reported.
    void write(Written done, const QString& confirmation,
               const std::function<std::optional<Refusal>()>& op, bool checked);

    const CatalogueFormSpec& setup_;
    db::Database& db_;
    TTextEdit* code_;
    QList<Control> controls_;
    CatalogueFormPanel* panel_ = nullptr;
    // The record the code's exit loaded, which "&Alterar" and "&Excluir" act on; none after one
    // that found nothing.
    std::optional<CatalogueRecord> loaded_;
    QPushButton* incluir_;
    QPushButton* excluir_;
    QPushButton* alterar_;
};

} // namespace registry
