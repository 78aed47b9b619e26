#pragma once

// Driving a form the way a user does: its controls by objectName, typed into and left, clicked.

#include "controls/edit_control.h"

#include <QApplication>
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

// Shows the form as the menu does and waits until it has the keyboard.
inline bool opened(QWidget& form) {
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

inline QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

// Keys as the clerk types them into whatever has the keyboard: "\r" is Enter, "\t" Tab.
inline void keys(const QString& typed) {
    for (QChar c : typed) {
        QWidget* at = QApplication::focusWidget();
        if (c == u'\r')
            QTest::keyClick(at, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(at, Qt::Key_Tab);
        else
            QTest::keyClicks(at, QString(c));
    }
}

} // namespace fixture
