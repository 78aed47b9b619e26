#pragma once

#include "core/generic.h"
#include "db/list_query.h"
#include "printing/report_model.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

// What the registry's banded prints share: the page header (company, system line and subtitle
// on the left; firm, issue date and page on the right), the column headings under it, and the
// detail cells named after their columns.
namespace registry::prints {

using printing::report::Band;
using printing::report::Report;

struct PrintColumn {
    QString name;  // item name of the detail cell; the heading is name + "_cab"
    QString title; // heading
    double width;  // millimetres
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

// A heading over `columns` consecutive columns (a first heading row); its item is "spanN".
struct PrintSpan {
    QString text;
    int columns = 1;
};

inline const QString FirmName = generic::nome_firma;

// Sets the page header of `r`: nome_empresa (bold), `system`, `subtitle` (bold) on the left;
// the firm (bold), "Emissão:" with the date and "Página:" with the page number on the right;
// then the headings. The report prints when empty (the header alone).
void setPageHeader(Report& r, const QString& system, const QString& subtitle,
                   const QList<PrintSpan>& spans, const QList<PrintColumn>& columns);
// One label per column on `band`, `height` millimetres high, from the left margin.
void addCells(Band& band, const QList<PrintColumn>& columns, double height);

// Lays the report out over the rows of a list request.
printing::report::PageModel layOut(db::Database& db, const Report& r,
                                   const db::ListRequest& request);

} // namespace registry::prints
