#pragma once

#include "core/refusal.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The daily km integration: the km each vehicle ran on a day in the revenue system (RECTROCA),
// added to its sequence-1 fuelling row of that day, its revision km plan and its mounted
// components (never to MANCARRO), one day after another; and the take-back of an integrated day.
// The last integrated day is P_DATA_KM of the parameter row "001"; P_DATA_KM_APAGADO remembers
// the day last taken back, so it is never taken back twice.
namespace fuel {

struct DailyKmResult {
    int read = 0;
    int written = 0;
    // The refusal to show, on the day field; nothing changed when set.
    std::optional<Refusal> refusal;
};

inline const QString KmIntegrationDone = QStringLiteral("Fim da Integração de KM nesta data");
inline const QString KmZeroed = QStringLiteral("Zerado Km Rodada nesta data");
inline const QString KmAlreadyDeleted =
    QStringLiteral("A Km Rodada desta data já foi apagada; integre o dia seguinte.");

std::optional<QDate> lastKmIntegration(db::Database& db);

// `onRead` runs with each vehicle as it is read (the form shows it and stays responsive).
using OnVehicleRead = std::function<void(const QString&)>;

// Integrates day `day` in one transaction; refused unless it is the day after the last one.
DailyKmResult integrateDailyKm(db::Database& db, const QDate& day,
                               const OnVehicleRead& onRead = {});
// Takes day `day` back in one transaction; refused unless it is the last integrated day and was
// not taken back already.
DailyKmResult deleteDailyKm(db::Database& db, const QDate& day, const OnVehicleRead& onRead = {});

} // namespace fuel
