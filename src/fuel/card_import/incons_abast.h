// Opened from: Digitação > Integração de Sistemas de Abastecimento > Sistemas Shell, Petrobras e GTFROTA. Rules: fuel/card_import/import_inconsistencies.h
#pragma once

#include "printing/report_model.h"

#include <QString>

namespace db {
class Database;
}

namespace fuel {

// "Inconsistências da Integração de Abastecimentos": the refused records of the company's last
// fuel-card import (MAN_INTEG_ABAST), A4 portrait.
printing::report::PageModel Tqr_incons_abast(db::Database& db, const QString& empresa,
                                             const QString& nomeEmpresa);

} // namespace fuel
