#pragma once

#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"
#include "maintenance/service_catalogue/service_catalogue.h"
#include "test_db.h"

#include <QString>
#include <QStringList>

// Vehicles, services and km plan rows written straight into the tables, and what the tests read
// back, for the maintenance tests; without widgets, so the rule tests use them too.
namespace fixture {

// A fresh database with company "001" of "VIACAO TESTE" the program's own, for one test function.
struct OneCompanyDb {
    TestDb t;
    OneCompanyDb() {
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
    }
    db::Database& db() { return t.db(); }
};

inline void veiculo(db::Database& db, const QString& emp, const QString& cod,
                    const QString& con = QStringLiteral("A"), const QString& cma = QString(),
                    int piso = 0) {
    db::execute(db,
                QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {emp, cod, con, cma, piso});
}

inline maintenance::ServiceRecord servico(const QString& cod,
                                          const QString& tip = QStringLiteral("N"),
                                          const QString& set = QStringLiteral("01"),
                                          const QString& gru = QStringLiteral("02")) {
    maintenance::ServiceRecord s;
    s.S_COD = cod;
    s.S_TIP = tip;
    s.S_SET = set;
    s.S_GRU = gru;
    s.S_DE1 = QStringLiteral("SERVICO ") + cod;
    return s;
}

// Sectors and groups registered (those not there yet), so that a service classified under them
// may be written.
inline void classificacoes(db::Database& db, const QStringList& setores = {QStringLiteral("01")},
                           const QStringList& grupos = {QStringLiteral("02")}) {
    for (const QString& s : setores)
        db::execute(db,
                    QStringLiteral("INSERT INTO MANSETOR (S_CO, S_DE) SELECT ?, ? WHERE NOT EXISTS "
                                   "(SELECT 1 FROM MANSETOR WHERE S_CO = ?)"),
                    {s, QStringLiteral("SETOR ") + s, s});
    for (const QString& g : grupos)
        db::execute(db,
                    QStringLiteral("INSERT INTO MANGRUPO (G_CO, G_DE) SELECT ?, ? WHERE NOT EXISTS "
                                   "(SELECT 1 FROM MANGRUPO WHERE G_CO = ?)"),
                    {g, QStringLiteral("GRUPO ") + g, g});
}

// A service included as the registry includes it, its sector, group and chassis registered first.
inline std::optional<Refusal> incluiServico(db::Database& db, const maintenance::ServiceRecord& s) {
    classificacoes(db, {s.S_SET}, {s.S_GRU});
    for (const QString& c : s.S_CH)
        if (!c.trimmed().isEmpty())
            db::execute(
                db,
                QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO) SELECT '001', "
                               "?, 'CHASSI', ? WHERE NOT EXISTS (SELECT 1 FROM MANCHASS "
                               "WHERE C_CO = ?)"),
                {c.trimmed(), c.trimmed(), c.trimmed()});
    return maintenance::insertService(db, s);
}

// A service row of the type, priority level and group given.
inline void serviceRow(db::Database& db, const QString& cod, const QString& tip,
                       const QString& nivel, const QString& gru = QStringLiteral("01")) {
    db::execute(db,
                "INSERT INTO MANSERVI (S_COD, S_DE1, S_TIP, S_NIVEL, S_GRU) VALUES (?, ?, ?, ?, ?)",
                {cod, "SERVICO " + cod, tip, nivel, gru});
}

// The message of a refusal; empty without one.
inline QString message(const std::optional<Refusal>& r) {
    return r ? r->message : QString();
}

inline qint64 conta(db::Database& db, const QString& sql, std::initializer_list<QVariant> v = {}) {
    return db::scalar(db, sql, v).toLongLong();
}

// "emp/car/ser" of every km plan row, sorted.
inline QStringList plano(db::Database& db) {
    QStringList out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K_EMP, K_CAR, K_SER FROM MANKMSER ORDER BY K_EMP, K_CAR, K_SER"));
    while (q.next())
        out << q.text(0) + u'/' + q.text(1) + u'/' + q.text(2);
    return out;
}

// "K_KM/K_EXE/K_UEX" of the vehicle's km plan row of a company.
inline QString planoDe(db::Database& db, const QString& car, const QString& ser,
                       const QString& emp = QStringLiteral("001")) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K_KM, K_EXE, K_UEX FROM MANKMSER WHERE K_EMP = ? AND K_CAR = ? "
                          "AND K_SER = ?"),
           {emp, car, ser});
    if (!q.next())
        return QStringLiteral("none");
    return q.fixed(0).toString(1) + u'/' + QString::number(q.integer(1)) + u'/' +
           q.date(2).toString(Qt::ISODate);
}

// "C_MCA/C_MME": the vehicle's oil counters.
inline QString oleo(db::Database& db, const QString& car) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_MCA, C_MME FROM MANCARRO WHERE C_COD = ?"), {car});
    q.next();
    return q.fixed(0).toString(1) + u'/' + q.fixed(1).toString(1);
}

// The parameter row "001" with the columns given (all others null).
inline void setParameters(db::Database& db, const QList<std::pair<QString, QVariant>>& values) {
    QStringList columns{QStringLiteral("P_EMP")};
    QStringList placeholders{QStringLiteral("'001'")};
    db::Query q(db);
    for (const auto& v : values) {
        columns << v.first;
        placeholders << QStringLiteral("?");
    }
    q.prepare(QStringLiteral("INSERT INTO MANPARAM (%1) VALUES (%2)")
                  .arg(columns.join(u','), placeholders.join(u',')));
    for (const auto& v : values)
        q.bind(v.second);
    q.exec();
}

// The employee functions MOTO (drivers, group 2) and MECA (group 5).
inline void funcoes(db::Database& db) {
    db::execute(db, QStringLiteral("INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES "
                                   "('MOTO', 'MOTORISTA', 2)"));
    db::execute(db, QStringLiteral("INSERT INTO FOLFUNCA (F_CO, F_DE, F_GR) VALUES "
                                   "('MECA', 'MECANICO', 5)"));
}

// An employee named "FUNCIONARIO <cod>", a driver when `grupo` is 2.
inline void funcionario(db::Database& db, const QString& emp, const QString& cod, int grupo) {
    db::execute(db,
                QStringLiteral("INSERT INTO FREFUNCI (F_EMP, F_COD, F_NOM, F_FUN) VALUES "
                               "(?, ?, ?, ?)"),
                {emp, cod, QStringLiteral("FUNCIONARIO ") + cod,
                 grupo == 2 ? QStringLiteral("MOTO") : QStringLiteral("MECA")});
}

// The morning of the request and work-order tests: user "JOAO" at 09:15 on 10 March 2024 (the
// clock is the test's to release), mechanic 000010 and driver 000020 of company 001, vehicle
// 100 of 001 and 200 of 002.
inline void workshopMorning(db::Database& db) {
    generic::cod_usuario = QStringLiteral("JOAO");
    Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(9, 15)));
    funcoes(db);
    funcionario(db, "001", "000010", 5);
    funcionario(db, "001", "000020", 2);
    veiculo(db, "001", "100");
    veiculo(db, "002", "200");
}

} // namespace fixture
