#pragma once

#include "db/list_query.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// The lists of the shared pickers, apart from their windows: each gives the statement, its
// bound values and the ORDER BY of the clicked column.
namespace lookups {

// Employees (FREFUNCI with their condition and function): active ones of one company.
enum class EmployeeGroup { All, Drivers, NonDrivers };
// The service request's reviser ("A") lists non-drivers and its driver ("B") drivers.
EmployeeGroup employeeGroupFor(const QString& callerCode);
// Columns: REGISTRO, NOME, APELIDO, FUNÇÃO.
std::optional<db::ListRequest> employeeList(const QString& company, EmployeeGroup group,
                                            int column);

// Active bus lines of every company, grouped by company. Columns: CÓDIGO, DESCRIÇÃO, GUIAS/VIAG.
std::optional<db::ListRequest> lineList(int column);
// Active bus lines for the multi-select picker. Columns: ID, Nº OFICIAL, DESCRIÇÃO.
std::optional<db::ListRequest> lineSelectionList(int column);
// One chosen line as the caller's list shows it: the official number in 5 characters, a blank,
// the description in 50 and the zero-filled code (59 characters).
QString lineItem(const QString& officialNumber, const QString& description, const QString& code);

// Suppliers in code order; with a letter, those whose code begins with it.
db::ListRequest supplierList(const QString& letter = {});

// Cost centres. Columns: CODIGO, DESCRICAO.
std::optional<db::ListRequest> costCentreList(int column);

// Stock items of a warehouse (ESTITEM with ESTMATER). Columns: CODIGO, DESCRICAO, ORIGINAL,
// SALDO FISICO.
struct ItemRange {
    QString low;
    QString high;
    bool operator==(const ItemRange&) const = default;
};
// The item codes of a division and group ("" for "<todos>").
ItemRange itemRange(const QString& division, const QString& group);

struct ItemSelection {
    QString warehouse;
    bool onlyType1 = false; // materials of type "1" only
    QString description;    // items whose description sorts at or after it
    QString original;       // items whose maker's code begins with it
    std::optional<ItemRange> range;
};
struct ItemList {
    db::ListRequest request;
    int orderColumn = 0; // the grid column the list is ordered by
};
// With a description and a maker's code both typed, both conditions apply, in description
// order.
ItemList itemList(const ItemSelection& s);

// The warehouse list: "code  name" per warehouse, in code order.
QStringList warehouseItems(db::Database& db);
inline const QString Todos = QStringLiteral("<todos>");
// "<todos>" then "dd description" for each division (groups "00").
QStringList divisionItems(db::Database& db);
// "<todos>" then "gg description" for each group of the division (its own "00" row included);
// "<todos>" alone for an empty division.
QStringList groupItems(db::Database& db, const QString& division);

} // namespace lookups

namespace lookups {

// A stock-item code as typed into a "99-99-9999" field: with division and group typed, a short
// item part is zero-filled ("01-02-7" -> "01-02-0007"); nothing when division or group is blank
// (the code is then not looked up).
std::optional<QString> completeStockItemCode(const QString& typed);
// The description of a material or of a cost centre; nothing when the code is not there.
std::optional<QString> stockItemDescription(db::Database& db, const QString& code);
std::optional<QString> costCentreDescription(db::Database& db, const QString& code);

} // namespace lookups
