#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/registry/costs/cost_data.h"

#include <QDate>

namespace db {
class Database;
}

// The operating cost of each vehicle of the current company in a period: fuel and oil priced by
// the day's prices, stock issues by division type, km, km per litre and cost per km.
namespace reports::registry::vehicle_cost {

struct Params {
    QDate dat1, dat2;
    QString dat1Text, dat2Text;
    cost::VehicleFilter filter;
    int lay = 0; // 0 "Modelo 1", 1 "Modelo 2"
    // Division types counted: "1", "2", "3", "4", "9".
    bool tipo1 = true, tipo2 = true, tipo3 = true, tipo4 = true, tipo9 = true;
    ReportSession session; // whom the report runs for
};

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::registry::vehicle_cost
