#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"
#include "reports/fuel/shared/fuel_data.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace db {
class Database;
}

// The daily report: per vehicle, km, diesel and top-up oil of the last day of a period and of the
// whole period, then summaries grouped by a vehicle attribute; as spool file 023 or as the
// composite of the per-vehicle layout and the summary layouts.
namespace reports::fuel::daily_consumption {

// The seven summaries, in their order: year of manufacture, chassis, body, motor, fleet type,
// fleet model and other characteristic (the last in graphic output only).
inline constexpr int Resumos = 7;

struct Params {
    QDate dat1, dat2;
    QString car1, car2; // vehicle range as typed
    QString cod1, cod2; // the services whose km are shown
    bool consolidar = false;
    bool trocas = false;
    bool hodometro = false;
    bool apoio = false;
    bool impressao = true;
    VehicleCondition condicao = VehicleCondition::Active;
    bool detalhado = true; // "Detalhado por Carro"; false: "Somente Resumo(s)"
    std::array<bool, Resumos> resumos{true, true, true, true, true, true, true};
    ReportSession session; // whom the report runs for
};

inline constexpr int SpoolNumber = 23;

// Writes the text report into `path`.
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

// The layouts of the graphic output, in the composite's order; empty when none is chosen.
Composite graphic(db::Database& db, const Params& p);

// Whether a service of that code is in the catalogue (services belong to no company).
bool serviceExists(db::Database& db, const QString& code);

} // namespace reports::fuel::daily_consumption
