#pragma once

// A small stock side for the stock issue and the daily closing: two warehouses (diesel "D01" and
// lubricant "L01"), a diesel tank and a lubricant tank in them, three items (diesel, top-up oil,
// ARLA) with balances, the requester 000123, and readers of the rows the stock documents write.

#include "fuel/stock_issue/stock_issue.h"
#include "fuelling_fixture.h"

#include <QStringList>

namespace fixture {

inline const QString Diesel = QStringLiteral("01-01-0001");
inline const QString TopUp = QStringLiteral("02-01-0001");
inline const QString Arla = QStringLiteral("03-01-0001");

inline void stockItem(db::Database& db, const QString& alm, const QString& item, double sa,
                      double pm, double uc) {
    db::execute(db,
                QStringLiteral("INSERT INTO ESTITEM (IE_AL, IE_CO, IE_SA, IE_PM, IE_UC, IE_SF) "
                               "VALUES (?, ?, ?, ?, ?, 0)"),
                {alm, item, sa, pm, uc});
}

inline void stockSide(db::Database& db) {
    for (const auto& [code, name] : {std::pair{"D01", "DIESEL"}, std::pair{"L01", "LUBRIFICANTES"}})
        db::execute(db,
                    QStringLiteral("INSERT INTO ESTALMOX (A_CO, A_NO, A_EMP) VALUES (?, ?, "
                                   "'000')"),
                    {QString::fromLatin1(code), QString::fromLatin1(name)});
    for (const QString& item : {Diesel, TopUp, Arla})
        db::execute(db, QStringLiteral("INSERT INTO ESTMATER (M_CO, M_DE) VALUES (?, ?)"),
                    {item, QStringLiteral("ITEM ") + item});
    tank(db, "001", "D", "D01");
    tank(db, "002", "L", "L01");
    stockItem(db, "D01", Diesel, 1000, 5, 6);
    stockItem(db, "D01", TopUp, 300, 20, 21);
    stockItem(db, "D01", Arla, 100, 3, 4);
    stockItem(db, "L01", TopUp, 200, 20, 22);
    db::execute(db, QStringLiteral("INSERT INTO CTBPARA2 (C_COD, E_SFC, E_ALR, E_TOL) VALUES "
                                   "('001', '0', '1', 0)"));
    // The requester of the issues and closings: ANA, of the maintenance group.
    functionRow(db);
    db::execute(db, QStringLiteral("INSERT INTO FOLCONDI (C_CO, C_AT) VALUES ('01', 0)"));
    driver(db, QStringLiteral("001"), QStringLiteral("000123"), QStringLiteral("ANA"), 4);
    // The stock system's own numbering so far, and one of its special documents.
    for (const char* doc : {"0000000041", "_000000099"})
        db::execute(db,
                    QStringLiteral("INSERT INTO ESTSAIDA (S_EMP, S_ALM, S_DAT, S_DOC, S_TIP) "
                                   "VALUES ('001', 'D01', ?, ?, '0')"),
                    {QDate(2024, 1, 1), QString::fromLatin1(doc)});
}

// A second diesel warehouse, "D02" (the yard), with the diesel tank "003" in it and 1000 litres
// of diesel: fuellings from that tank issue from a warehouse other than the exit warehouse.
inline void yardWarehouse(db::Database& db) {
    db::execute(db, QStringLiteral("INSERT INTO ESTALMOX (A_CO, A_NO, A_EMP) VALUES ('D02', "
                                   "'PATIO', '000')"));
    tank(db, "003", "D", "D02");
    stockItem(db, "D02", Diesel, 1000, 5, 6);
}

// The parameter row of the stock issue: the three items, ARLA shown, and the cost centres of
// diesel and ARLA (empty: one document per vehicle).
inline void issueParameters(db::Database& db, const QString& cc1, const QString& cc8) {
    Parameters p;
    p.arl = QStringLiteral("S");
    parameters(db, p);
    db::execute(db, "UPDATE MANPARAM SET P_MAT1 = ?, P_MAT2 = ?, P_MAT8 = ?, P_CC1 = ?, P_CC8 = ?",
                {Diesel, TopUp, Arla, cc1, cc8});
    for (const QString& cc : {cc1, cc8})
        if (!cc.isEmpty())
            db::execute(db, QStringLiteral("INSERT INTO ESTCCUST (C_CO, C_DE) VALUES (?, ?)"),
                        {cc, QStringLiteral("CENTRO ") + cc});
}

// The stock issue of a company's day from warehouse D01, as its form hands it over.
inline fuel::IssueRequest issueRequest(db::Database& db, const QString& company, const QDate& day) {
    const fuel::StockParameters p = fuel::readStockParameters(db);
    fuel::IssueRequest g;
    g.company = company;
    g.warehouse = QStringLiteral("D01");
    g.requester = QStringLiteral("000123");
    g.day = day;
    g.movements = fuel::loadDay(db, g.company, day);
    g.items = p.items;
    g.costCentres = p.costCentres;
    return g;
}

// One fuelling row with the products the stock issue sums.
struct FuellingRow {
    QString car;
    int seq = 1;
    QString dta = QStringLiteral("001"), rta = QStringLiteral("002");
    double odi = 0, rep = 0, arl = 0, gra = 0, hkm = 0;
    QString emp = QStringLiteral("001");
};

inline void fuelling(db::Database& db, const QDate& dia, const FuellingRow& f) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANABAST (A_EMP, A_DAT, A_DTA, A_RTA, A_CAR, A_SEQ, "
                               "A_ODI, A_REP, A_CAM, A_HID, A_FRE, A_DIF, A_GRA, A_HKM, A_ARL, "
                               "A_ORI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?, 'A')"),
                {f.emp, dia, f.dta, f.rta, f.car, f.seq, f.odi, f.rep, f.gra, f.hkm, f.arl});
}

// "ALM DOC CAR CCU VAL REQ" of the documents written (the stock system's own left out).
inline QStringList exitHeaders(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_ALM, S_DOC, S_CAR, S_CCU, S_VAL, S_REQ, S_TIP, S_STA FROM "
                          "ESTSAIDA WHERE S_DOC > '0000000041' AND S_DOC < '_' ORDER BY S_ALM, "
                          "S_DOC"));
    while (q.next())
        out << QStringList{q.text(0),
                           q.text(1),
                           q.text(2),
                           q.text(3),
                           q.fixed(4).toString(2),
                           q.text(5),
                           q.text(6) + q.text(7)}
                   .join(u' ');
    return out;
}

// "ALM DOC MAT QTD VAL CCU CAR SAN DOC2" of the movements, by document and item.
inline QStringList exitMovements(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT M_ALM, M_DOC, M_MAT, M_QTD, M_VAL, M_CCU, M_CAR, M_SAN, M_DOC2, "
                          "M_TIP FROM ESTMOVIM ORDER BY M_DOC, M_MAT, M_CAR"));
    while (q.next())
        out << QStringList{q.text(0),
                           q.text(1),
                           q.text(2),
                           q.fixed(3).toString(1),
                           q.fixed(4).toString(2),
                           q.text(5).isEmpty() ? QStringLiteral("-") : q.text(5),
                           q.text(6).isEmpty() ? QStringLiteral("-") : q.text(6),
                           q.fixed(7).toString(1),
                           q.text(8).isEmpty() ? QStringLiteral("-") : q.text(8),
                           q.text(9)}
                   .join(u' ');
    return out;
}

// "ALM ITEM SA SF" of every item balance.
inline QStringList itemBalances(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT IE_AL, IE_CO, IE_SA, IE_SF FROM ESTITEM ORDER BY IE_AL, IE_CO"));
    while (q.next())
        out << q.text(0) + u' ' + q.text(1) + u' ' + q.fixed(2).toString(1) + u' ' +
                   q.fixed(3).toString(1);
    return out;
}

} // namespace fixture
