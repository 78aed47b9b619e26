/*
 * Reads, alters, completes and lists the km plan, the MANKMSER rows that hold the km and
 * executions of a service on a vehicle. An alteration takes the row as it was read next to the
 * edited one, locks and rereads it, and writes only if the two readings still agree. Completion
 * inserts the missing vehicle and service pairs, one transaction per service. The look-up joins
 * plan, vehicle and service, and leaves the due decisions to the shared ceiling rules. Queries
 * here bind and read by position, so SQL text, bound values and column indexes have to change
 * together.
 */
#include "maintenance/km_plan/km_plan.h"

#include "core/shown_keys.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "registry/shared/vehicles.h"

#include <QStringList>
#include <QVariantList>
#include <tuple>

namespace maintenance {

namespace {

// `where` is pasted into the SQL, so it must be a fixed condition with one ? for each entry of
// `values`, in the same order. Only the first matching row is returned, and nullopt when there is
// none.
std::optional<KmPlanRow> planRow(db::Database& db, const QString& where,
                                 const QVariantList& values) {
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, K_DAT, K_UEX "
                             "FROM MANKMSER WHERE ") +
              where);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    if (!q.next())
        return std::nullopt;
    // Filled by position: the SELECT list, these indexes and the member order of KmPlanRow must
    // agree. A null date comes out as an invalid QDate.
    return KmPlanRow{q.text(0), q.text(1),    q.text(2), q.fixed(3),
                     q.text(4), q.integer(5), q.date(6), q.date(7)};
}

// What makes the row the one loaded: its keys and what the registry shows that no posting moves
// all day. K_KM and K_EXE, which fuellings and closings move, count only when corrected, by the
// guard of their loaded value.
auto shownColumns(const KmPlanRow& r) {
    // The tuple holds references into `r`, so compare it while the row is still alive, as
    // updateKmPlanRow does.
    return std::tie(r.K_EMP, r.K_CAR, r.K_SER, r.K_PEN, r.K_DAT, r.K_UEX);
}

} // namespace

// The company is not part of the condition. The row returned carries its K_EMP, which
// updateKmPlanRow then uses to address exactly that row.
std::optional<KmPlanRow> readKmPlanRow(db::Database& db, const QString& vehicle,
                                       const QString& service) {
    return planRow(db, QStringLiteral("K_CAR = ? AND K_SER = ?"),
                   {vehicle.trimmed(), service.trimmed()});
}

std::optional<Refusal> updateKmPlanRow(db::Database& db, const KmPlanRow& read,
                                       const KmPlanRow& edited) {
    const auto values = [](const KmPlanRow& l) {
        // An invalid date becomes a null of date type, so the column is cleared and not given some
        // default day.
        const auto dateValue = [](const QDate& d) {
            return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
        };
        // Same order as the column list given to alterRow below. Anything but "S" counts as "N" on
        // both sides, so a blank flag read and an unchecked box compare as equal and cause no
        // write.
        return QVariantList{l.K_KM.toVariant(),
                            l.K_PEN == u"S" ? QStringLiteral("S") : QStringLiteral("N"), l.K_EXE,
                            dateValue(l.K_DAT), dateValue(l.K_UEX)};
    };
    // These two are left out of shownColumns and guarded by alterRow instead: a fuelling that
    // moved K_KM does not block a change of the pending flag, but does block a correction of K_KM
    // itself.
    static const QList<db::Counter> counters = {
        {QStringLiteral("K_KM"), QStringLiteral("Km"), 1},
        {QStringLiteral("K_EXE"), QStringLiteral("Nº Execuções"), 0}};
    // The row of the company it was read in.
    const QString where = QStringLiteral("K_EMP = ? AND K_CAR = ? AND K_SER = ?");
    const QVariantList key{read.K_EMP, read.K_CAR.trimmed(), read.K_SER.trimmed()};
    db::Transaction tx(db);
    // The lock comes before the second reading. Read first, and another workstation could change
    // the row between the comparison and the write.
    db::lockRows(db, QStringLiteral("MANKMSER"), where, key);
    if (auto refusal = unlessAsLoaded(planRow(db, where, key), read, KeyAction::Alteration,
                                      [](const KmPlanRow& now, const KmPlanRow& loaded) {
                                          return shownColumns(now) == shownColumns(loaded);
                                      }))
        return refusal;
    if (auto changed =
            db::alterRow(db, QStringLiteral("MANKMSER"),
                         {QStringLiteral("K_KM"), QStringLiteral("K_PEN"), QStringLiteral("K_EXE"),
                          QStringLiteral("K_DAT"), QStringLiteral("K_UEX")},
                         values(read), values(edited), counters, where, key))
        return Refusal{{}, changed->message};
    // The refusals above return before this point, so they leave the transaction uncommitted.
    tx.commit();
    return std::nullopt;
}

qint64 completeKmPlan(db::Database& db,
                      const std::function<void(const QString& service)>& progress) {
    QStringList services;
    {
        // The codes are read in full and the query is gone before the first insert. A service
        // registered after this reading waits for the next run.
        db::Query q(db);
        q.exec(QStringLiteral("SELECT S_COD FROM MANSERVI ORDER BY S_COD"));
        while (q.next())
            services << q.text(0);
    }
    qint64 inserted = 0;
    db::Query insert(db);
    // Prepared once and run for each service. The casts give the parameters a type, which they
    // lack in a select list. NOT EXISTS looks at vehicle and service without the company, so a row
    // kept under another company also counts as present.
    insert.prepare(QStringLiteral(
        "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, K_STA, K_DAT, K_UEX) "
        "SELECT C_EMP, C_COD, CAST(? AS CHAR(3)), CAST(? AS NUMERIC(15,4)), CAST(? AS CHAR(1)), "
        "CAST(? AS INTEGER), CAST(? AS CHAR(1)), NULL, NULL FROM MANCARRO "
        "WHERE NOT EXISTS (SELECT 1 FROM MANKMSER P WHERE P.K_CAR = MANCARRO.C_COD "
        "AND P.K_SER = ?)"));
    for (const QString& service : services) {
        if (progress)
            progress(service);
        // Committed per service: stopped halfway, the services already passed keep their rows.
        db::Transaction tx(db);
        // Rows "not there yet" are read and written under the fleet's lock: a second workstation
        // completing the plan, or adding a vehicle or a service, waits and then finds them there.
        registry::lockFleet(db);
        // The service is bound twice: first as the new K_SER, last for the NOT EXISTS test. With
        // 10 vehicles of which 8 have the row, service "010" adds 2 rows with km 0, not pending
        // and 0 executions; a second run adds none.
        insert.bindAll({service, 0, QStringLiteral("N"), 0, QStringLiteral("A"), service});
        insert.exec();
        inserted += insert.rowsAffected();
        tx.commit();
    }
    return inserted;
}

QList<KmLookupRow> kmPlanLookup(db::Database& db, const KmLookupFilter& filter, CeilingMode mode,
                                const QDateTime& now) {
    QStringList conditions;
    QVariantList values;
    // Adds a condition and its value together, so the n-th ? always meets the n-th bound value.
    const auto condition = [&](const QString& sql, const QVariant& value) {
        conditions << sql;
        values << value;
    };
    if (!filter.consolidate)
        condition(QStringLiteral("K.K_EMP = ?"), filter.company.trimmed());
    // Both limits are inclusive and each works alone: first service "010" with no last one lists
    // "010" and everything after it.
    if (!filter.firstVehicle.trimmed().isEmpty())
        condition(QStringLiteral("K.K_CAR >= ?"), filter.firstVehicle.trimmed());
    if (!filter.lastVehicle.trimmed().isEmpty())
        condition(QStringLiteral("K.K_CAR <= ?"), filter.lastVehicle.trimmed());
    if (!filter.firstService.trimmed().isEmpty())
        condition(QStringLiteral("K.K_SER >= ?"), filter.firstService.trimmed());
    if (!filter.lastService.trimmed().isEmpty())
        condition(QStringLiteral("K.K_SER <= ?"), filter.lastService.trimmed());
    if (filter.pendingOnly)
        condition(QStringLiteral("K.K_PEN = ?"), QStringLiteral("S"));
    if (filter.activeOnly)
        condition(QStringLiteral("C.C_CON = ?"), QStringLiteral("A"));

    // When consolidating, rows of different companies are mixed by vehicle or service. Otherwise
    // the company condition above already leaves a single K_EMP.
    const QString companyOrder = filter.consolidate ? QString() : QStringLiteral("K.K_EMP, ");
    const QString order = filter.order == KmLookupOrder::ByVehicle
                              ? companyOrder + QStringLiteral("K.K_CAR, K.K_SER")
                              : companyOrder + QStringLiteral("K.K_SER, K.K_CAR");

    // Service columns after the nine of the row, read by position.
    QStringList ceilings = ServiceLimits::columns().split(QStringLiteral(", "));
    // Three tables are joined, so each service column gets its alias: S_COD becomes S.S_COD. The
    // split relies on columns() separating names with a comma and one space.
    for (QString& c : ceilings)
        c.prepend(QStringLiteral("S."));
    db::Query q(db);
    // The nine columns before the ceilings take positions 0 to 8, so ServiceLimits::read starts at
    // 9. A column added here shifts that start. The joins are inner: a plan row without its
    // vehicle in the same company, or without its service, is not listed.
    q.prepare(QStringLiteral("SELECT S.S_DE1, K.K_EMP, K.K_CAR, K.K_KM, K.K_PEN, K.K_EXE, "
                             "K.K_UEX, C.C_CMA, C.C_PISO, ") +
              ceilings.join(QStringLiteral(", ")) +
              QStringLiteral(" FROM MANKMSER K JOIN MANCARRO C ON C.C_EMP = K.K_EMP AND "
                             "C.C_COD = K.K_CAR JOIN MANSERVI S ON S.S_COD = K.K_SER") +
              (conditions.isEmpty()
                   ? QString()
                   : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))) +
              QStringLiteral(" ORDER BY ") + order);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();

    QList<KmLookupRow> rows;
    while (q.next()) {
        KmLookupRow l;
        l.S_DE1 = q.text(0);
        l.K_EMP = q.text(1);
        l.K_CAR = q.text(2);
        l.K_KM = q.fixed(3);
        l.K_PEN = q.text(4);
        l.K_EXE = q.integer(5);
        l.K_UEX = q.date(6);
        const VehicleCeiling vehicle{q.text(7), int(q.integer(8))};
        const ServiceLimits service = ServiceLimits::read(q, 9);
        l.S_COD = service.S_COD;
        l.S_DIAS = service.S_DIAS;
        // Whether the row is due is decided from the service limits, the row's counters and the
        // vehicle. The time ceiling below is worked out apart, from the days and last execution
        // against one `now` shared by the whole list; without a result, nextExecution stays empty.
        l.due = Servico_Vencido(service, {l.K_KM, l.K_EXE, l.K_UEX}, vehicle, mode);
        if (const auto time = timeCeiling(l.S_DIAS, l.K_UEX, now)) {
            l.nextExecution = time->nextExecution();
            l.nextOverdue = time->overdue;
        }
        rows.append(l);
    }
    return rows;
}

} // namespace maintenance
