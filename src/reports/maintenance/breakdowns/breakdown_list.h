#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The breakdown occurrences, one line each with the description of their breakdown type and, on
// request, the closing description: text report 591 or the graphic listing.
namespace reports::maintenance::breakdown_list {

inline constexpr int Spool = 591;

enum class SortOrder { Date, Vehicle, Driver, Occurrence };

struct Params {
    SortOrder ordem = SortOrder::Date;
    std::optional<QDate> dat1, dat2;
    QString car1, car2, mot1, mot2, oco1, oco2;
    QString evento; // "P", "I", "S"; empty: every event
    int tipo = -1;  // 0..3; -1: every type
    bool detalhado = false;
    bool consolidar = false;
    bool condensed = true;
    ReportSession session; // whom the report runs for
};

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

LayoutRun layout(db::Database& db, const Params& p);

// The texts of an event and an occurrence type in the graphic listing (blank when unknown).
QString eventText(const QString& code);
QString occurrenceTypeText(int type);

} // namespace reports::maintenance::breakdown_list
