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

// Hours booked on the work orders closed each day against the hours of the attendance records,
// per maintenance staff member and day, optionally with the services of those orders, closing
// with a summary per job function. The session's DVOCOMPARA_TEMP rows hold the comparison; the
// layout prints them.
namespace reports::maintenance::order_and_worked_hours {

struct Params {
    QDate dat, dat2;
    QString datText, dat2Text;
    bool analytic = false;
    QString reg1, reg2, fun1, fun2;
    QString scratchKey;    // the DVOCOMPARA_TEMP session key; empty: this program's
    ReportSession session; // whom the report runs for
};

// m minutes as hours plus minutes / 100 (90 -> 1.30); nothing below 1 minute.
Fixed hoursOf(qint64 minutes);

// Replaces the session's rows in one transaction; a malformed attendance time of a listed staff
// member stops the run, leaving the rows as they were, with the conversion error. `progress` gets
// (done, total) staff.
void gerarComparativo(db::Database& db, const Params& p,
                      const std::function<void(int done, int total)>& progress = {});

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::order_and_worked_hours
