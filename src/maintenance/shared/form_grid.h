#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QTableView>

namespace lookups {
class RowsModel;
}

namespace maintenance {

// A date as the grids show it (the display format); blank for an invalid date.
QString textoData(const QDate& date);

// A read-only grid of the catalogue forms: fixed titles, rows of texts, one sort column chosen by
// a title click (its title coloured), and the current row's texts.
class FormGrid : public QTableView {
    Q_OBJECT
public:
    FormGrid(const QString& name, const QStringList& titles, QWidget* parent);

    // Replaces the rows; the first one becomes current.
    void setRows(const QList<QStringList>& rows);
    void clearRows() { setRows({}); }
    int rowCount() const;
    // The text of column `column` in the current row; empty without a current row.
    QString current(int column) const;
    QStringList column(int column) const;

    int sortColumn() const { return sort_; }
    // Makes the column the sort column and colours the titles (no re-reading).
    void setSortColumn(int column);
    // Colours a cell's text (the due rows of the km plan look-up).
    void setCellColour(int row, int column, const QColor& colour);
    QColor cellColour(int row, int column) const;
    void setCellAlignment(int row, int column, Qt::Alignment alignment);

signals:
    // A title was clicked; the sort column has already changed.
    void titleClicked(int column);
    // Double click on a row (which is current by then).
    void rowActivated();

private:
    lookups::RowsModel* model_;
    int sort_ = 0;
};

} // namespace maintenance
