#pragma once

#include "reports/base/layout_kit.h"
#include "reports/base/report_form.h"

#include <QPageLayout>

// The plain listing layout of the registry reports: the standard header with the title label
// `subtitulo` and one or two heading rows on the page header, one ruled detail row per record
// (`detalhes`), an empty summary band (`sumario`).
namespace reports::registry::listing {

LayoutRun portrait(const QString& title, const QString& subtitle, const layout::Grid& grid,
                   QPageLayout::Orientation orientation = QPageLayout::Portrait);

} // namespace reports::registry::listing
