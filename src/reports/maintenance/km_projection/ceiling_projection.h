#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QString>
#include <functional>

namespace db {
class Database;
}

// The date on which the km run since the last execution of each service of the active vehicles'
// km plans will reach its ceiling, walking each vehicle's future trips in the timetable: the
// session's MANTEMPO rows, then the graphic projection.
namespace reports::maintenance::ceiling_projection {

struct Params {
    QString car1, car2, ser1, ser2;
    bool byService = false;
    QString scratchKey;    // the MANTEMPO session key; empty: this program's
    ReportSession session; // whom the report runs for
};

// Replaces the session's MANTEMPO rows in one transaction; a failure leaves the previous rows and
// propagates.
void fill(db::Database& db, const Params& p, const std::function<void(int, int)>& progress = {});

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::ceiling_projection
