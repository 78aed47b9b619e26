#pragma once

// A registered form opened as the menu opens it, over a main window, on a small garage: what the
// tests of every form's keyboard and questions stand on.

#include "app/form_registry.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/database.h"
#include "db/query.h"
#include "form_driver.h"
#include "scripted_dialogs.h"
#include "test_db.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace fixture {

// Posted layouts and events run, as the event loop runs them between two keys.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// The forms work on the program's connection.
struct MainConnection {
    explicit MainConnection(TestDb& t) {
        db::Database::main().configure(t.settings());
        opened = db::Database::main().open();
    }
    ~MainConnection() { db::Database::main().close(); }
    MainConnection(const MainConnection&) = delete;
    MainConnection& operator=(const MainConnection&) = delete;
    bool opened = false;
};

// Writes a case's rows into the garage, before its form opens to look them up.
inline TestDb& written(TestDb& garage, const QStringList& rows) {
    for (const QString& row : rows)
        db::execute(garage.db(), row);
    return garage;
}

// Company 001 current, the companies listed as they are once the clerk has logged in.
inline void companyChosen() {
    generic::cod_empresa = QStringLiteral("001");
    generic::nome_empresa = QStringLiteral("VIACAO PRIMEIRA");
    Session::instance().setAllowedCompanies({QStringLiteral("001"), QStringLiteral("002")});
    Session::instance().setCompanyList(
        {QStringLiteral("001 VIACAO PRIMEIRA"), QStringLiteral("002 EXPRESSO SEGUNDA")});
}

// Types `text` over what `field` shows, the keyboard put in it first.
inline void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Types `key` ("field=text") into its field as the clerk does, over what it shows, and leaves
// it with Enter when `leave`.
inline void typeKey(QWidget& form, const QString& key, bool leave = true) {
    typeInto(child<QLineEdit>(form, key.section(u'=', 0, 0)), key.section(u'=', 1));
    if (leave)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
}

// A row named after each registered form, in the column "form".
inline void everyRegisteredForm() {
    QTest::addColumn<QString>("form");
    const QStringList names = app::FormRegistry::instance().names();
    QVERIFY(!names.isEmpty());
    for (const QString& n : names)
        QTest::newRow(qPrintable(n)) << n;
}

// The long-lived instance of registered form `name`, made with `owner` as its main window (each
// case's own: the instance goes with it), shown and active. `prepare` runs once the connection is
// open, before the form is made (the log-in's company selection, say); `makeOwner` makes the main
// window (a plain one when not given).
struct OpenWindow {
    OpenWindow(const QString& name, TestDb& garage, const QStringList& rows,
               const std::function<void()>& prepare = {},
               const std::function<QMainWindow*()>& makeOwner = {})
        : t(written(garage, rows)) {
        if (prepare)
            prepare();
        owner.reset(makeOwner ? makeOwner() : new QMainWindow);
        owner->show();
        form.reset(app::FormRegistry::instance().longLived(name, owner.get()));
        if (!form)
            return;
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        form->activateWindow();
        active = QTest::qWaitForWindowActive(form.get());
        settle();
    }
    ~OpenWindow() { form.reset(); }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    // Esc where the keyboard is, `answer` given to the question it asks (No when none): what
    // was asked since the form opened, the last Esc or the last dialogs.clear(), forgotten here.
    QStringList escape(std::optional<dialogs::Answer> answer = std::nullopt) {
        if (answer)
            dialogs.answer(*answer);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        const QStringList asked = dialogs.texts();
        dialogs.clear();
        return asked;
    }
    // Opens the closed form again as the menu does.
    bool reopened() {
        const bool shown = opened(*form);
        settle();
        return shown;
    }

    TestDb& t;
    MainConnection main{t};
    ScriptedDialogs dialogs;
    std::unique_ptr<QMainWindow> owner;
    std::unique_ptr<QWidget> form;
    bool active = false;
};

} // namespace fixture
