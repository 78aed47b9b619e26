/*
 * Shows rows of text in a read-only table over a lookups::RowsModel, which holds the texts,
 * colours and alignments. The grid itself keeps only the sort column: a title click changes it and
 * emits titleClicked, and the rows stay as they are until the owner calls setRows with newly
 * ordered ones. A double click makes its row current and emits rowActivated, after which current()
 * reads that row.
 */
#include "maintenance/shared/form_grid.h"

#include "core/generic.h"
#include "lookups/picker.h"
#include "lookups/rows_model.h"

#include <QHeaderView>

namespace maintenance {

QString textoData(const QDate& date) {
    return generic::texto_data(date);
}

namespace {

QList<lookups::RowsModel::Column> columnsOf(const QStringList& titles) {
    QList<lookups::RowsModel::Column> columns;
    for (const QString& t : titles)
        columns.append({t});
    return columns;
}

} // namespace

FormGrid::FormGrid(const QString& name, const QStringList& titles, QWidget* parent)
    : QTableView(parent)
    , model_(new lookups::RowsModel(columnsOf(titles), this)) {
    setObjectName(name);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionsClickable(true);
    lookups::fitColumns(this);
    // The sort column changes before the signal, so a slot can build its query from sortColumn().
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        setSortColumn(column);
        emit titleClicked(column);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // Set before the signal so that current() in a slot reads the double-clicked row.
        setCurrentIndex(index);
        emit rowActivated();
    });
    // Colours the first title from the start; it needs the model's columns to exist and emits
    // nothing.
    setSortColumn(0);
}

void FormGrid::setRows(const QList<QStringList>& rows) {
    lookups::Rows values;
    values.reserve(rows.size());
    for (const QStringList& row : rows) {
        QVariantList v;
        v.reserve(row.size());
        for (const QString& text : row)
            v << text;
        values << v;
    }
    model_->setRows(std::move(values));
    // Cell 0, 0 exists only when rows were given.
    if (!rows.isEmpty())
        setCurrentIndex(model_->index(0, 0));
}

int FormGrid::rowCount() const {
    return model_->rowCount();
}

QString FormGrid::current(int column) const {
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return {};
    return model_->text(at.row(), column);
}

QStringList FormGrid::column(int column) const {
    QStringList out;
    for (int r = 0; r < model_->rowCount(); ++r)
        out << model_->text(r, column);
    return out;
}

void FormGrid::setSortColumn(int column) {
    sort_ = column;
    // Every title is coloured again, which takes the mark off the previous sort column.
    for (int c = 0; c < model_->columnCount(); ++c)
        model_->setHeaderData(c, Qt::Horizontal,
                              QBrush(c == sort_ ? lookups::Picker::orderedTitleColour()
                                                : lookups::Picker::titleColour()),
                              Qt::BackgroundRole);
}

void FormGrid::setCellColour(int row, int column, const QColor& colour) {
    model_->setCellForeground(row, column, colour);
}

void FormGrid::setCellAlignment(int row, int column, Qt::Alignment alignment) {
    model_->setCellAlignment(row, column, alignment);
}

QColor FormGrid::cellColour(int row, int column) const {
    return model_->cellForeground(row, column);
}

} // namespace maintenance
