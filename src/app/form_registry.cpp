#include "app/form_registry.h"

#include "app/help.h"
#include "controls/typed_guard.h"
#include "core/dialogs.h"

#include <QDialog>
#include <QVBoxLayout>

namespace app {

namespace {

// Frees a modal form when its run ends, whether it ends normally or by an exception; a form that
// deleted itself on close is not freed twice.
class FreeOnExit {
public:
    explicit FreeOnExit(QWidget* w)
        : form_(w) {}
    ~FreeOnExit() { delete form_.data(); }
    FreeOnExit(const FreeOnExit&) = delete;
    FreeOnExit& operator=(const FreeOnExit&) = delete;

private:
    QPointer<QWidget> form_;
};

// A modal run needs a dialog; a plain widget is put inside one that takes its name and caption.
QDialog* asDialog(QWidget* form, QWidget* owner) {
    if (auto* dialog = qobject_cast<QDialog*>(form))
        return dialog;
    auto* dialog = new QDialog(owner);
    dialog->setObjectName(form->objectName());
    dialog->setWindowTitle(form->windowTitle());
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    form->setParent(dialog, Qt::Widget);
    layout->addWidget(form);
    return dialog;
}

// What every form the menu opens has: F1 opens the help of the menu it is opened from when it
// has none of its own, and an entry form guards what the clerk types (formrules::entryForm()).
QWidget* asOpened(QWidget* form, const QString& formName) {
    if (!form->property(help::Property).isValid())
        if (const int context = help::formContext(formName); context != help::Contents)
            form->setProperty(help::Property, context);
    formrules::entryForm(form);
    return form;
}

} // namespace

FormRegistry& FormRegistry::instance() {
    static FormRegistry registry;
    return registry;
}

void FormRegistry::add(const QString& formName, Factory factory) {
    forms_[formName] = Form{std::move(factory), {}};
}

void FormRegistry::remove(const QString& formName) {
    forms_.remove(formName);
}

bool FormRegistry::contains(const QString& formName) const {
    return forms_.contains(formName);
}

QStringList FormRegistry::names() const {
    QStringList out = forms_.keys();
    out.sort();
    return out;
}

QWidget* FormRegistry::longLived(const QString& formName, QWidget* owner) {
    const auto it = forms_.find(formName);
    if (it == forms_.end())
        return nullptr;
    if (!it->instance) {
        // A copy: a form's constructor may register forms of its own and move the table.
        const Factory factory = it->factory;
        QWidget* form = asOpened(factory(owner), formName);
        if (!form->isWindow())
            form->setWindowFlags(form->windowFlags() | Qt::Window);
        // Closing hides it; the instance and what it holds stay for the next use.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        forms_[formName].instance = form;
        return form;
    }
    return it->instance;
}

QWidget* FormRegistry::show(const QString& formName, QWidget* owner) {
    QWidget* form = longLived(formName, owner);
    if (!form)
        return nullptr;
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

int FormRegistry::runModal(const QString& formName, QWidget* owner) {
    const auto it = forms_.constFind(formName);
    if (it == forms_.constEnd())
        return -1;
    const Factory factory = it->factory;
    QDialog* dialog = asDialog(asOpened(factory(owner), formName), owner);
    FreeOnExit guard(dialog);
    return dialogs::execModal(dialog);
}

} // namespace app
