/*
 * Stores an odometer replacement as a pair of rows: one in MAN_TROCA_HODOMETRO and one fuelling
 * row without litres that carries the new reading, tied by a shared sequence number. Adding writes
 * both in a single transaction. Deleting first checks that the replacement is still the one
 * loaded, then removes it together with its fuelling row. The adding, checking and deleting
 * functions return the reason for a refusal, and an empty optional means there was none.
 */
#include "fuel/odometer_replacement/odometer_replacement.h"

#include "core/shown_keys.h"
#include "db/errors.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/closed_day.h"
#include "fuel/shared/fuelling.h"
#include "registry/shared/vehicles.h"

namespace fuel {

namespace {

// The fuelling row that carries the replacement: initial = final = the new reading.
Fuelling odometerOnlyRow(const OdometerReplacement& t) {
    Fuelling a;
    a.A_EMP = t.company;
    a.A_DAT = t.day;
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    a.A_CAR = t.vehicle;
    a.A_SEQ = t.sequence;
    // Equal readings make the row's own distance zero, for example 1500.0 to 1500.0.
    a.A_HIN = a.A_HFI = t.odometer;
    return a;
}

} // namespace

std::optional<OdometerReplacement> readOdometerReplacement(db::Database& db, const QString& company,
                                                           const QDate& day,
                                                           const QString& vehicle) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT TH_HOD, TH_IND FROM MAN_TROCA_HODOMETRO WHERE TH_EMP = ? AND "
                          "TH_DAT = ? AND TH_CAR = ?"),
           {company, day, storedVehicleCode(vehicle)});
    if (!q.next())
        return std::nullopt;
    // The vehicle is returned trimmed as passed, not in its stored form, so a re-read from the
    // loaded record gives a comparable value.
    return OdometerReplacement{company, day, vehicle.trimmed(), q.fixed(0), int(q.integer(1))};
}

std::optional<QString> vehiclePlate(db::Database& db, const QString& vehicle) {
    db::Query q(db);
    // The condition names no company: if several hold the code, the first by C_EMP supplies the
    // plate.
    q.exec(QStringLiteral("SELECT C_PLA FROM MANCARRO WHERE C_COD = ? ORDER BY C_EMP"),
           {storedVehicleCode(vehicle)});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

std::optional<Refusal> addOdometerReplacement(db::Database& db, OdometerReplacement& t) {
    if (!t.day.isValid())
        return Refusal{QStringLiteral("dat"), DayRequired};
    if (auto refused = refuseNegative({{t.odometer, "hod"}}))
        return refused;
    db::Transaction tx(db);
    // The vehicle exit's refusal made again, whatever path filled the form.
    if (!vehiclePlate(db, t.vehicle))
        return Refusal{QStringLiteral("car"), registry::VehicleNotFound};
    Fuelling a = odometerOnlyRow(t);
    // The number must be taken before the fuelling is inserted, and TH_IND stores the same one;
    // deletion finds the fuelling row by it.
    const std::optional<int> seq = takeSequence(db, {}, t.vehicle, t.day);
    if (!seq)
        return Refusal{QString(), SequencesExhausted()};
    a.A_SEQ = *seq;
    insertFuelling(db, a);
    t.sequence = a.A_SEQ;
    // A replacement for this day and vehicle may have been saved meanwhile; the return then skips
    // the commit, which covers the fuelling row just inserted as well.
    if (!db::insertIfAbsent(
            db, QStringLiteral("MAN_TROCA_HODOMETRO"),
            {QStringLiteral("TH_EMP"), QStringLiteral("TH_DAT"), QStringLiteral("TH_CAR"),
             QStringLiteral("TH_HOD"), QStringLiteral("TH_IND")},
            {t.company, t.day, storedVehicleCode(t.vehicle), t.odometer.toVariant(), t.sequence}))
        return Refusal{QString(), ReplacementAlreadySaved};
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> replacementChanged(db::Database& db, const OdometerReplacement& loaded) {
    return unlessAsLoaded(readOdometerReplacement(db, loaded.company, loaded.day, loaded.vehicle),
                          loaded, KeyAction::Deletion);
}

std::optional<Refusal> deleteOdometerReplacement(db::Database& db,
                                                 const OdometerReplacement& loaded) {
    const OdometerReplacement& t = loaded;
    db::Transaction tx(db);
    // Locked before the comparison, so that no other workstation can alter the row between the
    // check and the delete.
    db::lockRows(db, QStringLiteral("MAN_TROCA_HODOMETRO"),
                 QStringLiteral("TH_EMP = ? AND TH_DAT = ? AND TH_CAR = ?"),
                 {t.company, t.day, storedVehicleCode(t.vehicle)});
    if (auto refused = replacementChanged(db, loaded))
        return refused;
    db::execute(db,
                QStringLiteral("DELETE FROM MAN_TROCA_HODOMETRO WHERE TH_EMP = ? AND TH_DAT = ? "
                               "AND TH_CAR = ?"),
                {t.company, t.day, storedVehicleCode(t.vehicle)});
    // Its row holds no litres and moved no counter; a fuelling saved under that sequence after
    // the row was deleted elsewhere is not it.
    const std::optional<Fuelling> row = lockFuelling(db, t.company, t.day, t.vehicle, t.sequence);
    // The comparison is with the row this replacement would have written; a missing or different
    // one is left alone and the deletion still succeeds.
    if (row && sameFuelling(*row, odometerOnlyRow(t)))
        removeFuelling(db, t.company, t.day, t.vehicle, t.sequence);
    tx.commit();
    return std::nullopt;
}

std::optional<db::ListRequest> odometerReplacementList(const QString& company, int column) {
    // One entry for each grid column, in title order; column 2, for example, sorts by company,
    // reading and then day, so equal readings appear by date.
    static const db::OrderMap order{
        {QStringLiteral("TH_EMP"), QStringLiteral("TH_DAT")},
        {QStringLiteral("TH_EMP"), QStringLiteral("TH_CAR"), QStringLiteral("TH_DAT")},
        {QStringLiteral("TH_EMP"), QStringLiteral("TH_HOD"), QStringLiteral("TH_DAT")}};
    const std::optional<QString> by = order.orderBy(column);
    if (!by)
        return std::nullopt;
    return db::ListRequest{
        QStringLiteral("SELECT TH_DAT, TH_CAR, TH_HOD FROM MAN_TROCA_HODOMETRO WHERE TH_EMP = ?") +
            *by,
        {company}};
}

} // namespace fuel
