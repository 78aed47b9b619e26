/*
 * Shows a list in a table view whose texts and colours live in the RowsModel it creates. Rows
 * enter through setRows(), directly or from open(), which remembers its request so that reopen()
 * can run it again. Mouse, Enter and row moves become the grid's own signals, with filling_ muting
 * the row signal while a list is replaced.
 */
#include "ui/rows_grid.h"

#include "controls/keyboard_rules.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace ui {

namespace {

QList<RowsGrid::Column> titled(const QStringList& titles) {
    QList<RowsGrid::Column> columns;
    for (const QString& t : titles)
        columns.append({t});
    return columns;
}

} // namespace

RowsGrid::RowsGrid(const QString& name, QList<Column> columns, QWidget* parent, Options options)
    : QTableView(parent)
    , model_(new RowsModel(std::move(columns), this)) {
    setObjectName(name);
    model_->keepValues(options.keepValues);
    // The view makes its selection model here, so the connection to selectionModel() below has to
    // come later.
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(options.rowNumbers);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionsClickable(true);
    // Measures at once, so the row height and the visibility of the numbers are settled above: the
    // minimum height counts three rows, here 3 * 18 = 54 pixels.
    fitColumns(this);
    const bool marks = options.marksClickedTitle;
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this, marks](int column) {
        if (marks)
            markOrdered(column);
        emit titleClicked(column);
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& at) {
        if (!at.isValid())
            return;
        setCurrentIndex(at);
        emit rowActivated();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_)
            emit currentRowChanged();
    });
    if (marks)
        markOrdered(0);
}

RowsGrid::RowsGrid(const QString& name, const QStringList& titles, QWidget* parent, Options options)
    : RowsGrid(name, titled(titles), parent, options) {}

void RowsGrid::activateOnEnter() {
    enterActivates_ = true;
    keyboardrules::setAnswersEnter(this);
}

void RowsGrid::keyPressEvent(QKeyEvent* event) {
    // Enter on the keypad carries KeypadModifier, which is masked out; Enter with Shift or Ctrl
    // goes on to the table view.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && enterActivates_ && currentIndex().isValid()) {
        emit rowActivated();
        return;
    }
    QTableView::keyPressEvent(event);
}

void RowsGrid::setRows(const db::Rows& rows) {
    filling_ = true;
    model_->setRows(rows);
    // An empty list has no row to make current, so the emit below is what tells a form that the
    // rows are gone.
    if (!rows.isEmpty())
        setCurrentRow(0);
    filling_ = false;
    emit currentRowChanged();
}

void RowsGrid::setRows(const QList<QStringList>& rows) {
    db::Rows values;
    values.reserve(rows.size());
    for (const QStringList& row : rows) {
        QVariantList v;
        v.reserve(row.size());
        for (const QString& text : row)
            v << text;
        values << v;
    }
    setRows(values);
}

void RowsGrid::open(db::Database& db, const db::ListRequest& request) {
    request_ = request;
    open_ = true;
    setRows(db::fetch(db, request));
}

void RowsGrid::reopen(db::Database& db) {
    if (open_)
        open(db, request_);
}

void RowsGrid::close() {
    // Cleared first, as clearRows() emits currentRowChanged() and a listener may ask isOpen().
    open_ = false;
    clearRows();
}

int RowsGrid::currentRow() const {
    const QModelIndex at = currentIndex();
    return at.isValid() && at.row() < model_->rowCount() ? at.row() : -1;
}

void RowsGrid::setCurrentRow(int row) {
    setCurrentIndex(model_->index(row, 0));
}

// The column counts the values of the row, not the titles: with three titles over rows of five
// values, current(4) gives the fifth.
QVariant RowsGrid::current(int column) const {
    const int row = currentRow();
    if (row < 0)
        return {};
    if (model_->values().size() > row)
        return model_->values().at(row).value(column);
    // Outside the values key() gives an empty string, which is a valid QVariant; returning here
    // keeps the answer invalid.
    if (column < 0 || column >= model_->valueCount())
        return {};
    return model_->key(row, column);
}

QString RowsGrid::currentText(int column) const {
    const int row = currentRow();
    return row < 0 ? QString() : model_->text(row, column);
}

QStringList RowsGrid::columnTexts(int column) const {
    QStringList out;
    for (int r = 0; r < model_->rowCount(); ++r)
        out << model_->text(r, column);
    return out;
}

void RowsGrid::markOrdered(int column) {
    ordered_ = column;
    // Every title is written, so the one marked before goes back to the plain colour.
    for (int c = 0; c < model_->columnCount(); ++c)
        model_->setHeaderData(c, Qt::Horizontal,
                              QBrush(c == column ? orderedTitleColour() : titleColour()),
                              Qt::BackgroundRole);
}

void RowsGrid::setCellColour(int row, int column, const QColor& colour) {
    model_->setCellForeground(row, column, colour);
}

QColor RowsGrid::cellColour(int row, int column) const {
    // Tells a colour set by setCellColour(), not a column's background; invalid when none was set.
    return model_->cellForeground(row, column);
}

void RowsGrid::setCellAlignment(int row, int column, Qt::Alignment alignment) {
    model_->setCellAlignment(row, column, alignment);
}

} // namespace ui
