#include "maintenance/km_plan/km_plan.h"

#include "db/query.h"
#include "db/transaction.h"
#include "db/writes.h"

#include <QStringList>
#include <QVariantList>

namespace maintenance {

std::optional<KmPlanRow> readKmPlanRow(db::Database& db, const QString& veiculo,
                                       const QString& servico) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, K_DAT, K_UEX "
                          "FROM MANKMSER WHERE K_CAR = ? AND K_SER = ?"),
           {veiculo.trimmed(), servico.trimmed()});
    if (!q.next())
        return std::nullopt;
    return KmPlanRow{q.text(0), q.text(1),    q.text(2), q.fixed(3),
                     q.text(4), q.integer(5), q.date(6), q.date(7)};
}

std::optional<registry::Refusal> updateKmPlanRow(db::Database& db, const KmPlanRow& lida,
                                                 const KmPlanRow& editada) {
    const auto valores = [](const KmPlanRow& l) {
        const auto data = [](const QDate& d) {
            return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
        };
        return QVariantList{l.K_KM.toVariant(),
                            l.K_PEN == u"S" ? QStringLiteral("S") : QStringLiteral("N"), l.K_EXE,
                            data(l.K_DAT), data(l.K_UEX)};
    };
    static const QList<db::Counter> contadores = {
        {QStringLiteral("K_KM"), QStringLiteral("Km"), 1},
        {QStringLiteral("K_EXE"), QStringLiteral("Nº Execuções"), 0}};
    db::Transaction tx(db);
    if (auto mudou = db::alterRow(
            db, QStringLiteral("MANKMSER"),
            {QStringLiteral("K_KM"), QStringLiteral("K_PEN"), QStringLiteral("K_EXE"),
             QStringLiteral("K_DAT"), QStringLiteral("K_UEX")},
            valores(lida), valores(editada), contadores, QStringLiteral("K_CAR = ? AND K_SER = ?"),
            {lida.K_CAR.trimmed(), lida.K_SER.trimmed()}))
        return registry::Refusal{{}, mudou->message};
    tx.commit();
    return std::nullopt;
}

qint64 completeKmPlan(db::Database& db,
                      const std::function<void(const QString& servico)>& progresso) {
    QStringList servicos;
    {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT S_COD FROM MANSERVI ORDER BY S_COD"));
        while (q.next())
            servicos << q.text(0);
    }
    qint64 inseridas = 0;
    db::Query inserir(db);
    inserir.prepare(QStringLiteral(
        "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, K_STA, K_DAT, K_UEX) "
        "SELECT C_EMP, C_COD, CAST(? AS CHAR(3)), CAST(? AS NUMERIC(15,4)), CAST(? AS CHAR(1)), "
        "CAST(? AS INTEGER), CAST(? AS CHAR(1)), NULL, NULL FROM MANCARRO "
        "WHERE NOT EXISTS (SELECT 1 FROM MANKMSER P WHERE P.K_CAR = MANCARRO.C_COD "
        "AND P.K_SER = ?)"));
    for (const QString& servico : servicos) {
        if (progresso)
            progresso(servico);
        // Committed per service: stopped halfway, the services already passed keep their rows.
        db::Transaction tx(db);
        inserir.bindAll({servico, 0, QStringLiteral("N"), 0, QStringLiteral("A"), servico});
        inserir.exec();
        inseridas += inserir.rowsAffected();
        tx.commit();
    }
    return inseridas;
}

QList<KmLookupRow> kmPlanLookup(db::Database& db, const KmLookupFilter& filtro, CeilingMode modo,
                                const QDateTime& agora) {
    QStringList condicoes;
    QVariantList valores;
    const auto condicao = [&](const QString& sql, const QVariant& valor) {
        condicoes << sql;
        valores << valor;
    };
    if (!filtro.consolidate)
        condicao(QStringLiteral("K.K_EMP = ?"), filtro.company.trimmed());
    if (!filtro.firstVehicle.trimmed().isEmpty())
        condicao(QStringLiteral("K.K_CAR >= ?"), filtro.firstVehicle.trimmed());
    if (!filtro.lastVehicle.trimmed().isEmpty())
        condicao(QStringLiteral("K.K_CAR <= ?"), filtro.lastVehicle.trimmed());
    if (!filtro.firstService.trimmed().isEmpty())
        condicao(QStringLiteral("K.K_SER >= ?"), filtro.firstService.trimmed());
    if (!filtro.lastService.trimmed().isEmpty())
        condicao(QStringLiteral("K.K_SER <= ?"), filtro.lastService.trimmed());
    if (filtro.pendingOnly)
        condicao(QStringLiteral("K.K_PEN = ?"), QStringLiteral("S"));
    if (filtro.activeOnly)
        condicao(QStringLiteral("C.C_CON = ?"), QStringLiteral("A"));

    const QString empresa = filtro.consolidate ? QString() : QStringLiteral("K.K_EMP, ");
    const QString ordem = filtro.order == KmLookupOrder::ByVehicle
                              ? empresa + QStringLiteral("K.K_CAR, K.K_SER")
                              : empresa + QStringLiteral("K.K_SER, K.K_CAR");

    // Service columns after the nine of the row, read by position.
    QStringList tetos = ServiceLimits::columns().split(QStringLiteral(", "));
    for (QString& c : tetos)
        c.prepend(QStringLiteral("S."));
    db::Query q(db);
    q.prepare(QStringLiteral("SELECT S.S_DE1, K.K_EMP, K.K_CAR, K.K_KM, K.K_PEN, K.K_EXE, "
                             "K.K_UEX, C.C_CMA, C.C_PISO, ") +
              tetos.join(QStringLiteral(", ")) +
              QStringLiteral(" FROM MANKMSER K JOIN MANCARRO C ON C.C_EMP = K.K_EMP AND "
                             "C.C_COD = K.K_CAR JOIN MANSERVI S ON S.S_COD = K.K_SER") +
              (condicoes.isEmpty()
                   ? QString()
                   : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "))) +
              QStringLiteral(" ORDER BY ") + ordem);
    for (const QVariant& v : valores)
        q.bind(v);
    q.exec();

    QList<KmLookupRow> linhas;
    while (q.next()) {
        KmLookupRow l;
        l.S_DE1 = q.text(0);
        l.K_EMP = q.text(1);
        l.K_CAR = q.text(2);
        l.K_KM = q.fixed(3);
        l.K_PEN = q.text(4);
        l.K_EXE = q.integer(5);
        l.K_UEX = q.date(6);
        const VehicleCeiling veiculo{q.text(7), int(q.integer(8))};
        const ServiceLimits servico = ServiceLimits::read(q, 9);
        l.S_COD = servico.S_COD;
        l.S_DIAS = servico.S_DIAS;
        l.due = Servico_Vencido(servico, {l.K_KM, l.K_EXE, l.K_UEX}, veiculo, modo);
        if (const auto tempo = timeCeiling(l.S_DIAS, l.K_UEX, agora)) {
            l.nextExecution = tempo->nextExecution();
            l.nextOverdue = tempo->overdue;
        }
        linhas.append(l);
    }
    return linhas;
}

} // namespace maintenance
