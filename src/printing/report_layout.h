#pragma once

#include "printing/report_model.h"

namespace printing::report {

// Lays the report out over its data set into pages. The band hooks run during this call, on the
// run's own copy of the report, so the definition can be laid out again (print after preview).
// An empty data set gives no page unless the report prints when empty.
//
// Order on a page: page header (not on the first page unless pageHeaderOnFirstPage), title (first
// page only), column header, then the body (group headers, detail with its sub-details, group
// footers, summary), and the page footer at the foot of the page. A body band that does not fit
// under the last one goes to a new page; one taller than a whole page is cut rather than pushed on
// forever. Needs a QGuiApplication (texts are measured to grow memos).
PageModel layout(const Report& report, RowSource rows);

// Several reports one after the other, each beginning a new page, page numbers running on (the
// page count counts all of them).
struct ReportRun {
    const Report* report = nullptr;
    RowSource rows;
};
PageModel layoutAll(const QList<ReportRun>& runs);
// The same, laid out as its pages are read: the first page is ready after the rows it holds. The
// reports are copied, but what their hooks and rows refer to must live as long as the model.
PageModel layoutLazily(const QList<ReportRun>& runs);

// Height in millimetres that `text` takes in `font` within `width` millimetres.
double textHeight(const QFont& font, double width, const QString& text, bool wordWrap);
// Width in millimetres that `text` takes on one line in `font`.
double textWidth(const QFont& font, const QString& text);

} // namespace printing::report
