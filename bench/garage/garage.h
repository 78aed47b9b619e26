#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

// A synthetic garage: companies, parameters, catalogues, vehicles with their km plan, staff,
// bus lines, tanks and pumps, and a period of daily fuellings. The same size and seed always
// give the same rows.
namespace garage {

struct Size {
    int companies = 1;
    int vehicles = 20;  // over all companies, dealt out in turn
    int services = 15;  // at most 999
    int employees = 10; // over all companies
    int days = 30;      // of fuellings, ending on lastDay
    quint64 seed = 1;
    QDate lastDay = QDate(2024, 12, 31);
    // Rows per transaction of the long loads (vehicles, fuellings): large, since every commit
    // waits for the disk.
    int rowsPerTransaction = 200000;
    // About a work order a month per vehicle over the days, with services executed and their
    // mechanics (numbered from 1: a garage that adds work orders of its own leaves this off).
    bool workOrders = false;
    // The revenue system's shift rows over the last year of fuellings (garage/shifts.h).
    bool shifts = false;
};

// One step of the generation, as it finished.
struct Step {
    QString name;
    qint64 rows = 0;
    qint64 msecs = 0;
};
using StepReport = std::function<void(const Step&)>;

struct Totals {
    qint64 vehicles = 0;
    qint64 kmPlanRows = 0;
    qint64 employees = 0;
    qint64 fuellings = 0;
};

// The columns the generator writes that the baseline schema lacks, as "TABLE.COLUMN" (or
// "TABLE" for a missing table). Empty when the baseline has them all.
QStringList missingColumns();

// Fills a database that holds the empty baseline schema. Throws std::runtime_error when the
// size is out of range or the baseline lacks columns; database errors go through the data layer.
Totals generate(db::Database& db, const Size& size, const StepReport& report = {});

// Codes as stored: company "001", vehicle "1001" blank-filled to 8.
QString companyCode(int index);
QString vehicleCode(int index);

// The password as USUARIOS keeps it: the typed text filled with "0" on the left to 10.
QString storedPassword(const QString& typed);
// Eight random digits from the system's generator.
QString randomPassword();

struct User {
    QString code; // up to 10 characters; stored blank-filled
    QString name;
    QString password;      // as typed
    QStringList companies; // up to ten company codes
};
// A released user with every menu right.
void addUser(db::Database& db, const User& user);

} // namespace garage
