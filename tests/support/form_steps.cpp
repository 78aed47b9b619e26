/*
 * Carries out one textual step on a form: the step is split into verb, control name and value, the
 * control is looked up by name, and the verb's branch casts it to the widget class it needs. Most
 * verbs act through the widget's own calls and signals, while key and press go through simulated
 * key strokes and so need an active window and real focus. Each branch returns at once, with an
 * empty string for success or the reason it failed, so a caller can run steps in turn and stop at
 * the first non-empty result.
 */
#include "form_steps.h"

#include "controls/edit_control.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

QString performStep(QWidget& form, const QString& step) {
    // Only the first colon and the first equals sign after it divide the step, so a value may hold
    // both: "type:obs=a=b:c" gives the name obs and the value "a=b:c".
    const qsizetype colon = step.indexOf(u':');
    const QString verb = step.left(colon);
    const QString rest = step.mid(colon + 1);
    const qsizetype equals = rest.indexOf(u'=');
    const QString name = equals < 0 ? rest : rest.left(equals);
    const QString value = equals < 0 ? QString() : rest.mid(equals + 1);
    QWidget* w = form.findChild<QWidget*>(name);
    if (!w)
        return QStringLiteral("no control ") + name;
    if (!w->isEnabled())
        return name + QStringLiteral(" is disabled");
    if (verb == u"type" || verb == u"set") {
        auto* e = qobject_cast<QLineEdit*>(w);
        if (!e)
            return name + QStringLiteral(" takes no text");
        // Tried before the plain line edit because this control has its own leave(). For both
        // kinds setText() raises textChanged but not textEdited; only key strokes raise that.
        if (auto* control = qobject_cast<EditControl*>(e)) {
            control->setText(value);
            if (verb == u"type")
                control->leave();
            return {};
        }
        e->setText(value);
        if (verb == u"type") {
            // The field may never have had the focus, so leaving it is imitated: the event is
            // delivered before sendEvent() returns.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(e, &out);
            emit e->editingFinished();
        }
        return {};
    }
    if (verb == u"check") {
        auto* c = qobject_cast<QCheckBox*>(w);
        if (!c)
            return name + QStringLiteral(" is no check box");
        c->setChecked(value == u"1");
        return {};
    }
    if (verb == u"choose") {
        auto* c = qobject_cast<QComboBox*>(w);
        if (!c)
            return name + QStringLiteral(" is no combo");
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(value)) {
                // The first item with the prefix wins. This raises currentIndexChanged, but not
                // activated, which Qt keeps for a user's own choice.
                c->setCurrentIndex(i);
                return {};
            }
        return name + QStringLiteral(" has no item ") + value;
    }
    if (verb == u"click") {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b)
            return name + QStringLiteral(" is no button");
        b->click();
        return {};
    }
    if (verb == u"key" || verb == u"press") {
        QWidget* window = w->window();
        // Qt gives the keyboard focus only within the active window, so activation is awaited, for
        // two seconds at most.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            if (!QTest::qWaitFor([window] { return window->isActiveWindow(); }, 2000))
                return name + QStringLiteral(": its window takes no keyboard");
            // The activation's own focus first.
            QCoreApplication::processEvents();
        }
        if (verb == u"press" && !qobject_cast<QAbstractButton*>(w))
            return name + QStringLiteral(" is no button");
        if (verb == u"key" && !qobject_cast<QLineEdit*>(w))
            return name + QStringLiteral(" takes no text");
        w->setFocus(Qt::TabFocusReason);
        // A focus handler may refuse the move or send the focus elsewhere, so the message names
        // the present holder.
        if (QApplication::focusWidget() != w)
            return name + QStringLiteral(" takes no focus, ") +
                   (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                : QStringLiteral("nothing")) +
                   QStringLiteral(" has it");
        if (verb == u"press") {
            QTest::keyClick(w, Qt::Key_Return);
            return {};
        }
        // Selecting everything first makes the typed characters replace the old text.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, value);
        QTest::keyClick(w, Qt::Key_Tab);
        return {};
    }
    if (verb == u"pick") {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || !view->model())
            return name + QStringLiteral(" is no grid");
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex index = view->model()->index(r, 0);
            if (index.data().toString().trimmed() == value) {
                // Made current before the signal, so that a slot reading the view's current row
                // finds the picked one.
                view->setCurrentIndex(index);
                emit view->doubleClicked(index);
                return {};
            }
        }
        return name + QStringLiteral(" has no row ") + value;
    }
    return QStringLiteral("unknown step ") + step;
}
