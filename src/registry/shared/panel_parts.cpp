/*
 * Lays captioned fields out in a grid and sends a report page model to the printer dialog or to a
 * modal preview.
 */
#include "registry/shared/panel_parts.h"

#include "core/dialogs.h"
#include "printing/report_render.h"

#include "printing/report_preview.h"
#include <QGridLayout>
#include <QLabel>
#include <memory>

namespace registry::parts {

void addFieldRows(QGridLayout* grid, const QList<FieldRow>& rows, int row, int column) {
    for (const FieldRow& r : rows) {
        // Caption and field share a row; only the second call advances it, so two fields from row
        // 2 fill rows 2 and 3.
        grid->addWidget(new QLabel(r.first, grid->parentWidget()), row, column);
        grid->addWidget(r.second, row++, column + 1);
    }
}

void showOrPrint(const printing::report::PageModel& model, bool preview, QWidget* parent,
                 bool textExport) {
    if (!preview) {
        printing::report::printWithDialog(model, parent);
        return;
    }
    std::unique_ptr<printing::report::ReportPreview> dialog(
        printing::report::createPreview(model, parent, textExport));
    dialogs::execModal(dialog.get());
}

} // namespace registry::parts
