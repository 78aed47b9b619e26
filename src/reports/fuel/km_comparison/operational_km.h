#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// Operational km of the shift rows against the km of the fuellings, per vehicle: spool file 775
// or the layout.
namespace reports::fuel::operational_km {

struct Params {
    QDate dat, dat2;
    bool consolidar = false;
    ReportSession session; // whom the report runs for
};

inline constexpr int SpoolNumber = 775;

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

LayoutRun graphic(db::Database& db, const Params& p);

} // namespace reports::fuel::operational_km
