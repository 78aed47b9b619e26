#pragma once

#include "followup/fleet_events/fleet_events.h"
#include "printing/chart.h"
#include "printing/report_model.h"

#include <QList>
#include <QStringList>

namespace db {
class Database;
}

// The fleet events drawn and printed: the year's chart and the monthly report.
namespace followup {

// The chart of a year: five line series, one point per month that had any event, labelled
// "mm/yyyy"; `title` its lines.
printing::chart::Spec eventsChart(db::Database& db, int year, const QStringList& title = {});
// "Eventos de Frota": one line per month ("Jan / 2024", the five counts, blank below 1, and the
// month's total, printed also when 0), then "TOTAL" with the period's sums (blank when 0).
printing::report::Report eventsReport();
printing::report::PageModel eventsPages(const QList<EventMonth>& months);

} // namespace followup
