#pragma once

// Driving a form the way a user does: its controls by objectName, typed into and left, clicked.

#include "controls/edit_control.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

namespace fixture {

template <class W = QWidget> W* child(QWidget& form, const QString& name) {
    W* w = form.findChild<W*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

inline void typeAndLeave(QWidget& form, const QString& name, const QString& text) {
    auto* e = child<EditControl>(form, name);
    e->setText(text);
    e->leave();
}

inline QString text(QWidget& form, const QString& name) {
    return child<QLineEdit>(form, name)->text();
}

inline bool enabled(QWidget& form, const QString& name) {
    return child<QWidget>(form, name)->isEnabled();
}

inline void click(QWidget& form, const QString& name) {
    QTest::mouseClick(child<QPushButton>(form, name), Qt::LeftButton);
}

} // namespace fixture
