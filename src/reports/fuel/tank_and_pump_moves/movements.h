#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// The daily readings of one pump (spool file 018) and the daily ledger of one tank (spool file
// 017), with their layouts.
namespace reports::fuel::movements {

struct Params {
    QDate dat1, dat2;
    QString code;             // pump or tank
    bool consolidar2 = false; // pump layout: vehicles' litres of every company
    ReportSession session;    // whom the report runs for
};

inline constexpr int PumpSpool = 18;
inline constexpr int TankSpool = 17;

// Litres the meter measured from `start` to `end`: the meter wraps at 1,000,000.
Fixed metered(Fixed start, Fixed end);
// "dom", "seg", ... "sab".
QString weekday(const QDate& date);

void writePump(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});
LayoutRun pumpLayout(db::Database& db, const Params& p);

void writeTank(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});
LayoutRun tankLayout(db::Database& db, const Params& p);

} // namespace reports::fuel::movements
