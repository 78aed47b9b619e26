#pragma once

#include "controls/typed_guard.h"
#include "core/shown_keys.h"
#include "registry/shared/record_checks.h"
#include "registry/shared/vehicle_identity.h"

#include <QDialog>
#include <functional>
#include <optional>

class QBoxLayout;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class TTextEdit;

namespace db {
class Database;
}

namespace registry {

// The shape of the fleet procedures run from the "&Mensal" menu (renumbering, condition change,
// exclusion): a group with the fleet number `car` and two panels for the plate and the chassis
// number of the vehicle found, the procedure's button beside "&Limpar" and "&Sair", Enter moving
// on. Kept above the other windows; activation and closing call the form's handlers, closing
// asking first over typed, unsaved values (what the vehicle group holds chooses the vehicle).
class VehicleProcedureForm : public QDialog {
    Q_OBJECT
public:
    virtual void FormActivate();
    virtual void LimparClick() = 0;
    void SairClick();

protected:
    VehicleProcedureForm(const QString& formName, const QString& caption, db::Database& db,
                         QWidget* parent);

    // The group holding "Nº de Ordem:" (row 0: field and the two panels); rows from 1 are the
    // form's own.
    QGroupBox* vehicleGroup(const QString& title);
    QGridLayout* vehicleGrid() const { return grid_; }
    // The conditions ("Condição:") the vehicle is looked up among, on row 1 of the vehicle
    // group, the first checked; each button's id in `group` is its position. A choice of the
    // look-up: choosing one is nothing typed.
    void addConditions(const QStringList& captions, QButtonGroup*& group);
    // The button row under `layout`; the procedure's button is returned (disabled).
    QPushButton* addButtons(QBoxLayout* layout, const QString& name, const QString& caption);

    // The exit of `car`: disables the procedure, empties the panels; a blank code stops there
    // (false). Otherwise the code is trimmed and blank-filled to eight, written back and looked up
    // by `find`: found shows the panels (true); not found warns with `notFound` and empties and
    // refocuses the field.
    using Find = std::function<std::optional<VehicleIdentity>(const QString& code)>;
    bool lookUpVehicle(const Find& find, const QString& notFound);
    // Empties the field and the panels and disables the procedure.
    void clearVehicle();
    // The vehicle the last look-up found, which the procedure hands to its rule to act on only
    // while it is still stored so; empty when none was found.
    VehicleIdentity vehicleFound() const { return found_.value_or(VehicleIdentity{}); }
    // The procedure acts on the vehicle looked up, whose plate and chassis the panels show: when
    // the field no longer shows its number, or the company changed since, the refusal is shown
    // (ending with what `action` did not do) and true returned.
    bool refusedOtherVehicle(KeyAction action);
    // LimparClick(), what it leaves not typed.
    void clearShown();
    // Nothing typed would be lost, or the clerk lets it go.
    bool mayLoseTyped() { return typed_.mayLose(); }
    // What shows now is not typed: the form changed it itself.
    void keepShown() { typed_.keepShown(); }

    db::Database& db_;
    TTextEdit* car_ = nullptr;
    QLabel* plate_ = nullptr;
    QLabel* chassis_ = nullptr;
    QPushButton* action_ = nullptr;

    void showEvent(QShowEvent* event) override;

private:
    QGridLayout* grid_ = nullptr;
    // The vehicle the last look-up found, under the company current then.
    std::optional<ShownKeys> lookedUp_;
    std::optional<VehicleIdentity> found_;
    formrules::TypedGuard typed_{this};
};

} // namespace registry
