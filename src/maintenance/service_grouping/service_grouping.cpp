#include "maintenance/service_grouping/service_grouping.h"

#include "db/query.h"
#include "db/transaction.h"

namespace maintenance {

namespace {

QString sqlOrdem(GroupingOrder ordem, const QString& codigo) {
    switch (ordem) {
    case GroupingOrder::Code:
        return codigo;
    case GroupingOrder::Description:
        return QStringLiteral("S_DE1, ") + codigo;
    case GroupingOrder::Type:
        return QStringLiteral("S_TIP, ") + codigo;
    }
    return codigo;
}

QList<GroupingRow> lerLinhas(db::Query& q) {
    QList<GroupingRow> linhas;
    while (q.next())
        linhas.append({q.text(0), q.text(1), q.text(2)});
    return linhas;
}

bool eRevisao(db::Database& db, const QString& codigo) {
    return db::toText(db::scalar(db, QStringLiteral("SELECT S_TIP FROM MANSERVI WHERE S_COD = ?"),
                                 {codigo})) == u"R";
}

} // namespace

std::optional<RevisionCheck> checkRevision(db::Database& db, const QString& codigo) {
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_DE1, S_TIP FROM MANSERVI WHERE S_COD = ?"), {c});
    if (!q.next())
        return RevisionCheck{
            QString(), registry::Refusal{{}, QStringLiteral("Serviço/Agregado não encontrado !")}};
    if (q.text(1) != u"R")
        return RevisionCheck{
            QString(),
            registry::Refusal{{}, QStringLiteral("Indique um Serviço de Revisão Periódica")}};
    return RevisionCheck{q.text(0), std::nullopt};
}

QList<GroupingRow> servicesToGroup(db::Database& db, GroupingOrder ordem) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_COD, S_DE1, S_TIP FROM MANSERVI ORDER BY ") +
           sqlOrdem(ordem, QStringLiteral("S_COD")));
    return lerLinhas(q);
}

QList<GroupingRow> groupedServices(db::Database& db, const QString& revisao, GroupingOrder ordem) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT A_ASS, S_DE1, S_TIP FROM MANASSOCIA JOIN MANSERVI "
                          "ON S_COD = A_ASS WHERE A_COD = ? ORDER BY ") +
               sqlOrdem(ordem, QStringLiteral("A_ASS")),
           {revisao.trimmed()});
    return lerLinhas(q);
}

GroupingResult groupService(db::Database& db, const QString& revisao, const QString& servico) {
    const QString rev = revisao.trimmed();
    const QString ser = servico.trimmed();
    if (rev.isEmpty() || ser.isEmpty())
        return GroupingResult::NoRevision;
    db::Transaction tx(db);
    if (!eRevisao(db, rev))
        return GroupingResult::NoRevision;
    if (db::scalar(db, QStringLiteral("SELECT 1 FROM MANASSOCIA WHERE A_COD = ? AND A_ASS = ?"),
                   {rev, ser})
            .isValid())
        return GroupingResult::AlreadyGrouped;
    db::execute(db, QStringLiteral("INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES (?, ?)"),
                {rev, ser});
    tx.commit();
    return GroupingResult::Grouped;
}

void ungroupService(db::Database& db, const QString& revisao, const QString& servico) {
    db::Transaction tx(db);
    db::execute(db, QStringLiteral("DELETE FROM MANASSOCIA WHERE A_COD = ? AND A_ASS = ?"),
                {revisao.trimmed(), servico.trimmed()});
    tx.commit();
}

} // namespace maintenance
