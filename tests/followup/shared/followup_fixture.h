#pragma once

// What the follow-up form tests add to followup_rows.h: the look-ups' callers cleared, the form
// driver, and a grid's column as shown.

#include "followup_rows.h"
#include "form_driver.h"
#include "lookups/caller_table.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QHeaderView>
#include <QTableView>

namespace fixture {

// A follow-up test with forms: the look-ups' callers are forgotten at its end.
struct FollowUp : FollowUpRules {
    ~FollowUp() { lookups::CallerTable::instance().clear(); }
};

// A button pressed by its Alt letter while a field keeps the keyboard: the field is not left, so
// its exit does not run.
inline void pressFromField(const QWidget& form, const QString& button) {
    drive::child<QAbstractButton>(form, button)->click();
}

// The date field "dat" typed over and not left: a date that is none ("31/02/2026") is refused
// by the control as the clerk leaves it, which empties the field and keeps the keyboard there;
// another stays in the field, unchecked.
inline void typeOverDate(const QWidget& form, const QString& typed) {
    auto* dat = drive::child<EditControl>(form, QStringLiteral("dat"));
    dat->setText(typed);
    if (!QDate::fromString(typed, QStringLiteral("dd/MM/yyyy")).isValid())
        dat->leave();
}

// One column of a grid, as shown.
inline QStringList column(const QTableView* grid, int c) {
    QStringList out;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, c)).toString();
    return out;
}

// The columns of a grid that do not show whole in its view, heading and cells (but the cells of
// `widest`, the column that gives way when the view is short); empty when every one does.
inline QStringList cutColumns(const QTableView* grid, int widest = -1) {
    QStringList out;
    const QHeaderView* h = grid->horizontalHeader();
    const auto* view = static_cast<const QAbstractItemView*>(grid);
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const int need = std::max(
            h->sectionSizeHint(c),
            c == widest || grid->model()->rowCount() == 0 ? 0 : view->sizeHintForColumn(c));
        if (h->sectionSize(c) < need ||
            h->sectionViewportPosition(c) + h->sectionSize(c) > grid->viewport()->width())
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    return out;
}

} // namespace fixture
