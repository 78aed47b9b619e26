#pragma once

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

// The register print over registerPrintQuery (monitoring.h).
printing::report::Report registerLayout(const MonitoringKind& kind);
printing::report::PageModel registerPrint(db::Database& db, const MonitoringKind& kind,
                                          const RegisterPrintFilter& f);

// The movement print over movementPrintQuery (monitoring.h).
printing::report::Report movementLayout(const MonitoringKind& kind);
printing::report::PageModel movementPrint(db::Database& db, const MonitoringKind& kind,
                                          const MovementPrintFilter& f);

// The active vehicles of `company` (of every company when consolidated), each with its installed
// GPS modules, DVRs and cameras, one per line with their installation dates.
printing::report::PageModel vehicleEquipmentPrint(db::Database& db, const QString& company,
                                                  bool consolidate);

} // namespace registry
