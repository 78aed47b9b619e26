#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

namespace db {
class Database;
}

// A month's grid of vehicles against days: diesel, km, top-up oil or km per litre of each day,
// a total per vehicle and a total row per day.
namespace reports::fuel::vehicle_days_grid {

enum Figure { DieselUsed = 0, KmRun = 1, KmPerLitre = 2, TopUpOil = 3 };

struct Params {
    int month = 1;
    int year = 2000;
    int figure = KmPerLitre;
    bool consolidar = false; // vehicles of every company, each with its own company's fuellings
    ReportSession session;   // whom the report runs for
};

// Tqr_media_mensal (two lines of days per vehicle) or, for km per litre, Tqr_media_mensal2.
LayoutRun graphic(db::Database& db, const Params& p);

} // namespace reports::fuel::vehicle_days_grid
