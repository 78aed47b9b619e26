/*
 * Turns codes typed into follow-up forms into either a text to show or a warning that refuses
 * them. The look-ups query the database and answer with a Shown, while judgeVehicle gives a fuller
 * judgement whose refusal text serves both a field's exit and a write. vehicleRefusal and
 * refusalOf turn those results into a Refusal tied to a field, where nullopt means accepted.
 * Nothing is kept between calls, so a write can repeat the look-up inside its own transaction.
 */
#include "followup/shared/checks.h"

#include "core/fixed.h"
#include "core/generic.h"
#include "db/query.h"
#include "maintenance/catalogues/catalogues.h"
#include "registry/shared/code_catalogues.h"

#include <QDate>

namespace followup {

// Shown::ok() takes an empty text as acceptance, so a status other than Found needs a non-empty
// message here.
QString VehicleJudgement::refusal() const {
    switch (status) {
    case Status::NotFound:
        return VehicleNotFound;
    case Status::NotActive:
        return VehicleNotActive;
    case Status::OtherCompany:
        return vehicleOfCompany(company);
    case Status::Found:
        break;
    }
    return {};
}

VehicleJudgement judgeVehicle(db::Database& db, const QString& company, const QString& code,
                              VehicleScope scope) {
    VehicleJudgement j;
    // A blank code keeps the default NotFound and runs no query.
    if (code.trimmed().isEmpty())
        return j;
    db::Query q(db);
    // One code can have several rows and only the first is judged. With company 01, a code
    // inactive in 01 but active in 02 yields the 02 row: OtherCompany for Followed, Found for
    // AnyCompany, NotFound for Company.
    q.exec(QStringLiteral("SELECT C_EMP, C_CON, C_PLA, C_CNU FROM MANCARRO WHERE C_COD = ? ORDER "
                          "BY CASE WHEN C_CON = 'A' THEN 0 ELSE 1 END, CASE WHEN C_EMP = ? THEN 0 "
                          "ELSE 1 END, C_EMP"),
           {code.trimmed(), company.trimmed()});
    if (!q.next())
        return j;
    const bool active = q.text(1) == u"A";
    const bool own = q.text(0) == company.trimmed();
    // Leaves before the panel fields are filled; in this scope even the company's own inactive
    // vehicle is NotFound, not NotActive.
    if (scope == VehicleScope::Company && !(active && own))
        return j;
    j.company = q.text(0);
    j.plate = q.text(2);
    j.chassisNumber = q.text(3);
    if (!active)
        j.status = VehicleJudgement::Status::NotActive;
    else if (!own && scope == VehicleScope::Followed)
        j.status = VehicleJudgement::Status::OtherCompany;
    else
        j.status = VehicleJudgement::Status::Found;
    return j;
}

Shown employeeOf(db::Database& db, const QString& company, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F_NOM FROM FREFUNCI WHERE F_EMP = ? AND F_COD = ?"),
           {company, code.trimmed()});
    if (!q.next())
        return Shown::refused(EmployeeNotFound);
    // An employee with a blank name still counts as found, since only the refusal text decides.
    return Shown::found(q.text(0));
}

Shown breakdownType(db::Database& db, const QString& code) {
    const auto found = registry::findInCatalogue(db, maintenance::breakdownCatalogue(), code);
    if (!found)
        return Shown::refused(BreakdownTypeNotFound);
    // Tests the second and third characters: "300" is refused as a heading, "301" passes.
    if (found->code.mid(1, 2) == u"00")
        return Shown::refused(BreakdownHeading);
    return Shown::found(found->values.value(QStringLiteral("P_DE")).toString());
}

namespace {

Shown described(db::Database& db, const registry::Catalogue& catalogue, const QString& code,
                const QString& notFound) {
    const auto found = registry::findInCatalogue(db, catalogue, code);
    if (!found)
        return Shown::refused(notFound);
    // Relies on the description being the catalogue's first field.
    return Shown::found(found->values.value(catalogue.fields.first().column).toString());
}

} // namespace

Shown sector(db::Database& db, const QString& code) {
    return described(db, maintenance::sectorCatalogue(), code,
                     QStringLiteral("Setor não encontrado"));
}

Shown defectGroup(db::Database& db, const QString& code) {
    return described(db, maintenance::groupCatalogue(), code,
                     QStringLiteral("Grupo não encontrado"));
}

QString vehicleOfCompany(const QString& company) {
    return QStringLiteral("Veículo pertence a empresa ") + company.trimmed();
}

std::optional<Refusal> vehicleRefusal(db::Database& db, const QString& company, const QString& code,
                                      VehicleScope scope, const QString& field) {
    const VehicleJudgement j = judgeVehicle(db, company, code, scope);
    if (j.found())
        return std::nullopt;
    return Refusal{field, j.refusal()};
}

std::optional<Refusal> refusalOf(const Shown& look, const QString& field) {
    if (look.ok())
        return std::nullopt;
    return Refusal{field, look.refusal};
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString dateCell(const QVariant& value) {
    return dateText(db::toDate(value));
}

QString decimalCell(const QVariant& value, int decimals) {
    return generic::formatFloat(Fixed::fromVariant(value, decimals).toDouble(), decimals, true);
}

} // namespace followup
