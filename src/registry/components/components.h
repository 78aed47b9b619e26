#pragma once

#include "core/fixed.h"
#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/record_checks.h"
#include "registry/shared/stored_record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// Tracked components (MANMOTOR) of a company; their types and brands are the catalogues
// componentTypeCatalogue() and componentBrandCatalogue().
namespace registry {

struct Component {
    QString M_COD;
    int M_CON = 0; // 0 Estoque, 1 Veículo, 2 Manutenção, 3 Sucata, 4 Vendido
    QString M_MAR, M_TIP;
    int M_ANO = 0;
    QString M_NF, M_FOR;
    QDate M_COM;
    Fixed M_VLR;
    QString M_CAR;
    QDate M_COL;
    Fixed M_KM, M_KR, M_KT;
    QString M_BCI, M_BAC, M_AFI, M_AMO, M_CFI, M_CMO, M_CCC; // engine measures
    QString M_ALM;
    QString M_MAT = QStringLiteral("  -  -    ");
    bool operator==(const Component&) const = default;
};

// Width of a component code.
inline constexpr int ComponentCodeWidth = 6;
// The code as stored: trimmed and in upper case (left-aligned in its six characters).
QString normaliseComponentCode(const QString& typed);

// The component types (MANMOTTI) in code order; T_MO "S" marks an engine type.
struct ComponentType {
    QString code, description;
    bool engine = false;
};
QList<ComponentType> componentTypes(db::Database& db);
// The type combo: "T_CO  T_DE" per type in code order, with "   (motor)" after an engine type.
QStringList componentTypeItems(db::Database& db);
// Whether a type item opens the engine measures, and the type code it carries.
bool isEngineTypeItem(const QString& item);
QString typeOfItem(const QString& item);
// The warehouse combo: "A_CO  A_NO" per warehouse in code order.
QStringList warehouseItems(db::Database& db);

std::optional<Component> findComponent(db::Database& db, const QString& company,
                                       const QString& code, RowRead how = RowRead::Plain);

// The component's vehicle field (any company, any condition): the code trimmed and filled with
// blanks to eight; empty for a blank field (not looked up); nothing when no company has the
// vehicle, which the form refuses with VehicleNotFound.
std::optional<QString> checkComponentVehicle(db::Database& db, const QString& vehicle);

// The stock item: its description in the warehouse (ESTITEM with ESTMATER); nothing when the
// warehouse does not hold it.
std::optional<QString> warehouseItemDescription(db::Database& db, const QString& warehouse,
                                                const QString& item);
// A stock item is linked to one component of the company at most: the refusal naming the other
// component that has it, nothing when it is free (or blank).
std::optional<Refusal> itemLinkedElsewhere(db::Database& db, const QString& company,
                                           const QString& item, const QString& code);

// The checks before writing, in order: brand, type, supplier (blank under its mask), then the
// stock item already linked to another component, then texts wider than their columns. Inside
// the write, what the exits refuse is refused again for what it writes (all of an inclusion, what
// an alteration changed from `loaded`): a brand not registered, a supplier not there, a vehicle of
// no company, a stock item the warehouse does not hold.
std::optional<Refusal> checkComponent(db::Database& db, const QString& company, const Component& c,
                                      const Component* loaded = nullptr);
// One transaction each; refused, writing nothing, by checkComponent. The alteration and the
// deletion act only on the component of `company` still stored as `loaded` (its km counters
// apart, which the fuellings move): otherwise they refuse with changedElsewhere. The alteration
// writes only the columns that `edited` changed from `loaded`; a km corrected there is written
// only while the row still holds the loaded km (else refused, saying so, with the km now stored).
std::optional<Refusal> includeComponent(db::Database& db, const QString& company,
                                        const Component& c);
std::optional<Refusal> alterComponent(db::Database& db, const QString& company,
                                      const Component& loaded, const Component& edited);
std::optional<Refusal> deleteComponent(db::Database& db, const QString& company,
                                       const Component& loaded);

// The component picker: components of the company in one condition (0..4) with their brand and
// type (a component whose brand or type is missing is not listed), from `low` and up to `high`
// when given, ordered by condition and code. Columns: CÓDIGO, MARCA, TIPO, ANO, KM TOTAL,
// KM RETÍFICA, KM ANÉIS.
db::ListRequest componentList(const QString& company, int condition, const QString& low = {},
                              const QString& high = {});

} // namespace registry
