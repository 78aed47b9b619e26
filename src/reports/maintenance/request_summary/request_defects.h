#pragma once

#include "reports/base/layout_run.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// The defects reported on service requests opened in a period, one line each with its request;
// the text report 019 closes with their count per sector and group, by request type and nature.
namespace reports::maintenance::request_defects {

inline constexpr int Spool = 19;

enum class SortOrder { Date, Vehicle, Driver };

struct Params {
    QDate dat1, dat2;
    QString car1, car2, mot1, mot2, set1, set2, gru1, gru2;
    QString nature; // "P", "I", "F"; empty: every nature
    int tipo = -1;  // 0..3; -1: every type
    SortOrder ordem = SortOrder::Date;
    bool resumo = false; // "Somente Resumo"
    bool consolidar = false;
    bool condensed = true;
    ReportSession session; // whom the report runs for
};

// The request type's tag (0..4) and the nature's, in the graphic listing; blank otherwise.
QString typeTag(int type);
QString natureTag(const QString& nature);

void writeText(db::Database& db, const Params& p, const QString& path,
               const std::function<void(int page)>& progress = {});

LayoutRun layout(db::Database& db, const Params& p);

} // namespace reports::maintenance::request_defects
