#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// Km, diesel and km per litre per bus line and vehicle: each day's fuellings of a vehicle split
// over the lines it ran that day, kept in REL_KM_LITRO_LINHA per company and user.
namespace reports::fuel::line_km_per_litre {

struct Params {
    QDate dat, dat2;
    QString car1, car2; // vehicle range as typed
    bool resumo = false;
    ReportSession session; // whom the report runs for
};

// The client whose lines come from the ticketing maps.
inline const QString MapClient = QStringLiteral("VILAR DORNE");

// Replaces the user's rows of the company in one transaction (a failure leaves them as they
// were). `progress` gets the day's number from 1.
void fill(db::Database& db, const Params& p, const std::function<void(int day)>& progress = {});

LayoutRun graphic(db::Database& db, const Params& p);

} // namespace reports::fuel::line_km_per_litre
