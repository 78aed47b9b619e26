#pragma once

#include "core/fixed.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Database;
}

// The km, diesel, top-up and water of each vehicle and day of a period.
namespace reports::fuel::con_med {

struct Params {
    QDate dat1, dat2;
    bool consolidar = false;
    bool byVehicle = false;
    QString car;           // "Por Veículo": the vehicle
    ReportSession session; // whom the report runs for
};

struct FuellingLine {
    QDate dat;
    QString car;
    Fixed km, diesel, rep, water;
};

// Nothing when the parameters are incomplete (a date missing, or "Por Veículo" without a
// vehicle).
QList<FuellingLine> lines(db::Database& db, const Params& p);

} // namespace reports::fuel::con_med
