#pragma once

#include <QApplication>
#include <QLineEdit>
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

// Where Enter takes the clerk from the control that has the keyboard now: before each press the
// text of `typed` (when not empty) is typed over what the focused field shows; the objectName of
// the focused control after each press.
inline QStringList enterPathTyping(const QStringList& typed) {
    QStringList path;
    for (const QString& keys : typed) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            return path << QStringLiteral("<no focus>");
        if (auto* field = qobject_cast<QLineEdit*>(at); field && !keys.isEmpty()) {
            field->selectAll();
            QTest::keyClicks(field, keys);
        }
        QTest::keyClick(at, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        at = QApplication::focusWidget();
        path << (at ? at->objectName() : QStringLiteral("<no focus>"));
    }
    return path;
}
