#pragma once

#include "maintenance/shared/work_order.h"
#include "maintenance/shared/work_order_print.h"

#include <QString>
#include <QStringList>

// The text print of a service request. Its rules: maintenance/service_requests/service_request.h.
namespace maintenance {

// What the text print of a request shows: the sheet's header fields, the line and the defects.
struct RequestPrintout {
    WorkOrderSheet sheet;
    QString line, lineName;
    QList<WorkOrderDefect> defects;
};
// The 79-column boxed form, line by line (the page break of raw printing not included).
QStringList requestText(const RequestPrintout& s);
// Writes the lines to the spool file `path` (no page header, a last page break when raw
// printing); throws std::runtime_error when the file cannot be written.
void writeRequestText(const QString& path, const QStringList& lines);
inline constexpr int RequestReportNumber = 29;

} // namespace maintenance
