#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// The services executed on the work orders closed in a period, counted per vehicle of the current
// company and service type (normal, revision, revision task): text report 831 or the graphic
// index. Support vehicles are never listed, nor vehicles without a service.
namespace reports::maintenance::service_index {

inline constexpr int Spool = 831;

struct Params {
    QDate dat1, dat2;
    QString dat1Text, dat2Text;
    bool intermunicipal = true; // lin1
    bool municipal = true;      // lin2
    ReportSession session;      // whom the report runs for
};

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::service_index
