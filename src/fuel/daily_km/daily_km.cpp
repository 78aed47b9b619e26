/*
 * Posts a day's km per vehicle to the fuelling, plan and component records, and takes them back
 * with the sign reversed. Both directions lock and read the parameter row inside the transaction,
 * check the day against it, then walk kmOfDay and mark the day before committing. A refusal
 * returns before the first write.
 */
#include "fuel/daily_km/daily_km.h"

#include "core/generic.h"
#include "db/counters.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/fuelling.h"

namespace fuel {

namespace {

// The form's day field, where a refused day is typed again.
const QString DayField = QStringLiteral("comp");

QString systemDateText(const QDate& d) {
    return d.toString(generic::formato_data);
}

struct LockedParameter {
    std::optional<QDate> last, deleted;
};

// Read after locking the parameter row, so two workstations never integrate one day twice.
LockedParameter readLockedParameter(db::Database& db) {
    db::lockRows(db, QStringLiteral("MANPARAM"), QStringLiteral("P_EMP = '001'"), {});
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_DATA_KM, P_DATA_KM_APAGADO FROM MANPARAM WHERE P_EMP = '001'"));
    LockedParameter p;
    // A missing row or a NULL date leaves the member empty, and the callers then skip the check
    // that rests on it.
    if (q.next()) {
        if (q.date(0).isValid())
            p.last = q.date(0);
        if (q.date(1).isValid())
            p.deleted = q.date(1);
    }
    return p;
}

struct VehicleKm {
    QString company, vehicle;
    Fixed km;
};

// One entry per company and vehicle, with a NULL km counted as zero: rows of 120 + NULL and 80 +
// 15 give 215. The list is complete before the caller starts writing.
QList<VehicleKm> kmOfDay(db::Database& db, const QDate& day) {
    QList<VehicleKm> out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_EMP, T_CAR, SUM(COALESCE(T_KM, 0) + COALESCE(T_KMI, 0)) FROM "
                          "RECTROCA WHERE T_DAT = ? GROUP BY T_EMP, T_DAT, T_CAR ORDER BY T_EMP, "
                          "T_CAR"),
           {day});
    while (q.next())
        out.append({q.text(0), q.text(1), q.fixed(2)});
    return out;
}

// Adds `km` to A_HKM of the vehicle's sequence-1 rows of the day, in any company; the number of
// rows changed.
int addKmToFirstSequence(db::Database& db, const QString& vehicle, const QDate& day,
                         const Fixed& km) {
    return db::updateCounters(
        db, QStringLiteral("MANABAST"), {db::addedTo(QStringLiteral("A_HKM"), km)},
        QStringLiteral("A_CAR = ? AND A_DAT = ? AND A_SEQ = 1"), {storedVehicleCode(vehicle), day});
}

// Updates first and inserts a sequence-1 row only when no row was changed. The plan and the
// components receive the km once on either path.
void postVehicleKm(db::Database& db, const VehicleKm& g, const QDate& day) {
    if (addKmToFirstSequence(db, g.vehicle, day, g.km) == 0) {
        Fuelling a;
        a.A_EMP = g.company;
        a.A_DAT = day;
        a.A_DTA = a.A_DBO = QStringLiteral("001");
        a.A_CAR = g.vehicle;
        a.A_SEQ = 1;
        a.A_HKM = g.km;
        try {
            insertFuelling(db, a);
        } catch (const db::DuplicateKey&) {
            // A fuelling entered meanwhile took sequence 1: the km go to it.
            addKmToFirstSequence(db, g.vehicle, day, g.km);
        }
    }
    addPlanKm(db, g.company, g.vehicle, g.km);
    addComponentKm(db, g.company, g.vehicle, g.km);
}

} // namespace

// Reads without a lock, so it serves for display; integrateDailyKm reads the date again under the
// lock before relying on it.
std::optional<QDate> lastKmIntegration(db::Database& db) {
    const QDate d = db::toDate(
        db::scalar(db, QStringLiteral("SELECT P_DATA_KM FROM MANPARAM WHERE P_EMP = '001'")));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

DailyKmResult integrateDailyKm(db::Database& db, const QDate& day, const OnVehicleRead& onRead) {
    DailyKmResult r;
    db::Transaction tx(db);
    const LockedParameter p = readLockedParameter(db);
    // After 31/03 only 01/04 is accepted; with no last date, any day is.
    if (p.last && day != p.last->addDays(1)) {
        r.refusal = Refusal{DayField, QStringLiteral("Última atualização foi em ") +
                                          systemDateText(*p.last) +
                                          QStringLiteral("\nProxima atualização deveria ser ") +
                                          systemDateText(p.last->addDays(1))};
        return r;
    }
    for (const VehicleKm& g : kmOfDay(db, day)) {
        ++r.read;
        if (onRead)
            onRead(g.vehicle);
        ++r.written;
        postVehicleKm(db, g, day);
    }
    // One statement records the day and clears the take-back mark, so this day can later be taken
    // back.
    db::execute(db,
                QStringLiteral("UPDATE MANPARAM SET P_DATA_KM = ?, P_DATA_KM_APAGADO = NULL WHERE "
                               "P_EMP = '001'"),
                {day});
    tx.commit();
    return r;
}

DailyKmResult deleteDailyKm(db::Database& db, const QDate& day, const OnVehicleRead& onRead) {
    DailyKmResult r;
    db::Transaction tx(db);
    const LockedParameter p = readLockedParameter(db);
    if (p.last && day != *p.last) {
        r.refusal = Refusal{DayField,
                            QStringLiteral("Última atualização foi em ") + systemDateText(*p.last) +
                                QStringLiteral("\nA data para apagar deveria ser a mesma")};
        return r;
    }
    // Taking a day back leaves P_DATA_KM as it is, so the same day would pass the check above
    // again; this mark alone keeps its km from being subtracted twice. The next day to integrate
    // is still the one after it.
    if (p.deleted && *p.deleted == day) {
        r.refusal = Refusal{DayField, KmAlreadyDeleted};
        return r;
    }
    // `written` is not counted in this loop, so the form shows 0 for it after a take-back.
    for (const VehicleKm& g : kmOfDay(db, day)) {
        ++r.read;
        if (onRead)
            onRead(g.vehicle);
        addKmToFirstSequence(db, g.vehicle, day, -g.km);
        addPlanKm(db, g.company, g.vehicle, -g.km);
        addComponentKm(db, g.company, g.vehicle, -g.km);
    }
    db::execute(db, QStringLiteral("UPDATE MANPARAM SET P_DATA_KM_APAGADO = ? WHERE P_EMP = '001'"),
                {day});
    tx.commit();
    return r;
}

} // namespace fuel
