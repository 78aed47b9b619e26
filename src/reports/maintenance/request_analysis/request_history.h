#pragma once

#include "core/fixed.h"
#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// Everything recorded for each service request of a period: the request, its defects, the
// services executed with their executor and the stock material issued to the order. The four
// lists are laid side by side, line by line, into the session's MANTEMP_SOLIC rows, which the text
// report 190 and the landscape layout both print.
namespace reports::maintenance::request_history {

inline constexpr int Spool = 190;

enum class SortOrder { Date, Vehicle, Driver, Material };

struct Params {
    std::optional<QDate> dat1, dat2;
    QString car1, car2, mot1, mot2, set1, set2, gru1, gru2;
    SortOrder ordem = SortOrder::Vehicle;
    bool valor = true;    // "Apresentar: Valor"; false: "Quantidade"
    bool subtotal = true; // "Apresentar Subtotal"
    bool omitir = false;  // either omission option: revision tasks and revisions left out
    bool consolidar = false;
    bool condensed = true;
    QString scratchKey;    // the MANTEMP_SOLIC session key; empty: this program's
    ReportSession session; // whom the report runs for
};

// What one request holds, as read.
struct Request {
    QDate dab;
    QString car, mot, ose;
};
struct Defect {
    int tip = -1;
    QString set, gru, des, nat;
};
struct Service {
    QString ser, des, tol;
};
struct Executor {
    QString ser, exe;
};
struct Material {
    QString mat;
    Fixed qtd, val; // quantity and unit value
};

// One MANTEMP_SOLIC row.
struct BreakdownLine {
    QDate dat;
    QString car, mot, ose;
    int tip = -1;
    QString set, gru, des, nat;
    QString ser, serDes, ini, fim, exe;
    QString mat;
    Fixed qtd, vlr;
};

// The rows of one request: max(1 + defects, services, materials) of them. Row 0 carries the
// request with the type of its first defect, row i + 1 defect i; service i, its executor (the
// first of its service code) and material i (quantity rounded to whole units, value = quantity x
// unit value in two decimals) go on row i.
QList<BreakdownLine> sideBySide(const Request& request, const QList<Defect>& defects,
                                const QList<Service>& services, const QList<Executor>& executors,
                                const QList<Material>& materials);

// Replaces the session's rows in one transaction; an insert that fails stops the run with its
// error and leaves the earlier rows as they were. Returns the number of rows written. `progress`
// gets (done, total) requests.
int gerar(db::Database& db, const Params& p,
          const std::function<void(int done, int total)>& progress = {});

// Both print the session's rows as gerar left them.
void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});
LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::request_history
