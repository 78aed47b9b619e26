/*
 * Inserts single rows into the look-up tables, so that a test builds just the data it needs. Each
 * one-row helper hands db::execute an INSERT with placeholders and a value list, which must stay
 * in the order of the named columns. The helpers keep no state and work on the caller's database;
 * installation() chains the tank and pump helpers into a ready-made set.
 */
#pragma once

// Rows of the sibling systems' tables and of the tanks and pumps for the look-up tests; without
// widgets, so the rule tests use them too.

#include "core/generic.h"
#include "db/query.h"

#include <QString>
#include <QVariant>

namespace fixture {

// gr is a QVariant, unlike the text arguments beside it, so a test can pass a number, a string or
// a null for F_GR.
inline void employee(db::Database& db, const QString& emp, const QString& cod, const QString& nom,
                     const QString& ape, const QVariant& gr, const QString& con,
                     const QString& fun) {
    db::execute(db,
                QStringLiteral("INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_APE, F_GR, F_CON, "
                               "F_FUN) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {emp, cod, nom, ape, gr, con, fun});
}

// active is bound as an integer to C_AT; line() takes its ativa as text instead.
inline void condition(db::Database& db, const QString& code, int active) {
    db::execute(db, QStringLiteral("INSERT INTO FOLCONDI (C_CO, C_AT) VALUES (?, ?)"),
                {code, active});
}

inline void function(db::Database& db, const QString& code, const QString& description) {
    db::execute(db, QStringLiteral("INSERT INTO FOLFUNCA (F_CO, F_DE) VALUES (?, ?)"),
                {code, description});
}

inline void line(db::Database& db, const QString& emp, const QString& cod, const QString& des,
                 int via, const QString& pre, const QString& ativa) {
    db::execute(db,
                QStringLiteral("INSERT INTO RECLINHA (L_EMP, L_COD, L_DES, L_VIA, L_PRE, L_ATIVA) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {emp, cod, des, via, pre, ativa});
}

inline void supplier(db::Database& db, const QString& code, const QString& name) {
    db::execute(db, QStringLiteral("INSERT INTO ESTFORNE (F_CO, F_NO) VALUES (?, ?)"),
                {code, name});
}

inline void costCentre(db::Database& db, const QString& code, const QString& description) {
    db::execute(db, QStringLiteral("INSERT INTO ESTCCUST (C_CO, C_DE) VALUES (?, ?)"),
                {code, description});
}

inline void warehouse(db::Database& db, const QString& code, const QString& name) {
    db::execute(db, QStringLiteral("INSERT INTO ESTALMOX (A_CO, A_NO) VALUES (?, ?)"),
                {code, name});
}

inline void material(db::Database& db, const QString& code, const QString& description,
                     const QString& original, const QString& type) {
    db::execute(db,
                QStringLiteral("INSERT INTO ESTMATER (M_CO, M_DE, M_OR, M_TI) VALUES (?, ?, ?, ?)"),
                {code, description, original, type});
}

// Adds the balance row alone: a test that also needs the material or the warehouse itself calls
// material() or warehouse(). Inside this body the parameter hides the function warehouse().
inline void stock(db::Database& db, const QString& warehouse, const QString& code, double balance) {
    db::execute(db, QStringLiteral("INSERT INTO ESTITEM (IE_AL, IE_CO, IE_SA) VALUES (?, ?, ?)"),
                {warehouse, code, balance});
}

inline void division(db::Database& db, const QString& code, const QString& description) {
    db::execute(db, QStringLiteral("INSERT INTO ESTMTM (MTM_CO, MTM_DE) VALUES (?, ?)"),
                {code, description});
}

inline void tank(db::Database& db, const QString& cod, const QString& des, const QString& tip,
                 const QString& alm) {
    // The company is fixed in the SQL, so the four placeholders start at T_COD, not at T_EMP.
    db::execute(db,
                QStringLiteral("INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP, T_ALM) VALUES "
                               "('001', ?, ?, ?, ?)"),
                {cod, des, tip, alm});
}

inline void pump(db::Database& db, const QString& cod, const QString& des, const QString& loc,
                 const QString& tip) {
    // B_EMP and B_NUM are literals here, so every pump gets number '1' and two pumps differ only
    // by the arguments.
    db::execute(db,
                QStringLiteral("INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) "
                               "VALUES ('001', ?, ?, '1', ?, ?)"),
                {cod, des, loc, tip});
}

// Four tanks (diesel, lubricant, ARLA) and two pumps (lubricant, diesel) of company "001".
inline void installation(db::Database& db) {
    // Code 002 goes in before 001, so insertion order differs from code order and a list sorted by
    // code can be told from an unsorted one.
    tank(db, "002", "DIESEL NORTE", "D", "001");
    tank(db, "001", "OLEO MOTOR", "L", "002");
    tank(db, "003", "ARLA", "A", "001");
    // Codes are passed as text, so "1" and "001" are different keys; compared as text, "1" comes
    // after "003".
    tank(db, "1", "TANQUE UM", "D", "001");
    // The location comes before the type: OFICINA goes to B_LOC and L to B_TIP.
    pump(db, "001", "BOMBA OLEO", "OFICINA", "L");
    pump(db, "002", "BOMBA DIESEL", "PATIO", "D");
}

} // namespace fixture
