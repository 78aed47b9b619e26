#pragma once

#include "printing/layout_kit.h"
#include "reports/base/layout_run.h"

#include "printing/text_report.h"

#include <QHash>
#include <QPageLayout>

// The plain listing layout of the registry reports: the standard header with the title label
// `subtitulo` and one or two heading rows on the page header, one ruled detail row per record
// (`detalhes`), an empty summary band (`sumario`).
namespace reports::registry::listing {

LayoutRun portrait(const QString& title, const QString& subtitle, const layout::Grid& grid,
                   QPageLayout::Orientation orientation = QPageLayout::Portrait);

// A totals row: the grid's cells on `band` at `y` named with `prefix`, each showing its text of
// `texts` (blank when missing), bold; the first cell shows `caption`.
void totals(printing::report::Band& band, const layout::Grid& grid, double y, const QString& prefix,
            const QHash<QString, QString>& texts, const QString& caption);

// The text layout of a listing with one heading line; the counter restarts at 5.
printing::TextReportWriter::Layout text(const QString& title, int width, const QString& heading,
                                        bool condensed);

} // namespace reports::registry::listing
