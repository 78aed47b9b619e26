/*
 * Derives the maintenance-side rows of a generated garage from what its tables already hold:
 * orders, executors, staff, active vehicles and lines. One Random passes through the defects,
 * attendance and timetable steps in turn, so changing how many draws one step makes changes the
 * rows of the steps after it. The booked hours draw nothing and come from a single UPDATE. The
 * inserting steps add to a BatchInsert, tell CommitEvery of each row, and call finish() before
 * reading the row count.
 */
#include "garage/maintenance_history.h"

#include "db/query.h"
#include "db/transaction.h"
#include "garage/batch_insert.h"
#include "garage/random.h"

#include <QStringList>

namespace garage {

namespace {

// Returns the first column in the query's order; callers sort, because picks by position repeat
// for a seed only if the list does.
QStringList codes(db::Database& db, const QString& sql) {
    QStringList out;
    db::Query q(db);
    q.exec(sql);
    while (q.next())
        out << q.text(0);
    return out;
}

// One to three defects for each order opened on or after `first`. Without sectors or groups it
// returns before drawing anything, so attendance then starts from the first draw.
qint64 defects(db::Database& db, Random& rnd, const QDate& first) {
    const QStringList sectors =
        codes(db, QStringLiteral("SELECT S_CO FROM MANSETOR ORDER BY S_CO"));
    const QStringList groups = codes(db, QStringLiteral("SELECT G_CO FROM MANGRUPO ORDER BY G_CO"));
    if (sectors.isEmpty() || groups.isEmpty())
        return 0;
    static const QStringList descriptions = {QStringLiteral("BARULHO NA SUSPENSAO DIANTEIRA"),
                                             QStringLiteral("LUZ DO PAINEL ACESA"),
                                             QStringLiteral("VAZAMENTO DE OLEO NO MOTOR"),
                                             QStringLiteral("FREIO PUXANDO PARA A DIREITA"),
                                             QStringLiteral("PORTA TRASEIRA EMPERRADA"),
                                             QStringLiteral("MOTOR FALHANDO NA SUBIDA")};
    // "P" stands twice, so an even pick gives it in two cases out of four.
    static const QStringList natures = {QStringLiteral("P"), QStringLiteral("P"),
                                        QStringLiteral("I"), QStringLiteral("F")};
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_OSE, M_TIP FROM MANMOVIM WHERE M_DAB >= ? ORDER BY M_OSE"),
           {first});
    BatchInsert rows(db, QStringLiteral("MANDEFEI"),
                     {"D_OSE", "D_SEQ", "D_SET", "D_GRU", "D_TIP", "D_DES", "D_NAT", "D_DEF"});
    CommitEvery batches(db, CommitRows, {&rows});
    while (q.next()) {
        const qint64 order = q.integer(0);
        // The count is drawn once, in the initialiser, and the numbering restarts at 1 for each
        // order.
        for (int seq = 1, n = rnd.between(1, 3); seq <= n; ++seq) {
            // The braces evaluate from left to right, so the draws come in a fixed order: sector,
            // group, description, nature.
            rows.add({order, seq, rnd.pick(sectors), rnd.pick(groups), q.integer(1),
                      rnd.pick(descriptions), rnd.pick(natures), 0});
            batches.wrote();
        }
    }
    batches.finish();
    return rows.rows();
}

// The executors' hours: from the order's opening to its closing day, set-based.
qint64 bookedHours(db::Database& db, const QDate& first) {
    db::Transaction t(db);
    db::Query q(db);
    // Each subquery must find a single order, so M_OSE has to be unique. The rows are chosen by
    // the order's opening day; where M_DFE is null, X_DFI becomes null too.
    q.exec(QStringLiteral("UPDATE MANEXECU SET X_DIN = (SELECT M_DAB FROM MANMOVIM WHERE M_OSE = "
                          "X_OSE), X_HIN = '08:00', X_DFI = (SELECT M_DFE FROM MANMOVIM WHERE "
                          "M_OSE = X_OSE), X_HFI = '11:30' WHERE X_OSE IN (SELECT M_OSE FROM "
                          "MANMOVIM WHERE M_DAB >= ?)"),
           {first});
    const qint64 rows = q.rowsAffected();
    t.commit();
    return rows;
}

qint64 attendance(db::Database& db, Random& rnd, const QDate& first, const QDate& last) {
    struct Member {
        QString company, code;
    };
    QList<Member> staff;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT FP_EMP, FP_COD FROM FOLFUNCI JOIN FOLFUNCA ON F_CO = FP_FUN AND "
                          "F_GR = 4 JOIN FOLCONDI ON C_CO = FP_CON AND C_AT = 0 ORDER BY FP_EMP, "
                          "FP_COD"));
    while (q.next())
        staff.append({q.text(0), q.text(1)});
    BatchInsert rows(db, QStringLiteral("FREDIARI"), {"D_EMP", "D_DAT", "D_COD", "D_CHO"});
    CommitEvery batches(db, CommitRows, {&rows});
    // Both ends are included; if `last` lies before `first`, nothing is written.
    for (QDate day = first; day <= last; day = day.addDays(1))
        for (const Member& m : staff) {
            // A day off leaves no row and skips the draw of the time below.
            if (rnd.chance(10)) // a day off
                continue;
            // Minutes after midnight: 360 to 540, that is 06:00 to 09:00.
            rows.add({m.company, day, m.code, hhmm(rnd.between(6 * 60, 9 * 60))});
            batches.wrote();
        }
    batches.finish();
    return rows.rows();
}

// Each active vehicle keeps one line for the whole period and makes two to four trips a day.
qint64 timetable(db::Database& db, Random& rnd, const QDate& from, int days) {
    struct Vehicle {
        QString company, code;
    };
    QList<Vehicle> vehicles;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_EMP, C_COD FROM MANCARRO WHERE C_CON = 'A' ORDER BY C_EMP, "
                          "C_COD"));
    while (q.next())
        vehicles.append({q.text(0), q.text(1)});
    const QStringList lines =
        codes(db, QStringLiteral("SELECT DISTINCT L_COD FROM RECLINHA ORDER BY L_COD"));
    if (lines.isEmpty())
        return 0;
    BatchInsert rows(db, QStringLiteral("BILHORAR"), {"H_EMP", "H_CAR", "H_DAT", "H_LIN", "H_SEN"});
    CommitEvery batches(db, CommitRows, {&rows});
    for (const Vehicle& v : vehicles) {
        const QString line = rnd.pick(lines);
        for (int d = 0; d < days; ++d)
            for (int trip = rnd.between(2, 4); trip > 0; --trip) {
                rows.add({v.company, v.code, from.addDays(d), line,
                          trip % 2 ? QStringLiteral("I") : QStringLiteral("V")});
                batches.wrote();
            }
    }
    batches.finish();
    return rows.rows();
}

} // namespace

HistoryTotals generateMaintenanceHistory(db::Database& db, const Size& size,
                                         const HistorySize& history) {
    // The offset gives these steps a sequence other than the one size.seed itself starts.
    Random rnd(size.seed + 20);
    // The period includes lastDay: 1 day starts on lastDay itself, 365 days start 364 days before
    // it.
    const QDate first = size.lastDay.addDays(1 - history.days);
    HistoryTotals t;
    t.defects = defects(db, rnd, first);
    t.bookedHours = bookedHours(db, first);
    t.attendance = attendance(db, rnd, first, size.lastDay);
    // An unset date leaves trips at 0. Running last, the timetable can be switched on or off
    // without changing the rows of the other steps.
    if (history.timetableFrom.isValid())
        t.trips = timetable(db, rnd, history.timetableFrom, history.timetableDays);
    return t;
}

} // namespace garage
