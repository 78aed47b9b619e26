#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <array>

namespace db {
class Database;
}

// Consumption statistics by period: the vehicles walked in the order of up to six chosen
// references, a band for level k each time the values of levels 1..k change, with the km, fuel
// and top-up oil of every vehicle sharing those values.
namespace reports::fuel::period_consumption {

struct Params {
    QDate dat, dat2;
    VehicleCondition condicao = VehicleCondition::Active;
    bool consolidar = false;
    // The references (indices of references::all()) of levels 1..n, at most six.
    QList<int> levels;
    // Font and background colour of each level row, whichever reference holds it.
    std::array<QColor, 6> font{Qt::black, Qt::black, Qt::black, Qt::black, Qt::black, Qt::black};
    std::array<QColor, 6> background{Qt::white, Qt::white, Qt::white,
                                     Qt::white, Qt::white, Qt::white};
    ReportSession session; // whom the report runs for
};

// The page header's geometry in design pixels for n levels: its height, the height of the block
// "NO PERÍODO" and the top of the column headings (with one level they go on the row under it).
struct HeaderGeometry {
    int height, block, headings;
};
HeaderGeometry headerGeometry(int levels);

// Tqr_consumo.
LayoutRun graphic(db::Database& db, const Params& p);

} // namespace reports::fuel::period_consumption
