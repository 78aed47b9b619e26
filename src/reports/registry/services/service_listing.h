#pragma once

#include "reports/base/layout_run.h"

#include <QString>
#include <functional>

namespace db {
class Database;
}

// The catalogue of services and aggregates: text report 005 and its layout.
namespace reports::registry::service_listing {

inline constexpr int Spool = 5;

struct Params {
    int tipo = 3; // 0 "N", 1 "R", 2 "T", 3 every type
    QString set1, set2, gru1, gru2, ser1, ser2;
    bool condensed = true;
};

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});
LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::registry::service_listing
