/*
 * Shows database rows in a read-only table where one whole row is selected at a time. The grid
 * keeps the fetched rows beside a display model of formatted texts: the screen reads the model,
 * while a caller asking for a value of the current row gets the raw one. Titles, formats and row
 * values are matched by column position, so the three must keep the same order. A title click is
 * only reported, and nothing here sorts: markOrdered just colours the titles.
 */
#include "registry/list_grid.h"

#include "core/generic.h"
#include "db/query.h"
#include "lookups/picker.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>

namespace registry::parts {

QString dateText(const QVariant& value) {
    const QDate d = db::toDate(value);
    return d.isValid() ? d.toString(generic::formato_data) : QString();
}

QString plainText(const QVariant& value) {
    return db::toText(value);
}

ListGrid::ListGrid(const QString& name, QList<Column> columns, QWidget* parent)
    : QTableView(parent)
    , columns_(std::move(columns))
    , model_(new QStandardItemModel(0, int(columns_.size()), this)) {
    setObjectName(name);
    QStringList titles;
    for (const Column& c : columns_)
        titles << c.title;
    model_->setHorizontalHeaderLabels(titles);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListGrid::titleClicked);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.isValid())
            emit rowActivated();
    });
    // Filling the model can move the current row; such moves are muted by filling_, and setRows
    // reports once at its end.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_)
            emit currentRowChanged();
    });
}

void ListGrid::setRows(const lookups::Rows& rows) {
    // Stored before the model is filled, because text() reads the cells from here.
    rows_ = rows;
    filling_ = true;
    model_->removeRows(0, model_->rowCount());
    model_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns_.size(); ++c)
            model_->setItem(r, c, new QStandardItem(text(r, c)));
    if (!rows.isEmpty())
        setCurrentRow(0);
    filling_ = false;
    // Emitted for an empty result too, so that listeners can drop the details of a row that is
    // gone.
    emit currentRowChanged();
}

QString ListGrid::text(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size())
        return {};
    const QVariant v = rows_.at(row).value(column);
    const Column& c = columns_.at(column);
    return c.format ? c.format(v) : plainText(v);
}

QStringList ListGrid::columnTexts(int column) const {
    QStringList out;
    for (int r = 0; r < rows_.size(); ++r)
        out << text(r, column);
    return out;
}

int ListGrid::currentRow() const {
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.row() : -1;
}

void ListGrid::setCurrentRow(int row) {
    setCurrentIndex(model_->index(row, 0));
}

// Gives the unformatted value; without a current row it is an invalid QVariant.
QVariant ListGrid::current(int column) const {
    const int row = currentRow();
    if (row < 0 || row >= rows_.size())
        return {};
    return rows_.at(row).value(column);
}

void ListGrid::markOrdered(int column) {
    ordered_ = column;
    for (int c = 0; c < model_->columnCount(); ++c)
        model_->setHeaderData(c, Qt::Horizontal,
                              QBrush(c == column ? lookups::Picker::orderedTitleColour()
                                                 : lookups::Picker::titleColour()),
                              Qt::BackgroundRole);
}

} // namespace registry::parts
