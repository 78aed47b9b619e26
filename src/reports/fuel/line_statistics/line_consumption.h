#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// Km, diesel and km per litre of every bus line of all companies over a period, from each day's
// fuellings split over the lines each vehicle ran that day: spool file 328.
namespace reports::fuel::line_consumption {

struct Params {
    QDate dat, dat2;
};

inline constexpr int SpoolNumber = 328;

// `status` receives what the run is doing.
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {},
               const std::function<void(const QString&)>& status = {});

} // namespace reports::fuel::line_consumption
