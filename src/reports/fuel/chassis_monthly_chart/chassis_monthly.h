#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/fuel/shared/months.h"

#include <QStringList>

namespace db {
class Database;
}

// The vehicles of one chassis model compared over chosen months of a year by one indicator. The
// month figures are kept in MAN_CONSUMO_MENSAL per company and user; the layout condenses them.
namespace reports::fuel::chassis_monthly {

enum Indicator { KmRun = 0, Diesel = 1, KmPerLitre = 2 };

struct Params {
    int year = 0;
    months::Boxes boxes{};
    QString chassis; // C_CMA
    int indicador = KmPerLitre;
    ReportSession session; // whom the report runs for
};

// The company's km and diesel of the chosen months, every vehicle counted.
struct FleetTotals {
    Fixed km, diesel;
};

// "C_CO - C_MA - C_MO" for each chassis model of the shared registry, by code.
QStringList chassisItems(db::Database& db);

// Replaces the user's rows of the company in one transaction (a failure leaves them as they
// were) and returns the company's totals.
FleetTotals fill(db::Database& db, const Params& p);

LayoutRun graphic(db::Database& db, const Params& p, const FleetTotals& fleet);

} // namespace reports::fuel::chassis_monthly
