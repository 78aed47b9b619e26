/*
 * Turns the fuellings of the last days into shift rows in RECTROCA. Drivers and lines are first
 * gathered per company, then the km are summed per company, vehicle and day, and one pass over
 * these sums writes one or two rows for each. A single counter picks the driver and the line and
 * decides whether there is an evening shift. No random numbers are drawn, so the same tables give
 * the same rows.
 */
#include "garage/shifts.h"

#include "db/query.h"
#include "garage/batch_insert.h"

#include <QHash>
#include <QVector>
#include <cmath>

namespace garage {

namespace {

struct FuelledDay {
    QString company, car;
    QDate day;
    double km;
};

// Each list keeps the order of the query's rows, so the ORDER BY fixes which code an index picks.
QHash<QString, QStringList> codesByCompany(db::Database& db, const QString& sql) {
    QHash<QString, QStringList> out;
    db::Query q(db);
    q.exec(sql);
    while (q.next())
        out[q.text(0)].append(q.text(1));
    return out;
}

} // namespace

qint64 generateShifts(db::Database& db, const Size& size, int days) {
    const QHash<QString, QStringList> drivers = codesByCompany(
        db, QStringLiteral("SELECT F_EMP, F_COD FROM FREFUNCI WHERE F_GR = 2 ORDER BY F_EMP, "
                           "F_COD"));
    const QHash<QString, QStringList> lines = codesByCompany(
        db, QStringLiteral("SELECT L_EMP, L_COD FROM RECLINHA ORDER BY L_EMP, L_COD"));
    // Read first: the rows are then sent on the same connection.
    QVector<FuelledDay> fuelled;
    {
        db::Query q(db);
        // The bound date is the first day counted: with 365 days it lies 364 days before lastDay.
        q.exec(QStringLiteral("SELECT A_EMP, A_CAR, A_DAT, SUM(A_HKM) FROM MANABAST WHERE A_DAT "
                              ">= ? GROUP BY A_EMP, A_CAR, A_DAT ORDER BY A_DAT, A_EMP, A_CAR"),
               {size.lastDay.addDays(1 - days)});
        while (q.next())
            fuelled.append({q.text(0), q.text(1), q.date(2), q.value(3).toDouble()});
    }
    // Nothing else runs on the connection while they are written: streamed.
    BatchInsert shifts(
        db, "RECTROCA",
        {"T_EMP", "T_DAT", "T_CAR", "T_MOT", "T_LIN", "T_KM", "T_KMI", "T_HIN", "T_HFI"},
        BatchInsert::Sending::Streamed);
    CommitEvery batches(db, size.rowsPerTransaction, {&shifts});
    qint64 turn = 0;
    for (const FuelledDay& f : fuelled) {
        const QStringList& d = drivers.value(f.company);
        const QStringList& l = lines.value(f.company);
        // An empty list would make the modulo below divide by zero. A skipped vehicle and day
        // leaves turn as it is.
        if (d.isEmpty() || l.isEmpty() || f.km <= 0)
            continue;
        const bool twoShifts = turn % 2 == 0;
        const double operational = std::round(f.km * 0.95);
        // 200 km fuelled give 190 operational: 114 in the morning and 76 in the evening. The
        // evening takes the remainder, so rounding loses nothing.
        const double morning = twoShifts ? std::round(operational * 0.6) : operational;
        shifts.add({f.company, f.day, f.car, d.at(turn % d.size()), l.at(turn % l.size()), morning,
                    0.0, "05:00", "13:00"});
        batches.wrote();
        if (twoShifts) {
            shifts.add({f.company, f.day, f.car, d.at((turn + 1) % d.size()),
                        l.at((turn + 1) % l.size()), operational - morning, 2.0, "13:00", "21:30"});
            batches.wrote();
        }
        ++turn;
    }
    batches.finish();
    return shifts.rows();
}

} // namespace garage
