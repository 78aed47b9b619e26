#pragma once

#include "printing/report_model.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace reports {

// Which output button was pressed: "&Visualizar" shows, "&Imprimir" prints.
enum class Output { Preview, Print };

// One layout of a graphic report with its rows; a composite is several, each starting a page.
struct LayoutRun {
    printing::report::Report report;
    printing::report::RowSource rows;
};
using Composite = QList<LayoutRun>;

// The rows of a layout that keeps what it prints itself and fills its detail's cells through the
// detail's hook: `count` rows that hold nothing but their place among them, from 0.
printing::report::RowSource rowPlaces(qsizetype count);
// The place of the row a band prints, in rows given by rowPlaces.
qsizetype rowPlace(const printing::report::BandEvent& e);

using printing::report::CellTexts;

// Has the band's items show the cells of the row it prints, whose rows are only their place among
// the rows kept (rowPlaces): each pair (item, cell) has the band's item show the row's cell. The
// texts are not copied: the buffer is shared with the band, and stays as made, so the run can be
// laid out again (print after preview).
void showCells(printing::report::Band& band, std::shared_ptr<const CellTexts> cells,
               QList<std::pair<qsizetype, qsizetype>> items);

// Lays a composite out as one document (page numbers running on).
printing::report::PageModel layOut(const Composite& runs);
// The same, each page laid out when it is first read.
printing::report::PageModel layOutLazily(const Composite& runs);

} // namespace reports
