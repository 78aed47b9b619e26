#pragma once

#include "controls/edit_control.h"
#include "controls/textedit.h"
#include "core/clock.h"
#include "scripted_dialogs.h"

#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// A small form holding the control under test and a code field after it, shown and active, with
// the exit handlers of both counted.
struct EditForm {
    explicit EditForm(EditControl* control)
        : edit(control) {
        auto* layout = new QVBoxLayout(&window);
        edit->setParent(&window);
        edit->setObjectName(QStringLiteral("campo"));
        next = new TTextEdit(&window);
        next->setObjectName(QStringLiteral("proximo"));
        next->setTag(1);
        layout->addWidget(edit);
        layout->addWidget(next);
        QObject::connect(edit, &EditControl::exited, &window, [this] {
            ++exits;
            seenOnExit << edit->text();
        });
        QObject::connect(next, &EditControl::exited, &window, [this] { ++nextExits; });
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
    }

    void enter() { edit->setFocus(Qt::TabFocusReason); }
    void type(const QString& keys) {
        if (!keys.isEmpty())
            QTest::keyClicks(edit, keys);
    }
    // Enters the field, types, and tabs on to the next field.
    void fill(const QString& keys) {
        enter();
        type(keys);
        next->setFocus(Qt::TabFocusReason);
    }

    QWidget window;
    EditControl* edit;
    TTextEdit* next = nullptr;
    bool active = false;
    int exits = 0;
    int nextExits = 0;
    QStringList seenOnExit;
};

// "Today" for every control test.
inline void pinClock() {
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}
