#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// Km per litre of each driver on each chassis model: the summary layout (one row per payroll
// employee, at most 13 chassis columns), the detailed layout (a row per driver, day and vehicle)
// and the summary text file 321. A (vehicle, day) counts once for a driver who drove it that day.
namespace reports::fuel::driver_km_per_litre {

enum Figure { Km = 0, Diesel = 1, Average = 2 };
enum SortOrder { CentreThenNumber = 0, CentreThenName = 1, Number = 2, Name = 3 };

inline constexpr int SpoolNumber = 321;
inline constexpr int Columns = 13;

struct Params {
    QDate dat, dat2;
    int apresentar = Average;
    int ordem = Number;
    QString c1, c2, r1, r2, n1, n2; // ranges of the chosen order, as typed
    bool consolidar = true;
    bool condensed = true; // the text file's printer codes
    // P_MOT "S": the text file finds a driver's fuellings by the driver named on them.
    bool driverAtFuelling = false;
    ReportSession session; // whom the report runs for
};

LayoutRun summary(db::Database& db, const Params& p);  // Tqr_km_mot
LayoutRun detailed(db::Database& db, const Params& p); // Tqr_km_mot2
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

} // namespace reports::fuel::driver_km_per_litre
