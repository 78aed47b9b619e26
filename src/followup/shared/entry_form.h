#pragma once

#include "controls/typed_guard.h"
#include "core/refusal.h"
#include "core/session.h"
#include "followup/shared/checks.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

class CompanyCombo;
class QBoxLayout;
class QButtonGroup;
class QLineEdit;
class TDataEdit;
class THoraEdit;
class TIntEdit;
class TTextEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace db {
class Database;
}

namespace followup {

// The window and handler plumbing of the follow-up entry forms: a dialog named after its form,
// optionally kept on top; FormActivate() each time it is shown; closing runs LimparClick() so the
// form is empty when shown again, its guard asking first over typed, unsaved values; every
// handler runs under the error policy.
class EntryForm : public QDialog {
    Q_OBJECT
public:
    virtual void FormActivate() {}
    virtual void LimparClick() = 0;
    void SairClick() { close(); }

protected:
    EntryForm(const QString& formName, const QString& caption, db::Database& db, QWidget* parent,
              bool stayOnTop = true);

    db::Database& database() const { return db_; }

    // A handler as the event loop runs it: an escaping exception is shown and rolled back.
    std::function<void()> handled(std::function<void()> handler);
    // The registry forms' write cycle: `op` after the question of `confirmation` (none when
    // empty), in one transaction; a duplicate key is reported with the primary-key guard message
    // naming `table`; a write that went through clears the form and tells the status bar it was
    // `done`. False when nothing was written.
    bool write(Written done, const QString& confirmation, const QString& table,
               const std::function<void()>& op);
    // A deletion by `op` in that cycle, after "Confirmar Exclusão ?": its refusal (the record no
    // longer stored as loaded) is shown and the form keeps what it shows. False when nothing was
    // deleted.
    bool erase(const QString& table, const std::function<std::optional<Refusal>()>& op);
    // The same for a write that may refuse: its refusal is shown and what was typed stays.
    bool writeOrRefuse(Written done, const QString& confirmation, const QString& table,
                       const std::function<std::optional<Refusal>()>& op);

    // The form's part that keeps what the clerk typed and the record loaded. The day and vehicle
    // and the keys of the bottom row choose the record and are not among its values.
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }
    void typedKeys(const QList<QWidget*>& keys) { typed().addKeys(keys); }
    // A look-up by the keys: formrules::TypedGuard::lookUp().
    template <class Read> auto lookUpKeys(const Read& read) { return typed().lookUp(read); }

    // A button of the bottom row, connected to a handler run under the error policy.
    QPushButton* button(const QString& caption, const QString& name, std::function<void()> handler);
    // The bottom row on `layout`: the write buttons, each made into its member, then "&Limpar"
    // and "&Sair". Typing into one of `keys` disables the write buttons until the key is looked
    // up again. A button that alters or deletes the record loaded (`acts`) runs its handler only
    // while the form shows that record (formrules::TypedGuard::actsOnLoaded()).
    struct WriteButton {
        QPushButton*& member;
        QString caption, name;
        std::function<void()> handler;
        std::optional<KeyAction> acts = std::nullopt;
    };
    void addBottomRow(QBoxLayout* layout, std::initializer_list<WriteButton> writes,
                      std::initializer_list<QLineEdit*> keys = {});
    QGroupBox* radios(const QString& title, const QList<QPair<QString, QString>>& buttons,
                      QButtonGroup*& group, bool horizontal = false);

    // A switch of company from `companies` clears the form, over typed values asking first.
    void clearsOnSwitch(CompanyCombo* companies);
    // The top of a form that enters by day and vehicle: the company combo (clearsOnSwitch()),
    // then " Identificação " with "Data:" (dat) and "Veículo:": the vehicle (car), the
    // form's own look-up `records`, the vehicles' look-up (consulta_car) and the plate and
    // chassis panels. The group's grid takes more rows from row 2.
    struct DayAndVehicle {
        CompanyCombo* companies;
        QGridLayout* grid;
        TDataEdit* date;
        TTextEdit* vehicle;
        QPushButton *records, *vehicles;
        QLabel *plate, *chassis;
    };
    DayAndVehicle addDayAndVehicle(QBoxLayout* layout, const QString& records,
                                   const QString& recordsHint, const QString& plate,
                                   const QString& chassis);

    void showEvent(QShowEvent* event) override;

private:
    // LimparClick() run by the form's own plumbing; what it leaves is not typed.
    void clearShown();

    db::Database& db_;
};

// Field builders. A code of digits, zero-filled to its width on leaving; a free-text code of a
// width (vehicle codes, which the normalisation pads); a date (optional: left blank stays
// blank); a time of day; a whole number of up to `digits` digits, or an integer code of them
// (never negative); free text.
TTextEdit* digitField(const QString& name, int width, QWidget* parent);
TTextEdit* freeCodeField(const QString& name, int width, QWidget* parent);
TDataEdit* dateField(const QString& name, QWidget* parent, bool optional = false);
THoraEdit* timeField(const QString& name, QWidget* parent);
TIntEdit* intField(const QString& name, int digits, QWidget* parent);
TIntEdit* intCodeField(const QString& name, int digits, QWidget* parent);
QLineEdit* textField(const QString& name, int width, QWidget* parent);
// The "..." button beside a field that opens a picker.
QPushButton* searchButton(const QString& name, const QString& hint, QWidget* parent);

// The date a date field holds; invalid when it is blank or not a date.
QDate dateOf(const TDataEdit* field);
// A date field holds something besides its separators.
bool filled(const TDataEdit* field);
// The message of a date that does not convert.
QString invalidDate(const QString& text);

// Radio buttons (objectName, caption) in a titled group, the first checked; their ids in `group`
// are their positions.
QGroupBox* radioBox(QWidget* parent, const QString& title,
                    const QList<QPair<QString, QString>>& buttons, QButtonGroup*& group,
                    bool horizontal = false);

// A code field's look-up result: the text into its panel; or the warning, the field emptied and
// refocused. False when refused.
bool showOrRefuse(const Shown& result, QLineEdit* field, QLabel* panel, QWidget* parent);

// The vehicle exit of the forms that follow a vehicle into its company: a vehicle missing or
// not active is refused; one of another company asks first and switches the program's company
// (only to a company the user may enter); the plate and chassis number go to their panels.
// The field is emptied and refocused on a refusal.
enum class VehicleExit { Blank, Refused, Found };
VehicleExit followVehicle(db::Database& db, QLineEdit* car, QLabel* plate, QLabel* chassis,
                          QWidget* parent);

// A caption and its field(s) on one row of a grid, from column 0.
void addRow(QGridLayout* grid, int row, const QString& caption, QList<QWidget*> widgets);

// The sunken panel that shows a description.
QLabel* descriptionPanel(const QString& name, QWidget* parent, int minimumWidth = 160);

// The company the clerk works in, as the entry forms key their rows.
QString sessionCompany();

} // namespace followup
