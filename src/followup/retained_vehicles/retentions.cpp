/*
 * Reads, writes and lists the retention rows of MANTECNI, where company, day, vehicle, sector and
 * group together identify one row. The statements on a single row share one key condition and one
 * list of key values, so they address it in the same way. Each write runs in its own transaction:
 * the insertion checks its fields first, while the alteration and the deletion first read the row
 * again under a lock and compare it with the one the caller loaded. The commit comes last, so a
 * refusal on the way leaves the table as it was.
 */
#include "followup/retained_vehicles/retentions.h"

#include "core/generic.h"
#include "db/query.h"
#include "db/transaction.h"
#include "followup/shared/checks.h"
#include "followup/shared/ranges.h"
#include "registry/shared/vehicle_code.h"

namespace followup {

namespace {

// The order of these five placeholders is the order of keyValues; change one and the other must
// follow, or values land in the wrong columns.
const QString KeyCondition =
    QStringLiteral("T_EMP = ? AND T_DAT = ? AND T_CAR = ? AND T_SET = ? AND T_GRU = ?");

// The vehicle is padded and the sector and group trimmed here, at the one place reads and writes
// share, so a code typed with or without blanks meets the same row.
QVariantList keyValues(const QString& company, const RetentionKey& k) {
    return {company, k.T_DAT, registry::padVehicleCode(k.T_CAR), k.T_SET.trimmed(),
            k.T_GRU.trimmed()};
}

// A blank garage passes because the field is optional. Otherwise the entry rule of garageName
// applies: "1" passes, "2" is refused.
std::optional<Refusal> garageRefusal(const QString& garage) {
    if (garage.trimmed().isEmpty() || garageName(garage, false))
        return std::nullopt;
    return Refusal{QStringLiteral("gar"), GarageNotFound};
}

} // namespace

std::optional<Retention> findRetention(db::Database& db, const QString& company,
                                       const RetentionKey& key, registry::RowRead how) {
    // With RowRead::Locked the clause added to the SELECT holds the row for the write that
    // follows, so the caller must already have its transaction open.
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT T_DES, T_GAR, T_TUR, T_ARE FROM MANTECNI WHERE ") +
              KeyCondition + registry::lockClause(db, how));
    for (const QVariant& v : keyValues(company, key))
        q.bind(v);
    q.exec();
    if (!q.next())
        return std::nullopt;
    Retention r;
    // The key goes back exactly as the caller gave it, not as stored, so comparing it with a
    // loaded retention compares the two callers' spellings.
    r.key = key;
    r.T_DES = q.text(0);
    r.T_GAR = q.text(1);
    r.T_TUR = q.text(2);
    r.T_ARE = q.text(3);
    return r;
}

std::optional<Refusal> includeRetention(db::Database& db, const QString& company,
                                        const Retention& r) {
    // Opened before the checks, so that they and the INSERT belong to one transaction. The first
    // refusal met is the one returned, in the order vehicle, sector, group, garage.
    db::Transaction tx(db);
    if (auto refused =
            vehicleRefusal(db, company, r.key.T_CAR, VehicleScope::Followed, QStringLiteral("car")))
        return refused;
    if (auto refused = refusalOf(sector(db, r.key.T_SET), QStringLiteral("setor")))
        return refused;
    if (auto refused = refusalOf(defectGroup(db, r.key.T_GRU), QStringLiteral("grupo")))
        return refused;
    if (auto refused = garageRefusal(r.T_GAR))
        return refused;
    db::Query q(db);
    q.prepare(QStringLiteral("INSERT INTO MANTECNI (T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES, "
                             "T_GAR, T_TUR, T_ARE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The five key values fill the first five columns; the four bound after them follow the rest
    // of the column list.
    for (const QVariant& v : keyValues(company, r.key))
        q.bind(v);
    q.bind(r.T_DES).bind(r.T_GAR).bind(r.T_TUR).bind(r.T_ARE);
    q.exec();
    tx.commit();
    return std::nullopt;
}

namespace {

// The retention of `key` as stored under the write's lock is still the one loaded.
std::optional<Refusal> refuseUnlessLoadedRetention(db::Database& db, const QString& company,
                                                   const RetentionKey& key, const Retention& loaded,
                                                   KeyAction action) {
    return registry::refuseUnlessLoaded(findRetention(db, company, key, registry::RowRead::Locked),
                                        loaded, action, QStringLiteral("dat"));
}

} // namespace

std::optional<Refusal> alterRetention(db::Database& db, const QString& company,
                                      const Retention& loaded, const Retention& r) {
    db::Transaction tx(db);
    if (auto refused =
            refuseUnlessLoadedRetention(db, company, r.key, loaded, KeyAction::Alteration))
        return refused;
    // Only the garage is checked again: vehicle, sector and group belong to the key, which this
    // UPDATE does not change.
    if (auto refused = garageRefusal(r.T_GAR))
        return refused;
    db::Query q(db);
    q.prepare(QStringLiteral("UPDATE MANTECNI SET T_DES = ?, T_GAR = ?, T_TUR = ?, T_ARE = ? "
                             "WHERE ") +
              KeyCondition);
    // The SET placeholders come first in the statement, so these four are bound before the key.
    q.bind(r.T_DES).bind(r.T_GAR).bind(r.T_TUR).bind(r.T_ARE);
    for (const QVariant& v : keyValues(company, r.key))
        q.bind(v);
    // No row touched means there was nothing left to alter, and it is answered as a change made
    // elsewhere, without a commit.
    if (q.exec().rowsAffected() == 0)
        return changedElsewhere(KeyAction::Alteration, QStringLiteral("dat"));
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteRetention(db::Database& db, const QString& company,
                                       const Retention& loaded) {
    db::Transaction tx(db);
    // Here the key comes from the loaded retention itself, so what is deleted is what was loaded,
    // whatever the form's fields hold by now.
    if (auto refused =
            refuseUnlessLoadedRetention(db, company, loaded.key, loaded, KeyAction::Deletion))
        return refused;
    db::Query q(db);
    q.prepare(QStringLiteral("DELETE FROM MANTECNI WHERE ") + KeyCondition);
    for (const QVariant& v : keyValues(company, loaded.key))
        q.bind(v);
    if (q.exec().rowsAffected() == 0)
        return changedElsewhere(KeyAction::Deletion, QStringLiteral("dat"));
    tx.commit();
    return std::nullopt;
}

std::optional<QString> garageName(const QString& code, bool lookUp) {
    const QString c = code.trimmed();
    // With lookUp false only "1" gets through; with it true "2" and "3" do as well. So "2" with no
    // configured name gives "Garagem 2" to the look-up and nothing to the entry.
    if (c != u"1" && !(lookUp && (c == u"2" || c == u"3")))
        return std::nullopt;
    const QString named = generic::le_parametro_ini(GaragesSection, c).trimmed();
    if (!named.isEmpty())
        return named;
    return c == u"1" ? QStringLiteral("Garagem") : QStringLiteral("Garagem ") + c;
}

db::ListRequest retentionList(const RetentionFilter& f) {
    // Conditions gathers the text and the values together: c.where() and c.values() must come from
    // the same object to stay in step.
    Conditions c;
    if (!f.garage.trimmed().isEmpty())
        c.equal(QStringLiteral("T.T_GAR"), f.garage.trimmed());
    c.range(QStringLiteral("T.T_DAT"), f.dat1, f.dat2);
    if (!f.shift.isEmpty())
        c.equal(QStringLiteral("T.T_TUR"), f.shift);
    if (!f.area.isEmpty())
        c.equal(QStringLiteral("T.T_ARE"), f.area);
    // Both joins are inner, so a retention whose sector or group has no row in its table is not
    // listed. No condition limits the company, which is why T_EMP is among the columns.
    return {QStringLiteral("SELECT T.T_DAT, T.T_CAR, S.S_DE, G.G_DE, T.T_TUR, T.T_ARE, T.T_DES, "
                           "T.T_SET, T.T_GRU, T.T_EMP FROM MANTECNI T "
                           "JOIN MANSETOR S ON S.S_CO = T.T_SET "
                           "JOIN MANGRUPO G ON G.G_CO = T.T_GRU") +
                c.where() +
                QStringLiteral(" ORDER BY T.T_GAR, T.T_DAT, T.T_TUR, T.T_EMP, T.T_CAR, T.T_SET, "
                               "T.T_GRU"),
            c.values()};
}

} // namespace followup
