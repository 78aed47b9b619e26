#pragma once

#include "core/clock.h"
#include "core/fixed.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Database;
class Query;
} // namespace db

namespace maintenance {

// P_TETO of the parameter row "001": "P" takes the ceilings per floor type, any other value the
// ceilings per chassis type.
enum class CeilingMode { PerChassis, PerFloor };
CeilingMode ceilingMode(const QString& P_TETO);
// Read once when a form opens, not per row; without a parameter row the mode is per chassis.
CeilingMode loadCeilingMode(db::Database& db);

// The columns of a service that decide when it falls due.
struct ServiceLimits {
    static constexpr int Chassis = 15;
    static constexpr int Floors = 5;

    QString S_COD;
    QString S_TIP = QStringLiteral("N");
    QString S_CAR = QStringLiteral("M");
    Fixed S_TET;
    std::array<QString, Chassis> S_CH; // S_CH1..S_CH15
    std::array<Fixed, Chassis> S_TE;   // S_TE1..S_TE15
    std::array<Fixed, Floors> S_PI;    // S_PI1..S_PI5
    int S_DIAS = 0;

    bool operator==(const ServiceLimits&) const = default;

    // The select list that lerTetos reads, in this order (unqualified MANSERVI columns).
    static QString columns();
    static constexpr int ColumnCount = 5 + 2 * Chassis + Floors;
    // Reads the columns of columns() starting at column `first` of the current row.
    static ServiceLimits read(const db::Query& q, int first);
};

// The vehicle's side of the ceiling: its chassis type (C_CMA) and floor type (C_PISO).
struct VehicleCeiling {
    QString C_CMA;
    int C_PISO = 0;
};

// The km plan row's counters.
struct PlanCounters {
    Fixed K_KM;
    qint64 K_EXE = 0;
    QDate K_UEX; // invalid while never executed
};

// When the ceiling is multiplied by the executions counted since the last zeroing. The due test
// of the km plan multiplies every kind but sequential; some reports multiply sequential services
// only; the work-order warning never multiplies.
enum class Multiplier { Never, AllButSequential, SequentialOnly };

// The km ceiling of a service for a vehicle; 0 means no km ceiling.
Fixed Teto_Servico(const ServiceLimits& service, const VehicleCeiling& vehicle, CeilingMode mode);

// The km the row must reach to fall due: Teto_Servico with the multiplier applied; 0 when the
// row can never be due by km (no ceiling, or a single-execution service already executed).
Fixed dueKmLimit(const ServiceLimits& service, const PlanCounters& counters,
                 const VehicleCeiling& vehicle, CeilingMode mode,
                 Multiplier multiplier = Multiplier::AllButSequential);

// True when the km plan row is due by km. `counters.K_KM` is the km compared (a caller adding a
// margin passes the sum).
bool Servico_Vencido(const ServiceLimits& service, const PlanCounters& counters,
                     const VehicleCeiling& vehicle, CeilingMode mode,
                     Multiplier multiplier = Multiplier::AllButSequential);

// The time ceiling of a km plan row, only when the service has one (S_DIAS > 0) and the row was
// executed (K_UEX holds a date).
struct TimeCeiling {
    QDate dueDate;        // last execution + S_DIAS days
    bool overdue = false; // now strictly after the due date's midnight
    qint64 days = 0;      // whole days overdue, or left when not overdue

    // "Data de Vencimento: ...", "Última Execução: ...", "Vencida em N dias" or
    // "Faltam N dias para vencer": the three labels of the km plan registry.
    QString dueDateText() const;
    static QString lastExecutionText(const QDate& K_UEX);
    QString daysText() const;
    // The look-up's "PRÓXIMA EXEC": "Vencida" or the due date.
    QString nextExecution() const;
};
std::optional<TimeCeiling> timeCeiling(int S_DIAS, const QDate& K_UEX,
                                       const QDateTime& now = Clock::now());

// The km ceiling of a periodic revision ordered on a work order: Teto_Servico without multiplier
// and without the single-execution exception, against the km of the vehicle's plan row.
struct RevisionCeiling {
    Fixed ceiling;
    Fixed current;
};
// Gives the pair when the work order must warn: a revision ("R") whose plan row exists with km
// 0 or more below a ceiling above 0. A missing row (`kmOfPlan` empty) never warns.
std::optional<RevisionCeiling> revisionCeilingNotReached(const ServiceLimits& service,
                                                         const VehicleCeiling& vehicle,
                                                         CeilingMode mode,
                                                         const std::optional<Fixed>& kmOfPlan);
// The warning's text, lines separated by CR LF.
QString ceilingNotReachedMessage(const RevisionCeiling& ceiling);

// The K_KM of the plan row of a vehicle and service, addressed by both codes alone (any company).
std::optional<Fixed> planKm(db::Database& db, const QString& vehicle, const QString& service);

} // namespace maintenance

// Carried in a QVariant, as the tests' tables of cases carry it.
Q_DECLARE_METATYPE(maintenance::CeilingMode)
