/*
 * Fills the service, vehicle and km plan tables with a small fixed garage and reads back what a
 * run left in the scratch rows and pending marks. Three one-row inserters are combined into the
 * base garage, and the work-order data calls that first and then updates its rows, so a test
 * starts from one or the other on an empty database, not from both. The readers join each result
 * row with slashes in a fixed order, which lets a test compare against a literal list. Nothing is
 * kept between calls; the database passed in is the shared state.
 */
#pragma once

#include "../fuel/fuel_fixture.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

// The garage of the revision due list and the revision work orders, and what they leave in the
// tables, for the rules' tests and the form's.
namespace fixture::revisao {

// Filled by position in the calls below, so the order of the fields matters: in {"030", "M", 100,
// 0, 0, nullptr, "S", "N"} the last two are `ose` and `tip`. Swapping two fields of the same type
// would still compile and put the values into the wrong columns.
struct RevisionService {
    const char* cod;
    const char* car = "M";
    double tet = 10000;
    double pi3 = 0;
    double te1 = 0; // ceiling of chassis 001 in pair 1
    // Null gives the description "REVISAO " followed by the code, as in "REVISAO 040".
    const char* de = nullptr;
    const char* ose = "S";
    const char* tip = "R";
};

// The chassis of pair 1 is fixed at 001, the chassis that `veiculo` gives its vehicles, so `te1`
// applies to all of them.
inline void servico(db::Database& db, const RevisionService& s) {
    db::execute(db,
                "INSERT INTO MANSERVI (S_COD, S_TIP, S_OSE, S_CAR, S_TET, S_PI3, S_CH1, S_TE1, "
                "S_DE1) VALUES (?, ?, ?, ?, ?, ?, '001', ?, ?)",
                {s.cod, s.tip, s.ose, s.car, s.tet, s.pi3, s.te1,
                 s.de ? QString::fromLatin1(s.de) : QStringLiteral("REVISAO ") + s.cod});
}

// The code is padded to 8 characters exactly as in `plano`; otherwise the vehicle and its plan
// rows would not carry the same key. The floor is fixed at 3, the one `pi3` belongs to.
inline void veiculo(db::Database& db, const char* emp, const char* cod, const char* con = "A") {
    db::execute(db,
                "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO) VALUES (?, ?, ?, "
                "'001', 3)",
                {emp, QString::fromLatin1(cod).leftJustified(8), con});
}

// A valid `pen` sets the pending mark and its date together; without it the row gets "N" and a
// null date, so the two columns cannot disagree.
inline void plano(db::Database& db, const char* emp, const char* car, const char* ser, double km,
                  int exe = 0, const QDate& uex = {}, const QDate& pen = {}) {
    db::execute(db,
                "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_EXE, K_UEX, K_PEN, K_DAT) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {emp, QString::fromLatin1(car).leftJustified(8), ser, km, exe,
                 uex.isValid() ? QVariant(uex) : QVariant(QMetaType(QMetaType::QDate)),
                 pen.isValid() ? QStringLiteral("S") : QStringLiteral("N"),
                 pen.isValid() ? QVariant(pen) : QVariant(QMetaType(QMetaType::QDate))});
}

// Vehicles 100 and 200 of company 001, 300 of 002 and inactive 400; service 010 executes 020
// automatically; 030 is no revision, 040 generates no work orders.
inline void garage(db::Database& db) {
    servico(db, {"010", "S", 10000, 0, 0, "REVISAO DOS 10 MIL"});
    servico(db, {"020", "M", 5000, 0, 0, "TROCA DE FILTRO"});
    servico(db, {"030", "M", 100, 0, 0, nullptr, "S", "N"});
    servico(db, {"040", "M", 100, 0, 0, nullptr, "N"});
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('010', '020')");
    veiculo(db, "001", "100");
    veiculo(db, "001", "200");
    veiculo(db, "002", "300");
    veiculo(db, "001", "400", "I");
    plano(db, "001", "100", "010", 10250);
    plano(db, "001", "100", "020", 6000, 1);
    plano(db, "001", "100", "030", 9000);
    plano(db, "001", "100", "040", 9000);
    // A tenth of a km under the 10,000 ceiling, so it is due only with a margin.
    plano(db, "001", "200", "010", 9999.9);
    // Two executions double the ceiling of 5,000, so 10,000 is due exactly at the limit.
    plano(db, "001", "200", "020", 10000, 2);
    plano(db, "002", "300", "010", 12000.5);
    plano(db, "001", "400", "010", 50000);
    // Pending marks for the pending list.
    plano(db, "001", "500", "010", 1234.5, 0, {}, QDate(2025, 3, 2));
    plano(db, "001", "500", "020", 800, 0, {}, QDate(2025, 3, 10));
    plano(db, "001", "600", "020", 900, 0, {}, QDate(2025, 3, 5));
    plano(db, "001", "600", "030", 900, 0, {}, QDate(2025, 3, 5));
    plano(db, "002", "700", "010", 100, 0, {}, QDate(2025, 3, 6));
    // Marked in April, outside a March period.
    plano(db, "001", "800", "010", 100, 0, {}, QDate(2025, 4, 6));
}

inline QStringList scratchRows(db::Database& db, const QString& scratchKey) {
    db::Query q(db);
    q.prepare("SELECT T_EMP, T_CAR, T_SER, T_KM FROM MANTEMPO WHERE T_SESSAO = ? ORDER BY T_CAR, "
              "T_SER");
    q.bind(scratchKey);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(0) + u'/' + q.text(1).trimmed() + u'/' + q.text(2) + u'/' +
                   q.fixed(3).toString(1);
    return out;
}

// Only marks dated 12/03/2025 count, so the pending marks that the garage sets on other days do
// not show up here.
inline QStringList marks(db::Database& db) {
    db::Query q(db);
    q.prepare("SELECT K_CAR, K_SER FROM MANKMSER WHERE K_PEN = 'S' AND K_DAT = ? ORDER BY K_CAR, "
              "K_SER");
    q.bind(QDate(2025, 3, 12));
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(0).trimmed() + u'/' + q.text(1);
    return out;
}

// Work orders on top of the garage: revision 010 comprises 020 (sector 01, level 3), 030
// (sector 01) and 050 (sector 02, km not shown); mechanic 000007; orders of vehicle 100 executed
// 020 on 10/01 and 20/02 and once more without a closing date.
inline void workOrders(db::Database& db) {
    // Comes first because the updates below change rows that the garage inserts.
    garage(db);
    servico(db, {"050", "M", 0, 0, 0, "CHECAR FREIOS"});
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('010', '030'), ('010', '050')");
    db::execute(db, "UPDATE MANSERVI SET S_SET = '01', S_NIVEL = '3' WHERE S_COD = '020'");
    db::execute(db, "UPDATE MANSERVI SET S_SET = '01', S_NIVEL = '2', S_OMI = 'N' WHERE S_COD "
                    "IN ('030', '040')");
    db::execute(db, "UPDATE MANSERVI SET S_SET = '02', S_OMI = 'S' WHERE S_COD = '050'");
    db::execute(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES ('01', 'MOTOR'), ('02', 'FREIOS')");
    db::execute(db, "UPDATE MANCARRO SET C_PLA = 'ABC1234', C_KM = 123456.7");
    db::execute(db, "INSERT INTO FOLFUNCA (F_CO) VALUES ('0001')");
    db::execute(db, "INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_FUN) VALUES ('001', '000007', "
                    "'JOAO MECANICO', '0001')");
    int n = 0;
    for (const QVariant& day : {QVariant(QDate(2025, 1, 10)), QVariant(QDate(2025, 2, 20)),
                                QVariant(QMetaType(QMetaType::QDate))}) {
        // The orders are numbered 1 to 3 and the third has a null closing date.
        ++n;
        db::execute(db,
                    "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_CAR, M_DFE) VALUES ('001', ?, '100     "
                    "', ?)",
                    {n, day});
        db::execute(db, "INSERT INTO MANSEXEC (E_OSE, E_SER) VALUES (?, '020')", {n});
    }
}

inline QStringList trimmed(QStringList texts) {
    for (QString& t : texts)
        t = t.trimmed();
    return texts;
}

} // namespace fixture::revisao
