/*
 * Builds the vehicle picker's SELECT and its bound values from a filter and a title number.
 * Conditions are added in step with their values, so the placeholders and the list always agree,
 * and the sort order goes last.
 */
#include "registry/vehicle_lookup/vehicle_list.h"

namespace registry {

namespace {

// ORDER BY of each title, from this fixed list; the last two titles have none.
const db::OrderMap VehicleOrder{
    {QStringLiteral("V.C_EMP"), QStringLiteral("V.C_COD")},
    {QStringLiteral("V.C_EMP"), QStringLiteral("V.C_CON"), QStringLiteral("V.C_PLA")},
    {QStringLiteral("V.C_EMP"), QStringLiteral("V.C_PLA")},
    {QStringLiteral("V.C_EMP"), QStringLiteral("V.C_LOT"), QStringLiteral("V.C_COD")},
    {QStringLiteral("V.C_EMP"), QStringLiteral("V.C_CNU"), QStringLiteral("V.C_COD")},
    {QStringLiteral("V.C_EMP"), QStringLiteral("V.C_CFA"), QStringLiteral("V.C_COD")},
    {QStringLiteral("V.C_EMP"), QStringLiteral("V.C_CMO"), QStringLiteral("V.C_COD")},
    {QStringLiteral("V.C_EMP"), QStringLiteral("B.A_MA"), QStringLiteral("V.C_COD")},
};
// Must equal the number of selected columns; titles 8 and 9 pass the range check but have no entry
// above.
constexpr int VehicleColumns = 10;

} // namespace

std::optional<db::ListRequest> vehicleList(const VehicleListFilter& filter, int column) {
    if (column < 0 || column >= VehicleColumns)
        return std::nullopt;
    QString sql = QStringLiteral(
        "SELECT V.C_COD, V.C_CON, V.C_PLA, V.C_LOT, V.C_CNU, V.C_CFA, V.C_CMO, B.A_MA, B.A_MO, "
        "H.C_MA FROM MANCARRO V JOIN MANCARCE B ON B.A_CO = V.C_AMA JOIN MANCHASS H ON "
        "H.C_CO = V.C_CMA WHERE V.C_EMP = ?");
    QVariantList values{filter.company.trimmed()};
    // In SQL a comparison with NULL is not true, so "<> 'A'" alone would drop vehicles with no
    // condition from both lists.
    sql += filter.active ? QStringLiteral(" AND V.C_CON = 'A'")
                         : QStringLiteral(" AND (V.C_CON IS NULL OR V.C_CON <> 'A')");
    // A chassis " 012 " with a blank body adds one condition and gives the values {company,
    // "012"}.
    if (!filter.chassis.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND V.C_CMA = ?");
        values << filter.chassis.trimmed();
    }
    if (!filter.body.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND V.C_AMA = ?");
        values << filter.body.trimmed();
    }
    if (const std::optional<QString> order = VehicleOrder.orderBy(column))
        sql += *order;
    return db::ListRequest{sql, values};
}

} // namespace registry
