#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/fuel/shared/months.h"

namespace db {
class Database;
}

// Litres of diesel of each vehicle in each chosen month of a year, with the fleet's monthly
// totals, each month's share and its daily average.
namespace reports::fuel::monthly_diesel {

struct Params {
    int year = 0;
    months::Boxes boxes{};
    bool ativos = false;     // only vehicles in condition "A"
    bool consolidar = false; // vehicles of every company, each with its own company's fuellings
    ReportSession session;   // whom the report runs for
};

LayoutRun graphic(db::Database& db, const Params& p);

} // namespace reports::fuel::monthly_diesel
