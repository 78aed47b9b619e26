/*
 * Adds up the MANABAST fuelling rows that share a day and a vehicle into one FuellingLine, using a
 * single grouped query.
 */
#include "reports/fuel/vehicle_average_lookup/fuelling_lines.h"

#include "db/query.h"
#include "reports/base/report_query.h"

namespace reports::fuel::con_med {

QList<FuellingLine> lines(db::Database& db, const Params& p) {
    if (!p.dat1.isValid() || !p.dat2.isValid() || (p.byVehicle && p.car.trimmed().isEmpty()))
        return {};
    ReportConditions c;
    c.range(QStringLiteral("A_DAT"), p.dat1, p.dat2)
        .company(QStringLiteral("A_EMP"), p.session.company, p.consolidar);
    if (p.byVehicle)
        c.equals(QStringLiteral("A_CAR"), p.car);
    // The same keys group and sort, so one vehicle's days come in date order, and otherwise the
    // vehicles are sorted within each day.
    const QString keys =
        p.byVehicle ? QStringLiteral("A_CAR, A_DAT") : QStringLiteral("A_DAT, A_CAR");
    db::Query q(db);
    c.prepare(q, QStringLiteral("SELECT A_DAT, A_CAR, SUM(A_HKM), SUM(A_ODI), SUM(A_REP), "
                                "SUM(A_GRA) FROM MANABAST") +
                     c.where() + QStringLiteral(" GROUP BY ") + keys +
                     QStringLiteral(" ORDER BY ") + keys);
    q.exec();
    QList<FuellingLine> out;
    // The braces fill FuellingLine by position, so the select's columns must keep the order of its
    // fields.
    while (q.next())
        out.append({q.date(0), q.text(1), q.fixed(2), q.fixed(3), q.fixed(4), q.fixed(5)});
    return out;
}

} // namespace reports::fuel::con_med
