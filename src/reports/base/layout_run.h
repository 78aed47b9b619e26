#pragma once

#include "printing/report_model.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace reports {

// Which output button was pressed: "&Visualizar" shows, "&Imprimir" prints.
enum class Output { Preview, Print };

// One layout of a graphic report with its rows; a composite is several, each starting a page.
struct LayoutRun {
    printing::report::Report report;
    printing::report::RowSource rows;
};
using Composite = QList<LayoutRun>;

// The rows of a layout that keeps what it prints itself and fills its detail's cells through the
// detail's hook: `count` rows that hold nothing but their place among them, from 0.
printing::report::RowSource rowPlaces(qsizetype count);
// The place of the row a band prints, in rows given by rowPlaces.
qsizetype rowPlace(const printing::report::BandEvent& e);

// The texts of a layout's rows, made as the rows are read: each cell's text written at room()
// (or put by append()), then endCell(); each row ended by endRow(), `columns` cells a row. The
// texts lie in blocks that are never copied as they fill: a row stays in one block, and a block
// is started, not grown, when a row does not fit.
class CellTexts {
public:
    explicit CellTexts(qsizetype columns);
    CellTexts(const CellTexts&) = delete;
    CellTexts& operator=(const CellTexts&) = delete;

    // Room for `n` more characters of the cell being made, where they are written; wrote() then
    // tells how many were.
    char16_t* room(qsizetype n) { return end_ - at_ >= n ? at_ : newBlock(n); }
    void wrote(qsizetype n) { at_ += n; }
    void append(QStringView text) {
        std::copy_n(text.utf16(), text.size(), room(text.size()));
        wrote(text.size());
    }
    // Ends the cell whose text was put; a cell beyond the row's columns is not kept.
    void endCell() {
        if (cell_ < columns_)
            ends_[size_t(cell_++)] = quint32(at_ - rowStart_);
    }
    void add(QStringView text) {
        append(text);
        endCell();
    }
    // Ends the row (its cells not ended are empty).
    void endRow();
    // An empty text to make a cell's text in, for append(); its room kept from cell to cell.
    QString& scratch() {
        scratch_.truncate(0);
        return scratch_;
    }

    qsizetype columns() const { return columns_; }
    qsizetype rows() const { return qsizetype(rowTexts_.size()); }

    // A row ended: its text and each cell's end from its start.
    struct Row {
        const char16_t* text;
        const quint32* ends;
        // The text of a cell, without a copy: it lives as long as the CellTexts.
        QString cell(qsizetype column) const {
            const quint32 from = column > 0 ? ends[column - 1] : 0, to = ends[column];
            return to > from ? QString::fromRawData(reinterpret_cast<const QChar*>(text) + from,
                                                    qsizetype(to - from))
                             : QString();
        }
    };
    Row row(qsizetype row) const {
        return {rowTexts_[size_t(row)],
                endChunks_[size_t(row / rowsPerChunk_)].get() + (row % rowsPerChunk_) * columns_};
    }

private:
    char16_t* newBlock(qsizetype n);

    qsizetype columns_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    qsizetype blockSize_ = 0;
    char16_t* rowStart_ = nullptr; // the row being made
    char16_t* at_ = nullptr;       // where its next character goes
    char16_t* end_ = nullptr;      // of the last block
    std::vector<const char16_t*> rowTexts_;
    // The cells' ends, rowsPerChunk_ rows a chunk; ends_ the row being made's.
    std::vector<std::unique_ptr<quint32[]>> endChunks_;
    qsizetype rowsPerChunk_;
    quint32* ends_ = nullptr;
    qsizetype cell_ = 0;
    QString scratch_;
};

// The hook of a band whose rows are only their place among the rows kept (rowPlaces): each pair
// (item, cell) has the band's item show the row's cell. The texts are not copied: the buffer lives
// as long as the hook, and stays as made, so the run can be laid out again (print after preview).
printing::report::BandHook fillCells(std::shared_ptr<const CellTexts> cells,
                                     QList<std::pair<qsizetype, qsizetype>> items);

// Lays a composite out as one document (page numbers running on).
printing::report::PageModel layOut(const Composite& runs);
// The same, each page laid out when it is first read.
printing::report::PageModel layOutLazily(const Composite& runs);

} // namespace reports
