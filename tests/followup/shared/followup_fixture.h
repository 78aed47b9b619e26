#pragma once

// What the follow-up form tests add to followup_rows.h: the look-ups' callers cleared, the form
// driver, and a grid's column as shown.

#include "followup_rows.h"
#include "form_driver.h"
#include "lookups/caller_table.h"

#include <QAbstractItemModel>
#include <QDate>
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

} // namespace fixture
