#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QString>
#include <functional>

namespace db {
class Database;
}

// The component register in one condition: text report 013 and its layout.
namespace reports::registry::component_listing {

inline constexpr int Spool = 13;
// The condition of components mounted on a vehicle: only then the band and the service count.
inline constexpr int NoVeiculo = 1;

struct Params {
    int condicao = 0; // M_CON 0 to 4
    bool consolidated = false;
    QString mot1, mot2;
    bool byVehicle = false;
    QString tipo; // T_CO; empty: every type
    QString ser;
    QString serviceDescription;
    Fixed fai, mar;
    bool condensed = true;
    ReportSession session; // whom the report runs for
};

// Marked when the band is above 0 and |km - band| is within the margin.
bool inBand(Fixed km, Fixed fai, Fixed mar);

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});
LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::registry::component_listing
