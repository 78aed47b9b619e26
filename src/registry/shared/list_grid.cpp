/*
 * Shows fetched rows in a read-only table and reports title clicks, double clicks and changes of
 * the current row as signals. Rows enter through setRows, which hands them to the model, and are
 * read back as formatted cell text or as the current row's values. The grid does no sorting: a
 * title click only emits, and the form fetches in the new order and calls markOrdered.
 */
#include "registry/shared/list_grid.h"

#include "core/generic.h"
#include "db/query.h"
#include "lookups/picker.h"
#include "lookups/rows_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace registry::parts {

// A null or unreadable date gives an empty cell instead of an error.
QString dateText(const QVariant& value) {
    const QDate d = db::toDate(value);
    return d.isValid() ? d.toString(generic::formato_data) : QString();
}

QString plainText(const QVariant& value) {
    return db::toText(value);
}

namespace {

QList<lookups::RowsModel::Column> modelColumns(const QList<ListGrid::Column>& columns) {
    QList<lookups::RowsModel::Column> out;
    for (const ListGrid::Column& c : columns)
        out.append({c.title, c.format ? c.format : plainText});
    return out;
}

} // namespace

// The model is built from columns_, not from the parameter, which has been moved from by then;
// columns_ must therefore stay declared before model_.
ListGrid::ListGrid(const QString& name, QList<Column> columns, QWidget* parent)
    : QTableView(parent)
    , columns_(std::move(columns))
    , model_(new lookups::RowsModel(modelColumns(columns_), this)) {
    setObjectName(name);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionsClickable(true);
    lookups::fitColumns(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListGrid::titleClicked);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.isValid())
            emit rowActivated();
    });
    // Connected after setModel because that call gives the view a new selection model; replacing
    // the model later would lose this connection.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_)
            emit currentRowChanged();
    });
}

int ListGrid::rowCount() const {
    return model_->rowCount();
}

void ListGrid::setRows(const lookups::Rows& rows) {
    // Mutes the changes raised while rows are swapped and the first is selected. The single signal
    // at the end is sent for an empty set too, so listeners can drop the old row's details.
    filling_ = true;
    model_->setRows(rows);
    if (!rows.isEmpty())
        setCurrentRow(0);
    filling_ = false;
    emit currentRowChanged();
}

QString ListGrid::text(int row, int column) const {
    return model_->text(row, column);
}

QStringList ListGrid::columnTexts(int column) const {
    QStringList out;
    for (int r = 0; r < model_->rowCount(); ++r)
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

QVariant ListGrid::current(int column) const {
    const int row = currentRow();
    // The column is bounded by the model's value count, not by its count of titles. Outside the
    // ranges, or with no current row (-1), the result is an invalid QVariant.
    if (row < 0 || row >= model_->rowCount() || column < 0 || column >= model_->valueCount())
        return {};
    return model_->key(row, column);
}

void ListGrid::markOrdered(int column) {
    ordered_ = column;
    // Every title is recoloured, which also removes the earlier mark; a column of -1 marks none.
    for (int c = 0; c < model_->columnCount(); ++c)
        model_->setHeaderData(c, Qt::Horizontal,
                              QBrush(c == column ? lookups::Picker::orderedTitleColour()
                                                 : lookups::Picker::titleColour()),
                              Qt::BackgroundRole);
}

} // namespace registry::parts
