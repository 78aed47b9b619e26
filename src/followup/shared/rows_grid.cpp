/*
 * Shows fetched rows in a read-only table and remembers the request behind them so the list can be
 * run again. RowsGrid fetches and hands the rows to its GridRowsModel, which keeps them
 * unformatted and works out text, alignment and colour when the view asks. Callers that need a
 * value rather than its display text read it from the current row through current(). reopen()
 * depends on an earlier open(), and close() cancels that.
 */
#include "followup/shared/rows_grid.h"

#include "core/fixed.h"
#include "core/generic.h"
#include "db/query.h"
#include "followup/shared/checks.h"

#include <QColor>
#include <QHeaderView>

namespace followup {

GridRowsModel::GridRowsModel(QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(std::move(columns)) {}

void GridRowsModel::setRows(lookups::Rows rows) {
    // The reset makes the view drop its current index, which is why open() sets one again
    // afterwards.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int GridRowsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent, meaning a cell, has no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int GridRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GridRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
        return {};
    const GridColumn& c = columns_.at(index.column());
    const QVariantList& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        // A whole-row text takes precedence, and then neither `source` nor `format` is consulted.
        if (c.text)
            return c.text(row);
        // A column at position 2 with source 5 shows the sixth fetched value; with source -1 it
        // shows the third. A row too short for the position yields an invalid variant instead of
        // failing.
        const QVariant v = row.value(c.source >= 0 ? c.source : index.column());
        return c.format ? c.format(v) : db::toText(v);
    }
    case Qt::TextAlignmentRole:
        return int(c.align);
    case Qt::BackgroundRole:
        if (c.background) {
            const QColor colour = c.background(row);
            if (colour.isValid())
                return colour;
        }
        return {};
    default:
        return {};
    }
}

QVariant GridRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size())
        return columns_.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

RowsGrid::RowsGrid(const QString& name, QList<GridColumn> columns, QWidget* parent)
    : QTableView(parent)
    , model_(new GridRowsModel(std::move(columns), this)) {
    setObjectName(name);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // Made current before the signal goes out, so a receiver calling current() reads the row
        // that was double-clicked.
        setCurrentIndex(index);
        emit rowActivated();
    });
}

void RowsGrid::open(db::Database& db, const lookups::ListRequest& request) {
    request_ = request;
    open_ = true;
    model_->setRows(lookups::fetch(db, request));
    if (model_->rowCount() > 0)
        setCurrentIndex(model_->index(0, 0));
}

void RowsGrid::reopen(db::Database& db) {
    if (open_)
        open(db, request_);
}

void RowsGrid::close() {
    // The request itself stays stored; this flag alone keeps reopen() from running it.
    open_ = false;
    model_->setRows({});
}

QVariant RowsGrid::current(int column) const {
    const QModelIndex at = currentIndex();
    if (!at.isValid() || at.row() >= model_->rows().size())
        return {};
    // The column here is a position in the fetched row, not in the grid: `source` is not applied.
    return model_->rows().at(at.row()).value(column);
}

QString dateCell(const QVariant& value) {
    return dateText(db::toDate(value));
}

QString decimalCell(const QVariant& value, int decimals) {
    return generic::formatFloat(Fixed::fromVariant(value, decimals).toDouble(), decimals, true);
}

} // namespace followup
