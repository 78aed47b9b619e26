#pragma once

#include "printing/report_model.h"

#include <QString>

namespace db {
class Database;
}

namespace registry {

// The two prints over every service of the company's equipment: the landscape listing and the
// portrait checklist to be filled in by hand.
inline const QString ReferenceDateMissing = QStringLiteral("Informe a data de Referência");
printing::report::PageModel equipmentListing(db::Database& db, const QString& company);
printing::report::PageModel equipmentChecklist(db::Database& db, const QString& company);

} // namespace registry
