#pragma once

#include "core/refusal.h"
#include "db/list_query.h"
#include "registry/shared/stored_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace db {
class Database;
}

// The code-and-description registries shared by all companies (chassis, bodies, brakes,
// transmissions, component types and brands, ...): each is described as data and one set of
// routines finds, includes, alters, deletes and lists its rows.
namespace registry {

struct CatalogueField {
    enum class Kind { Text, Integer, Decimal, Blob };
    QString column;
    Kind kind = Kind::Text;
    int width = 0;          // characters of a text, digits of an integer; 0: not checked
    int scale = 0;          // decimals of a decimal column
    QString field;          // objectName of the form's field, focused when the value is refused
    QString caption;        // how the refusal names it
    bool altered = true;    // false: written by the inclusion only
    QVariant onInclusion{}; // written by an inclusion whose record has no value for the column
};

// One row: the code and the values by column name. Values read back are trimmed texts,
// qint64 integers, doubles rounded to the column's scale and QByteArray blobs (empty when null).
struct CatalogueRecord {
    QString code;
    QVariantMap values;
    bool operator==(const CatalogueRecord&) const = default;
};

struct Catalogue {
    QString table;
    QString companyColumn; // written "001" by the inclusion; empty when the table has none
    QString codeColumn;
    int codeWidth = 3;
    QList<CatalogueField> fields; // in table order after the code
    // The picker: its grid columns (the code first) and the ORDER BY of each, from this fixed
    // list of identifiers; an empty entry re-reads the rows with no order.
    QStringList listColumns;
    QList<QStringList> order;
    // Checks of one member of the family, run before the width checks.
    std::function<std::optional<Refusal>(const CatalogueRecord&)> check{};

    const CatalogueField* fieldFor(const QString& column) const;
};

// The catalogues of the fleet registry.
const Catalogue& chassisCatalogue();        // MANCHASS
const Catalogue& bodyCatalogue();           // MANCARCE (with its picture)
const Catalogue& brakeCatalogue();          // MANFREIO
const Catalogue& transmissionCatalogue();   // MANTRANS
const Catalogue& componentTypeCatalogue();  // MANMOTTI (T_MO fixed once included)
const Catalogue& componentBrandCatalogue(); // MANMOTMA

// The code as stored: trimmed, and a code of digits zero-filled to the catalogue's width.
QString catalogueCode(const Catalogue& catalogue, const QString& typed);

// Everything that would keep the record from being stored: the member's own checks, then a code
// that is empty or longer than its column, texts and integers wider than theirs.
std::optional<Refusal> checkCatalogueRecord(const Catalogue& catalogue,
                                            const CatalogueRecord& record);

// By code alone, whatever the company column holds.
std::optional<CatalogueRecord> findInCatalogue(db::Database& db, const Catalogue& catalogue,
                                               const QString& code, RowRead how = RowRead::Plain);
// One transaction each. Include writes "001", the code and every field (onInclusion, or null,
// for a field the record lacks); alter writes the altered fields the record holds, so a field
// left out keeps its stored value. Both refuse, writing nothing, what checkCatalogueRecord
// refuses. The alteration and the deletion act only on the row still stored as `loaded` (its
// code and every field the form shows; the company column is the catalogue's, not a
// company's): otherwise they write nothing and refuse with changedElsewhere on the code.
std::optional<Refusal> includeInCatalogue(db::Database& db, const Catalogue& catalogue,
                                          const CatalogueRecord& record);
std::optional<Refusal> alterInCatalogue(db::Database& db, const Catalogue& catalogue,
                                        const CatalogueRecord& loaded,
                                        const CatalogueRecord& record);
std::optional<Refusal> deleteFromCatalogue(db::Database& db, const Catalogue& catalogue,
                                           const CatalogueRecord& loaded);

// The picker's list ordered by the clicked grid column; nothing for a column it does not have.
std::optional<db::ListRequest> catalogueList(const Catalogue& catalogue, int column);

} // namespace registry
