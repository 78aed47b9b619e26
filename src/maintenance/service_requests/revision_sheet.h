#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Database;
}

// What the revision sheet prints: for each vehicle and periodic revision service, the services
// grouped under that revision.
namespace maintenance {

// One vehicle and revision service to print.
struct RevisionItem {
    QString company, vehicle, service;
};

// The sheet's rows for the items: one per grouped service, ordered by company, vehicle, revision
// service, group and grouped service. Columns: T_EMP, T_CAR, T_SER, S_GRU, G_DE (the group's
// description), A_ASS, S_DE1 (the grouped service's description), C_PLA, C_MA and C_MO (the
// vehicle's plate, chassis brand and model). An item without grouped services gives no row.
QList<QVariantMap> revisionSheetRows(db::Database& db, QList<RevisionItem> items);

} // namespace maintenance
