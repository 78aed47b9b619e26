#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The services executed on work orders in a period of closing dates: the text report (spool
// file 014) with its four summaries, and the graphic layout with the material cost of the orders.
namespace reports::maintenance::executed_services {

// The radio group " Ordem ", in its order.
enum class SortOrder { Date, Vehicle, Driver, Line, WorkOrder };
// "< todas >", "T - Troca", "V - Verificação": read by the graphic layout only.
enum class Action { All, Exchange, Check };

struct Params {
    SortOrder tipo = SortOrder::WorkOrder;
    std::optional<QDate> dat1, dat2;
    QString dat1Text, dat2Text; // as typed, for the layout's subtitle
    QString car1, car2, mot1, mot2, lin1, lin2, set1, set2, gru1, gru2, ser1, ser2;
    bool t1 = true, t2 = true, t3 = true; // normal, periodic revision, revision task
    bool resumo1 = true, resumo2 = true, resumo3 = true, resumo4 = true;
    bool resumo = false; // "Somente Resumo"
    Action acao = Action::All;
    bool consolidar = false;
    bool condensed = true;
    ReportSession session; // whom the report runs for
};

inline constexpr int Spool = 14;

// One executed service as the selection reads it.
struct ExecutedLine {
    QString M_EMP;
    qint64 M_OSE = 0;
    QString M_CAR, M_MOT, M_LIN;
    QString E_SER, E_DES;
    int E_TIP = -1;
    QDate E_DIN;
    QString E_HIN;
    QDate E_DFI;
    QString E_HFI;
    Fixed E_HKM;
    QString E_TOL;
    QString S_TIP, S_SET, S_GRU;
};

// The order type's three letters ("Lar", "Ret", "Soc", "Rev", "Gar", "Ref"); a blank for any
// other value.
QString orderTypeText(int E_TIP);

// The row tests both outputs apply after the query, in the report's order; false skips the row.
bool passesRowTests(const ExecutedLine& line, const Params& p);

// Every row of the selection (company scope, the chosen order's pre-filters and ordering),
// before the row tests. `each` may keep the row by moving it: the next one is read in anew.
void forEachSelected(db::Database& db, const Params& p,
                     const std::function<void(ExecutedLine&)>& each);

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

// Tqr_mov: A4 landscape, printed also when empty.
LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::executed_services
