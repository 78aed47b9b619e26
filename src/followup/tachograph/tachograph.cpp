/*
 * Reads and writes tachograph occurrences and their types, builds the list queries of the forms,
 * and picks the shift that proposes a driver and a line. A single-row read returns an empty
 * optional when nothing matches. An alteration or deletion reads its row again under a lock,
 * compares it with the record the caller loaded, and writes in that same transaction; each refusal
 * returns before the commit. The list builders only return SQL with its values, and the caller
 * runs it.
 */
#include "followup/tachograph/tachograph.h"

#include "core/generic.h"
#include "db/query.h"
#include "db/transaction.h"
#include "followup/shared/checks.h"
#include "followup/shared/ranges.h"
#include "registry/shared/vehicle_code.h"

namespace followup {

// Any value other than 0 reads as "Manutenção", so a stored 2 is shown like a 1.
QString tachographKind(int tip) {
    return tip != 0 ? QStringLiteral("Manutenção") : QStringLiteral("Operacional");
}

// The lock clause goes at the end of the statement. A locked read belongs inside the writer's
// transaction, so that the row compared is the row then written.
std::optional<TachographType> findTachographType(db::Database& db, int code,
                                                 registry::RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT OT_COD, OT_DES, OT_TIP FROM MANOCOTACOG WHERE OT_COD = ?") +
               registry::lockClause(db, how),
           {code});
    if (!q.next())
        return std::nullopt;
    return TachographType{int(q.integer(0)), q.text(1), int(q.integer(2))};
}

void includeTachographType(db::Database& db, const TachographType& t) {
    db::Transaction tx(db);
    db::execute(db,
                QStringLiteral("INSERT INTO MANOCOTACOG (OT_COD, OT_DES, OT_TIP) VALUES (?, ?, ?)"),
                {t.OT_COD, t.OT_DES, t.OT_TIP});
    tx.commit();
}

namespace {

// The type of `code` as stored under the write's lock is still the one loaded.
std::optional<Refusal> refuseUnlessLoadedType(db::Database& db, int code,
                                              const TachographType& loaded, KeyAction action) {
    // "cod" is the object name of the code field in the types form, which ties the refusal to that
    // field.
    return registry::refuseUnlessLoaded(findTachographType(db, code, registry::RowRead::Locked),
                                        loaded, action, QStringLiteral("cod"));
}

} // namespace

std::optional<Refusal> alterTachographType(db::Database& db, const TachographType& loaded,
                                           const TachographType& t) {
    db::Transaction tx(db);
    // The row is read by the new record's code but compared with `loaded`, code included. With
    // type 3 loaded and 4 in the field, the stored type 4 differs from the loaded one and the
    // alteration is refused, so a type cannot be renumbered this way.
    if (auto r = refuseUnlessLoadedType(db, t.OT_COD, loaded, KeyAction::Alteration))
        return r;
    // No row updated counts as a change made elsewhere, so the caller is not told of an alteration
    // that reached nothing.
    if (db::execute(
            db, QStringLiteral("UPDATE MANOCOTACOG SET OT_DES = ?, OT_TIP = ? WHERE OT_COD = ?"),
            {t.OT_DES, t.OT_TIP, t.OT_COD}) == 0)
        return changedElsewhere(KeyAction::Alteration, QStringLiteral("cod"));
    tx.commit();
    return std::nullopt;
}

// The code alone is enough for the DELETE, since the other columns were compared under the lock
// just before.
std::optional<Refusal> deleteTachographType(db::Database& db, const TachographType& loaded) {
    db::Transaction tx(db);
    if (auto r = refuseUnlessLoadedType(db, loaded.OT_COD, loaded, KeyAction::Deletion))
        return r;
    if (db::execute(db, QStringLiteral("DELETE FROM MANOCOTACOG WHERE OT_COD = ?"),
                    {loaded.OT_COD}) == 0)
        return changedElsewhere(KeyAction::Deletion, QStringLiteral("cod"));
    tx.commit();
    return std::nullopt;
}

QList<TachographType> tachographTypes(db::Database& db) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT OT_COD, OT_DES, OT_TIP FROM MANOCOTACOG ORDER BY OT_COD"));
    QList<TachographType> out;
    while (q.next())
        out.append({int(q.integer(0)), q.text(1), int(q.integer(2))});
    return out;
}

// Code 7 with the description "Freada" gives "07 Freada"; the day's list shows the same code
// without the zero.
QString tachographTypeItem(const TachographType& t) {
    return generic::preenche_zeros(QString::number(t.OT_COD), 2) + u' ' + t.OT_DES;
}

// The description and kind orders end in the code, which settles the order of rows with equal
// values. A column outside the map gives no request.
std::optional<db::ListRequest> tachographTypeList(int column) {
    static const db::OrderMap order{{"OT_COD"}, {"OT_DES", "OT_COD"}, {"OT_TIP", "OT_COD"}};
    const std::optional<QString> by = order.orderBy(column);
    if (!by)
        return std::nullopt;
    return db::ListRequest{QStringLiteral("SELECT OT_COD, OT_DES, OT_TIP FROM MANOCOTACOG") + *by,
                           {}};
}

// The checks run inside the insert's transaction, and the first one that fails decides the
// message: vehicle, then line, then driver. For the driver only existence is checked; the
// questions about group and company are asked in the form's motExit and not repeated here.
std::optional<Refusal> includeTachograph(db::Database& db, const QString& company,
                                         const TachographOccurrence& o) {
    db::Transaction tx(db);
    if (auto refused =
            vehicleRefusal(db, company, o.T_CAR, VehicleScope::Followed, QStringLiteral("car")))
        return refused;
    if (!o.T_LIN.trimmed().isEmpty() && !lineDescription(db, o.T_LIN, company))
        return Refusal{QStringLiteral("lin"), LineNotFound};
    if (!o.T_MOT.trimmed().isEmpty() && !findDriver(db, o.T_MOT, company))
        return Refusal{QStringLiteral("mot"), DriverNotFound};
    // The vehicle code is written through padVehicleCode, while the searches below bind it
    // trimmed. A change to either side has to keep stored codes matching those searches.
    db::execute(db,
                QStringLiteral("INSERT INTO MANTACOG (T_EMP, T_DAT, T_TUR, T_SIT, T_CAR, T_OCO, "
                               "T_MOT, T_HOR, T_LIN, T_OBS) VALUES (?, ?, 0, 'A', ?, ?, ?, ?, ?, "
                               "?)"),
                {company, o.T_DAT, registry::padVehicleCode(o.T_CAR), o.T_OCO, o.T_MOT, o.T_HOR,
                 o.T_LIN, o.T_OBS});
    tx.commit();
    return std::nullopt;
}

// Company, day, time and vehicle together identify an occurrence; the delete below uses the same
// four conditions.
std::optional<TachographOccurrence> findTachograph(db::Database& db, const QString& company,
                                                   const QDate& date, const QString& time,
                                                   const QString& vehicle, registry::RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_DAT, T_CAR, T_OCO, T_MOT, T_HOR, T_LIN, T_OBS FROM MANTACOG "
                          "WHERE T_EMP = ? AND T_DAT = ? AND T_HOR = ? AND T_CAR = ?") +
               registry::lockClause(db, how),
           {company, date, time, vehicle.trimmed()});
    if (!q.next())
        return std::nullopt;
    return TachographOccurrence{q.date(0), q.text(1), int(q.integer(2)), q.text(3),
                                q.text(4), q.text(5), q.text(6)};
}

std::optional<Refusal> deleteTachograph(db::Database& db, const QString& company,
                                        const TachographOccurrence& loaded) {
    db::Transaction tx(db);
    // The company is not part of TachographOccurrence, so it is passed apart and takes part only
    // in the search. The comparison covers the remaining fields: an observation edited elsewhere
    // is enough to refuse the deletion.
    if (auto r =
            registry::refuseUnlessLoaded(findTachograph(db, company, loaded.T_DAT, loaded.T_HOR,
                                                        loaded.T_CAR, registry::RowRead::Locked),
                                         loaded, KeyAction::Deletion))
        return r;
    if (db::execute(db,
                    QStringLiteral("DELETE FROM MANTACOG WHERE T_EMP = ? AND T_DAT = ? AND T_HOR "
                                   "= ? AND T_CAR = ?"),
                    {company, loaded.T_DAT, loaded.T_HOR, loaded.T_CAR.trimmed()}) == 0)
        return changedElsewhere(KeyAction::Deletion);
    tx.commit();
    return std::nullopt;
}

// Company, vehicle and day are fixed by the conditions, so the rows come in order of time. The
// entry form reads them by position, so the column order has to stay. The inner join lists only
// occurrences whose type still exists.
db::ListRequest tachographDay(const QString& company, const QDate& date, const QString& vehicle) {
    return {QStringLiteral("SELECT T.T_HOR, T.T_LIN, T.T_MOT, T.T_OCO, O.OT_DES, T.T_OBS "
                           "FROM MANTACOG T JOIN MANOCOTACOG O ON O.OT_COD = T.T_OCO "
                           "WHERE T.T_EMP = ? AND T.T_DAT = ? AND T.T_CAR = ? "
                           "ORDER BY T.T_EMP, T.T_CAR, T.T_DAT, T.T_HOR"),
            {company, date, vehicle.trimmed()}};
}

// Shifts are searched by vehicle and day without regard to company. proposeShift takes the first
// match, so the ORDER BY decides which of several overlapping shifts wins.
QList<Shift> shiftsOf(db::Database& db, const QString& vehicle, const QDate& date) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_HIN, T_HFI, T_MOT, T_LIN FROM RECTROCA WHERE T_CAR = ? AND "
                          "T_DAT = ? ORDER BY T_HIN, T_HFI, T_MOT, T_LIN"),
           {vehicle.trimmed(), date});
    QList<Shift> out;
    while (q.next())
        out.append({q.text(0), q.text(1), q.text(2), q.text(3)});
    return out;
}

// "07:30" gives 450. Text without a colon is taken as hours, so "7" gives 420, and a part that is
// not a number counts as 0.
int minutesOf(const QString& time) {
    const int colon = int(time.indexOf(u':'));
    const QString hours = colon < 0 ? time : time.left(colon);
    const QString minutes = colon < 0 ? QString() : time.mid(colon + 1);
    return hours.trimmed().toInt() * 60 + minutes.trimmed().toInt();
}

// With shifts 06:00-14:00 and 14:00-22:00, the time 14:00 is 840 minutes and lies in both, since
// both ends count; the first row is returned.
std::optional<Shift> proposeShift(const QList<Shift>& rows, int minutes) {
    for (const Shift& s : rows) {
        const int start = minutesOf(s.T_HIN);
        const int end = minutesOf(s.T_HFI);
        // A span from 22:00 to 02:00 becomes 1320 to 120 and is passed over.
        if (end < start)
            continue;
        if (start <= minutes && minutes <= end)
            return s;
    }
    return std::nullopt;
}

// Only the first row is read. The CASE puts the given company's line ahead, and the others follow
// by company: for "02", rows of "01" and "02" give the one of "02", while rows of "01" and "03"
// give the one of "01".
std::optional<QString> lineDescription(db::Database& db, const QString& code,
                                       const QString& company) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT L_DES FROM RECLINHA WHERE L_COD = ? ORDER BY CASE WHEN L_EMP = "
                          "? THEN 0 ELSE 1 END, L_EMP"),
           {code.trimmed(), company});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

// The join requires the employee's function to exist in FOLFUNCA; without it the code counts as
// not found. The row returned may belong to another company, so the caller compares
// Driver::company itself.
std::optional<Driver> findDriver(db::Database& db, const QString& code, const QString& company) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F.F_NOM, F.F_GR, F.F_EMP FROM FREFUNCI F JOIN FOLFUNCA U ON "
                          "U.F_CO = F.F_FUN WHERE F.F_COD = ? ORDER BY CASE WHEN F.F_EMP = ? THEN "
                          "0 ELSE 1 END, F.F_EMP"),
           {code.trimmed(), company});
    if (!q.next())
        return std::nullopt;
    return Driver{q.text(0), int(q.integer(1)), q.text(2)};
}

QString driverCompanyQuestion(const QString& company) {
    return QStringLiteral("Motorista pertence a empresa ") + company +
           QStringLiteral(" Confirme !");
}

std::optional<db::ListRequest> tachographList(const TachographFilter& f, int column) {
    // The description and the observation do not reorder.
    static const QList<QStringList> orders = {{"T.T_EMP", "T.T_DAT", "T.T_HOR", "T.T_CAR"},
                                              {"T.T_EMP", "T.T_DAT", "T.T_HOR", "T.T_CAR"},
                                              {"T.T_EMP", "T.T_CAR", "T.T_DAT", "T.T_HOR"},
                                              {"T.T_EMP", "T.T_OCO", "T.T_DAT", "T.T_HOR"},
                                              {},
                                              {"T.T_EMP", "T.T_LIN", "T.T_DAT", "T.T_TUR"},
                                              {"T.T_EMP", "T.T_MOT", "T.T_DAT", "T.T_TUR"}};
    // The position in `orders` is the clicked column. Column 4 has an empty entry and column 7
    // lies past the seven entries, so neither gives a request.
    if (column < 0 || column >= orders.size() || orders.at(column).isEmpty())
        return std::nullopt;
    // Each condition is added together with its values, which keeps the placeholders in the order
    // in which they are bound.
    Conditions c(QStringLiteral("T.T_EMP = ?"), {f.company});
    c.range(QStringLiteral("T.T_DAT"), f.dat1, f.dat2);
    c.range(QStringLiteral("T.T_CAR"), f.car1, f.car2);
    c.range(QStringLiteral("T.T_MOT"), f.ser1, f.ser2);
    c.range(QStringLiteral("T.T_LIN"), f.lin1, f.lin2);
    // A type code of 0 is a usable limit, so a negative number marks an end that was not filled.
    if (f.oco1 >= 0)
        c.add(QStringLiteral("T.T_OCO >= ?"), {f.oco1});
    if (f.oco2 >= 0)
        c.add(QStringLiteral("T.T_OCO <= ?"), {f.oco2});
    // Kind 0 filters on "Operacional"; a negative kind adds no condition and lists both kinds.
    if (f.kind >= 0)
        c.equal(QStringLiteral("O.OT_TIP"), f.kind);
    // The key closes every ordering, so rows that tie come out alike on every server.
    return db::ListRequest{
        QStringLiteral("SELECT T.T_DAT, T.T_HOR, T.T_CAR, T.T_OCO, O.OT_DES, T.T_LIN, T.T_MOT, "
                       "T.T_OBS FROM MANTACOG T JOIN MANOCOTACOG O ON O.OT_COD = T.T_OCO") +
            c.where() + QStringLiteral(" ORDER BY ") +
            orders.at(column).join(QStringLiteral(", ")) +
            QStringLiteral(", T.T_DAT, T.T_HOR, T.T_CAR"),
        c.values()};
}

} // namespace followup
