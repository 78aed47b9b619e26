#include "followup/shared/checks.h"

#include "core/fixed.h"
#include "core/generic.h"
#include "db/query.h"
#include "maintenance/catalogues/catalogues.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/vehicles.h"

#include <QDate>

namespace followup {

QString VehicleFound::refusal() const {
    switch (status) {
    case Status::NotFound:
        return VehicleNotFound;
    case Status::NotActive:
        return VehicleNotActive;
    case Status::Found:
        break;
    }
    return {};
}

Shown activeVehicleOf(db::Database& db, const QString& company, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_PLA FROM MANCARRO WHERE C_EMP = ? AND C_CON = 'A' AND "
                          "C_COD = ?"),
           {company, code.trimmed()});
    if (!q.next())
        return Shown::refused(VehicleNotFound);
    return Shown::found(q.text(0));
}

VehicleFound vehicleByCode(db::Database& db, const QString& code) {
    VehicleFound r;
    const std::optional<registry::Vehicle> v = registry::findVehicle(db, code);
    if (!v)
        return r;
    r.company = v->company();
    r.plate = v->C_PLA;
    r.chassisNumber = v->C_CNU;
    r.status = v->C_CON == u"A" ? VehicleFound::Status::Found : VehicleFound::Status::NotActive;
    return r;
}

Shown employeeOf(db::Database& db, const QString& company, const QString& code) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F_NOM FROM FREFUNCI WHERE F_EMP = ? AND F_COD = ?"),
           {company, code.trimmed()});
    if (!q.next())
        return Shown::refused(EmployeeNotFound);
    return Shown::found(q.text(0));
}

Shown breakdownType(db::Database& db, const QString& code) {
    const auto found = registry::findInCatalogue(db, maintenance::breakdownCatalogue(), code);
    if (!found)
        return Shown::refused(BreakdownTypeNotFound);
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
    const auto refused = [&](const QString& message) {
        return std::optional<Refusal>(Refusal{field, message});
    };
    // One statement for every scope: "1 = ?" holds when any company will do.
    const bool anyCompany = scope == VehicleScope::AnyCompany;
    if (!code.trimmed().isEmpty() &&
        db::toInteger(db::scalar(
            db,
            QStringLiteral("SELECT COUNT(*) FROM MANCARRO WHERE C_CON = 'A' AND C_COD = ? AND "
                           "(C_EMP = ? OR 1 = ?)"),
            {code.trimmed(), company, anyCompany ? 1 : 0})) > 0)
        return std::nullopt;
    if (scope == VehicleScope::Company)
        return refused(VehicleNotFound);
    // The words of the exit, which reads the vehicle by its code alone.
    const VehicleFound v = vehicleByCode(db, code);
    if (v.status == VehicleFound::Status::Found)
        return refused(vehicleOfCompany(v.company));
    return refused(v.refusal());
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
