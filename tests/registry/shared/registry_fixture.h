/*
 * Inserts fixed rows into a test database and builds in memory a vehicle whose codes match them.
 * Literal values alone tie the two together: validVehicle reads nothing from the database, so
 * seedCatalogues must have run on the one a test validates against, and a code changed in one must
 * change in the other. pictureFile and addService supply extras that a test asks for by itself.
 */
#pragma once

#include "count_query.h"
#include "db/query.h"
#include "registry/shared/vehicles.h"
#include "test_db.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>

// Rows every registry test starts from: one model of each catalogue, two suppliers, and a
// vehicle record that passes the registry's validation.
namespace fixture {

// A small picture saved in `dir` in `format` (a blue square on white); empty when it cannot be
// saved.
inline QString pictureFile(const QTemporaryDir& dir, const char* format, const QString& name) {
    QImage image(16, 8, QImage::Format_RGB32);
    // A QImage built from a size starts with uninitialised pixels, so the fill has to come before
    // the square. The loops then paint x 0 to 7 of 16, which leaves the right half white.
    image.fill(Qt::white);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            image.setPixelColor(x, y, Qt::blue);
    const QString path = dir.filePath(name);
    // The format argument picks the encoding, whatever extension the name carries.
    return image.save(path, format) ? path : QString();
}

inline void seedCatalogues(db::Database& db) {
    db::execute(db, QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO, C_NP) VALUES "
                                   "('001', '001', 'VOLVO', 'B10M', 6)"));
    db::execute(db, QStringLiteral("INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO, A_LOT, A_ARE) "
                                   "VALUES ('001', '001', 'MARCOPOLO', 'TORINO', 40, 12.5)"));
    db::execute(db, QStringLiteral("INSERT INTO MANFREIO (F_EM, F_CO, F_DE) VALUES "
                                   "('001', '001', 'AR')"));
    db::execute(db, QStringLiteral("INSERT INTO MANTRANS (T_EM, T_CO, T_DE) VALUES "
                                   "('001', '001', 'MANUAL')"));
    db::execute(db, QStringLiteral("INSERT INTO MANMOTMA (M_EM, M_CO, M_DE) VALUES "
                                   "('001', '001', 'CUMMINS')"));
    // The two rows differ in T_MO as well as in code; validVehicle takes '01', the one with 'S'.
    db::execute(db, QStringLiteral("INSERT INTO MANMOTTI (T_EM, T_CO, T_DE, T_MO) VALUES "
                                   "('001', '01', 'MOTOR DIESEL', 'S')"));
    db::execute(db, QStringLiteral("INSERT INTO MANMOTTI (T_EM, T_CO, T_DE, T_MO) VALUES "
                                   "('001', '02', 'CAIXA', 'N')"));
    // Both codes end in 0012, one after a letter and a dash, the other all digits; validVehicle
    // uses the first.
    db::execute(db, QStringLiteral("INSERT INTO ESTFORNE (F_CO, F_NO) VALUES ('A-0012', 'ACME')"));
    db::execute(db, QStringLiteral("INSERT INTO ESTFORNE (F_CO, F_NO) VALUES ('000012', 'BETA')"));
}

inline void addService(db::Database& db, const QString& code) {
    db::execute(db, QStringLiteral("INSERT INTO MANSERVI (S_COD, S_DE1) VALUES (?, 'SERVICO')"),
                {code});
}

inline registry::Vehicle validVehicle(const QString& code) {
    registry::Vehicle v;
    v.C_COD = code;
    v.C_PLA = QStringLiteral("abc1234");
    v.C_CMA = QStringLiteral("001");
    v.C_AMA = QStringLiteral("001");
    v.C_MFE = QStringLiteral("001");
    v.C_MTR = QStringLiteral("001");
    v.C_MAR = QStringLiteral("001");
    v.C_TIP = QStringLiteral("01");
    v.C_CFO = QStringLiteral("A-0012");
    v.C_AFO = QStringLiteral("A-0012");
    v.C_TIPO = 0;
    v.C_CARRETA = QString();
    v.C_OUTROS = 2;
    v.C_KM = Fixed::fromDouble(1234.5);
    v.C_DCE = QDate(2024, 3, 15);
    v.C_REL = 0;
    // Not an empty string: ten characters, blanks around two dashes.
    v.P_MAT1 = QStringLiteral("  -  -    ");
    return v;
}

} // namespace fixture
