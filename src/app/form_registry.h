#pragma once

#include "db/database.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace app {

// The forms the menu can open, by form name. A form that is not registered is not built yet;
// the menu keeps its items disabled.
class FormRegistry {
public:
    // Creates the form with `owner` (the main window) as its parent.
    using Factory = std::function<QWidget*(QWidget* owner)>;

    static FormRegistry& instance();

    // Registers or replaces a form.
    void add(const QString& formName, Factory factory);
    void remove(const QString& formName);
    bool contains(const QString& formName) const;
    // Every registered form, in name order.
    QStringList names() const;

    // The one instance of a long-lived form: created on first use as a window of its own, then
    // kept for the whole run (closing it only hides it). Null when not registered. Every form
    // made here is an entry form (formrules::entryForm()) unless it holds no values.
    QWidget* longLived(const QString& formName, QWidget* owner);
    // Shows the long-lived instance non-modal and brings it to the front.
    QWidget* show(const QString& formName, QWidget* owner);

    // Creates a fresh instance, runs it through dialogs::execModal and frees it, also when the
    // run ends by an exception. Returns the result code, or -1 when the form is not registered.
    int runModal(const QString& formName, QWidget* owner);

private:
    struct Form {
        Factory factory;
        QPointer<QWidget> instance;
    };
    QHash<QString, Form> forms_;
};

// Registers form F, built on the main database.
template <class F> void addForm(FormRegistry& forms) {
    forms.add(F::FormName, [](QWidget* owner) { return new F(db::Database::main(), owner); });
}

// Registers every form that is built. Called once at start, before the menu is built.
void registerForms();

} // namespace app
