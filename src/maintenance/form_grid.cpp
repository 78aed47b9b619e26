/*
 * Provides a read-only table of text rows, with one row selectable at a time, and two helpers that
 * turn dates into text and back. Callers replace the whole content through setRows and then colour
 * or align single cells. Clicking a title marks that column and emits a signal, but does not
 * reorder the rows; the new order has to come from whoever listens and calls setRows again.
 */
#include "maintenance/form_grid.h"

#include "controls/dataedit.h"
#include "core/generic.h"
#include "lookups/picker.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace maintenance {

// An invalid date gives an empty text, not a formatted placeholder.
QString textoData(const QDate& date) {
    return date.isValid() ? date.toString(generic::formato_data) : QString();
}

// Text that cannot be read as a date gives an invalid QDate, which textoData turns back into empty
// text.
QDate dataDoCampo(const QString& text) {
    return TDataEdit::read(text).value_or(QDate());
}

FormGrid::FormGrid(const QString& name, const QStringList& titles, QWidget* parent)
    : QTableView(parent)
    , model_(new QStandardItemModel(0, int(titles.size()), this)) {
    setObjectName(name);
    model_->setHorizontalHeaderLabels(titles);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    // The column is marked before the signal goes out, so a listener already sees the new sort
    // column.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        setSortColumn(column);
        emit titleClicked(column);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // The row is made current before the signal, so a listener can read its values with
        // current().
        setCurrentIndex(index);
        emit rowActivated();
    });
    setSortColumn(0);
}

void FormGrid::setRows(const QList<QStringList>& rows) {
    // Old rows are removed, not just overwritten, so their items go with them. Otherwise cells
    // beyond a short new row would keep old text and colours.
    model_->removeRows(0, model_->rowCount());
    model_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < model_->columnCount() && c < rows.at(r).size(); ++c) {
            auto* item = new QStandardItem(rows.at(r).at(c));
            item->setEditable(false);
            model_->setItem(r, c, item);
        }
    if (!rows.isEmpty())
        setCurrentIndex(model_->index(0, 0));
}

int FormGrid::rowCount() const {
    return model_->rowCount();
}

// Gives empty text when no row is current, as after setRows with an empty list.
QString FormGrid::current(int column) const {
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return {};
    return model_->index(at.row(), column).data().toString();
}

QStringList FormGrid::column(int column) const {
    QStringList out;
    for (int r = 0; r < model_->rowCount(); ++r)
        out << model_->index(r, column).data().toString();
    return out;
}

void FormGrid::setSortColumn(int column) {
    sort_ = column;
    for (int c = 0; c < model_->columnCount(); ++c)
        model_->setHeaderData(c, Qt::Horizontal,
                              QBrush(c == sort_ ? lookups::Picker::orderedTitleColour()
                                                : lookups::Picker::titleColour()),
                              Qt::BackgroundRole);
}

// Does nothing for a cell without an item, so colours and alignments must be set after setRows,
// which replaces the items.
void FormGrid::setCellColour(int row, int column, const QColor& colour) {
    if (QStandardItem* item = model_->item(row, column))
        item->setForeground(colour);
}

void FormGrid::setCellAlignment(int row, int column, Qt::Alignment alignment) {
    if (QStandardItem* item = model_->item(row, column))
        item->setTextAlignment(alignment);
}

// A cell without an item gives an invalid colour, which the caller can tell apart with isValid().
QColor FormGrid::cellColour(int row, int column) const {
    const QStandardItem* item = model_->item(row, column);
    return item ? item->foreground().color() : QColor();
}

} // namespace maintenance
