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

printing::report::RowSource rowPlaces(qsizetype count) {
    // Rows of no field, which cost nothing to make: the layout counts them (BandEvent::rowIndex).
    return [count, next = qsizetype(0)]() mutable -> std::optional<printing::report::Row> {
        if (next >= count)
            return std::nullopt;
        ++next;
        return printing::report::Row();
    };
}

qsizetype rowPlace(const printing::report::BandEvent& e) {
    return e.rowIndex;
}

printing::report::BandHook fillCells(std::shared_ptr<const CellTexts> cells,
                                     QList<std::pair<qsizetype, qsizetype>> items) {
    return [cells = std::move(cells), items = std::move(items)](printing::report::BandEvent& e) {
        const qsizetype first = rowPlace(e) * cells->columns;
        // The band's items made its own once, not looked at again for each cell.
        printing::report::Item* const band = e.band.items.data();
        for (const auto& [item, cell] : items) {
            const qsizetype at = first + cell;
            const qsizetype from = at > 0 ? cells->ends[size_t(at - 1)] : 0;
            const qsizetype to = cells->ends[size_t(at)];
            band[item].text = to > from
                                  ? QString::fromRawData(cells->texts.constData() + from, to - from)
                                  : QString();
        }
    };
}

printing::report::PageModel layOut(const Composite& runs) {
    return printing::report::layoutAll(runsOf(runs));
}

printing::report::PageModel layOutLazily(const Composite& runs) {
    return printing::report::layoutLazily(runsOf(runs));
}

} // namespace reports
