#pragma once

#include "maintenance/service_requests/revisao3.h"
#include "printing/report_model.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// The revision work orders printed from the session's MANTEMPO rows: either what the due list
// left there, or a set of revisions, vehicles and mechanics typed on the form (with
// complementary services added to each vehicle's form); three layouts.
namespace reports::maintenance::revision_work_orders {

enum class Kind { Generated, Sectorised };
enum class Layout { One, Grouping, Three };

// One typed entry of the sectorised set.
struct SectorisedEntry {
    QString emp, ser, car, exe;
};

// A complementary service as the grid holds it.
struct ComplementaryService {
    QString emp, ser, set, de1, tip, nivel, omi;
};

// The complementary service of a code, under the company of the entry it goes with; nothing
// when the service does not exist.
std::optional<ComplementaryService> complementaryService(db::Database& db, const QString& emp,
                                                         const QString& code);

// "Revisões Setorizadas": the session's MANTEMPO rows become the entries (km from the vehicle's
// plan row, 0 without one; the mechanic as a number), and with `markPending` each entry's plan row
// is marked pending on `day`; one transaction.
void storeSectorisedEntries(db::Database& db, const QList<SectorisedEntry>& entries,
                            bool markPending, const QDate& day, const QString& scratchKey = {});

// What the layouts print: the session's MANTEMPO rows of the company, within the ranges.
struct WorkOrderSelection {
    Kind tipo = Kind::Generated;
    QString se1, se2, ve1, ve2;
    QStringList obs;        // the three observation lines
    bool byService = false; // "Por Serviço" on the due list page
    QList<ComplementaryService> complementaryServices;
    ReportSession session; // its company's name with "DORNE" or "MIRVA" changes the forms
    QString scratchKey;    // empty: this program's
};

// Layout 1: the services each revision comprises, by sector; rebuilds the session's MANTEMPO2
// rows (with the complementary services) in one transaction. Prints nothing without rows.
LayoutRun layout1(db::Database& db, const WorkOrderSelection& s);

// Layout 2: the services grouped under each revision, by defect group, with ceilings, km or days
// and the action; page numbers count per vehicle.
LayoutRun layout2(db::Database& db, const WorkOrderSelection& s);

// Layout 3: the maintenance catalogue's revision sheet for the selected rows.
printing::report::PageModel layout3(db::Database& db, const WorkOrderSelection& s);

} // namespace reports::maintenance::revision_work_orders
