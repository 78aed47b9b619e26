/*
 * Turns a list of vehicles and revisions into the flat rows the sheet prints. The items are
 * sorted, the services of a revision are read once and kept, and each item's vehicle data is then
 * joined to a copy of every one of those services. Three vehicles on a revision of 20 services
 * give 60 rows from one services query and three vehicle queries.
 */
#include "maintenance/service_requests/revision_sheet.h"

#include "db/query.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace maintenance {

// The list is taken by value, so sorting leaves the caller's order alone. Codes compare as text,
// so "10" comes before "9". Repeated items are not merged: their rows are repeated too.
QList<QVariantMap> revisionSheetRows(db::Database& db, QList<RevisionItem> items) {
    std::sort(items.begin(), items.end(), [](const RevisionItem& a, const RevisionItem& b) {
        return std::tie(a.company, a.vehicle, a.service) <
               std::tie(b.company, b.vehicle, b.service);
    });
    // Many vehicles share one revision: its grouped services are read once.
    QHash<QString, QList<QVariantMap>> grouped;
    db::Query servicesQuery(db);
    // A service whose group is not registered still comes out, without a description; an
    // association whose service does not exist is dropped. Ordering by S_GRU keeps each group's
    // rows together for the sheet's headings.
    servicesQuery.prepare(QStringLiteral(
        "SELECT A.A_ASS, S.S_GRU, S.S_DE1, G.G_DE FROM MANASSOCIA A JOIN MANSERVI S ON S.S_COD = "
        "A.A_ASS LEFT JOIN MANGRUPO G ON G.G_CO = S.S_GRU WHERE A.A_COD = ? ORDER BY S.S_GRU, "
        "A.A_ASS"));
    db::Query vehicleQuery(db);
    vehicleQuery.prepare(QStringLiteral("SELECT C.C_PLA, H.C_MA, H.C_MO FROM MANCARRO C LEFT JOIN "
                                        "MANCHASS H ON H.C_CO = C.C_CMA WHERE C.C_COD = ?"));
    QList<QVariantMap> out;
    for (const RevisionItem& item : std::as_const(items)) {
        const QString service = item.service.trimmed();
        // A revision without services is stored as an empty list, so it is not queried again
        // either.
        if (!grouped.contains(service)) {
            QList<QVariantMap> rows;
            servicesQuery.bind(service).exec();
            while (servicesQuery.next())
                rows << QVariantMap{{QStringLiteral("A_ASS"), servicesQuery.text(0)},
                                    {QStringLiteral("S_GRU"), servicesQuery.text(1)},
                                    {QStringLiteral("S_DE1"), servicesQuery.text(2)},
                                    {QStringLiteral("G_DE"), servicesQuery.text(3)}};
            grouped.insert(service, rows);
        }
        const QList<QVariantMap>& rows = grouped.value(service);
        if (rows.isEmpty())
            continue;
        QVariantMap base{{QStringLiteral("T_EMP"), item.company},
                         {QStringLiteral("T_CAR"), item.vehicle.trimmed()},
                         {QStringLiteral("T_SER"), service}};
        vehicleQuery.bind(item.vehicle).exec();
        // A vehicle that is not found keeps its rows, only without these three columns.
        if (vehicleQuery.next()) {
            base.insert(QStringLiteral("C_PLA"), vehicleQuery.text(0));
            base.insert(QStringLiteral("C_MA"), vehicleQuery.text(1));
            base.insert(QStringLiteral("C_MO"), vehicleQuery.text(2));
        }
        for (const QVariantMap& r : rows) {
            QVariantMap row = base;
            row.insert(r);
            out << row;
        }
    }
    return out;
}

} // namespace maintenance
