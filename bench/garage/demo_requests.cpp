/*
 * Writes up to three open orders into MANMOVIM, each with two defect lines in MANDEFEI under the
 * same number. Vehicles, reviser and first free number are settled beforehand, then one loop fills
 * both batches, which are flushed headers first. A company with five or fewer active vehicles gets
 * no rows.
 */
#include "db/query.h"
#include "garage/batch_insert.h"
#include "garage/demo_parts.h"

namespace garage {

// Open service requests of the first company with the defects the reviser recorded, to be
// shown, printed and deleted on the request form and turned into work orders.
void addDemoServiceRequests(db::Database& db, const DemoGarage& g) {
    QStringList vehicles;
    for (const DemoVehicle& v : g.vehicles)
        if (v.company == g.companies.value(0) && v.active)
            vehicles << v.code.trimmed();
    // Passes over the five vehicles addDemoWorkOrders may have taken and keeps three at most, one
    // for each row of defects; a larger count would index past that table.
    vehicles = vehicles.mid(5, 3);
    const QString reviser =
        db::scalar(db, QStringLiteral("SELECT MIN(F_COD) FROM FREFUNCI")).toString().trimmed();
    // Numbers go on from the highest in MANMOVIM, so addDemoWorkOrders, which numbers from 1, has
    // to come first.
    qint64 number =
        db::toInteger(db::scalar(db, QStringLiteral("SELECT MAX(M_OSE) FROM MANMOVIM"))) + 1;
    static const char* defects[][2] = {{"LUZ DO PAINEL ACESA", "VAZAMENTO DE OLEO"},
                                       {"FREIO PUXANDO PARA A DIREITA", "PORTA TRASEIRA EMPERRADA"},
                                       {"MOTOR FALHANDO NA SUBIDA", "AR CONDICIONADO SEM FORCA"}};
    // A null that still carries the date type, for the two date columns an open request leaves
    // unset.
    const QVariant noDate(QMetaType::fromType<QDate>());
    BatchInsert headers(db, "MANMOVIM", {"M_EMP", "M_OSE", "M_SIT", "M_NAT", "M_DAB",   "M_HAB",
                                         "M_TIP", "M_REV", "M_ME1", "M_ME2", "M_ME3",   "M_ME4",
                                         "M_ME5", "M_CAR", "M_CHA", "M_MOT", "M_LIN",   "M_DFE",
                                         "M_HFE", "M_ME6", "M_TAN", "M_BOM", "M_NRECL", "M_DRECL"});
    BatchInsert lines(db, "MANDEFEI",
                      {"D_OSE", "D_SEQ", "D_SET", "D_GRU", "D_TIP", "D_DES", "D_NAT", "D_DEF"});
    for (int i = 0; i < vehicles.size(); ++i, ++number) {
        const int type = i == 0 ? 3 : 1;
        headers.add({g.companies.value(0),
                     number,
                     "A",
                     "P",
                     g.today.addDays(-1 - i),
                     "06:45",
                     type,
                     reviser,
                     88,
                     7,
                     4,
                     0,
                     0,
                     vehicles.at(i),
                     0.0,
                     "",
                     "",
                     noDate,
                     "",
                     0,
                     "",
                     "",
                     0,
                     noDate});
        // D_SEQ counts from 1 within each order.
        for (int d = 0; d < 2; ++d)
            lines.add({number, d + 1, d == 0 ? "01" : "02", d == 0 ? "01" : "05", type,
                       QString::fromLatin1(defects[i][d]), "F", 0});
    }
    headers.flush();
    lines.flush();
}

} // namespace garage
