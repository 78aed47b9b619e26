#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "db/query.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The monthly repairs of the km counters (the vehicle's odometer, the km plan, the km recorded on
// past executions) and the definitive deletion of executed services. No widgets here: the forms
// walk the vehicles or services, move their progress bars and list the lines these build.
namespace maintenance {

// The whole km of a value: truncated towards zero.
qint64 wholeKm(Fixed km);

// ---- odometer and km plan

struct KmAdjustmentFilter {
    QString firstVehicle, lastVehicle; // vehicle codes as stored; empty: no bound
    QString firstService, lastService; // service codes; empty: no bound
    bool sequential = true;            // "Sequencial"; false: "Exec Única"
    bool save = true;                  // "Gravar Ajustes"
};

struct AdjustedVehicle {
    QString C_EMP, C_COD;
    Fixed C_KM;
};

struct OdometerAdjustment {
    Fixed current, reference;
    bool corrected = false;
};

struct ServiceKmAdjustment {
    QString K_SER;
    Fixed current, corrected;
    bool saved = false;
};

struct VehicleAdjustment {
    AdjustedVehicle vehicle;
    // Nothing for a vehicle without any fuelling: its odometer is left as it is.
    std::optional<OdometerAdjustment> odometer;
    QList<ServiceKmAdjustment> services;
    // Counters another workstation changed while this one read them: left as they are.
    QStringList changed;
};

// One vehicle at a time, so that the form can move its progress bar in between. Each vehicle's
// odometer correction and its km plan corrections are committed on their own: stopped halfway,
// the vehicles already passed keep theirs.
class KmAdjustment {
public:
    KmAdjustment(db::Database& db, const KmAdjustmentFilter& filter);

    // The active vehicles of every company in the range, by company and code.
    QList<AdjustedVehicle> vehicles();
    VehicleAdjustment adjust(const AdjustedVehicle& vehicle);

private:
    db::Database& db_;
    KmAdjustmentFilter filter_;
    db::Query referenceRead_, planRead_, lastExecutionRead_, kmRunRead_;
};

// The lines of the odometer and services lists.
QString odometerLine(const QString& vehicle, const OdometerAdjustment& h);
QString serviceKmLine(const QString& vehicle, const ServiceKmAdjustment& s);

// ---- km recorded on past executions

struct ExecutionAdjustment {
    qint64 E_OSE = 0;
    QDate E_DFI;
    QString M_CAR, E_SER, E_DES;
    Fixed recorded; // E_HKM
    QDate previous; // end of the previous execution on the vehicle; invalid for the first
    Fixed measured; // the km fuelled since then, to one decimal
    bool inconsistent = false;
};

// The services in the range (either bound may be empty), by code, with whether their
// executions zero the km counter (S_ZKM "S").
struct AdjustableService {
    QString S_COD;
    bool zeroesKm = false;
};
QList<AdjustableService> servicesToAdjust(db::Database& db, const QString& firstService,
                                          const QString& lastService);

// The applied executions of `service` in company `company`, by vehicle and end date, each with
// the km fuelled since the previous one on the same vehicle.
class ExecutionKmCalculation {
public:
    ExecutionKmCalculation(db::Database& db, const QString& company);
    QList<ExecutionAdjustment> executions(const QString& service);

private:
    QString company_;
    db::Query executionsRead_, kmRunRead_;
};

QString executionAdjustmentLine(const ExecutionAdjustment& e);

struct ExecutionSaveResult {
    int saved = 0;
    QStringList changed; // rows another workstation changed meanwhile, left as they are
};
// Writes the computed km into every inconsistent execution given, in one transaction.
ExecutionSaveResult saveExecutions(db::Database& db, const QList<ExecutionAdjustment>& executions);

// ---- definitive deletion of executed services

struct DeletionLine {
    qint64 E_OSE = 0;
    QDate E_DFI;
    QString M_CAR, E_SER, E_DES;
    bool orderDeleted = false; // the order was left without services and went too
};

QString deletionLine(const DeletionLine& l);

struct ServiceDeletion {
    QString company;
    QString firstService, lastService; // both bounds, inclusive
    bool deleteFromCatalogue = false;  // "Excluir Serviços/Agregados"
};

// Announces a step ("Lendo Serviços Executados...1/7") with the lines known at that point.
using DeletionStep = std::function<void(const QString& step, const QList<DeletionLine>& lines)>;

// Why the range is not deleted: a bound missing, or one that is no service of the catalogue
// (what the exits of both fields refuse, whatever path filled them).
std::optional<Refusal> checkServiceDeletion(db::Database& db, const ServiceDeletion& request);
inline const QString ServiceRangeMissing =
    QStringLiteral("Atenção !  Informe o Serviço inicial e o final. Nada foi excluído.");

struct ServiceDeletionResult {
    std::optional<Refusal> refusal; // nothing was deleted
    QList<DeletionLine> lines;      // the executed services deleted, as listed
    qint64 catalogueRows = 0;       // services deleted from the catalogue
    bool deletedNothing() const { return !refusal && lines.isEmpty() && catalogueRows == 0; }
};
// What the form says when the range held nothing to delete.
QString nothingDeletedMessage(const ServiceDeletion& request);

// Deletes the executed services of the range in the company, then the orders (with their
// executors and reported defects) left without services and, when asked, the services with their
// associations and km plan rows. Each step is committed on its own. Refused first, deleting
// nothing, by checkServiceDeletion.
ServiceDeletionResult deleteExecutedServices(db::Database& db, const ServiceDeletion& request,
                                             const DeletionStep& step = {});

} // namespace maintenance
