#pragma once

#include "db/list_query.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
}

// The look-up lists of requests and work orders and the rows their prints show.
namespace maintenance {

enum class LookupStatus { Open, Partial, Closed };
QString statusCaption(LookupStatus s); // the status choice's caption

struct WorkOrderFilter {
    QString company;
    LookupStatus status = LookupStatus::Open;
    QDate from, to;                    // each limit only when valid
    QString firstVehicle, lastVehicle; // each limit only when filled
};
// Columns: Nº O/S, SIT, ABERTURA, FECHAMENTO, REVISADOR, VEÍCULO, MOTORISTA, LINHA. Nothing for a
// column outside the list. Cancelled orders never come.
std::optional<db::ListRequest> workOrderList(const WorkOrderFilter& filter, int column);
// Adds the period (M_DAB) and vehicle range (M_CAR) of the filter to a list's conditions.
void addPeriodAndVehicles(db::ListRequest& r, const WorkOrderFilter& filter);
// The order a list runs in, as the look-up keeps it beside the grid: "ORDER BY M_EMP, M_OSE".
QString orderClause(const db::ListRequest& list);

// The rows of a list, in its order, keyed by the upper-case column names.
QList<QVariantMap> listRows(db::Database& db, const db::ListRequest& list);

// The defects of a request or order for its sheet, in sequence order: D_SET, D_GRU, D_TIP, D_DES
// and D_DEF.
QList<QVariantMap> sheetDefectRows(db::Database& db, qint64 order);

} // namespace maintenance
