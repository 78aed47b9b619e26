#include "fuel/daily_km/daily_km.h"

#include "core/generic.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"
#include "fuel/shared/fuelling.h"

namespace fuel {

namespace {

// The form's day field, where a refused day is typed again.
const QString DayField = QStringLiteral("comp");

QString texto(const QDate& d) {
    return d.toString(generic::formato_data);
}

struct Parametro {
    std::optional<QDate> ultima, apagada;
};

// Read after locking the parameter row, so two workstations never integrate one day twice.
Parametro leParametroTravado(db::Database& db) {
    db::lockRows(db, QStringLiteral("MANPARAM"), QStringLiteral("P_EMP = '001'"), {});
    db::Query q(db);
    q.exec(QStringLiteral("SELECT P_DATA_KM, P_DATA_KM_APAGADO FROM MANPARAM WHERE P_EMP = '001'"));
    Parametro p;
    if (q.next()) {
        if (q.date(0).isValid())
            p.ultima = q.date(0);
        if (q.date(1).isValid())
            p.apagada = q.date(1);
    }
    return p;
}

struct Grupo {
    QString empresa, veiculo;
    Fixed km;
};

QList<Grupo> kmDoDia(db::Database& db, const QDate& dia) {
    QList<Grupo> out;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT T_EMP, T_CAR, SUM(COALESCE(T_KM, 0) + COALESCE(T_KMI, 0)) FROM "
                          "RECTROCA WHERE T_DAT = ? GROUP BY T_EMP, T_DAT, T_CAR ORDER BY T_EMP, "
                          "T_CAR"),
           {dia});
    while (q.next())
        out.append({q.text(0), q.text(1), q.fixed(2)});
    return out;
}

// Adds `km` to A_HKM of the vehicle's sequence-1 rows of the day, in any company; the number of
// rows changed.
int somaKmSequencia1(db::Database& db, const QString& veiculo, const QDate& dia, const Fixed& km) {
    db::Query q(db);
    q.exec(QStringLiteral("UPDATE MANABAST SET A_HKM = COALESCE(A_HKM, 0) + ? WHERE A_CAR = ? AND "
                          "A_DAT = ? AND A_SEQ = 1"),
           {km.toVariant(), storedVehicleCode(veiculo), dia});
    return q.rowsAffected();
}

void postaGrupo(db::Database& db, const Grupo& g, const QDate& dia) {
    if (somaKmSequencia1(db, g.veiculo, dia, g.km) == 0) {
        Fuelling a;
        a.A_EMP = g.empresa;
        a.A_DAT = dia;
        a.A_DTA = a.A_DBO = QStringLiteral("001");
        a.A_CAR = g.veiculo;
        a.A_SEQ = 1;
        a.A_HKM = g.km;
        try {
            insertFuelling(db, a);
        } catch (const db::DuplicateKey&) {
            // A fuelling entered meanwhile took sequence 1: the km go to it.
            somaKmSequencia1(db, g.veiculo, dia, g.km);
        }
    }
    addPlanKm(db, g.empresa, g.veiculo, g.km);
    addComponentKm(db, g.empresa, g.veiculo, g.km);
}

} // namespace

std::optional<QDate> lastKmIntegration(db::Database& db) {
    const QDate d = db::toDate(
        db::scalar(db, QStringLiteral("SELECT P_DATA_KM FROM MANPARAM WHERE P_EMP = '001'")));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

DailyKmResult integrateDailyKm(db::Database& db, const QDate& dia, const OnVehicleRead& aoLer) {
    DailyKmResult r;
    db::Transaction tx(db);
    const Parametro p = leParametroTravado(db);
    if (p.ultima && dia != p.ultima->addDays(1)) {
        r.refusal = registry::Refusal{
            DayField, QStringLiteral("Última atualização foi em ") + texto(*p.ultima) +
                          QStringLiteral("\nProxima atualização deveria ser ") +
                          texto(p.ultima->addDays(1))};
        return r;
    }
    for (const Grupo& g : kmDoDia(db, dia)) {
        ++r.read;
        if (aoLer)
            aoLer(g.veiculo);
        ++r.written;
        postaGrupo(db, g, dia);
    }
    db::execute(db,
                QStringLiteral("UPDATE MANPARAM SET P_DATA_KM = ?, P_DATA_KM_APAGADO = NULL WHERE "
                               "P_EMP = '001'"),
                {dia});
    tx.commit();
    return r;
}

DailyKmResult deleteDailyKm(db::Database& db, const QDate& dia, const OnVehicleRead& aoLer) {
    DailyKmResult r;
    db::Transaction tx(db);
    const Parametro p = leParametroTravado(db);
    if (p.ultima && dia != *p.ultima) {
        r.refusal = registry::Refusal{
            DayField, QStringLiteral("Última atualização foi em ") + texto(*p.ultima) +
                          QStringLiteral("\nA data para apagar deveria ser a mesma")};
        return r;
    }
    if (p.apagada && *p.apagada == dia) {
        r.refusal = registry::Refusal{DayField, KmAlreadyDeleted};
        return r;
    }
    for (const Grupo& g : kmDoDia(db, dia)) {
        ++r.read;
        if (aoLer)
            aoLer(g.veiculo);
        somaKmSequencia1(db, g.veiculo, dia, -g.km);
        addPlanKm(db, g.empresa, g.veiculo, -g.km);
        addComponentKm(db, g.empresa, g.veiculo, -g.km);
    }
    db::execute(db, QStringLiteral("UPDATE MANPARAM SET P_DATA_KM_APAGADO = ? WHERE P_EMP = '001'"),
                {dia});
    tx.commit();
    return r;
}

} // namespace fuel
