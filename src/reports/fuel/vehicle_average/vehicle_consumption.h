#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// Consumption per vehicle over a period, optionally only the vehicles whose km per litre lies a
// percentage below or above their standard: spool file 010 or the two-column layout.
namespace reports::fuel::vehicle_consumption {

using Params = ConsumptionFilter;

inline constexpr int SpoolNumber = 10;

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

LayoutRun graphic(db::Database& db, const Params& p);

} // namespace reports::fuel::vehicle_consumption
