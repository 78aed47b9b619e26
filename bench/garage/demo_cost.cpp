#include "garage/demo_parts.h"
#include "garage/stock_issues.h"

namespace garage {

// Four weeks of stock issued to every demo vehicle, each to its own company, so that the cost
// reports have parts, outside services, lubricants, tyres and others to price beside the
// fuellings of the same days (the fuel prices come with the fuel part).
void addDemoCost(db::Database& db, const DemoGarage& g) {
    QList<IssueVehicle> vehicles;
    for (const DemoVehicle& v : g.vehicles)
        vehicles.append({v.company, v.code});
    const QDate lastDay = g.today.addDays(-1);
    addStockIssues(db, vehicles, lastDay.addDays(-27), lastDay, 15, 23);
}

} // namespace garage
