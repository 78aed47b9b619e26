/*
 * Reads and changes the MANASSOCIA pairs that place a catalogue service (A_ASS) under a periodic
 * revision (A_COD), taking descriptions and types from MANSERVI. Both list functions select code,
 * description and type in that order, so one reader serves them. Grouping and ungrouping each run
 * in a transaction of their own and report a refused change as a return value.
 */
#include "maintenance/service_grouping/service_grouping.h"

#include "core/shown_keys.h"
#include "db/query.h"
#include "db/transaction.h"

namespace maintenance {

namespace {

// ORDER BY takes no bound parameter, so the column names come from this fixed set. The code column
// breaks ties: Type over A_ASS gives "S_TIP, A_ASS".
QString orderClause(GroupingOrder order, const QString& code) {
    switch (order) {
    case GroupingOrder::Code:
        return code;
    case GroupingOrder::Description:
        return QStringLiteral("S_DE1, ") + code;
    case GroupingOrder::Type:
        return QStringLiteral("S_TIP, ") + code;
    }
    return code;
}

QList<GroupingRow> readGroupingRows(db::Query& q) {
    QList<GroupingRow> rows;
    while (q.next())
        rows.append({q.text(0), q.text(1), q.text(2)});
    return rows;
}

bool isRevision(db::Database& db, const QString& code) {
    return db::toText(db::scalar(db, QStringLiteral("SELECT S_TIP FROM MANSERVI WHERE S_COD = ?"),
                                 {code})) == u"R";
}

} // namespace

std::optional<RevisionCheck> checkRevision(db::Database& db, const QString& code) {
    const QString c = code.trimmed();
    // Nothing typed is neither accepted nor refused, so callers must test the optional before
    // reading the check.
    if (c.isEmpty())
        return std::nullopt;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_DE1, S_TIP FROM MANSERVI WHERE S_COD = ?"), {c});
    if (!q.next())
        return RevisionCheck{QString(),
                             Refusal{{}, QStringLiteral("Serviço/Agregado não encontrado !")}};
    if (q.text(1) != u"R")
        return RevisionCheck{
            QString(), Refusal{{}, QStringLiteral("Indique um Serviço de Revisão Periódica")}};
    return RevisionCheck{q.text(0), std::nullopt};
}

QList<GroupingRow> servicesToGroup(db::Database& db, GroupingOrder order) {
    db::Query q(db);
    q.exec(QStringLiteral("SELECT S_COD, S_DE1, S_TIP FROM MANSERVI ORDER BY ") +
           orderClause(order, QStringLiteral("S_COD")));
    return readGroupingRows(q);
}

QList<GroupingRow> groupedServices(db::Database& db, const QString& revision, GroupingOrder order) {
    db::Query q(db);
    // The inner join leaves out a grouped code that has no MANSERVI row.
    q.exec(QStringLiteral("SELECT A_ASS, S_DE1, S_TIP FROM MANASSOCIA JOIN MANSERVI "
                          "ON S_COD = A_ASS WHERE A_COD = ? ORDER BY ") +
               orderClause(order, QStringLiteral("A_ASS")),
           {revision.trimmed()});
    return readGroupingRows(q);
}

GroupingResult groupService(db::Database& db, const QString& revision, const QString& service) {
    const QString rev = revision.trimmed();
    const QString ser = service.trimmed();
    if (rev.isEmpty() || ser.isEmpty())
        return GroupingResult::NoRevision;
    // Opened before the checks, so they and the insert belong to one transaction. Each early
    // return leaves without commit.
    db::Transaction tx(db);
    if (!isRevision(db, rev))
        return GroupingResult::NoRevision;
    if (!db::scalar(db, QStringLiteral("SELECT 1 FROM MANSERVI WHERE S_COD = ?"), {ser}).isValid())
        return GroupingResult::NoService;
    if (db::scalar(db, QStringLiteral("SELECT 1 FROM MANASSOCIA WHERE A_COD = ? AND A_ASS = ?"),
                   {rev, ser})
            .isValid())
        return GroupingResult::AlreadyGrouped;
    db::execute(db, QStringLiteral("INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES (?, ?)"),
                {rev, ser});
    tx.commit();
    return GroupingResult::Grouped;
}

std::optional<Refusal> ungroupService(db::Database& db, const QString& revision,
                                      const QString& service) {
    db::Transaction tx(db);
    // Zero rows deleted means the pair was already gone, and that becomes the refusal. The commit
    // is reached only after a real delete.
    if (db::execute(db, QStringLiteral("DELETE FROM MANASSOCIA WHERE A_COD = ? AND A_ASS = ?"),
                    {revision.trimmed(), service.trimmed()}) == 0)
        return changedElsewhere(KeyAction::Deletion);
    tx.commit();
    return std::nullopt;
}

} // namespace maintenance
