/*
 * Puts up to five orders into MANMOVIM for the first company, the first three open and the rest
 * closed. The lookups come first, and the function leaves before opening the transaction when
 * there is no vehicle or no service. Each pass of the loop then writes a header, one defect line
 * and, for a closed order, one MANSEXEC row, tied together by the order number; a single commit
 * ends the work.
 */
#include "db/query.h"
#include "db/transaction.h"
#include "garage/demo_parts.h"

#include <QStringList>

namespace garage {

// A few work orders to try the entry and its look-up on: open ones with their reported defects
// and closed ones with an executed service each.
void addDemoWorkOrders(db::Database& db, const DemoGarage& g) {
    const QDate lastDay = g.today.addDays(-1);
    QStringList vehicles, services;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_EMP = ? ORDER BY C_COD"),
           {g.companies.value(0)});
    while (q.next() && vehicles.size() < 5)
        vehicles << q.text(0);
    q.exec(QStringLiteral("SELECT S_COD FROM MANSERVI ORDER BY S_COD"));
    while (q.next() && services.size() < 5)
        services << q.text(0);
    const QString reviser =
        db::scalar(db, QStringLiteral("SELECT MIN(F_COD) FROM FREFUNCI")).toString().trimmed();
    if (vehicles.isEmpty() || services.isEmpty())
        return;
    db::Transaction t(db);
    for (int i = 0; i < vehicles.size(); ++i) {
        const bool closed = i >= 3;
        // Runs from 1 to 5 without asking what MANMOVIM holds, so those numbers must be free when
        // this part runs.
        const int number = i + 1;
        // Two days apart going back: i = 0 is yesterday, i = 3 is seven days before today, the
        // oldest closing date addDemoReportData still picks up, and i = 4 is nine days before.
        const QDate opened = lastDay.addDays(-2 * i);
        db::execute(db,
                    QStringLiteral("INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, "
                                   "M_HAB, M_TIP, M_REV, M_ME1, M_ME2, M_ME3, M_ME4, M_ME5, "
                                   "M_CAR, M_CHA, M_MOT, M_LIN, M_DFE, M_HFE, M_ME6, M_TAN, "
                                   "M_BOM, M_NRECL, M_DRECL) VALUES (?, ?, ?, 'P', ?, '07:30', "
                                   "?, ?, 0, 0, 0, 0, 0, ?, 0, '', '', ?, ?, 0, '', '', 0, ?)"),
                    {g.companies.value(0), number, closed ? "F" : "A", opened, closed ? 3 : 4,
                     reviser, vehicles.at(i),
                     closed ? QVariant(opened) : QVariant(QMetaType::fromType<QDate>()),
                     closed ? "17:00" : "", QVariant(QMetaType::fromType<QDate>())});
        db::execute(db,
                    QStringLiteral("INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, "
                                   "D_DES, D_NAT, D_DEF) VALUES (?, 1, '01', '01', ?, ?, 'P', 0)"),
                    {number, closed ? 3 : 4,
                     closed ? QStringLiteral("REVISAO PREVENTIVA")
                            : QStringLiteral("BARULHO NA SUSPENSAO")});
        // The remainder lets fewer than five services do: with two, i = 3 takes the second and i =
        // 4 the first.
        if (closed)
            db::execute(db,
                        QStringLiteral("INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, "
                                       "E_HIN, E_DFI, E_HFI, E_HKM, E_HEX, E_ZER, E_TOL, E_COM, "
                                       "E_REP, E_ZKM) VALUES (?, ?, 'REVISAO', 3, ?, '08:00', ?, "
                                       "'16:00', 0, 0, 'N', 'V', 0, 0, 'N')"),
                        {number, services.at(i % services.size()), opened, opened});
    }
    t.commit();
}

} // namespace garage
