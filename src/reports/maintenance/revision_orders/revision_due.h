#pragma once

#include "core/fixed.h"
#include "reports/base/report_query.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The revision due list (from the km plan of every vehicle, optionally marking the rows pending
// and leaving the list in the session's MANTEMPO rows) and the list of pending services; both are
// the text report 034.
namespace reports::maintenance::revision_due {

inline constexpr int Spool = 34;

enum class Margin { Km, Percentage };

struct DueParams {
    QDate dat;
    QString datText;    // as typed, for the title line
    bool gerOs = false; // "Gravar como Pendente"
    Margin margem = Margin::Km;
    Fixed margem11; // km
    Fixed margem12; // percentage
    bool byService = false;
    bool consolidar = false;
    bool condensed = true;
    QString scratchKey;    // the MANTEMPO session key; empty: this program's
    ReportSession session; // whom the report runs for
};

struct PendingParams {
    QDate p1, p2;
    QString p1Text, p2Text;
    bool byService = false;
    QString v1, v2, s1, s2;
    bool consolidar = false;
    bool condensed = true;
    ReportSession session; // whom the report runs for
};

// The 84 characters between the day and "Pag " on the due list's title line.
QString middlePart(const DueParams& p);

// "Gerar O/S": the session's MANTEMPO rows are replaced and the pending marks set in one
// transaction; a failure leaves neither and propagates.
void writeDue(db::Database& db, const DueParams& p, const QString& path,
              const std::function<void(int page)>& progress = {});

// "Serviços Pendentes": the rows marked pending in the period.
void writePending(db::Database& db, const PendingParams& p, const QString& path,
                  const std::function<void(int page)>& progress = {});

} // namespace reports::maintenance::revision_due
