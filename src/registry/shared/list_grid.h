#pragma once

#include "lookups/list_query.h"

#include <QList>
#include <QString>
#include <QTableView>
#include <functional>

namespace lookups {
class RowsModel;
}

namespace registry::parts {

// A read-only list of a registry form over fetched rows: each column shows its value through an
// optional format; a title click asks for a new order (the form marks the title it ordered by);
// a double click on a row activates it; the current row's values are at hand.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        QString title;
        std::function<QString(const QVariant&)> format = {};
    };

    ListGrid(const QString& name, QList<Column> columns, QWidget* parent);

    // Replaces the rows; the first becomes current.
    void setRows(const lookups::Rows& rows);
    void clearRows() { setRows({}); }
    int rowCount() const;
    // The value of `column` in the current row as text, trailing blanks removed (invalid without
    // one), and any cell's text.
    QVariant current(int column) const;
    QString text(int row, int column) const;
    QStringList columnTexts(int column) const;
    int currentRow() const;
    void setCurrentRow(int row);
    // Colours the title of the column the rows are ordered by.
    void markOrdered(int column);
    int orderedColumn() const { return ordered_; }

signals:
    void titleClicked(int column);
    void rowActivated();
    void currentRowChanged();

private:
    QList<Column> columns_;
    lookups::RowsModel* model_;
    int ordered_ = -1;
    bool filling_ = false; // one currentRowChanged per new set of rows
};

// Column formats: a date as the forms show it; a text without trailing blanks.
QString dateText(const QVariant& value);
QString plainText(const QVariant& value);

} // namespace registry::parts
