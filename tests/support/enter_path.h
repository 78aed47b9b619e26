#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Where Enter takes a data-entry clerk: the window is shown and active, the focus put on `start`,
// then Enter is pressed `steps` times; the objectName of the focused control after each press.
inline QStringList enterPath(QWidget& window, QWidget* start, int steps) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return {QStringLiteral("<window not active>")};
    start->setFocus(Qt::TabFocusReason);
    QStringList path;
    for (int i = 0; i < steps; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            return path << QStringLiteral("<no focus>");
        QTest::keyClick(at, Qt::Key_Return);
        at = QApplication::focusWidget();
        path << (at ? at->objectName() : QStringLiteral("<no focus>"));
    }
    return path;
}
