#pragma once

#include "reports/base/layout_run.h"

#include <QList>
#include <QString>
#include <functional>

namespace db {
class Database;
}

// The listings of the small registry catalogues (bodies, chassis, brakes, transmissions, pumps,
// tanks, component brands and types): one description per catalogue, one text writer and one
// layout for all of them.
namespace reports::registry::catalogue {

struct CatalogueMember {
    QString form;    // the parameter form's name
    QString caption; // its caption (also the viewer's and the print's title)
    QString table;
    QString code;    // the code column: an empty first code leaves the buttons disabled
    QString company; // the company column of the form's rows
    QString order;   // ORDER BY of the form's rows
    int spool = 0;
    QString title;          // text title line
    QString heading;        // text headings line
    bool impressao = false; // `impressao` shown ticked
    QStringList columns;    // what the form and the layout read
    // The detail line of a row (values by column name, trailing blanks dropped).
    std::function<QString(const QVariantMap&)> line;
    // Graphic layout; none when `layoutTitle` is empty (text only).
    QString layoutTitle;
    QString subtitle;
    QList<std::pair<QString, QString>> cells; // item name (column or v1), heading
    QList<double> widths;                     // design pixels
    QList<bool> centred;
};

// The eight members, in menu order.
const QList<CatalogueMember>& members();
const CatalogueMember* member(const QString& form);

// "OLEO DIESEL" for type "D", "ARLA" for "A", "LUBRIFICANTE" for any other.
QString typeLabel(const QString& type);

// The form's rows (company "001", the member's order).
QList<QVariantMap> formRows(db::Database& db, const CatalogueMember& m);
// Whether the first of the form's rows has a code.
bool hasFirstCode(db::Database& db, const CatalogueMember& m);

// The 80-column text listing, always in normal print.
void writeText(db::Database& db, const CatalogueMember& m, const QString& path,
               const std::function<void(int page)>& progress = {});
// The layout: every row of the table by code.
LayoutRun layout(db::Database& db, const CatalogueMember& m);

} // namespace reports::registry::catalogue
