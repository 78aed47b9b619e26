#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// The vehicle listing's designer: the catalogue of vehicle attributes a column may show, the
// 46-character layout row that describes one chosen column, and the layouts saved in
// MANRELAT_VEICULOS.
namespace reports::registry::listing_designer {

// One attribute of the catalogue. `field` is the column's identifier in the selection; `px` the
// width of its column in the simple graphic listing (0: the column has none).
struct Attribute {
    QString caption;
    QString field;
    QChar type; // "C" text, "N" number, "D" date, "I" integer
    int width = 0;
    int decimals = 0;
    QChar align; // "E", "C", "D"
    int px = 0;

    // The 20-character print format: "C_KM       N 012 1 D".
    QString spec() const;
};

// The catalogue in its order: 71 entries, 73 with the fuel-truck ones (after "Nº de Ordem").
QList<Attribute> catalogue(bool comboio);
// The entry of a field in the catalogue (trimmed; exact name), or nothing.
std::optional<Attribute> attribute(const QList<Attribute>& catalogue, const QString& field);

// One chosen column as its layout row shows it.
struct ListingColumn {
    QString caption; // up to 20
    QString field;
    QChar type;
    int width = 0;
    int decimals = 0;
    QChar align;

    // caption(20) " " field(10) "  " type "  " width(3) " , " decimals "  " align.
    QString row() const;
    static ListingColumn fromRow(const QString& row);
    // A new column for a ticked entry: the caption with a to z upper-cased.
    static ListingColumn of(const Attribute& a);
};
// The caption upper-cased in a to z only (accented letters keep their case).
QString upperAscii(const QString& text);

// The settings a layout keeps besides its columns.
struct Settings {
    QString name;
    bool byPlate = false;
    QString final;
    bool im = true, mu = true, ap = true;
    int condicao = 0;
    int detailLevel = 0;
    QString car1, car2;
    int garagem = 2;
    int orientacao = 0;
};

// A layout number as the list shows it: at least three digits.
QString numberText(int number);

struct Saved {
    int number = 0;
    QString name;
    // "001 - name": the number zero-filled to three digits (more when it has more).
    QString item() const;
};
// The number of a list item: the digits before " - ".
int numberOf(const QString& item);

// Saved layouts by number.
QList<Saved> savedLayouts(db::Database& db);

struct Loaded {
    Settings settings;
    QList<ListingColumn> columns; // the rows whose field is in the catalogue
};
Loaded load(db::Database& db, int number, const QList<Attribute>& catalogue);

// Blank rows are not stored; none left means there is nothing to save.
bool hasColumns(const QStringList& rows);
inline const QString NenhumAtributo = QStringLiteral("Nenhum atributo selecionado !");

// A new layout under the largest number + 1; returns its number.
int include(db::Database& db, const Settings& s, const QStringList& rows);
// Replaces the rows of `number` by these, in one transaction.
void alter(db::Database& db, int number, const Settings& s, const QStringList& rows);
void remove(db::Database& db, int number);

} // namespace reports::registry::listing_designer
