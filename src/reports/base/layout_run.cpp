#include "reports/base/layout_run.h"

#include "printing/report_layout.h"

namespace reports {

namespace {
const QString RowPlace = QStringLiteral("linha");

QList<printing::report::ReportRun> runsOf(const Composite& runs) {
    QList<printing::report::ReportRun> list;
    for (const LayoutRun& r : runs)
        list.append({&r.report, r.rows});
    return list;
}
} // namespace

printing::report::RowSource rowPlaces(qsizetype count) {
    return [count, next = qsizetype(0)]() mutable -> std::optional<printing::report::Row> {
        if (next >= count)
            return std::nullopt;
        return printing::report::Row{{RowPlace, next++}};
    };
}

qsizetype rowPlace(const printing::report::BandEvent& e) {
    return qsizetype(e.value(RowPlace).toLongLong());
}

printing::report::PageModel layOut(const Composite& runs) {
    return printing::report::layoutAll(runsOf(runs));
}

printing::report::PageModel layOutLazily(const Composite& runs) {
    return printing::report::layoutLazily(runsOf(runs));
}

} // namespace reports
