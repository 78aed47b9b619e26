#pragma once

#include "reports/base/layout_run.h"
#include "reports/registry/costs/cost_data.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// The maintenance cost of each vehicle in up to three periods side by side: stock issues of the
// divisions that count as cost.
namespace reports::registry::maintenance_cost {

struct CostPeriod {
    QDate first, last;
};

struct Params {
    std::optional<CostPeriod> periods[3]; // only complete periods
    cost::VehicleFilter filter;
    bool consolidar = false;
    bool byCompany = false; // "Por Ordem de Empresa"
    ReportSession session;  // whom the report runs for
};

// The divisions that do not count as cost, as the form lists them ("01-02  DESCRIPTION").
QStringList exceptions(db::Database& db);

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::registry::maintenance_cost
