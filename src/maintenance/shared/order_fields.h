#pragma once

#include "registry/shared/vehicles.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <tuple>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class TTextEdit;

namespace db {
class Database;
}

// Field pieces shared by the request, work order, work order maintenance and km plan forms: the
// exits of the vehicle, reviser, driver, line, sector and group codes, the type lists and the
// first-missing check.
namespace maintenance::fields {

// The vehicle and service code fields of the filters: a vehicle code is normalised to the fleet
// number form when left.
TTextEdit* vehicleFilterField(QWidget* parent, const QString& name);
TTextEdit* serviceFilterField(QWidget* parent, const QString& name);

// The six order types, nothing chosen.
QComboBox* orderTypeCombo(QWidget* parent, const QString& name);

// A date or time field with nothing typed (masked fields keep their separators).
bool blank(const QString& text);
// "dd/mm/yyyy hh:mm" of the grids.
QString dateAndTime(const QDate& d, const QString& h);
// A field as wide as the characters it takes.
void fitWidth(QLineEdit* e, int characters);
// A code field of up to `width` characters.
TTextEdit* code(QWidget* parent, const QString& name, int width);
// The clock's "hh:mm", the time a request or an order is stamped with.
QString hourMinuteNow();
// A date cell of the look-ups' grids.
QString dateColumn(const QVariant& v);

// The first check that fails shows its message and focuses its field; true when one failed.
bool firstMissing(const QList<std::tuple<bool, QString, QWidget*>>& checks, QWidget* form);

// A vehicle code left (not empty, normalised): its vehicle, of any company, as vehicleTaking()
// says; one of another company after the clerk confirms the switch to it. A refused or unknown
// code is emptied and keeps the focus.
std::optional<registry::Vehicle> vehicleExit(db::Database& db, QWidget* form, TTextEdit* field,
                                             bool activeOnly);
// An employee code left: the name (through `showName`), a question when the employee belongs
// to another company and, for a driver's field (`driver`), when the employee is not one. A refused
// or unknown code is emptied and keeps the focus. True when an employee is shown.
bool employeeExit(db::Database& db, QWidget* form, TTextEdit* field, const QString& role,
                  const QString& notFound, bool driver,
                  const std::function<void(const QString&)>& showName);
// A bus line code left: its description, with the question for a line of another company.
bool busLineExit(db::Database& db, QWidget* form, TTextEdit* field, QLabel* panel);
// A sector code left: its description, or the warning and the field emptied.
bool sectorExit(db::Database& db, QWidget* form, TTextEdit* field, QLabel* panel);
// A defect group code left: its description, also into a blank `description`.
bool defectGroupExit(db::Database& db, QWidget* form, TTextEdit* field, QLabel* panel,
                     QLineEdit* description, const QString& notFound);

} // namespace maintenance::fields
