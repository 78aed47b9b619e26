/*
 * Turns composites into page models, and lets a layout print from shared buffers instead of row
 * fields. For that, rowPlaces yields empty rows, rowPlace tells which one a band is printing, and
 * showCells ties the band's items to the cell texts.
 */
#include "reports/base/layout_run.h"

#include "printing/report_layout.h"

#include <algorithm>
#include <memory>

namespace reports {

namespace {
// Each entry holds the address of a report inside `runs`, so the list must not outlive the
// composite.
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
        // With a count of 2 the places are 0 and 1, and the third call ends the rows.
        if (next >= count)
            return std::nullopt;
        ++next;
        return printing::report::Row();
    };
}

qsizetype rowPlace(const printing::report::BandEvent& e) {
    return e.rowIndex;
}

void showCells(printing::report::Band& band, std::shared_ptr<const CellTexts> cells,
               QList<std::pair<qsizetype, qsizetype>> items) {
    band.cells = std::make_shared<const printing::report::BandCells>(
        printing::report::BandCells{std::move(cells), std::move(items)});
}

printing::report::PageModel layOut(const Composite& runs) {
    return printing::report::layoutAll(runsOf(runs));
}

printing::report::PageModel layOutLazily(const Composite& runs) {
    return printing::report::layoutLazily(runsOf(runs));
}

} // namespace reports
