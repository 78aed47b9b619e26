#pragma once

#include "core/refusal.h"
#include "maintenance/shared/service_ceiling.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace maintenance {

// One MANKMSER row, addressed by vehicle and service alone.
struct KmPlanRow {
    QString K_EMP, K_CAR, K_SER;
    Fixed K_KM;
    QString K_PEN = QStringLiteral("N");
    qint64 K_EXE = 0;
    QDate K_DAT, K_UEX; // invalid when null
};

std::optional<KmPlanRow> readKmPlanRow(db::Database& db, const QString& vehicle,
                                       const QString& service);

// Writes the registry's changes into the row `original` was read from (its company, vehicle and
// service): of K_KM, K_PEN ("S" when pending), K_EXE, K_DAT and K_UEX (an invalid date writes
// null), only what `edited` changed from `original`, in one transaction. Nothing is written when
// the row is gone or its pending flag or dates changed since it was read (changedElsewhere).
// K_KM and K_EXE, which other workstations move, are corrected only while the row still holds
// the values read: otherwise nothing is written and the message says which changed and its value
// now.
std::optional<Refusal> updateKmPlanRow(db::Database& db, const KmPlanRow& original,
                                       const KmPlanRow& edited);

// Adds the km plan row of every vehicle (every company and condition) that has none for a
// service, under the vehicle's own company; one statement and one transaction per service, in
// code order, `progress` told each service before it runs. Returns the rows added.
qint64 completeKmPlan(db::Database& db,
                      const std::function<void(const QString& service)>& progress = {});

// The km plan look-up.
enum class KmLookupOrder { ByVehicle, ByService };
struct KmLookupFilter {
    QString company;                   // the current company; ignored when consolidating
    bool consolidate = false;          // "Consolidar Empresas"
    QString firstVehicle, lastVehicle; // vehicle range, each limit only when filled
    QString firstService, lastService; // service range
    bool pendingOnly = false;          // "Serviços Pendentes"
    bool activeOnly = true;            // "Somente Carros Ativos"
    KmLookupOrder order = KmLookupOrder::ByVehicle;
};

struct KmLookupRow {
    QString S_COD, S_DE1, K_EMP, K_CAR, K_PEN;
    Fixed K_KM;
    qint64 K_EXE = 0;
    QDate K_UEX;
    int S_DIAS = 0;
    bool due = false; // due by km: the whole row is drawn in red
    // "PRÓXIMA EXEC": empty without a time ceiling or a last execution; else "Vencida" (drawn in
    // red, `nextOverdue`) or the due date.
    QString nextExecution;
    bool nextOverdue = false;
};

QList<KmLookupRow> kmPlanLookup(db::Database& db, const KmLookupFilter& filter, CeilingMode mode,
                                const QDateTime& now = Clock::now());

} // namespace maintenance
