/*
 * Reads special-km records and moves a vehicle's km counters up or down. Every read of the
 * sequence-9 row passes through one filter, so a row with a tank, pump or litres counts as no
 * record. Adding checks the km first, then the vehicle and the counters within one transaction.
 * Deleting locks the row, compares it with the one the form loaded, removes it and applies its km
 * with the sign reversed.
 */
#include "fuel/special_km/special_km.h"

#include "core/shown_keys.h"
#include "db/counters.h"
#include "db/query.h"
#include "db/transaction.h"
#include "fuel/shared/fuelling.h"
#include "registry/shared/vehicles.h"

namespace fuel {

namespace {

// The sequence-9 row holds no fuelling: no tank, no pump, no litres.
bool isSpecialKm(const Fuelling& a) {
    // Codes are compared trimmed, so a column holding only spaces counts as empty, while a single
    // filled code makes the row a fuelling.
    for (const QString& code : {a.A_DTA, a.A_DBO, a.A_RTA, a.A_RBO})
        if (!code.trimmed().isEmpty())
            return false;
    for (const Fixed& litres :
         {a.A_ODI, a.A_REP, a.A_CAM, a.A_HID, a.A_FRE, a.A_DIF, a.A_GRA, a.A_ARL})
        if (!litres.isZero())
            return false;
    return true;
}

// Shared by the plain read and the locked one, so the form and the deletion judge a row by the
// same rule.
std::optional<Fuelling> specialOnly(std::optional<Fuelling> a) {
    if (a && !isSpecialKm(*a))
        a.reset();
    return a;
}

} // namespace

std::optional<Fuelling> readSpecialKm(db::Database& db, const QString& company, const QDate& day,
                                      const QString& vehicle) {
    return specialOnly(readFuelling(db, company, day, vehicle, SpecialKmSequence));
}

std::optional<SpecialKmVehicle> readSpecialKmVehicle(db::Database& db, const QString& company,
                                                     const QString& vehicle) {
    db::Query q(db);
    q.exec(QStringLiteral(
               "SELECT C_PLA, C_CNU FROM MANCARRO WHERE C_EMP = ? AND C_CON = ? AND C_COD = ?"),
           {company, QStringLiteral("A"), storedVehicleCode(vehicle)});
    if (!q.next())
        return std::nullopt;
    return SpecialKmVehicle{q.text(0), q.text(1)};
}

std::optional<Refusal> addSpecialKm(db::Database& db, const QString& company,
                                    const QString& vehicle, const Fixed& km) {
    if (auto refused = refuseNegative({{km, "od"}}))
        return refused;
    // A record with nothing but the km filled in lets columnExceeded test the value against its
    // column. It is never stored.
    Fuelling a;
    a.A_HKM = km;
    if (columnExceeded(a))
        return Refusal{QStringLiteral("od"), QString::fromUtf8(FixedOverflow().what())};
    // If a counter overflows, the exception leaves the block before the commit, so additions
    // already made are undone too. With 500 km accepted by the plan but too many for a component,
    // neither changes and the km field gets the refusal.
    try {
        db::Transaction tx(db);
        // The vehicle exit's refusal made again: an active vehicle of the company, whatever path
        // filled the form.
        if (!readSpecialKmVehicle(db, company, vehicle))
            return Refusal{QStringLiteral("car"), registry::VehicleNotFound};
        addPlanKm(db, company, vehicle, km);
        addComponentKm(db, company, vehicle, km);
        addVehicleKm(db, vehicle, km);
        tx.commit();
    } catch (const db::CounterOverflow& e) {
        return Refusal{QStringLiteral("od"), e.message()};
    }
    return std::nullopt;
}

std::optional<Refusal> specialKmChanged(db::Database& db, const Fuelling& loaded) {
    // The keys come from the loaded record itself, so what the form's fields hold by now plays no
    // part.
    return unlessAsLoaded(readSpecialKm(db, loaded.A_EMP, loaded.A_DAT, loaded.A_CAR), loaded,
                          KeyAction::Deletion, sameFuelling);
}

std::optional<Refusal> deleteSpecialKm(db::Database& db, const Fuelling& loaded) {
    db::Transaction tx(db);
    // The row is locked before it is compared, so it cannot change between the comparison and the
    // removal.
    const std::optional<Fuelling> stored =
        specialOnly(lockFuelling(db, loaded.A_EMP, loaded.A_DAT, loaded.A_CAR, SpecialKmSequence));
    if (auto refused = unlessAsLoaded(stored, loaded, KeyAction::Deletion, sameFuelling))
        return refused;
    // Dereferencing is valid here: unlessAsLoaded returns nothing only when a stored row exists
    // and equals the loaded one.
    const Fuelling& a = *stored;
    removeFuelling(db, a.A_EMP, a.A_DAT, a.A_CAR, a.A_SEQ);
    // The km are added negated: a record of 120 km adds -120 to each counter. `a` refers to the
    // copy in memory, so it outlives the removed row.
    addPlanKm(db, a.A_EMP, a.A_CAR, -a.A_HKM);
    addComponentKm(db, a.A_EMP, a.A_CAR, -a.A_HKM);
    tx.commit();
    return std::nullopt;
}

} // namespace fuel
