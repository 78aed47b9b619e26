#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QString>

namespace db {
class Database;
}

// How long a revision holds: for each active vehicle of the current company, the km run between
// its last closed work order with the revision service and the first later one with a service of
// the chosen sectors (a failure), with the average over the vehicles revised.
namespace reports::maintenance::revision_efficacy {

struct Params {
    QString cod; // the revision service
    QString set1, set2;
    ReportSession session; // whom the report runs for
};

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::revision_efficacy
