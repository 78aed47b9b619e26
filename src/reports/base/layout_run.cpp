#include "reports/base/layout_run.h"

#include "printing/report_layout.h"

#include <algorithm>
#include <memory>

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

CellTexts::CellTexts(qsizetype columns)
    : columns_(std::max(columns, qsizetype(1)))
    , rowsPerChunk_(std::max(qsizetype(4096) / columns_, qsizetype(1))) {
    endChunks_.push_back(
        std::make_unique_for_overwrite<quint32[]>(size_t(rowsPerChunk_ * columns_)));
    ends_ = endChunks_.back().get();
}

char16_t* CellTexts::newBlock(qsizetype n) {
    // Larger blocks as the rows come, up to a bound; room for the row so far twice over.
    const qsizetype made = at_ - rowStart_;
    blockSize_ = std::max(std::min(2 * blockSize_, qsizetype(1) << 15), qsizetype(1024));
    const qsizetype size = std::max(blockSize_, 2 * (made + n));
    auto block = std::make_unique_for_overwrite<char16_t[]>(size_t(size));
    std::copy_n(rowStart_, made, block.get());
    rowStart_ = block.get();
    at_ = rowStart_ + made;
    end_ = rowStart_ + size;
    blocks_.push_back(std::move(block));
    return at_;
}

void CellTexts::endRow() {
    const quint32 end = quint32(at_ - rowStart_);
    while (cell_ < columns_)
        ends_[size_t(cell_++)] = end;
    rowTexts_.push_back(rowStart_);
    rowStart_ = at_;
    cell_ = 0;
    if (rows() % rowsPerChunk_ == 0)
        endChunks_.push_back(
            std::make_unique_for_overwrite<quint32[]>(size_t(rowsPerChunk_ * columns_)));
    ends_ = endChunks_.back().get() + (rows() % rowsPerChunk_) * columns_;
}

printing::report::BandHook fillCells(std::shared_ptr<const CellTexts> cells,
                                     QList<std::pair<qsizetype, qsizetype>> items) {
    return [cells = std::move(cells), items = std::move(items)](printing::report::BandEvent& e) {
        const CellTexts::Row row = cells->row(rowPlace(e));
        // The band's items made its own once, not looked at again for each cell.
        printing::report::Item* const band = e.band.items.data();
        for (const auto& [item, cell] : items)
            band[item].text = row.cell(cell);
    };
}

printing::report::PageModel layOut(const Composite& runs) {
    return printing::report::layoutAll(runsOf(runs));
}

printing::report::PageModel layOutLazily(const Composite& runs) {
    return printing::report::layoutLazily(runsOf(runs));
}

} // namespace reports
