#pragma once

#include "garage/garage.h"

#include <QDate>

namespace db {
class Database;
}

namespace garage {

// What the maintenance reports read beside the work orders of a generated garage: the defects
// reported on each order opened in the last `days` days, the hours its executors booked, the
// attendance of the maintenance staff on every one of those days, and a timetable of trips for
// every active vehicle over `timetableDays` days from `timetableFrom`.
struct HistorySize {
    int days = 365;
    int timetableDays = 30;
    QDate timetableFrom;
};

struct HistoryTotals {
    qint64 defects = 0;
    qint64 bookedHours = 0;
    qint64 attendance = 0;
    qint64 trips = 0;
};

// Adds them to a database that `generate` filled with `size` (its work orders on).
HistoryTotals generateMaintenanceHistory(db::Database& db, const Size& size,
                                         const HistorySize& history);

} // namespace garage
