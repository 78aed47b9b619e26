#pragma once

#include "core/refusal.h"

#include "db/list_query.h"
#include "maintenance/shared/service_ceiling.h"

#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Database;
}

namespace maintenance {

// One MANSERVI row, every column. The defaults are those of a cleared registry form.
struct ServiceRecord : ServiceLimits {
    QString S_SET, S_GRU;
    QString S_DE1, S_DE2;
    QString S_TEM = QStringLiteral("  :  ");
    QString S_TOL = QStringLiteral("N");
    QString S_ZKM = QStringLiteral("N");
    int S_DIA = 1;
    QString S_OSE = QStringLiteral("N");
    QString S_NIVEL = QStringLiteral("2");
    QString S_OMI = QStringLiteral("N");
    QString S_ACAO1, S_ACAO2;
    bool operator==(const ServiceRecord&) const = default;
};

std::optional<ServiceRecord> readService(db::Database& db, const QString& code);

// A code the registry's fields take, judged once: the field's exit shows the description or the
// refusal, the write returns the refusal.
struct CodeJudgement {
    QString description;            // of a code that is taken
    std::optional<Refusal> refusal; // why it is not
};
// The sector and the group of a service; a blank code is neither described nor refused.
CodeJudgement judgeSector(db::Database& db, const QString& code);
CodeJudgement judgeGroup(db::Database& db, const QString& code);
// The chassis of row `row` (0 to 14) of `chassis`: in the catalogue, and in no other row (its
// description is its make and model).
CodeJudgement judgeChassis(db::Database& db,
                           const std::array<QString, ServiceLimits::Chassis>& chassis, int row);

// Why an inclusion was refused: the message and the objectName of the field to focus.
using Refusal = Refusal;

// The sector and group an inclusion requires.
std::optional<Refusal> validateInsert(const ServiceRecord& service);

// Inserts the service and, for every vehicle of every company and condition, its km plan row
// under the vehicle's own company, all in one transaction. Refused (nothing written) by the checks
// of validateInsert, and inside the transaction by what the registry's exits refuse: a sector or
// group not registered, a chassis not in the catalogue or given twice.
std::optional<Refusal> insertService(db::Database& db, const ServiceRecord& service);

// Rewrites every column of the service `loaded` but the code with those of `edited`, and copies
// the new sector and group into the associations that name the service as the associated one;
// one transaction. Refused as insertService is by what the exits refuse (the sector and group may
// be blank), and, nothing written, when the service is no longer stored as loaded (changed,
// deleted, or deleted and included again at another workstation: changedElsewhere).
std::optional<Refusal> updateService(db::Database& db, const ServiceRecord& loaded,
                                     const ServiceRecord& edited);

// Deletes the service `loaded`: its km plan rows of every company, its own associations (as
// A_COD) and the service; one transaction. Associations naming it as A_CODA and its revision
// groupings stay. Refused, nothing deleted, when it is no longer stored as loaded.
std::optional<Refusal> deleteService(db::Database& db, const ServiceRecord& loaded);

// ---- Services executed automatically with another ("2 - Execução Automática")

// The service types listed as available for association.
enum class AssociableType { Services, Revisions, Tasks };
QString associableTypeCode(AssociableType type); // "N", "R", "T"

// What a service of type S_TIP may have associated: a normal service services and tasks, a
// periodic revision all three, a revision task tasks only.
QSet<AssociableType> allowedTypes(const QString& S_TIP);
// The type left chosen after the service's type changed: the chosen one when still allowed,
// otherwise "Serviços" for a normal service and "Tarefas" for a task.
AssociableType chosenType(const QString& S_TIP, AssociableType chosen);

struct ServiceRow {
    QString sector, group, code, description; // S_SET/A_SETA, S_GRU/A_GRUA, S_COD/A_CODA, S_DE1
};
// Sort columns of both grids: "SETOR", "GRUPO", "CODIGO", "DESCRICAO".
enum class AssociationOrder { Sector, Group, Code, Description };

// The associated grid: MANASSOC rows of A_COD = the code with their service's description.
QList<ServiceRow> associatedServices(db::Database& db, const QString& code, AssociationOrder order);
// The available grid: services of the chosen type, other than the service itself, not yet
// associated with it.
QList<ServiceRow> availableServices(db::Database& db, const QString& code, AssociableType type,
                                    AssociationOrder order);

// Associates `associated` with `code`, copying its sector and group; one transaction. False
// (nothing written) when either service is missing, they are the same, the pair exists, or the
// associated service's type is not allowed for the service's type.
bool associateService(db::Database& db, const QString& code, const QString& associated);
// Takes the association `associated` (a row of the associated grid) from `code`, while it is
// stored as the grid shows it; otherwise nothing is deleted and the refusal says why.
std::optional<Refusal> dissociateService(db::Database& db, const QString& code,
                                         const ServiceRow& associated);

// ---- The service picker

enum class ServiceLookupType { Normal, Revision, Task, All };
enum class ServiceLookupOrder { Sector, Group, Code, Description };
struct ServiceFilter {
    ServiceLookupType type = ServiceLookupType::All;
    QString description; // prefix of S_DE1
    QString firstSector, lastSector, firstGroup, lastGroup;
    ServiceLookupOrder order = ServiceLookupOrder::Description;
};
// The picker's statement and its bound values (the description as an escaped prefix pattern).
db::ListRequest serviceLookupRequest(const ServiceFilter& filter);
QList<ServiceRow> serviceLookup(db::Database& db, const ServiceFilter& filter);

} // namespace maintenance
