#include "registry/vehicle_exclusion/vehicle_exclusion.h"

#include "db/query.h"
#include "db/transaction.h"
#include "registry/shared/vehicle_identity.h"
#include "registry/shared/vehicles.h"

namespace registry {

namespace {

ExclusionStep step(const char* status, const char* sql, bool currentCompany = false) {
    return {QString::fromUtf8(status), QString::fromLatin1(sql), currentCompany};
}

} // namespace

const QList<ExclusionStep>& exclusionSteps() {
    static const QList<ExclusionStep> steps = {
        step(" Apagando movimento de Troca de Motores (MANTROCA)...",
             "DELETE FROM MANTROCA WHERE T_CAR = ?"),
        step(" Apagando movimento de Km e Abastecimento (MANABAST)...",
             "DELETE FROM MANABAST WHERE A_CAR = ?"),
        step(" Apagando movimento de Ocorrência de Pane (MANOCORR)...",
             "DELETE FROM MANOCORR WHERE B_VEI = ?"),
        // The defects, services and executors of the orders go with them: they are keyed by the
        // order number alone, which a later order could take again.
        step(" Apagando Serviços Executados (MANMOVIM)...",
             "DELETE FROM MANDEFEI WHERE D_OSE IN (SELECT M_OSE FROM MANMOVIM WHERE M_CAR = ?)"),
        step("",
             "DELETE FROM MANSEXEC WHERE E_OSE IN (SELECT M_OSE FROM MANMOVIM WHERE M_CAR = ?)"),
        step("",
             "DELETE FROM MANEXECU WHERE X_OSE IN (SELECT M_OSE FROM MANMOVIM WHERE M_CAR = ?)"),
        step("", "DELETE FROM MANMOVIM WHERE M_CAR = ?"),
        step(" Apagando movimento de Tacógrafo (MANTACOG)...",
             "DELETE FROM MANTACOG WHERE T_CAR = ?"),
        step(" Apagando movimento de Troca de Pneus (PNEMOVTR)...",
             "DELETE FROM PNEMOVTR WHERE MT_CAR = ? AND MT_EMP = ?", true),
        step(" Apagando movimento de Estoque (ESTMOVIM)...",
             "DELETE FROM ESTMOVIM WHERE M_CAR = ? AND M_EMP = ?", true),
        step(" Apagando movimento de Saída de Estoque (ESTSAIDA)...",
             "DELETE FROM ESTSAIDA WHERE S_CAR = ?"),
        step(" Apagando KM de Serviços (MANKMSER)...", "DELETE FROM MANKMSER WHERE K_CAR = ?"),
        step(" Apagando Movimento de Avarias (RECAVARI)...",
             "DELETE FROM RECAVARI WHERE A_CAR = ?"),
        step(" Apagando Movimento de Especial (RECESPEC)...",
             "DELETE FROM RECESPEC WHERE E_CAR = ?"),
        step(" Apagando Movimento de Infrações (RECINFMO)...",
             "DELETE FROM RECINFMO WHERE I_CAR = ?"),
        step(" Apagando Multas de Transito (RECMULTA)...", "DELETE FROM RECMULTA WHERE M_NUM = ?"),
    };
    return steps;
}

std::optional<Refusal> excludeVehicle(db::Database& db, const QString& company, const QString& code,
                                      const QString& condition,
                                      const std::function<void(const QString&)>& status) {
    const QString car = code.trimmed();
    const QString emp = company.trimmed();
    const Refusal notFound{QStringLiteral("car"), VehicleNotFound};
    if (car.isEmpty() || (condition != u"V" && condition != u"S"))
        return notFound;
    db::Transaction t(db);
    if (!findVehicleIdentity(db, emp, car, condition))
        return notFound;
    for (const ExclusionStep& s : exclusionSteps()) {
        if (status && !s.status.isEmpty())
            status(s.status);
        db::Query q(db);
        q.prepare(s.sql);
        q.bind(car);
        if (s.currentCompany)
            q.bind(emp);
        q.exec();
    }
    // The vehicle found, not another company's vehicle of the same number.
    db::Query q(db);
    q.exec(QStringLiteral("DELETE FROM MANCARRO WHERE C_EMP = ? AND C_COD = ? AND C_CON = ?"),
           {emp, car, condition});
    if (q.rowsAffected() != 1)
        return notFound;
    t.commit();
    return std::nullopt;
}

} // namespace registry
