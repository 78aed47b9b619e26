#pragma once

#include "core/fixed.h"
#include "db/list_query.h"
#include "maintenance/shared/work_order_lookup.h"
#include "printing/report_model.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// The two prints around an order: the listing of the look-up and the sheet of one request or
// order. Their rows come from maintenance/shared/work_order_lookup.h.
namespace maintenance {

// "ORDENS DE SERVIÇO": the rows of the look-up's list, in its order. `period` and the status
// text are printed as the look-up shows them.
printing::report::PageModel Tqr_os_kova(db::Database& db, const db::ListRequest& list,
                                        const QString& period, const QString& status);

// ---- the sheet of a request ("A") or an order ("B")

struct WorkOrderSheet {
    QString caller = QStringLiteral("B");
    QString company, companyName;
    QString openingDate, openingTime; // as typed on the calling form
    qint64 number = 0;
    int type = -1;
    QString vehicle, vehicleDescription;
    Fixed chassisKm;
    QString driver, driverName;
    QString reviser, reviserName;
    int temperature = 0, airPressure = 0, oilPressure = 0;
    QString lastRevision, lastExecutor, lastRevisionDate;
};
printing::report::PageModel Tqr_ss(db::Database& db, const WorkOrderSheet& sheet);

} // namespace maintenance
