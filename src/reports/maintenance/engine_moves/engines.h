#pragma once

#include "reports/base/report_query.h"
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The engine rebuilds and ring changes (text report 021) and the engine exchanges (022) of the
// current company, in a period and a range of engines when given.
namespace reports::maintenance::engines {

inline constexpr int RebuildSpool = 21;
inline constexpr int ExchangeSpool = 22;

enum class Kind { Rebuild, RingChange, Both };

struct Params {
    bool byEngine = false; // "Por Motor", else "Por Data"
    std::optional<QDate> dat1, dat2;
    QString mot1, mot2; // the exchanges: the removed engine
    Kind tipo = Kind::Both;
    ReportSession session; // whom the report runs for
};

void writeRebuilds(db::Database& db, const Params& p, const QString& path,
                   const std::function<void(int page)>& progress = {});
void writeExchanges(db::Database& db, const Params& p, const QString& path,
                    const std::function<void(int page)>& progress = {});

} // namespace reports::maintenance::engines
