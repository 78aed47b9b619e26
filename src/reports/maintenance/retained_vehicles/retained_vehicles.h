#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Database;
}

// The technically retained vehicles of a period: the detailed listing, or the summary per sector
// and defect group closing with the table of counts per garage and shift.
namespace reports::maintenance::retained_vehicles {

struct Params {
    std::optional<QDate> dat1, dat2;
    QString gar;         // empty: every garage
    QString turno = "T"; // "1", "2", "3"; "T": every shift
    QString area;        // "M", "T", "A"; empty: every area
    bool consolidar = true;
    ReportSession session; // whom the report runs for
};

LayoutRun listagem(db::Database& db, const Params& p);
LayoutRun resumo(db::Database& db, const Params& p);

} // namespace reports::maintenance::retained_vehicles
