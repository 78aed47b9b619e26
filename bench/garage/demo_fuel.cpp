#include "db/query.h"
#include "garage/demo_parts.h"

namespace garage {

// Two price periods of the first company, the current one open from the first of the month.
void addDemoFuel(db::Database& db, const DemoGarage& g) {
    const QDate lastDay = g.today.addDays(-1);
    const QDate start(lastDay.year(), lastDay.month(), 1);
    const QString prices = QStringLiteral(
        "INSERT INTO MANPRECOS (P_EMP, P_DAT1, P_DAT2, P_ODI, P_MOT, P_CAM, P_HID, P_FRE, P_DIF, "
        "P_GRA, P_GAS, P_OUT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
    const QString company = g.companies.value(0);
    db::execute(db, prices,
                {company, start.addMonths(-3), start.addDays(-1), 5.79, 24.5, 28.9, 22.4, 31.0,
                 27.8, 18.5});
    db::execute(db, prices,
                {company, start, QVariant(QMetaType::fromType<QDate>()), 5.99, 25.9, 29.9, 23.1,
                 32.5, 28.6, 19.2});
}

} // namespace garage
