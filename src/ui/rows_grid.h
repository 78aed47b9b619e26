#pragma once

#include "db/list_query.h"
#include "ui/rows_model.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

namespace db {
class Database;
}

namespace ui {

// A read-only grid of whole rows, one selected at a time, its columns sized by their texts and
// titles (fitColumns()): a title click asks for a new order (the form marks the title it ordered
// by), a double click on a row activates it, and the current row's values are at hand. A grid
// filled by open() is "open" while it holds a request (even one with no rows) and "closed" once
// cleared.
class RowsGrid : public QTableView {
    Q_OBJECT
public:
    using Column = RowsModel::Column;
    struct Options {
        // Numbered row headings.
        bool rowNumbers = true;
        // The rows' values kept as fetched: current() gives them typed.
        bool keepValues = false;
        // The first title marked at the start and a clicked title marked before it is told.
        bool marksClickedTitle = false;
    };

    RowsGrid(const QString& name, QList<Column> columns, QWidget* parent, Options options);
    // A grid of texts under fixed titles.
    RowsGrid(const QString& name, const QStringList& titles, QWidget* parent, Options options);

    // Replace the rows; the first becomes current.
    void setRows(const db::Rows& rows);
    void setRows(const QList<QStringList>& rows);
    void clearRows() { setRows(db::Rows()); }
    // Runs the request and shows its rows; reopen() reruns the last one, nothing when closed.
    void open(db::Database& db, const db::ListRequest& request);
    void reopen(db::Database& db);
    void close();
    bool isOpen() const { return open_; }

    int rowCount() const { return model_->rowCount(); }
    // The value of `column` in the current row: as fetched when the grid keeps values, otherwise
    // as text without trailing blanks; invalid without a current row.
    QVariant current(int column) const;
    // The text a cell of the current row shows; empty without one.
    QString currentText(int column) const;
    QString text(int row, int column) const { return model_->text(row, column); }
    QStringList columnTexts(int column) const;
    int currentRow() const;
    void setCurrentRow(int row);
    RowsModel* rowsModel() const { return model_; }

    // Enter on the current row activates it, as a double click does, and Enter moving from field
    // to field stops at the grid.
    void activateOnEnter();

    // Colours the title of the column the rows are ordered by.
    void markOrdered(int column);
    int orderedColumn() const { return ordered_; }
    // Colours and alignments of single cells (the due rows of a look-up).
    void setCellColour(int row, int column, const QColor& colour);
    QColor cellColour(int row, int column) const;
    void setCellAlignment(int row, int column, Qt::Alignment alignment);

signals:
    void titleClicked(int column);
    // A double click on a row, which is current by then (or Enter on it, where the grid says so).
    void rowActivated();
    // Once per new set of rows, and as the current row moves.
    void currentRowChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RowsModel* model_;
    db::ListRequest request_;
    bool open_ = false;
    int ordered_ = -1;
    bool filling_ = false;
    bool enterActivates_ = false;
};

// The lists of the follow-up forms: the rows as fetched.
inline constexpr RowsGrid::Options FetchedRows{.keepValues = true};
// The lists of the registry forms: no row numbers.
inline constexpr RowsGrid::Options RegistryList{.rowNumbers = false};
// The lists of the catalogue and order forms: ordered by a clicked title, the first at the start.
inline constexpr RowsGrid::Options OrderedList{.marksClickedTitle = true};

} // namespace ui
