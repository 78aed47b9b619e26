#include "fuel/odometer_replacement/odometer_replacement.h"

#include "db/errors.h"
#include "db/keep_existing.h"
#include "db/query.h"
#include "db/transaction.h"
#include "fuel/shared/fuelling.h"

namespace fuel {

std::optional<TrocaHodometro> leTrocaHodometro(db::Database& db, const QString& empresa,
                                               const QDate& dia, const QString& veiculo) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT TH_HOD, TH_IND FROM MAN_TROCA_HODOMETRO WHERE TH_EMP = ? AND "
                          "TH_DAT = ? AND TH_CAR = ?"),
           {empresa, dia, storedVehicleCode(veiculo)});
    if (!q.next())
        return std::nullopt;
    return TrocaHodometro{empresa, dia, veiculo.trimmed(), q.fixed(0), int(q.integer(1))};
}

std::optional<QString> placaDoVeiculo(db::Database& db, const QString& veiculo) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_PLA FROM MANCARRO WHERE C_COD = ? ORDER BY C_EMP"),
           {storedVehicleCode(veiculo)});
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

std::optional<registry::Refusal> incluiTrocaHodometro(db::Database& db, TrocaHodometro& t) {
    db::Transaction tx(db);
    Fuelling a;
    a.A_EMP = t.empresa;
    a.A_DAT = t.dia;
    a.A_DTA = a.A_DBO = QStringLiteral("001");
    a.A_CAR = t.veiculo;
    a.A_HIN = a.A_HFI = t.hodometro;
    const std::optional<int> seq = takeSequence(db, {}, t.veiculo, t.dia);
    if (!seq)
        return registry::Refusal{QString(), SequencesExhausted()};
    a.A_SEQ = *seq;
    insertFuelling(db, a);
    t.sequencia = a.A_SEQ;
    if (!db::insertIfAbsent(
            db, QStringLiteral("MAN_TROCA_HODOMETRO"),
            {QStringLiteral("TH_EMP"), QStringLiteral("TH_DAT"), QStringLiteral("TH_CAR"),
             QStringLiteral("TH_HOD"), QStringLiteral("TH_IND")},
            {t.empresa, t.dia, storedVehicleCode(t.veiculo), t.hodometro.toVariant(), t.sequencia}))
        return registry::Refusal{QString(), TrocaJaGravada};
    tx.commit();
    return std::nullopt;
}

bool excluiTrocaHodometro(db::Database& db, const QString& empresa, const QDate& dia,
                          const QString& veiculo) {
    db::Transaction tx(db);
    // The stored sequence names the row to delete; a replacement deleted meanwhile elsewhere
    // deletes nothing.
    const std::optional<TrocaHodometro> t = leTrocaHodometro(db, empresa, dia, veiculo);
    if (!t)
        return false;
    db::Query q(db);
    q.exec(QStringLiteral("DELETE FROM MAN_TROCA_HODOMETRO WHERE TH_EMP = ? AND TH_DAT = ? AND "
                          "TH_CAR = ?"),
           {empresa, dia, storedVehicleCode(veiculo)});
    if (q.rowsAffected() == 0)
        return false;
    const int seq = t->sequencia;
    removeFuelling(db, empresa, dia, veiculo, seq);
    tx.commit();
    return true;
}

std::optional<lookups::ListRequest> listaTrocasHodometro(const QString& empresa, int column) {
    static const lookups::OrderMap order{
        {QStringLiteral("TH_EMP"), QStringLiteral("TH_DAT")},
        {QStringLiteral("TH_EMP"), QStringLiteral("TH_CAR"), QStringLiteral("TH_DAT")},
        {QStringLiteral("TH_EMP"), QStringLiteral("TH_HOD"), QStringLiteral("TH_DAT")}};
    const std::optional<QString> by = order.orderBy(column);
    if (!by)
        return std::nullopt;
    return lookups::ListRequest{
        QStringLiteral("SELECT TH_DAT, TH_CAR, TH_HOD FROM MAN_TROCA_HODOMETRO WHERE TH_EMP = ?") +
            *by,
        {empresa}};
}

} // namespace fuel
