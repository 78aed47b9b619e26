#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// The tachograph occurrences of a period with the description of their occurrence type: text
// report 016 or the graphic listing with its count.
namespace reports::maintenance::tachograph_occurrences {

inline constexpr int Spool = 16;

enum class SortOrder { Date, Vehicle, Occurrence, Line, Driver };
enum class Kind { Operational, Maintenance, All };

struct Params {
    QDate dat1, dat2;
    QString car1, car2, mot1, mot2, lin1, lin2, oco1, oco2;
    Kind tipo = Kind::Operational;
    SortOrder ordem = SortOrder::Date;
    bool consolidar = false;
    ReportSession session; // whom the report runs for
};

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::tachograph_occurrences
