#include "db/query.h"
#include "garage/batch_insert.h"
#include "garage/demo_parts.h"

#include <QHash>
#include <cmath>

namespace garage {

void addDemoShifts(db::Database& db, const DemoGarage& g) {
    // Every fuelled day of the first company's first active vehicles gets two shifts, run by
    // drivers in turn on the company's lines, so that the reports by driver and by line, and the
    // operational against real km, have rows over the whole month.
    const QString company = g.companies.value(0);
    QStringList vehicles;
    for (const DemoVehicle& v : g.vehicles)
        if (v.company == company && v.active && vehicles.size() < 8)
            vehicles << v.code.trimmed();
    QStringList drivers, lines;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F_COD FROM FREFUNCI WHERE F_EMP = ? AND F_GR = 2 ORDER BY F_COD"),
           {company});
    while (q.next())
        drivers << q.text(0);
    q.exec(QStringLiteral("SELECT L_COD FROM RECLINHA WHERE L_EMP = ? ORDER BY L_COD"), {company});
    while (q.next() && lines.size() < 4)
        lines << q.text(0);
    if (vehicles.isEmpty() || drivers.isEmpty() || lines.isEmpty())
        return;
    q.exec(QStringLiteral("SELECT A_CAR, A_DAT, SUM(A_HKM) FROM MANABAST WHERE A_EMP = ? AND "
                          "A_DAT < ? GROUP BY A_CAR, A_DAT ORDER BY A_DAT, A_CAR"),
           {company, g.today.addDays(-1)});
    BatchInsert shifts(
        db, "RECTROCA",
        {"T_EMP", "T_DAT", "T_CAR", "T_MOT", "T_LIN", "T_KM", "T_KMI", "T_HIN", "T_HFI"});
    int turn = 0;
    while (q.next()) {
        const int vehicle = int(vehicles.indexOf(q.text(0).trimmed()));
        const double km = q.value(2).toDouble();
        if (vehicle < 0 || km <= 0)
            continue;
        // The operational km falls a little short of the odometer's.
        const double morning = std::round(km * 0.6);
        const double evening = std::round(km * 0.35);
        shifts.add({company, q.date(1), q.text(0), drivers.at(turn % drivers.size()),
                    lines.at(vehicle % lines.size()), morning, 0, "05:00", "13:00"});
        shifts.add({company, q.date(1), q.text(0), drivers.at((turn + 1) % drivers.size()),
                    lines.at((vehicle + 1) % lines.size()), evening, 2, "13:00", "21:30"});
        ++turn;
    }
    shifts.flush();
}

} // namespace garage
