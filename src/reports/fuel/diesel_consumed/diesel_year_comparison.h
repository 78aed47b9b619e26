#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/fuel/shared/months.h"

#include <array>
#include <optional>

namespace db {
class Database;
}

// Diesel per month of a year against the year before: the figures are stored as one row of
// MAN_DIESEL_CONSUMIDO per company and year, which the layout reads back.
namespace reports::fuel::diesel_year_comparison {

struct Params {
    int year = 0;
    months::Boxes boxes{}; // months of the typed year; the year before always has twelve
    bool consolidar = false;
    ReportSession session; // whom the report runs for
};

// One year of the stored row: twelve months, the total and the monthly average.
struct Year {
    std::array<Fixed, 12> months{};
    Fixed total, average;
};

struct StoredYears {
    Year before, typed;
};

// Sums both years and replaces the company's row of the year in one transaction (no row when
// both totals are zero). A failure leaves the row as it was.
void fill(db::Database& db, const Params& p);
// The stored row of the company and the year.
std::optional<StoredYears> read(db::Database& db, const QString& company, int year);

LayoutRun graphic(db::Database& db, const QString& company, int year);

} // namespace reports::fuel::diesel_year_comparison
