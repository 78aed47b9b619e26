#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <array>
#include <functional>

namespace db {
class Database;
}

// The breakdown occurrences of a period counted per breakdown type (its first one only), split
// by occurrence type and event, with subtotals per group of types ("x00" codes title a group)
// and the period's total: text report 020 or the graphic summary.
namespace reports::maintenance::breakdown_summary {

inline constexpr int Spool = 20;

struct Params {
    QDate dat1, dat2;
    QString dat1Text, dat2Text; // as typed, for the titles
    bool consolidar = false;
    bool condensed = true;
    ReportSession session; // whom the report runs for
};

// Largando P, I, S, Retorno P, I, S, Socorro P, I, S, Revisão P, I, S.
using Cells = std::array<qint64, 12>;

// "x00": the title of the codes starting with x.
bool isGroupTitle(const QString& code);

// The cells of every breakdown type in the period, by code, read with one grouped query;
// occurrence types outside 0..3 and events outside P/I/S are left out.
QHash<QString, Cells> counts(db::Database& db, const Params& p);

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::breakdown_summary
