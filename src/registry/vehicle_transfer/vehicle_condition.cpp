/*
 * Moves a vehicle from one condition to another and carries the change over to its tyres, with
 * both writes in one transaction. The state the caller loaded is compared before anything is
 * written, and the old condition is tested again inside the UPDATE, so a change made in between
 * ends in a refusal instead of being overwritten.
 */
#include "registry/vehicle_transfer/vehicle_condition.h"

#include "db/query.h"
#include "db/transaction.h"
#include "registry/shared/vehicles.h"

namespace registry {

std::optional<Refusal> changeCondition(db::Database& db, const ConditionChange& c,
                                       const VehicleIdentity& loaded) {
    const QString code = c.code.trimmed();
    if (c.to != u"A" && !c.exitDate.isValid())
        return Refusal{QStringLiteral("sop"), ExitDateMissing};
    db::Transaction t(db);
    if (loaded.condition != c.from)
        return changedElsewhere(KeyAction::Alteration, QStringLiteral("car"));
    if (auto r = refuseUnlessVehicleFound(db, c.company, code, loaded, KeyAction::Alteration))
        return r;
    db::Query q(db);
    // Only the vehicle found, and only while it is still in the condition it was found in: the
    // same number in another company is another vehicle.
    q.prepare(QStringLiteral("UPDATE MANCARRO SET C_CON = ?, C_SOP = ? WHERE C_EMP = ? AND "
                             "C_COD = ? AND C_CON = ?"));
    q.bind(c.to).bind(c.to == u"A" ? QDate() : c.exitDate);
    q.bind(c.company.trimmed()).bind(code).bind(c.from);
    q.exec();
    // Zero rows means the condition changed after the checks above. Returning here leaves the
    // tyres untouched and the transaction uncommitted.
    if (q.rowsAffected() != 1)
        return changedElsewhere(KeyAction::Alteration, QStringLiteral("car"));
    // Filtering on the old state leaves tyres in other states alone: a sale turns "1" into "4" and
    // skips a tyre in "2".
    auto tyres = [&](const char* from, const char* to) {
        db::execute(db,
                    QStringLiteral("UPDATE PNEPNEU SET P_CO = ? WHERE P_EM = '001' AND P_CO = ? "
                                   "AND P_CA = ?"),
                    {QString::fromLatin1(to), QString::fromLatin1(from), code});
    };
    if (c.to == u"A")
        tyres("4", "1");
    else if (c.to == u"V")
        tyres("1", "4");
    t.commit();
    return std::nullopt;
}

} // namespace registry
