#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QString>
#include <functional>

namespace db {
class Database;
}

// The batteries of the current company by condition: text report 026 and its layout.
namespace reports::registry::battery_listing {

inline constexpr int Spool = 26;

struct Params {
    int condicao = 5; // "0" to "4"; 5 every condition
    int ordem = 0;    // number, make, type, vehicle
    bool condensed = true;
    ReportSession session; // whom the report runs for
};

// "Estoque", "Carro", "Reformador", "Sucata", "Vendida"; blank for any other code.
QString conditionLabel(const QString& code);

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});
LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::registry::battery_listing
