#pragma once

#include "core/generic.h"
#include "printing/report_model.h"

#include <QList>
#include <QString>

// The parts every report layout shares: the header labels and a grid of columns with one or two
// heading rows over cells named after the values they show.
namespace reports::layout {

using printing::report::Band;
using printing::report::Item;

// The firm name written into every layout's firm label.
inline const QString FirmName = generic::nome_firma;

// The header of a layout on `band`, `width` millimetres wide: the company label `empresa`
// (nome_empresa), the firm label `firma`, the system label `sistema`, "Emissão:" with today's
// date (`emissao`), "Página:" with the page number (`pagina`, when `pageNumber`), and the title
// label `titleName` holding `title`. Returns the height it takes.
double addHeader(Band& band, double width, const QString& titleName, const QString& title,
                 bool pageNumber = true);

struct ReportColumn {
    QString name;    // the cell's item name
    double px = 0;   // width in design pixels (96 dpi)
    QString heading; // second heading row
    QString headingName = {};
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
};

// A first-row heading over `columns` consecutive columns; an empty name gets none.
struct Span {
    QString name;
    QString text;
    int columns = 1;
};

class Grid {
public:
    Grid(QList<Span> spans, QList<ReportColumn> columns, double left = 0);

    // Heading rows at y: the spans (when there are any), then one heading per column; bold Arial
    // 7 pt, centred, on silver-grey cells. Returns the height used.
    double headings(Band& band, double y, double rowHeight = 4.0) const;
    // How a line's cells are boxed: every column alike (the lines read as a grid), none, or
    // every other column (the daily report's lines).
    enum class Boxes { Every, None, Alternate };
    // One data field per column at y, showing the row's value of the column's name as it is
    // (reports put the formatted texts in their rows); Arial 7 pt; boxed as `boxes` says.
    // `prefix` goes before each name (a total line: "t").
    void cells(Band& band, double y, double height, Boxes boxes = Boxes::Every,
               const QString& prefix = {}) const;
    void cells(Band& band, double y, double height, bool boxed, const QString& prefix = {}) const {
        cells(band, y, height, boxed ? Boxes::Every : Boxes::None, prefix);
    }
    // The same cells as labels named prefix + name, for a band whose hook writes their texts (a
    // total line); bold when `bold`.
    void labels(Band& band, double y, double height, const QString& prefix, bool bold = true) const;
    // Writes `values` (cell name -> text) into the band's items.
    static void show(const printing::report::BandEvent& ev, const QVariantMap& values);
    double width() const;

private:
    QList<Span> spans_;
    QList<ReportColumn> columns_;
    double left_;
};

} // namespace reports::layout
