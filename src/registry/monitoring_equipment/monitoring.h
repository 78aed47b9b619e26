#pragma once

#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// On-board monitoring equipment kept unit by unit (GPS modules, DVRs, cameras, fire
// extinguishers, Brelum modules): one register and one movement log per kind, shared by all
// companies, and the allocation of units to vehicles.
namespace registry {

enum class MonitoringKindId { Gps, Dvr, Camera, Extinguisher, Brelum };

// Everything that differs between the kinds: tables, widths, captions, messages and print texts.
struct MonitoringKind {
    MonitoringKindId id;
    QString formName; // "TT_cad_gps" ...
    QString caption;
    QString table, prefix;                 // register: "MANCADGPS", "G_"
    QString movementTable, movementPrefix; // movement log: "MANMOVGPS", "MG_"
    int codeWidth = 6;
    QString ownColumn; // "G_ID" (GPS), "E_VEN" (extinguisher), empty for the others
    bool severalPerVehicle = false;

    // The allocation panel.
    QString panelTitle, stockCaption, currentLabel, newLabel;
    QStringList stockTitles;
    // Messages.
    QString newUnitMessage, notFoundMessage, installedMessage, scrappedMessage;
    // The print panel and the prints.
    QString registerChoice;
    QStringList registerOrders;
    QString movementOrderItem;
    QString rangeFirst, rangeLast; // "Módulo Inicial:" ...
    bool ordersOpenEmpty = false;  // the extinguisher's order lists open with nothing chosen
    QString registerTitle, movementTitle, movementHeading;

    QString column(const char* suffix) const { return prefix + QLatin1String(suffix); }
    QString movementColumn(const char* suffix) const {
        return movementPrefix + QLatin1String(suffix);
    }
    bool isGps() const { return id == MonitoringKindId::Gps; }
    bool isExtinguisher() const { return id == MonitoringKindId::Extinguisher; }
};

const MonitoringKind& monitoringKind(MonitoringKindId id);
const QList<MonitoringKind>& monitoringKinds();

// Conditions of a unit, the item index of "Condição:".
enum UnitCondition { InStock = 0, Installed = 1, Scrapped = 2 };
// "Estoque", "Instalado", "Sucata" (and empty for anything else).
QString unitConditionWord(int condition);
QStringList unitConditionWords();

struct Unit {
    QString code, brand, serial;
    QString id;   // GPS
    QDate expiry; // extinguisher; invalid when none
    int condition = InStock;
    QString vehicle;
    QDate last;
    bool operator==(const Unit&) const = default;
};

// A typed code as stored: trimmed and zero-filled on the left to the kind's width.
QString normaliseUnitCode(const MonitoringKind& kind, const QString& typed);

std::optional<Unit> findUnit(db::Database& db, const MonitoringKind& kind, const QString& code,
                             RowRead how = RowRead::Plain);

// A new unit goes in stock, on no vehicle, never moved. Refused with the kind's message when the
// condition shown is not "Estoque", and when a text is wider than its column.
std::optional<Refusal> includeUnit(db::Database& db, const MonitoringKind& kind, const Unit& unit);
// Changes brand, serial (and the identifier or expiry) only: condition, vehicle and last
// movement belong to the allocation. Both the alteration and the deletion act only on the unit
// still stored as `loaded` (an allocation made meanwhile changes it too): otherwise they refuse
// with changedElsewhere, writing nothing.
std::optional<Refusal> alterUnit(db::Database& db, const MonitoringKind& kind, const Unit& loaded,
                                 const Unit& unit);
// The unit goes, whatever its condition; its movements stay.
std::optional<Refusal> deleteUnit(db::Database& db, const MonitoringKind& kind, const Unit& loaded);

// The register list: its titles, and the list ordered by a title (nothing for a column out of
// range). Columns: code, brand, serial, [identifier or expiry], condition, vehicle, [last
// movement when the kind has no own column].
QStringList unitListTitles(const MonitoringKind& kind);
std::optional<db::ListRequest> unitList(const MonitoringKind& kind, int column);
// The index of the condition column in that list.
int unitListConditionColumn(const MonitoringKind& kind);
// The units in stock, by code: code and the kind's stock list columns.
db::ListRequest stockList(const MonitoringKind& kind);

// The codes of the units installed on a vehicle, by code.
QStringList unitsOnVehicle(db::Database& db, const MonitoringKind& kind, const QString& vehicle);

// Why a unit cannot go onto a vehicle: not in the register, installed (with its vehicle) or
// scrapped; nothing when it is in stock.
std::optional<Refusal> checkNewUnit(db::Database& db, const MonitoringKind& kind,
                                    const QString& code);

inline const QString AllocationVehicleMissing = QStringLiteral("Indique o veículo para alocação.");
inline const QString AllocationVehicleNotFound = QStringLiteral("Veículo não encontrado.");
inline const QString AllocationDateMissing = QStringLiteral("Informe a data da alocação.");
inline const QString AllocationRemovedGone =
    QStringLiteral("O equipamento a retirar não se encontra mais alocado neste veículo.");

struct Allocation {
    QDate date;
    QString vehicle;   // as typed, not normalised
    QString removed;   // empty when nothing is removed
    QString installed; // empty when nothing is installed
    QString reason;
    int destination = 0; // of the removed unit: 0 "Estoque", 1 "Sucata"
};

// One allocation, in one transaction: the new unit is taken only while it is still in stock and
// the removed one only while it is still on the vehicle (another workstation may have moved
// either), a movement row gets the next sequence of the vehicle and date, the removed unit goes
// to stock or scrap, the new one onto the vehicle. An extinguisher installed with
// `copyToVehicle` (the parameter P_COMP_EXT) also writes its code and expiry into the vehicle's
// C_NEX and C_DEX. Refused, writing nothing, by a blank or unknown vehicle, a missing date, a
// wide reason and the two checks above. Returns the sequence written.
struct AllocationResult {
    std::optional<Refusal> refusal;
    int sequence = 0;
};
AllocationResult allocate(db::Database& db, const MonitoringKind& kind, const Allocation& a,
                          bool copyToVehicle);

// The register print: condition 0..2 or 3 ("<todos>"), a code range (blank ends are open), and
// the order item of the kind's list (-1: none chosen, the database's order).
struct RegisterPrintFilter {
    int condition = 3;
    QString first, last;
    int order = 0;
};
db::ListRequest registerPrintQuery(const MonitoringKind& kind, const RegisterPrintFilter& f);

// The movement print: the period (both dates required), a range of the removed unit's code, and
// the order: 0 "Por Data", 1 the kind's item, 2 "Por Veículo" (-1: none).
struct MovementPrintFilter {
    QDate from, to;
    QString first, last;
    int order = 0;
};
inline const QString MovementPeriodMissing = QStringLiteral("Informe período da Movimentação");
db::ListRequest movementPrintQuery(const MonitoringKind& kind, const MovementPrintFilter& f);

// The units of a kind installed on vehicles (condition 1), by vehicle, then last movement and code.
struct InstalledUnit {
    QString vehicle, code;
    QDate lastMove;
};
QList<InstalledUnit> installedUnits(db::Database& db, const MonitoringKind& kind);
// The active vehicles of `company` (of every company when consolidated), by company and code.
// Columns: C_EMP, C_COD, C_PLA.
db::ListRequest activeVehiclesList(const QString& company, bool consolidate);

} // namespace registry
