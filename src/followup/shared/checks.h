#pragma once

#include "core/refusal.h"
#include "registry/shared/vehicles.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

// The look-ups that the follow-up entry forms run when a code field is left: vehicles,
// employees, breakdown types, sectors and groups. Each returns what the form shows, or the
// warning that refuses the code.
namespace followup {

// A code field's look-up: the text to show, or the warning to give (the field is then emptied
// and refocused).
struct Shown {
    QString text;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
    static Shown found(const QString& text) { return {text, {}}; }
    static Shown refused(const QString& message) { return {{}, message}; }
};

using registry::VehicleNotActive;
using registry::VehicleNotFound;

// Where the vehicle of an entry may come from, as its field's exit takes it.
enum class VehicleScope {
    Company,    // an active vehicle of the company; any other is not found
    Followed,   // the same, and one of another company is named (its field follows it there)
    AnyCompany, // an active vehicle of whatever company
};

// The one judgement of a vehicle typed into an entry under `company`, which its field's exit
// shows and its write returns: read by its code alone (an active row first, the company's first
// among them). Found: it may be written (its company, plate and chassis number for the panels);
// OtherCompany (Followed only): active in another company, whose field asks to follow it there
// and whose write refuses it; NotActive and NotFound refuse it.
struct VehicleJudgement {
    enum class Status { NotFound, NotActive, OtherCompany, Found };
    Status status = Status::NotFound;
    QString company, plate, chassisNumber;
    bool found() const { return status == Status::Found; }
    // The warning: empty when found; a vehicle of another company names it.
    QString refusal() const;
    // What a field's exit shows: the plate, or the warning.
    Shown shown() const { return found() ? Shown::found(plate) : Shown::refused(refusal()); }
};
VehicleJudgement judgeVehicle(db::Database& db, const QString& company, const QString& code,
                              VehicleScope scope);

// An employee of `company` (FREFUNCI): the name.
inline const QString EmployeeNotFound = QStringLiteral("Funcionário não encontrado");
Shown employeeOf(db::Database& db, const QString& company, const QString& code);

// A breakdown type (MANPANE): the description; a heading code ("x00") is refused.
inline const QString BreakdownTypeNotFound = QStringLiteral("Motivo de Pane não encontrado");
inline const QString BreakdownHeading = QStringLiteral("Digitação não permitida para este Motivo");
Shown breakdownType(db::Database& db, const QString& code);

// Sectors and defect groups: the description.
Shown sector(db::Database& db, const QString& code);
Shown defectGroup(db::Database& db, const QString& code);

// ---- what a write checks again inside its transaction, whatever its form checked before

// What names the company of a vehicle that a write cannot follow (its field would ask).
QString vehicleOfCompany(const QString& company);
// The refusal of the vehicle written under `company`: judgeVehicle's, on `field`; nothing when
// it may be written.
std::optional<Refusal> vehicleRefusal(db::Database& db, const QString& company, const QString& code,
                                      VehicleScope scope, const QString& field);
// A code field's look-up as a write's refusal, focusing `field`.
std::optional<Refusal> refusalOf(const Shown& look, const QString& field);

// A date as the forms and grids show it ("dd/mm/yyyy"); blank for an invalid date.
QString dateText(const QDate& date);
// Grid cells: a stored date as dateText shows it; a number with thousands separators and a fixed
// count of decimals ("#,##0.0").
QString dateCell(const QVariant& value);
QString decimalCell(const QVariant& value, int decimals);

} // namespace followup
