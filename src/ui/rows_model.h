#pragma once

#include "db/list_query.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QString>
#include <functional>

class QTableView;

namespace db {
class Database;
}

namespace ui {

// A read-only table over rows already fetched, kept as one block of texts: each value's text (the
// key, trailing blanks removed) and, for a column with a format, the text it shows, made once when
// the rows come in. A new list frees one block instead of a list of values per row.
// Qt::UserRole gives the stored value as text (the key a picker returns).
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString title;
        // The text shown for a value; the stored text when empty.
        std::function<QString(const QVariant&)> format = {};
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        // The cell's colour, from the whole row; invalid: none.
        std::function<QColor(const QVariantList&)> background = {};
        // The shown value's position in the row; -1: the column's own position.
        int source = -1;
        // The text from the whole row (several values in one cell), in place of `format`.
        std::function<QString(const QVariantList&)> text = {};
    };

    explicit RowsModel(QList<Column> columns, QObject* parent = nullptr);

    void setRows(const db::Rows& rows);
    // Reads the list straight into the model's texts, no row of values kept on the way.
    void fill(db::Database& db, const db::ListRequest& request);
    void clear() { setRows({}); }
    // The values of each row, shown or not.
    int valueCount() const { return width_; }
    // Keeps the rows' values as fetched besides their texts (values()), for a form that reads
    // them back typed.
    void keepValues(bool keep) { keepValues_ = keep; }
    const db::Rows& values() const { return values_; }
    // The text a cell shows; empty outside the table.
    QString text(int row, int column) const { return shown(row, column).toString(); }
    // The same, valid until the rows change. Inline: a grid's columns are fitted to the texts of
    // every row.
    QStringView shown(int row, int column) const {
        if (row < 0 || row >= rows_ || column < 0 || column >= columns_.size())
            return {};
        const int slot = formatted_.at(column);
        if (slot < 0)
            return keyView(row, column);
        return piece(row * (width_ + formattedCount_) + width_ + slot);
    }
    // The stored value as text; empty outside the rows' values.
    QString key(int row, int column) const { return keyView(row, column).toString(); }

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
    // The texts of a list: per row, the key of every value, then the shown text of every
    // formatted column; `ends` holds where each of them ends in `texts`.
    struct TextBlock {
        QString texts;
        QList<int> ends;
        int rows = 0;
        int width = 0;
        QHash<quint64, QColor> background;
    };
    static quint64 cell(int row, int column) {
        return (quint64(quint32(row)) << 32) | quint32(column);
    }
    // An empty block with the room of the list before the last one: a new list of the same size
    // takes no memory from the system and gives none back.
    TextBlock emptyBlock();
    void append(TextBlock& block, const QVariantList& row) const;
    // The texts of the formatted columns and the colours of the row's cells, after its keys.
    void appendShown(TextBlock& block, const QVariantList& row) const;
    void take(TextBlock&& block);
    QStringView piece(int index) const {
        const int begin = index > 0 ? ends_.at(index - 1) : 0;
        return QStringView(texts_).sliced(begin, ends_.at(index) - begin);
    }
    QStringView keyView(int row, int column) const {
        if (row < 0 || row >= rows_ || column < 0 || column >= width_)
            return {};
        return piece(row * (width_ + formattedCount_) + column);
    }
    QList<Column> columns_;
    QList<int> formatted_; // per column, its place among the formatted ones; -1 when plain
    int formattedCount_ = 0;
    bool valuesShown_ = false; // a column's text or colour is made of the row's values
    QString texts_;
    QList<int> ends_;
    int rows_ = 0;
    int width_ = 0;
    TextBlock spare_;
    QHash<int, QHash<int, QVariant>> header_; // role -> section -> value
    QHash<quint64, QColor> foreground_;
    QHash<quint64, Qt::Alignment> alignment_;
    QHash<quint64, QColor> background_;
    bool keepValues_ = false;
    db::Rows values_;
};

// The colours of a grid's titles: the one the rows are ordered by stands out.
inline QColor titleColour() {
    return QColor(0xE7, 0xE3, 0xE8);
}
inline QColor orderedTitleColour() {
    return QColor(0xC1, 0xC6, 0xEE);
}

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

} // namespace ui
