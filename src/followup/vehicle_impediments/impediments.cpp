/*
 * Reads, inserts and deletes the rows of MANCARROS_IMPEDIDOS by company, day and vehicle. Each
 * write opens a transaction and commits it as its last step, so returning a Refusal earlier leaves
 * nothing committed. findImpediment serves both the plain look-up and the locked read that the
 * deletion compares with, while impedimentDay only describes the query of the day's list.
 */
#include "followup/vehicle_impediments/impediments.h"

#include "db/query.h"
#include "db/transaction.h"
#include "followup/shared/checks.h"
#include "registry/shared/vehicle_code.h"

namespace followup {

QString impedimentCaption(int impedimentClass) {
    return impedimentClass == Priority ? QStringLiteral("Prioridade (não deve sair)")
                                       : QStringLiteral("Impedimento (se possível)");
}

std::optional<Impediment> findImpediment(db::Database& db, const QString& company,
                                         const QDate& date, const QString& vehicle,
                                         registry::RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT CI_CLA, CI_MOT, CI_DIG, CI_HOR FROM MANCARROS_IMPEDIDOS "
                          "WHERE CI_EMP = ? AND CI_DAT = ? AND CI_CAR = ?") +
               registry::lockClause(db, how),
           {company, date, vehicle.trimmed()});
    if (!q.next())
        return std::nullopt;
    // The values fill Impediment by position, so the select list and the order of the struct's
    // fields must change together.
    return Impediment{int(q.integer(0)), q.text(1), q.date(2), q.text(3)};
}

std::optional<Refusal> includeImpediment(db::Database& db, const QString& company,
                                         const QDate& date, const QString& vehicle,
                                         int impedimentClass, const QString& reason,
                                         const QDateTime& typedAt) {
    db::Transaction tx(db);
    if (auto refused =
            vehicleRefusal(db, company, vehicle, VehicleScope::AnyCompany, QStringLiteral("car")))
        return refused;
    // CI_DIG and CI_HOR come from the moment of typing and not from the impediment's own day. An
    // entry typed at 14:05:37 is stored with "14:05".
    db::execute(db,
                QStringLiteral("INSERT INTO MANCARROS_IMPEDIDOS (CI_EMP, CI_DAT, CI_CAR, CI_CLA, "
                               "CI_MOT, CI_DIG, CI_HOR) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {company, date, registry::padVehicleCode(vehicle), impedimentClass, reason,
                 typedAt.date(), typedAt.time().toString(QStringLiteral("hh:mm"))});
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteImpediment(db::Database& db, const QString& company, const QDate& date,
                                        const QString& vehicle, const Impediment& loaded) {
    db::Transaction tx(db);
    // The row is read with a lock, in the same transaction as the DELETE, so that it cannot change
    // between the comparison and the deletion.
    if (auto r = registry::refuseUnlessLoaded(
            findImpediment(db, company, date, vehicle, registry::RowRead::Locked), loaded,
            KeyAction::Deletion, QStringLiteral("car")))
        return r;
    // A count of zero means that no row matched, which is answered as a change made elsewhere and
    // not as a deletion done.
    if (db::execute(db,
                    QStringLiteral("DELETE FROM MANCARROS_IMPEDIDOS WHERE CI_EMP = ? AND CI_DAT = "
                                   "? AND CI_CAR = ?"),
                    {company, date, vehicle.trimmed()}) == 0)
        return changedElsewhere(KeyAction::Deletion, QStringLiteral("car"));
    tx.commit();
    return std::nullopt;
}

db::ListRequest impedimentDay(const QString& company, const QDate& date) {
    // The WHERE fixes CI_EMP and CI_DAT, so the rows are in effect ordered by CI_CAR.
    return {QStringLiteral("SELECT CI_DAT, CI_CAR, CI_MOT, CI_CLA FROM MANCARROS_IMPEDIDOS "
                           "WHERE CI_EMP = ? AND CI_DAT = ? ORDER BY CI_EMP, CI_DAT, CI_CAR"),
            {company, date}};
}

} // namespace followup
