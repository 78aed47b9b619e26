#pragma once

// What the follow-up form tests add to followup_rows.h: the look-ups' callers cleared, and the
// controls found, typed into and clicked by name.

#include "controls/edit_control.h"
#include "followup_rows.h"
#include "lookups/caller_table.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace fixture {

// A follow-up test with forms: the look-ups' callers are forgotten at its end.
struct FollowUp : FollowUpRules {
    ~FollowUp() { lookups::CallerTable::instance().clear(); }
};

template <class W = QWidget> W* get(QWidget& form, const QString& name) {
    auto* w = form.findChild<W*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Types into an edit control and leaves it.
inline void type(QWidget& form, const QString& field, const QString& text) {
    auto* e = get<EditControl>(form, field);
    e->setText(text);
    e->leave();
}

inline QString text(QWidget& form, const QString& name) {
    if (auto* l = form.findChild<QLabel*>(name))
        return l->text();
    return get<QLineEdit>(form, name)->text();
}

// A radio button takes clicks on its circle and caption only: it is clicked near its left edge.
inline void click(QWidget& form, const QString& name) {
    auto* b = get<QAbstractButton>(form, name);
    if (qobject_cast<QRadioButton*>(b))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

inline bool enabled(QWidget& form, const QString& button) {
    return get<QWidget>(form, button)->isEnabled();
}

inline bool checked(QWidget& form, const QString& button) {
    return get<QAbstractButton>(form, button)->isChecked();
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
