/*
 * Gives closed work a person and open work some material, starting from rows already in the
 * database. Staff and closed order services are read first and paired into MANEXECU and FREDIARI;
 * after that, stock items are issued in ESTMOVIM to the orders still open. The orders must
 * therefore exist before this runs. Without staff the first half is skipped and the issues are
 * still made.
 */
#include "db/query.h"
#include "garage/batch_insert.h"
#include "garage/demo_parts.h"

#include <QStringList>

namespace garage {

// What the maintenance reports need besides the orders and requests of the other parts: the
// demo's closed orders of the first company booked to its maintenance staff, with their
// attendance on those days, and stock items issued to its requests.
void addDemoReportData(db::Database& db, const DemoGarage& g) {
    const QString company = g.companies.value(0);
    QStringList staff;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT FP_COD FROM FOLFUNCI JOIN FOLFUNCA ON F_CO = FP_FUN AND F_GR = 4 "
                          "JOIN FOLCONDI ON C_CO = FP_CON AND C_AT = 0 WHERE FP_EMP = ? ORDER BY "
                          "FP_COD"),
           {company});
    while (q.next() && staff.size() < 2)
        staff << q.text(0);
    struct Order {
        qint64 number;
        QString service;
        QDate closed;
    };
    // One entry per order and service, so an order with three services takes three of the six
    // places.
    QList<Order> closed;
    q.exec(QStringLiteral("SELECT M_OSE, E_SER, M_DFE FROM MANMOVIM JOIN MANSEXEC ON E_OSE = M_OSE "
                          "WHERE M_EMP = ? AND M_DFE >= ? ORDER BY M_DFE DESC, M_OSE, E_SER"),
           {company, g.today.addDays(-7)});
    while (q.next() && closed.size() < 6)
        closed.append({q.integer(0), q.text(1), q.date(2)});
    if (!staff.isEmpty()) {
        BatchInsert executors(db, "MANEXECU",
                              {"X_OSE", "X_SER", "X_EXE", "X_DIN", "X_HIN", "X_DFI", "X_HFI"});
        QList<std::pair<QString, QDate>> days;
        for (int i = 0; i < closed.size(); ++i) {
            const Order& o = closed.at(i);
            // With two people the remainder also settles the shift: the first gets the mornings,
            // the second the afternoons.
            const QString who = staff.at(i % staff.size());
            executors.add({o.number, o.service, who, o.closed, i % 2 ? "13:00" : "08:00", o.closed,
                           i % 2 ? "16:30" : "11:45"});
            // Two services by one person on one day give a single attendance row.
            if (!days.contains(std::pair{who, o.closed}))
                days.append({who, o.closed});
        }
        executors.flush();
        BatchInsert attendance(db, "FREDIARI", {"D_EMP", "D_DAT", "D_COD", "D_CHO"});
        for (const auto& [who, day] : days)
            attendance.add({company, day, who, "08:00"});
        attendance.flush();
    }

    // Two stock items issued to each open request of the first company.
    QStringList items;
    q.exec(QStringLiteral("SELECT M_CO FROM ESTMATER ORDER BY M_CO"));
    while (q.next() && items.size() < 4)
        items << q.text(0);
    // Two items are the least that let one request get two different ones. n runs on across
    // requests, so with four items the first request takes 0 and 1, the second 2 and 3.
    if (items.size() < 2)
        return;
    q.exec(QStringLiteral("SELECT M_OSE, M_CAR, M_DAB FROM MANMOVIM WHERE M_EMP = ? AND M_SIT = "
                          "'A' ORDER BY M_OSE"),
           {company});
    BatchInsert issues(
        db, "ESTMOVIM",
        {"M_EMP", "M_ALM", "M_DAT", "M_TIP", "M_MAT", "M_QTD", "M_VAL", "M_OSE", "M_CAR"});
    int n = 0;
    while (q.next()) {
        for (int k = 0; k < 2; ++k, ++n)
            issues.add({company, "001", q.date(2), "S", items.at(n % items.size()), 1.0 + (n % 3),
                        12.5 * (1 + n % 4), QString::number(q.integer(0)), q.text(1)});
    }
    issues.flush();
}

} // namespace garage
