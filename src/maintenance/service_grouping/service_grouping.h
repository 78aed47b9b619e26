#pragma once

#include "core/refusal.h"
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace maintenance {

// Services grouped under a periodic revision (MANASSOCIA), printed under it when it is due.

struct GroupingRow {
    QString code, description, type; // S_COD (A_ASS), S_DE1, S_TIP
};
// Sort columns of both grids: "COD", "DESCRIÇÃO", "TIP".
enum class GroupingOrder { Code, Description, Type };

// The revision typed: its description, or the refusal to show.
struct RevisionCheck {
    QString description;
    std::optional<Refusal> refusal; // none when the code is a periodic revision
    bool accepted() const { return !refusal; }
};
// Empty when the trimmed code is empty (nothing to look up).
std::optional<RevisionCheck> checkRevision(db::Database& db, const QString& code);

// Every service of the catalogue, of every type.
QList<GroupingRow> servicesToGroup(db::Database& db, GroupingOrder order);
QList<GroupingRow> groupedServices(db::Database& db, const QString& revision, GroupingOrder order);

enum class GroupingResult {
    Grouped,
    NoRevision,     // no periodic revision to group under: nothing is stored
    AlreadyGrouped, // "Serviço/Agregado já agrupado"
    NoService,      // the service to group is not in the catalogue: nothing is stored
};
inline const QString AlreadyGroupedMessage = QStringLiteral("Serviço/Agregado já agrupado");

// Groups `service` under `revision` in one transaction. Never stores a row with an empty
// revision, under a code that is not a periodic revision, nor of a service not in the catalogue.
GroupingResult groupService(db::Database& db, const QString& revision, const QString& service);
// Takes `service` from under `revision`; the refusal when it is not grouped there any more
// (taken off at another workstation): nothing was deleted.
std::optional<Refusal> ungroupService(db::Database& db, const QString& revision,
                                      const QString& service);

} // namespace maintenance
