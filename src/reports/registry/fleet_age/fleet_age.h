#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

// The fleet summary with average age: four layouts (by year, by body model, by chassis model,
// by year with rows per fleet model), one alone or several as one document.
namespace reports::registry::fleet_age {

struct Params {
    bool list[4] = {true, true, true, true};
    bool modelYear = false; // C_CMO in place of C_CFA
    QChar condicao = u'A';  // A, V, S or T (every condition)
    bool consolidar = false;
    ReportSession session; // whom the report runs for
};

// The ticked layouts in the order 1 to 4; layouts after the first of a composite hide their
// title block. Support vehicles are never counted; ages count from the clock's year.
Composite layouts(db::Database& db, const Params& p);

} // namespace reports::registry::fleet_age
