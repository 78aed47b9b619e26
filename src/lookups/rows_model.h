#pragma once

#include "lookups/list_query.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QString>
#include <functional>

class QTableView;

namespace lookups {

// A read-only table over rows already fetched: a cell's text is made from its value only when
// the view asks for it, so filling a grid costs one copy of the rows, not an object per cell.
// Qt::UserRole gives the stored value as text (the key a picker returns).
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString title;
        // The text shown for a value; the stored text when empty.
        std::function<QString(const QVariant&)> format = {};
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit RowsModel(QList<Column> columns, QObject* parent = nullptr);

    void setRows(Rows rows);
    void clear() { setRows({}); }
    const Rows& rows() const { return rows_; }
    // The text a cell shows; empty outside the table.
    QString text(int row, int column) const;
    // The stored value as text; empty outside the table.
    QString key(int row, int column) const;
    // Whether the column shows its stored text as it is, trailing blanks removed.
    bool plain(int column) const {
        return column >= 0 && column < columns_.size() && !columns_.at(column).format;
    }

    // Colours and alignments of single cells (the due rows of a look-up); a new set of rows
    // forgets them.
    void setCellForeground(int row, int column, const QColor& colour);
    QColor cellForeground(int row, int column) const;
    void setCellAlignment(int row, int column, Qt::Alignment alignment);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static quint64 cell(int row, int column) {
        return (quint64(quint32(row)) << 32) | quint32(column);
    }
    QList<Column> columns_;
    Rows rows_;
    QHash<int, QHash<int, QVariant>> header_; // role -> section -> value
    QHash<quint64, QColor> foreground_;
    QHash<quint64, Qt::Alignment> alignment_;
};

// Numbered row headings sized by their first and last number: the default measures two hundred
// of them on every new list.
class RowNumbers : public QHeaderView {
    Q_OBJECT
public:
    // Clickable and highlighted as a table view's own row headings.
    explicit RowNumbers(QWidget* parent = nullptr)
        : QHeaderView(Qt::Vertical, parent) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override;
};

// Sizes a grid's columns by what they show: every column as wide as its widest text or title,
// and the widest of them (the description) takes whatever room is left, also when the grid is
// resized. Call once per grid; it follows every later change of the rows.
void fitColumns(QTableView* grid);

} // namespace lookups
