/*
 * Deletes a vehicle and its history from a fixed list of tables, as one unit. exclusionSteps()
 * holds the prepared statements in the order they must run, and excludeVehicle() checks the
 * request, runs each step with the same two bound values and finally removes the vehicle row. All
 * of it happens in one transaction that is committed only at the end, so a refusal or an exception
 * on the way undoes the steps already run.
 */
#include "registry/vehicle_exclusion/vehicle_exclusion.h"

#include "db/query.h"
#include "db/transaction.h"
#include "registry/shared/vehicle_identity.h"
#include "registry/shared/vehicles.h"

namespace registry {

namespace {

// The vehicle's rows of one table: those of its number in its company. Another company may
// have a vehicle of the same number, whose history stays.
ExclusionStep rows(const char* status, const char* table, const char* vehicle,
                   const char* company) {
    // Only the fixed names of the list below are put into the text; the values stay as
    // placeholders. For MANTROCA the result is "DELETE FROM MANTROCA WHERE T_CAR = ? AND T_EMP =
    // ?".
    return {QString::fromUtf8(status),
            QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                .arg(QLatin1String(table), QLatin1String(vehicle), QLatin1String(company))};
}

// The lines of the vehicle's orders. They are keyed by the order number alone, which a later
// order could take again, so they go with the orders.
ExclusionStep orderLines(const char* status, const char* table, const char* order) {
    // The placeholders keep the order vehicle, company, as in rows(), so the caller can bind both
    // kinds of step alike.
    return {QString::fromUtf8(status),
            QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT M_OSE FROM MANMOVIM "
                           "WHERE M_CAR = ? AND M_EMP = ?)")
                .arg(QLatin1String(table), QLatin1String(order))};
}

} // namespace

// The order matters around MANMOVIM: the three order-line steps find their order numbers by
// reading it, so its own rows must go after them. Run the other way round, the subquery would find
// no orders and the lines would stay behind. The list is built on the first call and lives as long
// as the program, so the reference stays valid.
const QList<ExclusionStep>& exclusionSteps() {
    static const QList<ExclusionStep> steps = {
        rows(" Apagando movimento de Troca de Motores (MANTROCA)...", "MANTROCA", "T_CAR", "T_EMP"),
        rows(" Apagando movimento de Km e Abastecimento (MANABAST)...", "MANABAST", "A_CAR",
             "A_EMP"),
        rows(" Apagando movimento de Ocorrência de Pane (MANOCORR)...", "MANOCORR", "B_VEI",
             "B_EMP"),
        orderLines(" Apagando Serviços Executados (MANMOVIM)...", "MANDEFEI", "D_OSE"),
        orderLines("", "MANSEXEC", "E_OSE"),
        orderLines("", "MANEXECU", "X_OSE"),
        rows("", "MANMOVIM", "M_CAR", "M_EMP"),
        rows(" Apagando movimento de Tacógrafo (MANTACOG)...", "MANTACOG", "T_CAR", "T_EMP"),
        rows(" Apagando movimento de Troca de Pneus (PNEMOVTR)...", "PNEMOVTR", "MT_CAR", "MT_EMP"),
        rows(" Apagando movimento de Estoque (ESTMOVIM)...", "ESTMOVIM", "M_CAR", "M_EMP"),
        rows(" Apagando movimento de Saída de Estoque (ESTSAIDA)...", "ESTSAIDA", "S_CAR", "S_EMP"),
        rows(" Apagando KM de Serviços (MANKMSER)...", "MANKMSER", "K_CAR", "K_EMP"),
        rows(" Apagando Movimento de Avarias (RECAVARI)...", "RECAVARI", "A_CAR", "A_EMP"),
        rows(" Apagando Movimento de Especial (RECESPEC)...", "RECESPEC", "E_CAR", "E_EMP"),
        rows(" Apagando Movimento de Infrações (RECINFMO)...", "RECINFMO", "I_CAR", "I_EMP"),
        rows(" Apagando Multas de Transito (RECMULTA)...", "RECMULTA", "M_NUM", "M_EMP"),
    };
    return steps;
}

std::optional<Refusal> excludeVehicle(db::Database& db, const QString& company, const QString& code,
                                      const QString& condition, const VehicleIdentity& loaded,
                                      const std::function<void(const QString&)>& status) {
    const QString car = code.trimmed();
    const QString emp = company.trimmed();
    const Refusal notFound{QStringLiteral("car"), VehicleNotFound};
    // An active vehicle ("A") is answered as not found here, before a transaction is opened.
    if (car.isEmpty() || (condition != u"V" && condition != u"S"))
        return notFound;
    db::Transaction t(db);
    // The condition may have been switched on the form after the look-up; the vehicle found then
    // no longer matches the request.
    if (loaded.condition != condition)
        return changedElsewhere(KeyAction::Deletion, QStringLiteral("car"));
    if (auto r = refuseUnlessVehicleFound(db, emp, car, loaded, KeyAction::Deletion))
        return r;
    for (const ExclusionStep& s : exclusionSteps()) {
        if (status && !s.status.isEmpty())
            status(s.status);
        db::Query q(db);
        q.prepare(s.sql);
        // Vehicle first, then company: the order of the placeholders in every step. The final
        // statement below takes the company first.
        q.bind(car).bind(emp);
        q.exec();
    }
    // The vehicle found, not another company's vehicle of the same number.
    db::Query q(db);
    q.exec(QStringLiteral("DELETE FROM MANCARRO WHERE C_EMP = ? AND C_COD = ? AND C_CON = ?"),
           {emp, car, condition});
    // Zero rows means the vehicle is no longer stored under this condition. Returning before
    // commit() also takes back the history deletions made above.
    if (q.rowsAffected() != 1)
        return changedElsewhere(KeyAction::Deletion, QStringLiteral("car"));
    t.commit();
    return std::nullopt;
}

} // namespace registry
