#pragma once

#include "db/list_query.h"
#include "ui/rows_model.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace db {
class Database;
}

namespace lookups {

// The shape of every look-up picker: a read-only grid over one list, "&Retorna" on the left and
// "&Ok" on the right of a bottom strip, filters (if any) above the grid. On activation the list is
// built; a title click rebuilds it ordered by that column (in pickers whose titles reorder); "&Ok"
// or a double click on the grid returns the current row's key through the caller table under the
// caller code `origem_consulta` read at activation.
class Picker : public QDialog {
    Q_OBJECT
public:
    using Column = ui::RowsModel::Column;

    // Title colours: every title, and the one the list is ordered by.
    static QColor titleColour() { return ui::titleColour(); }
    static QColor orderedTitleColour() { return ui::orderedTitleColour(); }

    QTableView* grid() const { return grid_; }
    QPushButton* okButton() const { return ok_; }
    ui::RowsModel* model() const { return model_; }
    // The column the list is ordered by; -1 when none is marked.
    int orderedColumn() const { return ordered_; }
    // The caller code read at activation.
    const QString& callerCode() const { return code_; }
    // The key column of the current row as text; empty when the list is empty.
    QString currentKey() const;

    // Rebuilds the list ordered by the clicked column; a column the picker does not order by is
    // ignored.
    void TitleClick(int column);
    void OkClick();
    void RetornaClick();

protected:
    Picker(const QString& formName, const QString& caption, QList<Column> columns, db::Database& db,
           QWidget* parent);

    db::Database& database() const { return db_; }
    // The list for a clicked column; nothing when that column does not reorder the list.
    virtual std::optional<db::ListRequest> listFor(int column) = 0;
    // What the code switches on and the first list; by default the list of the first column.
    virtual void activate() { TitleClick(0); }
    // The return of "&Ok": by default the key goes to the caller's target.
    virtual void returnChoice();
    // "&Retorna": nothing is written by default.
    virtual void cancelChoice() {}

    // Runs a list and shows it, marking the title of `orderedColumn` (-1: none).
    void showList(const db::ListRequest& request, int orderedColumn);
    void setOkAlwaysEnabled(bool on) { okAlwaysEnabled_ = on; }
    // Filters go above the grid.
    QVBoxLayout* filterArea() const { return filters_; }
    QHBoxLayout* bottomStrip() const { return bottom_; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintTitles();
    QString formName_;
    db::Database& db_;
    QList<Column> columns_;
    QString code_;
    QTableView* grid_;
    ui::RowsModel* model_;
    QPushButton* ok_;
    QVBoxLayout* filters_;
    QHBoxLayout* bottom_;
    int ordered_ = -1;
    bool okAlwaysEnabled_ = false;
};

// Column formats shared by the pickers.
QString asText(const QVariant& value);
QString asQuantity(const QVariant& value); // "#,##0.000"

} // namespace lookups
