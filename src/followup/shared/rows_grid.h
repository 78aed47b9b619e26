#pragma once

#include "lookups/list_query.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QTableView>
#include <functional>

namespace db {
class Database;
}

namespace followup {

// One column of a read-only grid: its title, the text shown for a value (the stored text when
// empty), and its alignment.
struct GridColumn {
    QString title;
    std::function<QString(const QVariant&)> format = {};
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // The row's cell colour, from the whole row; invalid: none.
    std::function<QColor(const QVariantList&)> background = {};
    // The value's position in the fetched row; -1: the column's own position.
    int source = -1;
    // The text from the whole row (several values in one cell), in place of `format`.
    std::function<QString(const QVariantList&)> text = {};
};

// Shows fetched rows as they are, formatting each cell when asked.
class GridRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridRowsModel(QList<GridColumn> columns, QObject* parent);
    void setRows(lookups::Rows rows);
    const lookups::Rows& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<GridColumn> columns_;
    lookups::Rows rows_;
};

// A read-only grid of whole rows, one selected at a time; a list "open" while it holds a
// request (even one with no rows) and "closed" once cleared.
class RowsGrid : public QTableView {
    Q_OBJECT
public:
    RowsGrid(const QString& name, QList<GridColumn> columns, QWidget* parent);

    // Runs the request and shows its rows; the first becomes current.
    void open(db::Database& db, const lookups::ListRequest& request);
    // Reruns the last request; nothing when the list is closed.
    void reopen(db::Database& db);
    void close();
    bool isOpen() const { return open_; }
    int rowCount() const { return model_->rowCount(); }
    // A value of the current row as fetched; invalid without a current row.
    QVariant current(int column) const;
    GridRowsModel* rowsModel() const { return model_; }

signals:
    // A double click on a row, which is current by then.
    void rowActivated();

private:
    GridRowsModel* model_;
    lookups::ListRequest request_;
    bool open_ = false;
};

// Shared cell formats.
QString dateCell(const QVariant& value);
QString decimalCell(const QVariant& value, int decimals); // "#,##0.0" style

} // namespace followup
