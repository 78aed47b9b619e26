/*
 * Builds and runs the read-only queries behind a work-order lookup. workOrderList turns a filter
 * and a sort column into SQL text with positional values, and listRows executes that request. Text
 * and values grow side by side, so every "?" needs its value added in the same order. No state is
 * kept between calls.
 */
#include "maintenance/shared/work_order_lookup.h"

#include "db/named_rows.h"

namespace maintenance {

QString statusCaption(LookupStatus s) {
    switch (s) {
    case LookupStatus::Open:
        return QStringLiteral("O/S em Aberta");
    case LookupStatus::Partial:
        return QStringLiteral("O/S Parcialmente Fechada");
    case LookupStatus::Closed:
        return QStringLiteral("O/S Totalmente Fechada");
    }
    return {};
}

// Gives nothing when the column has no entry in the order map, so callers must test the result
// before listing.
std::optional<db::ListRequest> workOrderList(const WorkOrderFilter& filter, int column) {
    static const db::OrderMap orders{
        {QStringLiteral("M_EMP"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_SIT"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_DAB"), QStringLiteral("M_CAR")},
        // Equal closing dates keep the number order.
        {QStringLiteral("M_EMP"), QStringLiteral("M_DFE"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_REV"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_CAR"), QStringLiteral("M_DAB")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_MOT"), QStringLiteral("M_OSE")},
        {QStringLiteral("M_EMP"), QStringLiteral("M_LIN"), QStringLiteral("M_OSE")},
    };
    const std::optional<QString> order = orders.orderBy(column);
    if (!order)
        return std::nullopt;
    // Indexed by the enum's number: LookupStatus must keep Open, Partial, Closed as 0, 1, 2.
    static const char* statuses[] = {"A", "P", "F"};
    db::ListRequest r;
    r.sql = QStringLiteral("SELECT M_OSE, M_SIT, M_DAB, M_DFE, M_REV, M_CAR, M_MOT, M_LIN FROM "
                           "MANMOVIM WHERE M_EMP = ? AND M_SIT = ?");
    r.values << filter.company << QString::fromLatin1(statuses[int(filter.status)]);
    addPeriodAndVehicles(r, filter);
    // The ordering goes last because the optional conditions extend the WHERE.
    r.sql += *order;
    return r;
}

// Needs SQL that already has a WHERE and no ORDER BY yet. Both ends are inclusive and independent:
// with only `to` and `firstVehicle` set, two conditions and two values are added. A blank vehicle
// sets no bound.
void addPeriodAndVehicles(db::ListRequest& r, const WorkOrderFilter& filter) {
    if (filter.from.isValid()) {
        r.sql += QStringLiteral(" AND M_DAB >= ?");
        r.values << filter.from;
    }
    if (filter.to.isValid()) {
        r.sql += QStringLiteral(" AND M_DAB <= ?");
        r.values << filter.to;
    }
    if (!filter.firstVehicle.trimmed().isEmpty()) {
        r.sql += QStringLiteral(" AND M_CAR >= ?");
        r.values << filter.firstVehicle;
    }
    if (!filter.lastVehicle.trimmed().isEmpty()) {
        r.sql += QStringLiteral(" AND M_CAR <= ?");
        r.values << filter.lastVehicle;
    }
}

// Finds the clause by its leading space, then trims that away.
QString orderClause(const db::ListRequest& list) {
    return list.sql.mid(list.sql.indexOf(QStringLiteral(" ORDER BY "))).trimmed();
}

QList<QVariantMap> listRows(db::Database& db, const db::ListRequest& list) {
    return db::namedRows(db, list.sql, list.values);
}

QList<QVariantMap> sheetDefectRows(db::Database& db, qint64 order) {
    return db::namedRows(db,
                         QStringLiteral("SELECT D_SET, D_GRU, D_TIP, D_DES, D_DEF FROM MANDEFEI "
                                        "WHERE D_OSE = ? ORDER BY D_SEQ"),
                         {order});
}

} // namespace maintenance
