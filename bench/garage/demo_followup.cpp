/*
 * Builds the demo's follow-up data: complaints, bookings, shifts, tachograph occurrences, retained
 * and impeded vehicles, an engine rebuild, an engine exchange and fleet events. addDemoFollowUp
 * runs the general generator first, then the two helpers, which read work orders, earlier
 * complaints and services back from the database, and last writes its own rows. Those rows rest on
 * vehicles, drivers and a mounted engine that must exist by then; the function returns early when
 * they are missing.
 */
#include "db/query.h"
#include "garage/batch_insert.h"
#include "garage/demo.h"
#include "garage/demo_parts.h"
#include "garage/followup.h"

#include <QStringList>

namespace garage {

namespace {

struct MountedEngine {
    QString code;
    double km = 0, kr = 0, kt = 0;
};

// Picks the lowest code among the vehicle's components with condition 1 and type '01'. The
// condition matters: M09002 below keeps its M_CAR but has condition 0, so it is not taken for the
// mounted engine.
MountedEngine engineOn(db::Database& db, const QString& company, const QString& vehicle) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_COD, M_KM, M_KR, M_KT FROM MANMOTOR WHERE M_EMP = ? AND "
                          "M_CAR = ? AND M_CON = 1 AND M_TIP = '01' ORDER BY M_COD"),
           {company, vehicle});
    if (!q.next())
        return {};
    return {q.text(0), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
}

// Two complaints not answered yet on each vehicle with an open work order, for the order's
// complaints picker.
void addDemoComplaints(db::Database& db, const DemoGarage& g) {
    const QString company = g.companies.value(0);
    // Numbering carries on from the company's highest CD_NUM, so this has to run after the
    // generator has stored its complaints. With 40 as the highest, the first vehicle gets 41 and
    // 42.
    qint64 number = db::toInteger(db::scalar(
        db, QStringLiteral("SELECT MAX(CD_NUM) FROM COM_DEFEITOS WHERE CD_EMP = ?"), {company}));
    QStringList vehicles;
    db::Query q(db);
    // DISTINCT gives a vehicle with several open orders one pair of complaints, not one pair per
    // order.
    q.exec(QStringLiteral("SELECT DISTINCT M_CAR FROM MANMOVIM WHERE M_EMP = ? AND M_SIT = 'A' "
                          "ORDER BY M_CAR"),
           {company});
    while (q.next())
        vehicles << q.text(0);
    const QString driver = db::toText(db::scalar(
        db, QStringLiteral("SELECT MIN(F_COD) FROM FREFUNCI WHERE F_EMP = ? AND F_GR = 2"),
        {company}));
    BatchInsert rows(db, "COM_DEFEITOS",
                     {"CD_EMP", "CD_NUM", "CD_DAT", "CD_HOR", "CD_MOT", "CD_CAR", "CD_VAGO",
                      "CD_OK", "CD_STA", "CD_DE1", "CD_DE2", "CD_DE3", "CD_DE4", "CD_COMP1",
                      "CD_COMP2", "CD_TEXTO1", "CD_OS_NUM", "CD_TERMINAL"});
    for (const QString& v : std::as_const(vehicles)) {
        rows.add({company, ++number, g.today, "06:10:00", driver, v, "1", "N", "0", "201", "203",
                  "", "", "", "TRASEIRO DIREITO", "", 0, "001"});
        rows.add({company, ++number, g.today, "14:25:00", driver, v, "2", "N", "0", "303", "", "",
                  "", "FAROL ESQUERDO", "", "APAGA COM O MOTOR LIGADO", 0, "001"});
    }
    rows.flush();
}

// The most frequent revision past its ceiling on the last three active vehicles of the first
// company: the first booked for today (still to become a work order), the second for tomorrow
// (yet to be confirmed), the third left to book.
void addDemoBookings(db::Database& db, const DemoGarage& g) {
    const QString company = g.companies.value(0);
    db::Query q(db);
    // The lowest positive ceiling wins, with the code breaking ties. Without such a revision no
    // counter is changed and nothing is booked.
    q.exec(QStringLiteral("SELECT S_COD, S_TET FROM MANSERVI WHERE S_TIP = 'R' AND S_TET > 0 "
                          "ORDER BY S_TET, S_COD"));
    if (!q.next())
        return;
    const QString service = q.text(0);
    const double ceiling = q.value(1).toDouble();
    QStringList vehicles;
    // Walks the fleet backwards, so vehicles.at(0) is the company's last active vehicle. Fewer
    // than three are accepted: the loop below runs over those found.
    for (auto v = g.vehicles.crbegin(); v != g.vehicles.crend() && vehicles.size() < 3; ++v)
        if (v->company == company && v->active)
            vehicles << v->code;
    BatchInsert bookings(db, "MANAGENDAMENTO",
                         {"A_EMP", "A_DAT", "A_CAR", "A_SER", "A_SIT", "A_TET", "A_ATU", "A_MAR",
                          "A_TIP", "A_OSE", "A_NUM"});
    for (int i = 0; i < vehicles.size(); ++i) {
        // Each vehicle goes a further 250 past the ceiling: for 10000 they get 10250, 10500 and
        // 10750. The same figure goes to MANKMSER and to the booking's A_ATU, so the two agree.
        const double km = ceiling + 250.0 * (i + 1);
        db::execute(db,
                    QStringLiteral("UPDATE MANKMSER SET K_KM = ? WHERE K_EMP = ? AND K_CAR = ? "
                                   "AND K_SER = ?"),
                    {km, company, vehicles.at(i), service});
        if (i < 2)
            bookings.add({company, g.today.addDays(i), vehicles.at(i), service, i == 0 ? "A" : "0",
                          ceiling, km, 0.0, "0", "N", 0});
    }
    bookings.flush();
}

} // namespace

void addDemoFollowUp(db::Database& db, const DemoGarage& g) {
    // A month of breakdowns for the occurrence forms and their grid, and of the drivers' defect
    // communications for their follow-up; the orders' grid counts the demo's own work orders,
    // whose numbers the demo keeps small.
    generateFollowUp(db, demoSize(g.today), {30, 10, 0, 20});
    addDemoComplaints(db, g);
    addDemoBookings(db, g);

    const QString company = g.companies.value(0);
    QStringList vehicles;
    for (const DemoVehicle& v : g.vehicles)
        if (v.company == company && v.active && vehicles.size() < 6)
            vehicles << v.code;
    QStringList drivers;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT F_COD FROM FREFUNCI WHERE F_EMP = ? AND F_GR = 2 ORDER BY F_COD"),
           {company});
    while (q.next() && drivers.size() < 3)
        drivers << q.text(0);
    // Six vehicles are needed because at(5) is used below, and first() and last() need a driver.
    // The complaints and bookings have run by now, so only the rows from here on are skipped.
    if (vehicles.size() < 6 || drivers.isEmpty())
        return;
    const QDate today = g.today;
    const QDate yesterday = today.addDays(-1);
    const QString line = db::toText(db::scalar(
        db, QStringLiteral("SELECT MIN(L_COD) FROM RECLINHA WHERE L_EMP = ?"), {company}));

    // Tachograph types, two days of shifts of two vehicles, and two occurrences.
    BatchInsert types(db, "MANOCOTACOG", {"OT_COD", "OT_DES", "OT_TIP"});
    types.add({1, "EXCESSO DE VELOCIDADE", 0});
    types.add({2, "FREADA BRUSCA", 0});
    types.add({3, "DISCO DANIFICADO", 1});
    types.flush();
    BatchInsert shifts(
        db, "RECTROCA",
        {"T_EMP", "T_DAT", "T_CAR", "T_MOT", "T_LIN", "T_KM", "T_KMI", "T_HIN", "T_HFI"});
    // Each vehicle has a morning and an afternoon shift on both days, eight rows in all. With
    // three drivers the mornings go to the first two and the afternoons to the third; with only
    // one, value() falls back to that driver.
    for (const QDate& d : {yesterday, today})
        for (int v = 0; v < 2; ++v) {
            shifts.add({company, d, vehicles.at(v), drivers.value(v, drivers.first()), line,
                        118 + 7 * v, 0, "05:00", "13:00"});
            shifts.add({company, d, vehicles.at(v), drivers.last(), line, 96, 4, "13:00", "21:30"});
        }
    shifts.flush();
    BatchInsert tachograph(
        db, "MANTACOG",
        {"T_EMP", "T_DAT", "T_TUR", "T_SIT", "T_CAR", "T_OCO", "T_MOT", "T_HOR", "T_LIN", "T_OBS"});
    // T_OCO holds a code of the types inserted above: 1 here, 3 in the next row.
    tachograph.add({company, yesterday, 0, "A", vehicles.at(0), 1, drivers.first(), "08:15", line,
                    "REGISTRO DE 92 KM/H"});
    tachograph.add({company, yesterday, 0, "A", vehicles.at(1), 3, drivers.last(), "15:40", line,
                    "DISCO RASGADO"});
    tachograph.flush();

    // Retained vehicles and impediments.
    BatchInsert retained(
        db, "MANTECNI",
        {"T_EMP", "T_DAT", "T_CAR", "T_SET", "T_GRU", "T_DES", "T_GAR", "T_TUR", "T_ARE"});
    retained.add({company, yesterday, vehicles.at(2), "01", "02", "VAZAMENTO DE AR NO FREIO", "1",
                  "1", "M"});
    retained.add({company, today, vehicles.at(3), "02", "05", "FAROL QUEIMADO", "1", "2", "T"});
    retained.flush();
    BatchInsert impeded(db, "MANCARROS_IMPEDIDOS",
                        {"CI_EMP", "CI_DAT", "CI_CAR", "CI_CLA", "CI_MOT", "CI_DIG", "CI_HOR"});
    // This is also the vehicle retained yesterday for its brakes, so the two tables agree.
    impeded.add({company, today, vehicles.at(2), 0, "FREIO EM REVISÃO", yesterday, "17:30"});
    impeded.add({company, today, vehicles.at(4), 1, "PNEU TRASEIRO GASTO", yesterday, "17:45"});
    impeded.flush();

    // A rebuilder; an engine back from it in stock with its rebuild recorded; an exchange that
    // took an engine off a vehicle (now in stock) for the one the vehicle carries.
    BatchInsert rebuilders(db, "ESTFORNE", {"F_CO", "F_NO"});
    rebuilders.add({"R-0001", "RETÍFICA DE MOTORES DEMO"});
    rebuilders.flush();
    const QString blankItem = QStringLiteral("  -  -    ");
    BatchInsert engines(db, "MANMOTOR",
                        {"M_EMP", "M_COD", "M_CON", "M_MAR", "M_TIP", "M_ANO", "M_CAR", "M_KM",
                         "M_KR", "M_KT", "M_MAT"});
    const QString fittedOn = vehicles.at(5);
    // The rebuild row below has the same 480000 in R_KM, but keeps 180000 and 52000 in R_KR and
    // R_KT, where the engine itself now stands at 0.
    engines.add(
        {company, "M09001", 0, "002", "01", today.year() - 6, "", 480000.0, 0.0, 0.0, blankItem});
    engines.add({company, "M09002", 0, "002", "01", today.year() - 7, fittedOn, 520000.0, 210000.0,
                 75000.0, blankItem});
    engines.flush();
    BatchInsert rebuilds(
        db, "MANRETIF",
        {"R_EMP", "R_DAT", "R_DOC", "R_MOT", "R_TIP", "R_RET", "R_VLR", "R_KM", "R_KR", "R_KT"});
    rebuilds.add({company, today.addDays(-10), QStringLiteral("NF4711").leftJustified(10), "M09001",
                  "R", "R-0001", 8500.0, 480000.0, 180000.0, 52000.0});
    rebuilds.flush();
    const MountedEngine fitted = engineOn(db, company, fittedOn);
    // Without a mounted engine both the exchange and the events below are left out.
    if (fitted.code.isEmpty())
        return;
    BatchInsert exchanges(db, "MANTROCA",
                          {"T_EMP", "T_DAT", "T_DOC", "T_RET", "T_CON", "T_CAR", "T_KM", "T_KR",
                           "T_KT", "T_COL", "T_KM2", "T_KR2", "T_KT2"});
    // The removed engine comes first, with the same counters as in its MANMOTOR row; the mounted
    // engine follows with those just read.
    exchanges.add({company, today.addDays(-5), "0001", "M09002", "A", fittedOn, 520000.0, 210000.0,
                   75000.0, fitted.code, fitted.km, fitted.kr, fitted.kt});
    exchanges.flush();

    // A week of fleet events (they belong to company "001").
    BatchInsert events(db, "MANEVENTOS",
                       {"EF_EMP", "EF_DAT", "EF_EV1", "EF_EV2", "EF_EV3", "EF_EV4", "EF_EV5"});
    // Remainders vary the figures from day to day: d = 5 gives 1, 2, 1, 0 and 1, and is the only
    // day with a 1 in EF_EV5.
    for (int d = 1; d <= 7; ++d)
        events.add(
            {"001", today.addDays(-d), d % 4, d % 3, d % 2, (d + 1) % 3, d % 5 == 0 ? 1 : 0});
    events.flush();
}

} // namespace garage
