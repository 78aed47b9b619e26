#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

// The operating cost of one month of the current company per fleet model and type: diesel and
// top-up oil priced by the day's prices, tyres and parts issued from stock, km and cost per km.
namespace reports::registry::fleet_cost {

struct Params {
    int mes = 0; // 0 January
    QString ano; // four digits
    QString monthText;
    ReportSession session; // whom the report runs for
};

// The month's first day and its last, reached by stepping on from the 28th; throws the
// conversion error when the year makes no date.
std::pair<QDate, QDate> month(int mes, const QString& ano);

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::registry::fleet_cost
