#pragma once

#include "printing/report_model.h"

#include <QList>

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
// detail's hook: each row holds only its place among the `count` rows kept, from 0.
printing::report::RowSource rowPlaces(qsizetype count);
// The place of the row a band prints, in rows given by rowPlaces.
qsizetype rowPlace(const printing::report::BandEvent& e);

// Lays a composite out as one document (page numbers running on).
printing::report::PageModel layOut(const Composite& runs);
// The same, each page laid out when it is first read.
printing::report::PageModel layOutLazily(const Composite& runs);

} // namespace reports
