/*
 * Fills MANMOTOR and MANBATER with the engines, gearboxes and batteries of the demo garage. Both
 * tables are built the same way: a lambda numbers a row and adds it to a BatchInsert, loops call
 * it for the active vehicles and then for each company's stock, and extra rows go to the first
 * company before the flush. The counters run across all companies, so the order of the calls
 * decides the codes and dates derived from them. The company list must not be empty.
 */
#include "garage/batch_insert.h"
#include "garage/demo_parts.h"

namespace garage {

namespace {

// The width includes the prefix: ("M", 7, 6) gives M00007, and an empty prefix with width 20 gives
// twenty digits. A number too long for the space is not cut, so the result can exceed the width.
QString numbered(const QString& prefix, int n, int width) {
    return prefix + QStringLiteral("%1").arg(n, width - int(prefix.size()), 10, QChar(u'0'));
}

} // namespace

void addDemoFleet(db::Database& db, const DemoGarage& g) {
    // Components: an engine and a gearbox on every active vehicle; in each company's stock an
    // engine (linked to its stock item in the first company) and a gearbox; one engine in the
    // workshop and one scrapped.
    BatchInsert components(db, "MANMOTOR",
                           {"M_EMP", "M_COD", "M_CON", "M_MAR", "M_TIP", "M_ANO", "M_NF",
                            "M_FOR", "M_COM", "M_VLR", "M_CAR", "M_COL", "M_KM",  "M_KR",
                            "M_KT",  "M_BCI", "M_BAC", "M_AFI", "M_AMO", "M_ALM", "M_MAT"});
    int engines = 0, gearboxes = 0;
    const int year = g.today.year();
    auto add = [&](const QString& company, bool engine, int condition, const QString& brand,
                   const QString& vehicle, double km, const QString& item) {
        // Engines and gearboxes count separately, each from 1. The number also spreads the dates:
        // n = 1 was bought 437 days before today, n = 6 was bought 622 days before.
        const int n = engine ? ++engines : ++gearboxes;
        const QDate bought = g.today.addDays(-400 - 37 * n);
        const bool measured = engine && condition == 1;
        components.add({company,
                        numbered(engine ? QStringLiteral("M") : QStringLiteral("C"), n, 6),
                        condition,
                        brand,
                        engine ? "01" : "02",
                        year - 1 - n % 6,
                        QString::number(5000 + n),
                        engine ? "000005" : "000003",
                        bought,
                        engine ? 68000.0 : 23500.0,
                        vehicle,
                        vehicle.isEmpty() ? QVariant(QMetaType::fromType<QDate>())
                                          : QVariant(bought.addDays(10)),
                        km,
                        engine ? km * 0.4 : 0.0,
                        km,
                        measured ? "STD" : "",
                        measured ? "STD" : "",
                        measured ? "0,25" : "",
                        measured ? "0,25" : "",
                        "001",
                        item});
    };
    for (const DemoVehicle& v : g.vehicles)
        if (v.active) {
            add(v.company, true, 1, v.engineBrand, v.code, v.km, BlankItem);
            // The counter is read before add() raises it, so the first gearbox is brand 008, the
            // second 007, and so on in turn.
            add(v.company, false, 1, gearboxes % 2 ? QStringLiteral("007") : QStringLiteral("008"),
                v.code, v.km, BlankItem);
        }
    for (const QString& company : g.companies) {
        // An empty vehicle makes add() store a null M_COL, where a mounted component gets the
        // tenth day after its purchase.
        add(company, true, 0, QStringLiteral("001"), {}, 0,
            company == g.companies.first() ? QStringLiteral("04-01-0001") : BlankItem);
        add(company, false, 0, QStringLiteral("007"), {}, 0, BlankItem);
    }
    add(g.companies.first(), true, 2, QStringLiteral("002"), {}, 412000, BlankItem);
    add(g.companies.first(), true, 3, QStringLiteral("003"), {}, 980000, BlankItem);
    components.flush();

    // Batteries: two on every active vehicle, three in each company's stock, one sold.
    BatchInsert batteries(db, "MANBATER",
                          {"B_EM", "B_NO", "B_NF", "B_SE", "B_MA", "B_TI", "B_FO", "B_DA", "B_VA",
                           "B_CO", "B_CA", "B_PO", "B_KM", "B_KT"});
    int battery = 0;
    auto addBattery = [&](const QString& company, const QString& condition, const QString& vehicle,
                          const QString& side, double km) {
        // Raised before use, so the first battery is number 1. Every third one is a HELIAR, and
        // the dates lie 20 to 350 days back: 50 for battery 1, 20 for battery 12.
        ++battery;
        batteries.add({company, numbered({}, battery, 20), QString::number(70000 + battery),
                       QStringLiteral("BT%1").arg(battery, 6, 10, QChar(u'0')),
                       battery % 3 ? "MOURA" : "HELIAR", "150 AH", "000004",
                       g.today.addDays(-30 * (battery % 12) - 20), 890.0, condition, vehicle, side,
                       km, km});
    };
    // The kilometres are worked out before addBattery() raises the counter: the first battery gets
    // 9000, the second 9350, and the twenty-first starts again at 9000.
    for (const DemoVehicle& v : g.vehicles)
        if (v.active)
            for (const char* side : {"D", "E"})
                addBattery(v.company, QStringLiteral("1"), v.code, QString::fromLatin1(side),
                           9000.0 + 350.0 * (battery % 20));
    for (const QString& company : g.companies)
        for (int i = 0; i < 3; ++i)
            addBattery(company, QStringLiteral("0"), {}, {}, 0);
    addBattery(g.companies.first(), QStringLiteral("4"), {}, {}, 61000);
    batteries.flush();
}

} // namespace garage
