/*
 * Reads the plate, chassis number and condition that identify a vehicle, and compares them again
 * before a procedure writes. That second read locks the row, so it belongs inside the caller's
 * transaction.
 */
#include "registry/shared/vehicle_identity.h"

#include "db/query.h"

namespace registry {

std::optional<VehicleIdentity> findVehicleIdentity(db::Database& db, const QString& company,
                                                   const QString& code, const QString& condition,
                                                   RowRead how) {
    if (code.trimmed().isEmpty())
        return std::nullopt;
    db::Query q(db);
    QString sql =
        QStringLiteral("SELECT C_PLA, C_CNU, C_CON FROM MANCARRO WHERE C_EMP = ? AND C_COD = ?");
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND C_CON = ?");
    q.prepare(sql + lockClause(db, how));
    q.bind(company.trimmed()).bind(code.trimmed());
    // Bound only when the clause was added above, so that values and placeholders match in number.
    if (!condition.isEmpty())
        q.bind(condition);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return VehicleIdentity{q.text(0), q.text(1), q.text(2)};
}

std::optional<Refusal> refuseUnlessVehicleFound(db::Database& db, const QString& company,
                                                const QString& code, const VehicleIdentity& loaded,
                                                KeyAction action) {
    // The read has no condition filter, so a vehicle whose condition changed is still found and
    // then differs from `loaded`.
    return refuseUnlessLoaded(findVehicleIdentity(db, company, code, {}, RowRead::Locked), loaded,
                              action, QStringLiteral("car"));
}

} // namespace registry
