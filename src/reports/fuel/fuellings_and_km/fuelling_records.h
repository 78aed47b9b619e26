#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// Every fuelling and km record of a period, one line each, with the vehicle's shift rows of the
// day when asked: spool file 015 (as a report, or as a plain file without headers) or the layout.
namespace reports::fuel::fuelling_records {

struct Params : ConsumptionFilter {
    bool guias = false;      // "Apresentar Movimentação Guias no dia"
    bool notFuelled = false; // "Apresentar Somente Carros NÃO abastecidos"
    VehicleCondition condicao = VehicleCondition::Active;
    bool byVehicle = false; // "Por Veículo"; else "Por Data"
    bool impressao = true;
};

inline constexpr int SpoolNumber = 15;

// The report (header, paging, totals and the vehicle count).
void writeReport(db::Database& db, const Params& p, const QString& path,
                 const std::function<void(int page)>& progress = {});
// "Gerar Arquivo": the heading line, then the record lines and their shift lines.
void writeFile(db::Database& db, const Params& p, const QString& path);
// The message shown once the file is written.
QString fileMessage(const QString& path);

LayoutRun graphic(db::Database& db, const Params& p);

} // namespace reports::fuel::fuelling_records
