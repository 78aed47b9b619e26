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
    // The button row under `layout`; the procedure's button is returned (disabled). It acts on
    // the vehicle looked up (`action` is what it does to it): pressed, `handler` runs only while
    // the field shows that vehicle's number and the company is the one it was found in.
    QPushButton* addButtons(QBoxLayout* layout, const QString& name, const QString& caption,
                            KeyAction action, std::function<void()> handler);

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
    // LimparClick(), what it leaves not typed.
    void clearShown();
    formrules::TypedGuard& typed() { return formrules::guardOf(this); }

    db::Database& db_;
    TTextEdit* car_ = nullptr;
    QLabel* plate_ = nullptr;
    QLabel* chassis_ = nullptr;
    QPushButton* action_ = nullptr;

    void showEvent(QShowEvent* event) override;

private:
    QGridLayout* grid_ = nullptr;
    std::optional<VehicleIdentity> found_;
};

} // namespace registry
