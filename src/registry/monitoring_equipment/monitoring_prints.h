#pragma once

#include "lookups/list_query.h"
#include "printing/report_model.h"
#include "registry/monitoring_equipment/monitoring.h"

#include <QDate>
#include <QString>

namespace db {
class Database;
}

// The prints of the monitoring equipment: the register of a kind, its movement log over a
// period, and the GPS modules, DVRs and cameras installed on each active vehicle.
namespace registry {

// The register print: condition 0..2 or 3 ("<todos>"), a code range (blank ends are open), and
// the order item of the kind's list (-1: none chosen, the database's order).
struct RegisterPrintFilter {
    int condition = 3;
    QString first, last;
    int order = 0;
};
lookups::ListRequest registerPrintQuery(const MonitoringKind& kind, const RegisterPrintFilter& f);
printing::report::Report registerLayout(const MonitoringKind& kind);
printing::report::PageModel registerPrint(db::Database& db, const MonitoringKind& kind,
                                          const RegisterPrintFilter& f);

// The movement print: the period (both dates required), a range of the removed unit's code, and
// the order: 0 "Por Data", 1 the kind's item, 2 "Por Veículo" (-1: none).
struct MovementPrintFilter {
    QDate from, to;
    QString first, last;
    int order = 0;
};
inline const QString MovementPeriodMissing = QStringLiteral("Informe período da Movimentação");
lookups::ListRequest movementPrintQuery(const MonitoringKind& kind, const MovementPrintFilter& f);
printing::report::Report movementLayout(const MonitoringKind& kind);
printing::report::PageModel movementPrint(db::Database& db, const MonitoringKind& kind,
                                          const MovementPrintFilter& f);

// The active vehicles of `company` (of every company when consolidated), each with its installed
// GPS modules, DVRs and cameras, one per line with their installation dates.
printing::report::PageModel vehicleEquipmentPrint(db::Database& db, const QString& company,
                                                  bool consolidate);

} // namespace registry
