#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

// How far each vehicle's revision km plan stands against the ceiling of each service (days for
// services with a time ceiling): the session's MANTEMPO rows, then text report 009 or the
// graphic layout.
namespace reports::maintenance::km_plan_standing {

inline constexpr int Spool = 9;

enum class SortOrder { Vehicle, Service, Exceeded, LastExecution };
enum class Kind { Normal, Revision, Task, All };
enum class Margin { Km, Percentage };

struct Params {
    SortOrder ordem = SortOrder::Vehicle;
    QString car1, car2;
    Kind tipo = Kind::Revision;
    Margin margem = Margin::Km;
    Fixed margem11, margem12;
    bool vencidas = false, pendentes = false, agregados = false;
    bool bodyModel = false; // "Modelo da Carroceria" in the date column of the layout
    QString servico1, servico2;
    QStringList selectedServices; // used when both range fields are blank
    QString dataKm;               // the text of "Última atualização de Km:"
    bool consolidar = false;
    bool condensed = true;
    QString scratchKey;    // the MANTEMPO session key; empty: this program's
    ReportSession session; // whom the report runs for
};

// The vehicle code of a time-ceiling row carries this marker in front.
inline const QString TimeMarker = QStringLiteral(".");

// Replaces the session's MANTEMPO rows in one transaction; a failure leaves the previous rows and
// propagates. Returns the number of rows written.
int fill(db::Database& db, const Params& p, const std::function<void(int, int)>& progress = {});

// The text report of the session's rows.
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::km_plan_standing
