/*
 * Finds the services that reached their kilometre ceiling, keeps the book of bookings
 * (MANAGENDAMENTO) and turns a day's bookings into work orders. Due revisions become booking items
 * in dueItemsOfVehicle; book stores them with A_OSE 'N' and A_NUM 0, and generateOrdersFor marks
 * them 'S' with their order's number, after which they can no longer be moved or deleted here.
 * Changes to the book open a transaction, take the company's lock and only then check, and that
 * order must be kept. For printing, Preparar_Impressao fills a scratch table under the session's
 * key, which sheetRows reads back.
 */
#include "followup/service_scheduling/revision_scheduling.h"

#include "db/database.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/scratch.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "followup/shared/checks.h"
#include "maintenance/shared/work_order.h"

#include <QMap>
#include <QSet>

namespace followup {

using maintenance::PlanCounters;
using maintenance::ServiceLimits;
using maintenance::VehicleCeiling;

// ---- due processing

QList<DueRevision> findDueRevisions(db::Database& db, const QString& company,
                                    maintenance::CeilingMode mode, const DueFilter& filter,
                                    const std::function<void(int, int)>& progress) {
    // Shared by the count and the reading query, so that both see the same conditions and the
    // progress total fits the rows read.
    QString where = QStringLiteral(
        " FROM MANKMSER K JOIN MANSERVI S ON S.S_COD = K.K_SER JOIN MANCARRO C ON C.C_EMP = "
        "K.K_EMP AND C.C_COD = K.K_CAR WHERE K.K_EMP = ? AND C.C_CON = 'A' AND S.S_TIP = 'R' "
        // The revisions are a few services of many: searched by service, not read by company.
        "AND K.K_SER IN (SELECT S_COD FROM MANSERVI WHERE S_TIP = 'R')");
    QVariantList values{company};
    // A blank bound leaves that end open: with only car1 filled, the vehicles from car1 upwards
    // are read. The condition and its value are added together, which keeps the values in the
    // order of the question marks.
    const auto range = [&](const QString& value, const char* condition) {
        if (value.trimmed().isEmpty())
            return;
        where += QLatin1String(condition);
        values << value;
    };
    range(filter.car1, " AND K.K_CAR >= ?");
    range(filter.car2, " AND K.K_CAR <= ?");
    range(filter.ser1, " AND K.K_SER >= ?");
    range(filter.ser2, " AND K.K_SER <= ?");

    int total = 0;
    // Counting runs the whole join a second time, so it is done only when there is a callback to
    // receive the total.
    if (progress) {
        db::Query n(db);
        n.prepare(QStringLiteral("SELECT COUNT(*)") + where);
        for (const QVariant& v : values)
            n.bind(v);
        n.exec();
        total = n.next() ? int(n.integer(0)) : 0;
    }
    // The service columns are qualified with S. because the query joins three tables. The split
    // and the later join rely on columns() separating its names with a comma and a space.
    QStringList ceilingColumns = ServiceLimits::columns().split(QStringLiteral(", "));
    for (QString& c : ceilingColumns)
        c.prepend(QStringLiteral("S."));
    db::Query q(db);
    // The rows are read once from first to last, so the driver need not keep those already passed.
    q.raw().setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT K.K_CAR, K.K_KM, K.K_EXE, K.K_UEX, C.C_CMA, C.C_PISO, "
                             "S.S_DE1, ") +
              ceilingColumns.join(QStringLiteral(", ")) + where +
              QStringLiteral(" ORDER BY K.K_EMP, K.K_SER, K.K_CAR"));
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();

    // A zero or negative margin counts as none: the margin can bring a revision forward but never
    // put it off.
    const Fixed margin = filter.margin > Fixed() ? filter.margin : Fixed();
    QList<DueRevision> out;
    int done = 0;
    while (q.next()) {
        // The margin is added to the kilometres run instead of being taken off the ceiling. With
        // 9600 run, a margin of 500 and a ceiling of 10000, the comparison is 10100 >= 10000 and
        // the service is due; without the margin it is not.
        const PlanCounters plan{q.fixed(1) + margin, q.integer(2), q.date(3)};
        const VehicleCeiling vehicle{q.text(4), int(q.integer(5))};
        // Seven columns, 0 to 6, stand before the service's own, hence the 7. A column added in
        // front of them moves this index.
        const ServiceLimits service = ServiceLimits::read(q, 7);
        const Fixed limit = maintenance::dueKmLimit(service, plan, vehicle, mode,
                                                    maintenance::Multiplier::SequentialOnly);
        // A limit of zero or less means that there is no ceiling to compare with, so the service
        // is left out. Reaching the limit exactly already counts as due.
        if (limit > Fixed() && plan.K_KM >= limit) {
            DueRevision v;
            v.vehicle = q.text(0).trimmed();
            v.service = service.S_COD;
            v.description = q.text(6);
            v.ceiling = limit;
            // The margin is already included here: the vehicle with 9600 run and a margin of 500
            // is listed with 10100, and that figure goes on into the booking item.
            v.current = plan.K_KM;
            out.append(v);
        }
        // Counts the rows read, due or not, so that it advances towards the total of the COUNT
        // query.
        if (progress)
            progress(++done, total);
    }
    return out;
}

// ---- the book

namespace {

// Every writer of the company's book waits here for the others until its commit, so the
// "already booked" and "already converted" checks that follow see what the others wrote.
void lockBook(db::Database& db, const QString& company) {
    // Trimmed, so that a company code with padding and one without it ask for the same lock.
    db::lockForWriting(db, {db::LockKind::Book, company.trimmed()});
}

// Runs `sql`, a SELECT of the book ending in its WHERE conditions, over the company's day (only
// `vehicle` when filled) in the book's order; `alias` is the book's alias with its dot, or empty.
void readDay(db::Query& q, QString sql, const QString& alias, const QString& company,
             const QDate& day, const QString& vehicle) {
    const bool oneVehicle = !vehicle.trimmed().isEmpty();
    // arg replaces each %1 in the text: alias "A." gives A.A_EMP and A.A_DAT, an empty alias plain
    // A_EMP and A_DAT. The conditions start with AND, so the caller's statement must already have
    // a WHERE.
    sql += QStringLiteral(" AND %1A_EMP = ? AND %1A_DAT = ?").arg(alias);
    if (oneVehicle)
        sql += QStringLiteral(" AND %1A_CAR = ?").arg(alias);
    q.prepare(sql + QStringLiteral(" ORDER BY %1A_EMP, %1A_DAT, %1A_CAR, %1A_SER").arg(alias));
    q.bind(company).bind(day);
    if (oneVehicle)
        q.bind(vehicle);
    q.exec();
}

} // namespace

// Counts the booking whether or not it was converted to an order, so a service with an order for
// that day still counts as booked. The answer holds for a following write only while the caller
// has the book's lock.
bool Ja_Agendado(db::Database& db, const QString& company, const QDate& day, const QString& vehicle,
                 const QString& service) {
    return db::toInteger(db::scalar(db,
                                    QStringLiteral("SELECT COUNT(*) FROM MANAGENDAMENTO WHERE "
                                                   "A_EMP = ? AND A_DAT = ? AND A_CAR = ? AND "
                                                   "A_SER = ?"),
                                    {company, day, vehicle, service})) > 0;
}

// Proposes the clicked revision first and then the vehicle's other due services that are not
// booked for today. With due rows 101/A, 102/A, 101/B, 101/C, a click on 101/B and C already
// booked, the result is B, A. The clicked one is put in without a check, because book refuses it
// by itself when it is taken. A row outside the list gives an empty result.
QList<BookingItem> dueItemsOfVehicle(db::Database& db, const QString& company,
                                     const QList<DueRevision>& due, int row, const QDate& today) {
    if (row < 0 || row >= due.size() || due.at(row).vehicle.isEmpty())
        return {};
    const auto item = [&](int i) {
        const DueRevision& v = due.at(i);
        return BookingItem{v.service, v.description, v.ceiling, v.current, i};
    };
    const DueRevision& clicked = due.at(row);
    QList<BookingItem> items{item(row)};
    for (int i = 0; i < due.size(); ++i) {
        const DueRevision& v = due.at(i);
        if (v.vehicle == clicked.vehicle && v.service != clicked.service &&
            !Ja_Agendado(db, company, today, v.vehicle, v.service))
            items.append(item(i));
    }
    return items;
}

// Stores the items as bookings of one vehicle on one day, all or none; an empty result means
// success, and an empty item list succeeds without touching the database. A refusal returns before
// the commit, so nothing is kept.
std::optional<Refusal> book(db::Database& db, const QString& company, const Booking& a) {
    if (a.items.isEmpty())
        return std::nullopt;
    db::Transaction t(db);
    lockBook(db, company);
    if (auto refused = vehicleRefusal(db, company, a.vehicle, VehicleScope::Followed, {}))
        return refused;
    // Only the first item, the one the user clicked, can refuse the booking. The others may have
    // been booked meanwhile; their insert then leaves the existing row as it is.
    if (Ja_Agendado(db, company, a.day, a.vehicle, a.items.first().service))
        return Refusal{{}, QStringLiteral("Veículo já agendado para esse serviço")};
    db::Query q(db);
    // The fixed values '0', 'N' and 0 mark a booking without an order; vehiclesToConvert looks for
    // this '0' and 'N'.
    q.prepare(QStringLiteral("INSERT INTO MANAGENDAMENTO (A_EMP, A_DAT, A_CAR, A_SER, A_SIT, "
                             "A_TET, A_ATU, A_MAR, A_TIP, A_OSE, A_NUM) VALUES (?, ?, ?, ?, ?, ?, "
                             "?, ?, '0', 'N', 0)") +
              db::keepExistingRow(db.dialect()));
    for (const BookingItem& i : a.items) {
        if (i.service.trimmed().isEmpty())
            continue;
        q.bind(company).bind(a.day).bind(a.vehicle).bind(i.service).bind(a.status);
        // Ceiling and current kilometres are stored with one decimal, the precision the printed
        // sheet shows.
        q.bind(i.ceiling.rounded(1)).bind(i.current.rounded(1)).bind(a.margin);
        db::insertKeepingExisting(db, q);
    }
    t.commit();
    return std::nullopt;
}

std::optional<BookEntry> findBooking(db::Database& db, const QString& company, const QDate& day,
                                     const QString& vehicle, const QString& service,
                                     registry::RowRead how) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_DAT, A_CAR, A_SER, A_SIT, A_OSE FROM MANAGENDAMENTO WHERE "
                          "A_EMP = ? AND A_DAT = ? AND A_CAR = ? AND A_SER = ?") +
               registry::lockClause(db, how),
           {company, day, vehicle, service});
    if (!q.next())
        return std::nullopt;
    // Any A_OSE other than 'N' is read as converted to an order.
    return BookEntry{q.date(0), q.text(1), q.text(2), q.text(3), q.text(4) != u"N"};
}

namespace {

// The booking chosen as stored under the book's lock is still the one the book listed.
std::optional<Refusal> refuseUnlessListed(db::Database& db, const QString& company,
                                          const BookEntry& r, KeyAction action) {
    return registry::refuseUnlessLoaded(
        findBooking(db, company, r.day, r.vehicle, r.service, registry::RowRead::Locked), r,
        action);
}

} // namespace

std::optional<Refusal> reschedule(db::Database& db, const QString& company, const BookEntry& r,
                                  const QDate& newDay, const QString& status) {
    db::Transaction t(db);
    lockBook(db, company);
    if (auto changed = refuseUnlessListed(db, company, r, KeyAction::Alteration))
        return changed;
    // The test is skipped when the day stays the same: a change of status alone would otherwise
    // find the booking itself and be refused.
    if (newDay != r.day && Ja_Agendado(db, company, newDay, r.vehicle, r.service))
        return Refusal{{}, QStringLiteral("Veículo já agendado nesta data.")};
    if (db::execute(db,
                    QStringLiteral("UPDATE MANAGENDAMENTO SET A_SIT = ?, A_DAT = ? WHERE A_EMP = "
                                   "? AND A_DAT = ? AND A_CAR = ? AND A_OSE = 'N'"),
                    {status, newDay, company, r.day, r.vehicle}) == 0)
        return changedElsewhere(KeyAction::Alteration);
    t.commit();
    return std::nullopt;
}

std::optional<Refusal> deleteBooking(db::Database& db, const QString& company, const BookEntry& r) {
    db::Transaction t(db);
    lockBook(db, company);
    if (auto changed = refuseUnlessListed(db, company, r, KeyAction::Deletion))
        return changed;
    // The condition on A_OSE keeps a booking that has an order from being deleted. No row deleted
    // means that it was converted or removed in the meantime, which is reported as a change made
    // elsewhere, without a commit.
    if (db::execute(db,
                    QStringLiteral("DELETE FROM MANAGENDAMENTO WHERE A_EMP = ? AND A_DAT = ? AND "
                                   "A_CAR = ? AND A_SER = ? AND A_OSE = 'N'"),
                    {company, r.day, r.vehicle, r.service}) == 0)
        return changedElsewhere(KeyAction::Deletion);
    t.commit();
    return std::nullopt;
}

// ---- work orders from the book

QList<BookedVehicle> vehiclesToConvert(db::Database& db, const QString& company, const QDate& day,
                                       const QString& vehicle) {
    db::Query q(db);
    readDay(q,
            QStringLiteral("SELECT A.A_CAR, S.S_SET, S.S_GRU FROM MANAGENDAMENTO A JOIN MANSERVI "
                           "S ON S.S_COD = A.A_SER WHERE A.A_TIP = '0' AND A.A_OSE = 'N'"),
            QStringLiteral("A."), company, day, vehicle);
    QList<BookedVehicle> out;
    while (q.next())
        if (out.isEmpty() || out.last().car != q.text(0))
            out.append({q.text(0), q.text(1), q.text(2)});
    return out;
}

GenerationResult generateOrdersFor(db::Database& db, const QString& company, const QDate& day,
                                   const QList<BookedVehicle>& vehicles) {
    GenerationResult r;
    if (vehicles.isEmpty())
        return r;
    db::Transaction t(db);
    lockBook(db, company);
    // A vehicle's bookings are claimed for its order before the order is written: bookings that
    // another workstation converted meanwhile no longer match, and the vehicle is passed over.
    db::Query claim(db);
    // Besides claiming the rows, this writes the new number into them, and the insert of proposed
    // services finds them by it.
    claim.prepare(QStringLiteral("UPDATE MANAGENDAMENTO SET A_OSE = 'S', A_NUM = ? WHERE A_EMP "
                                 "= ? AND A_DAT = ? AND A_CAR = ? AND A_OSE = 'N'"));
    db::Query defectRow(db);
    defectRow.prepare(QStringLiteral("INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, "
                                     "D_DES, D_NAT, D_DEF) VALUES (?, 1, ?, ?, 3, '', 'P', 0)"));
    db::Query proposed(db);
    // Selecting by A_NUM takes just the bookings claimed for this order; those of an earlier order
    // for the same vehicle and day are also 'S' but carry another number.
    proposed.prepare(
        QStringLiteral("INSERT INTO MANSEXEC_TEMP (E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_HIN, "
                       "E_DFI, E_HFI, E_HKM, E_HEX, E_ZER, E_TOL, E_COM, E_REP, E_ZKM) SELECT ?, "
                       "A.A_SER, TRIM(S.S_DE1), 0, ?, '00:00', ?, '00:00', 0, 0, 'S', 'N', 0, 0, "
                       "'N' "
                       "FROM MANAGENDAMENTO A JOIN MANSERVI S ON S.S_COD = A.A_SER WHERE "
                       "A.A_EMP = ? AND A.A_DAT = ? AND A.A_CAR = ? AND A.A_OSE = 'S' AND "
                       "A.A_NUM = ?") +
        db::keepExistingRow(db.dialect()));
    for (const BookedVehicle& v : vehicles) {
        // The number is taken before the claim because the claim stores it. If the claim then
        // matches nothing, that number is given to no order and the next vehicle takes a new one.
        const qint64 number = maintenance::takeOrderNumber(db);
        claim.bind(number).bind(company).bind(day).bind(v.car).exec();
        // The vehicle list was read before the lock, so its bookings may be gone or converted by
        // now. The vehicle is noted for the message and the others go on.
        if (claim.rowsAffected() == 0) {
            r.alreadyGenerated << v.car.trimmed();
            continue;
        }
        maintenance::WorkOrderHeader header;
        header.M_OSE = number;
        header.M_SIT = QStringLiteral("A");
        header.M_NAT = QStringLiteral("P");
        // The order is opened on the day of the booking, not on the day it is generated.
        header.M_DAB = day;
        header.M_HAB = QStringLiteral("00:00");
        header.M_TIP = 0;
        header.M_CAR = v.car;
        maintenance::insertNewOrder(db, company, header, false);
        defectRow.bind(number).bind(v.sector).bind(v.group).exec();
        proposed.bind(number).bind(day).bind(day).bind(company).bind(day).bind(v.car).bind(number);
        db::insertKeepingExisting(db, proposed);
        r.orders.append(number);
    }
    // One commit for the whole list: an error at any vehicle leaves no orders and no claimed
    // bookings behind.
    t.commit();
    return r;
}

GenerationResult generateOrders(db::Database& db, const QString& company, const QDate& day,
                                const QString& vehicle) {
    return generateOrdersFor(db, company, day, vehiclesToConvert(db, company, day, vehicle));
}

QString generationMessage(const GenerationResult& r) {
    const QString done = QStringLiteral("O/S geradas com sucesso !");
    if (r.alreadyGenerated.isEmpty())
        return done;
    const QString warning = QStringLiteral("Atenção !  As O/S dos veículos %1 já foram geradas em "
                                           "outra estação; nada foi gerado de novo para eles.")
                                .arg(r.alreadyGenerated.join(QStringLiteral(", ")));
    // Orders 501 and 502 with vehicle 103 passed over give the success line followed by the
    // warning; if all vehicles were passed over, only the warning is shown.
    return r.orders.isEmpty() ? warning : done + QStringLiteral("\r\n") + warning;
}

void Preparar_Impressao(db::Database& db, const QString& company, const QDate& day,
                        const QString& vehicle, const std::function<void(int, int)>& progress) {
    const QString session = db::sessionKey();
    db::Transaction t(db);
    // Removes what this session prepared earlier, so that a second print does not mix with the
    // first. Rows of other sessions carry another key and stay.
    db::clearScratch(db, QStringLiteral("MANAGENDAMENTO_TEMP"), QStringLiteral("A_SESSAO"),
                     session);

    struct Booked {
        QString car, ser, sit, tip, ose;
        QVariant tet, atu, mar;
        qint64 num = 0;
    };
    // The day is read completely into memory first, so the query on the book is finished before
    // the inserts begin.
    QList<Booked> booked;
    {
        db::Query q(db);
        readDay(q,
                QStringLiteral("SELECT A_CAR, A_SER, A_SIT, A_TET, A_ATU, A_MAR, A_TIP, A_OSE, "
                               "A_NUM FROM MANAGENDAMENTO WHERE 1 = 1"),
                QString(), company, day, vehicle);
        // The values follow the order of the struct's members, texts first, and not that of the
        // SELECT: columns 6 and 7 come before 3, 4 and 5.
        while (q.next())
            booked.append({q.text(0), q.text(1), q.text(2), q.text(6), q.text(7),
                           q.fixed(3).toVariant(), q.fixed(4).toVariant(), q.fixed(5).toVariant(),
                           q.integer(8)});
    }

    db::Query copy(db);
    copy.prepare(QStringLiteral("INSERT INTO MANAGENDAMENTO_TEMP (A_EMP, A_DAT, A_CAR, A_SER, "
                                "A_SIT, A_TET, A_ATU, A_MAR, A_TIP, A_OSE, A_NUM, A_SEQ, "
                                "A_SESSAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)") +
                 db::keepExistingRow(db.dialect()));
    db::Query associated(db);
    // Associated services are taken only when the vehicle has its own counter row for them in
    // MANKMSER; the inner join drops the rest.
    associated.prepare(QStringLiteral(
        "SELECT A.A_CODA, S.S_TET, K.K_KM FROM MANASSOC A JOIN MANSERVI S ON S.S_COD = A.A_CODA "
        "JOIN MANKMSER K ON K.K_EMP = ? AND K.K_CAR = ? AND K.K_SER = S.S_COD WHERE A.A_COD = ? "
        "ORDER BY A.A_SETA, A.A_GRUA, A.A_CODA"));
    // An associated service gets its own code, ceiling and kilometres but takes status, margin and
    // order number from the booking that brought it in, so it prints on the same order.
    const auto insertCopy = [&](const Booked& r, const QString& ser, const QVariant& tet,
                                const QVariant& atu) {
        copy.bind(company).bind(day).bind(r.car).bind(ser).bind(r.sit).bind(tet).bind(atu);
        copy.bind(r.mar).bind(r.tip).bind(r.ose).bind(r.num).bind(session);
        db::insertKeepingExisting(db, copy);
    };
    int done = 0;
    for (const Booked& r : std::as_const(booked)) {
        insertCopy(r, r.ser, r.tet, r.atu);
        associated.bind(company).bind(r.car).bind(r.ser).exec();
        QList<std::tuple<QString, QVariant, QVariant>> extras;
        while (associated.next())
            extras.append({associated.text(0), associated.fixed(1).toVariant(),
                           associated.fixed(2).toVariant()});
        // A service can be booked and also be associated with another booking of the vehicle. The
        // insert keeps the row already there, so the first copy made is the one that prints.
        for (const auto& [ser, tet, atu] : extras)
            insertCopy(r, ser, tet, atu);
        if (progress)
            progress(++done, int(booked.size()));
    }
    t.commit();
}

db::ListRequest bookingsList(const QString& company, const QDate& from, const QDate& to) {
    // Kilometres over the ceiling are computed in the query: 10100 run with a ceiling of 10000
    // gives 100. Chassis and body are left joins, so a vehicle without them is still listed. Both
    // end days are included.
    return {QStringLiteral(
                "SELECT A.A_CAR, CH.C_MO, CE.A_MA, A.A_SER, S.S_DE1, A.A_TET, A.A_ATU, A.A_ATU - "
                "A.A_TET, A.A_DAT, A.A_SIT, A.A_OSE, A.A_NUM FROM MANAGENDAMENTO A JOIN MANCARRO C "
                "ON C.C_COD = A.A_CAR LEFT JOIN MANCHASS CH ON CH.C_CO = C.C_CMA LEFT JOIN "
                "MANCARCE CE ON CE.A_CO = C.C_AMA JOIN MANSERVI S ON S.S_COD = A.A_SER WHERE "
                "A.A_EMP = ? AND A.A_TIP = '0' AND A.A_DAT BETWEEN ? AND ? ORDER BY A.A_EMP, "
                "A.A_DAT, A.A_CAR, A.A_SER"),
            {company, from, to}};
}

db::ListRequest dayBookingsList(const QString& company, const QDate& day) {
    // Bookings with and without an order are listed alike; A_NUM tells them apart, being 0 until
    // the order is generated.
    return {QStringLiteral("SELECT A.A_CAR, A.A_SER, S.S_DE1, A.A_NUM FROM MANAGENDAMENTO A JOIN "
                           "MANSERVI S ON S.S_COD = A.A_SER WHERE A.A_EMP = ? AND A.A_DAT = ? AND "
                           "A.A_TIP = '0' ORDER BY A.A_EMP, A.A_DAT, A.A_CAR, A.A_SER"),
            {company, day}};
}

db::ListRequest sheetRows(const QString& company, const QDate& day, const QString& vehicle) {
    // The session key comes first in the values because its mark comes first in the text. The
    // optional vehicle is added at the end of both, and the ORDER BY only after it.
    db::ListRequest r{
        QStringLiteral(
            "SELECT T.A_EMP, T.A_DAT, T.A_CAR, T.A_SER, T.A_SIT, T.A_TET, T.A_ATU, T.A_ATU - "
            "T.A_TET AS EXCESSO, T.A_OSE, T.A_NUM, T.A_MAR, CH.C_MO, CE.A_MA, S.S_DE1, S.S_SET, "
            "S.S_NIVEL, S.S_OMI, C.C_PLA, ST.S_DE AS SETOR_DE FROM MANAGENDAMENTO_TEMP T "
            // The company's own row of the vehicle: a transferred vehicle keeps its old row under
            // the same number, which would print every line twice.
            "JOIN MANCARRO C ON C.C_EMP = T.A_EMP AND C.C_COD = T.A_CAR LEFT JOIN MANCHASS CH ON "
            "CH.C_CO = C.C_CMA LEFT JOIN MANCARCE CE ON CE.A_CO = C.C_AMA JOIN MANSERVI S ON "
            "S.S_COD = T.A_SER LEFT JOIN MANSETOR ST ON ST.S_CO = S.S_SET WHERE T.A_SESSAO = ? "
            "AND T.A_EMP = ? AND T.A_DAT = ?"),
        {db::sessionKey(), company, day}};
    if (!vehicle.trimmed().isEmpty()) {
        r.sql += QStringLiteral(" AND T.A_CAR = ?");
        r.values << vehicle;
    }
    // Tqr_agendamento groups by vehicle and then sector and needs the rows in this order.
    // Preparar_Impressao writes 0 in A_SEQ for each row, so the sector decides within a vehicle.
    r.sql += QStringLiteral(" ORDER BY T.A_EMP, T.A_DAT, T.A_CAR, T.A_SEQ, S.S_SET, T.A_SER");
    return r;
}

db::ListRequest calendarRows(const QString& company, const QDate& from, const QDate& to) {
    // Read from the book and not from the scratch table, so no preparation is needed. The sort by
    // day, vehicle and service is what Tqr_calendario relies on for its day headers and for
    // blanking repeated vehicles.
    return {QStringLiteral("SELECT A.A_DAT, A.A_CAR, A.A_NUM, A.A_SER, S.S_DE1 FROM MANAGENDAMENTO "
                           "A JOIN MANSERVI S ON S.S_COD = A.A_SER WHERE A.A_EMP = ? AND A.A_DAT "
                           "BETWEEN ? AND ? ORDER BY A.A_EMP, A.A_DAT, A.A_CAR, A.A_SER"),
            {company, from, to}};
}

} // namespace followup
