#include "reports/base/layout_run.h"

#include "printing/report_layout.h"

namespace reports {

namespace {
QList<printing::report::ReportRun> runsOf(const Composite& runs) {
    QList<printing::report::ReportRun> list;
    for (const LayoutRun& r : runs)
        list.append({&r.report, r.rows});
    return list;
}
} // namespace

printing::report::PageModel layOut(const Composite& runs) {
    return printing::report::layoutAll(runsOf(runs));
}

printing::report::PageModel layOutLazily(const Composite& runs) {
    return printing::report::layoutLazily(runsOf(runs));
}

} // namespace reports
