#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// What the demo garage adds to the synthetic garage so that every built form has something to
// show, alter and delete. Each part fills the rows of one subsystem's forms; createDemoData runs
// them in the order of demoParts(), after the synthetic garage, in one transaction each.
namespace garage {

// A vehicle of the synthetic garage as the parts see it.
struct DemoVehicle {
    QString company, code;
    bool active = true;
    QString chassis, engineBrand;
    double km = 0;
};

// The garage the parts add to: its companies, its vehicles (company, then code order) and the
// day the demo is made.
struct DemoGarage {
    QStringList companies;
    QList<DemoVehicle> vehicles;
    QDate today;
};

struct DemoPart {
    const char* name;
    std::function<void(db::Database&, const DemoGarage&)> fill;
};

// Components mounted and in stock, and batteries.
void addDemoFleet(db::Database& db, const DemoGarage& garage);
// Services executed with others and services grouped under the periodic revisions.
void addDemoMaintenance(db::Database& db, const DemoGarage& garage);
// A few work orders of the first company: open ones with their reported defects and closed ones
// with an executed service each.
void addDemoWorkOrders(db::Database& db, const DemoGarage& garage);
// A few open service requests of the first company with their reported defects.
void addDemoServiceRequests(db::Database& db, const DemoGarage& garage);
// Monitoring units and fire extinguishers (on the first vehicles, with their movements, and in
// stock) and the workshop's equipment with its periodic services.
void addDemoEquipment(db::Database& db, const DemoGarage& garage);
// Fuel prices of the first company: a past period and the current one.
void addDemoFuel(db::Database& db, const DemoGarage& garage);
// Four weeks of stock issues to the vehicles of every company, for the cost reports.
void addDemoCost(db::Database& db, const DemoGarage& garage);
// A month of breakdowns and of drivers' defect communications, complaints on the vehicles of
// the open work orders, revisions booked, tachograph types, shifts and occurrences, retained
// and impeded vehicles, an engine rebuild and an exchange, and a week of fleet events.
void addDemoFollowUp(db::Database& db, const DemoGarage& garage);

// The demo's closed orders booked to maintenance staff with their attendance, and stock items
// issued to the open requests, for the maintenance reports.
void addDemoReportData(db::Database& db, const DemoGarage& garage);

// A month of shifts with km on the first company's fuelled days, drivers and lines in turn.
void addDemoShifts(db::Database& db, const DemoGarage& garage);
// Two saved layouts of the configurable vehicle listing, so its outputs can be tried at once.
void addDemoVehicleListings(db::Database& db, const DemoGarage& garage);

// Every part, in the order they run.
const QList<DemoPart>& demoParts();

} // namespace garage
