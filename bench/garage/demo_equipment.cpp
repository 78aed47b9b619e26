/*
 * Seeds the first company's monitoring units and workshop equipment. The active vehicles are read
 * back from MANCARRO, so the fleet has to be in the database first; the rows then go in under one
 * transaction. One loop serves five kinds of unit, whose statements differ only in table name and
 * column prefix, and adds a movement row for each mounted unit. A second loop writes each piece of
 * equipment followed by its services.
 */
#include "db/query.h"
#include "db/transaction.h"
#include "garage/demo_parts.h"

#include <QStringList>

namespace garage {

// Monitoring units to allocate (some already on the first vehicles, with their movements) and
// the workshop's equipment with its periodic services.
void addDemoEquipment(db::Database& db, const DemoGarage& g) {
    const QDate lastDay = g.today.addDays(-1);
    QStringList vehicles;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_EMP = ? AND C_CON = 'A' ORDER BY "
                          "C_COD"),
           {g.companies.value(0)});
    while (q.next() && vehicles.size() < 3)
        vehicles << q.text(0);
    // Too few active vehicles ends the function before the transaction opens, so the equipment is
    // left out too. Past this point at(n - 1) below stays within the list for n = 1 and 2.
    if (vehicles.size() < 3)
        return;
    struct Kind {
        const char *table, *prefix, *movement, *movementPrefix;
        int width;
        const char* brand;
    };
    const Kind kinds[] = {{"MANCADGPS", "G_", "MANMOVGPS", "MG_", 6, "RASTREADOR R1"},
                          {"MANCADDVR", "D_", "MANMOVDVR", "MD_", 6, "GRAVADOR G4"},
                          {"MANCADCAM", "C_", "MANMOVCAM", "MC_", 6, "CAMERA HD"},
                          {"MANCADEXT", "E_", "MANMOVEXT", "EX_", 6, "PO QUIMICO 4KG"},
                          {"MANCADBRELUM", "C_", "MANMOVBRELUM", "MC_", 15, "BRELUM"}};
    const QDate installed = lastDay.addDays(-20);
    db::Transaction t(db);
    for (const Kind& k : kinds) {
        const QString p = QString::fromLatin1(k.prefix);
        const QString m = QString::fromLatin1(k.movementPrefix);
        for (int n = 1; n <= 4; ++n) {
            // Codes are zero-padded to the width of the kind: unit 1 is 000001 at width 6 and
            // 000000000000001 at width 15.
            const QString code = QString::number(n).rightJustified(k.width, u'0');
            // Units 1 and 2 are on the first two vehicles; 3 and 4 wait in stock.
            const bool on = n <= 2;
            const QString vehicle = on ? vehicles.at(n - 1) : QString();
            db::Query insert(db);
            // The prefix fills each %2, so MANCADGPS gets G_COD, G_MAR and so on. Values are bound
            // in this column order; a unit in stock gets 0, an empty vehicle and an invalid date.
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2COD, %2MAR, %2SER, %2CON, %2CAR, "
                                          "%2ULT) VALUES (?, ?, ?, ?, ?, ?)")
                               .arg(QString::fromLatin1(k.table), p));
            insert.bind(code).bind(QString::fromLatin1(k.brand));
            insert.bind(QStringLiteral("SN%1").arg(1000 + n)).bind(on ? 1 : 0).bind(vehicle);
            insert.bind(on ? installed : QDate());
            insert.exec();
            if (!on)
                continue;
            db::Query move(db);
            move.prepare(QStringLiteral("INSERT INTO %1 (%2DAT, %2CAR, %2SEQ, %2SAI, %2ENT, "
                                        "%2MOT, %2DES) VALUES (?, ?, 1, '', ?, 'INSTALACAO', 0)")
                             .arg(QString::fromLatin1(k.movement), m));
            move.bind(installed).bind(vehicle).bind(code);
            move.exec();
        }
    }
    // There is no WHERE clause, so mounted and stocked units alike get the date one year after
    // yesterday.
    db::execute(db, QStringLiteral("UPDATE MANCADEXT SET E_VEN = ?"), {lastDay.addYears(1)});
    const struct {
        int code;
        const char *description, *brand;
        QStringList services;
    } equipment[] = {
        {1, "ELEVADOR AUTOMOTIVO", "ELEVADOR 4T", {"LUBRIFICAR FUSOS", "VERIFICAR CABOS"}},
        {2,
         "COMPRESSOR DE AR",
         "PISTAO 10 PES",
         {"DRENAR RESERVATORIO", "TROCAR OLEO", "LIMPAR FILTRO"}},
    };
    for (const auto& e : equipment) {
        db::execute(db,
                    QStringLiteral("INSERT INTO MANEQUIPA_MASTER (EM_EMP, EM_COD, EM_DES, EM_MAR, "
                                   "EM_SER, EM_AQU, EM_CON, EM_STA) VALUES (?, ?, ?, ?, ?, ?, "
                                   "'0', '')"),
                    {g.companies.value(0), e.code, QString::fromLatin1(e.description),
                     QString::fromLatin1(e.brand), QStringLiteral("SN-%1").arg(e.code),
                     lastDay.addYears(-3)});
        // ED_SEQ counts from 1 within each piece of equipment, and ED_PER is (s + code) % 6:
        // equipment 2 gets 2, 3 and 4 for its three services.
        for (int s = 0; s < e.services.size(); ++s)
            db::execute(db,
                        QStringLiteral("INSERT INTO MANEQUIPA_DETALHES (ED_EMP, ED_COD, ED_SEQ, "
                                       "ED_DES, ED_PER) VALUES (?, ?, ?, ?, ?)"),
                        {g.companies.value(0), e.code, s + 1, e.services.at(s), (s + e.code) % 6});
    }
    t.commit();
}

} // namespace garage
