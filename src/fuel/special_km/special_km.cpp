#include "fuel/special_km/special_km.h"

#include "db/counters.h"
#include "db/query.h"
#include "db/transaction.h"
#include "fuel/shared/fuelling.h"
#include "registry/shared/vehicles.h"

namespace fuel {

namespace {

// The key of the sequence-9 row, and the test that it holds no fuelling.
const QString SpecialRow = QStringLiteral(
    "A_EMP = ? AND A_DAT = ? AND A_CAR = ? AND A_SEQ = ? AND TRIM(COALESCE(A_DTA, '')) = '' AND "
    "TRIM(COALESCE(A_DBO, '')) = '' AND TRIM(COALESCE(A_RTA, '')) = '' AND "
    "TRIM(COALESCE(A_RBO, '')) = '' AND "
    "COALESCE(A_ODI, 0) = 0 AND COALESCE(A_REP, 0) = 0 AND COALESCE(A_CAM, 0) = 0 AND "
    "COALESCE(A_HID, 0) = 0 AND COALESCE(A_FRE, 0) = 0 AND COALESCE(A_DIF, 0) = 0 AND "
    "COALESCE(A_GRA, 0) = 0 AND COALESCE(A_ARL, 0) = 0");

} // namespace

std::optional<Fixed> readSpecialKm(db::Database& db, const QString& company, const QDate& day,
                                   const QString& vehicle) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_HKM FROM MANABAST WHERE ") + SpecialRow,
           {company, day, storedVehicleCode(vehicle), SpecialKmSequence});
    if (!q.next())
        return std::nullopt;
    return q.fixed(0);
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
    Fuelling a;
    a.A_HKM = km;
    if (columnExceeded(a))
        return Refusal{QStringLiteral("od"), QString::fromUtf8(FixedOverflow().what())};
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

bool deleteSpecialKm(db::Database& db, const QString& company, const QDate& day,
                     const QString& vehicle, const Fixed& km) {
    db::Transaction tx(db);
    db::Query q(db);
    q.exec(QStringLiteral("DELETE FROM MANABAST WHERE ") + SpecialRow,
           {company, day, storedVehicleCode(vehicle), SpecialKmSequence});
    if (q.rowsAffected() == 0)
        return false;
    addPlanKm(db, company, vehicle, -km);
    addComponentKm(db, company, vehicle, -km);
    tx.commit();
    return true;
}

} // namespace fuel
