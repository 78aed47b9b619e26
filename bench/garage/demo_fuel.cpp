#include "core/fixed.h"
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

    // The daily diesel balance of the last week and the turnstile and odometer readings of the
    // revenue system for a few vehicles, both only read by this system.
    Fixed saldo = Fixed::fromInt(30000);
    for (int d = 7; d >= 1; --d) {
        const Fixed entrada = d == 4 ? Fixed::fromInt(15000) : Fixed();
        const Fixed saida = Fixed::fromInt(2400 + 37 * d);
        db::execute(
            db,
            QStringLiteral("INSERT INTO MANSALDO (S_EMP, S_DAT, S_SAN, S_ENT, S_SAI, S_SFI) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {company, g.today.addDays(-d), saldo.toVariant(), entrada.toVariant(),
             saida.toVariant(), (saldo + entrada - saida).toVariant()});
        saldo = saldo + entrada - saida;
    }
    int n = 0;
    for (const DemoVehicle& v : g.vehicles) {
        if (v.company != company || n++ >= 5)
            continue;
        for (int d = 3; d >= 1; --d)
            db::execute(db,
                        QStringLiteral("INSERT INTO RECROLETAS (RO_EMP, RO_DAT, RO_CAR, RO_SEQ, "
                                       "RO_ROL, RO_HOD) VALUES (?, ?, ?, 1, ?, ?)"),
                        {company, g.today.addDays(-d), v.code.trimmed(), 10000 * n + 400 * (4 - d),
                         v.km - 250 * d});
    }
}

} // namespace garage
