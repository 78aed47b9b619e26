#include "core/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace dialogs {

namespace {

class WidgetsProvider final : public Provider {
public:
    Answer message(QWidget* parent, const Message& m) override {
        QMessageBox box(parent);
        switch (m.icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::None:
            break;
        }
        box.setWindowTitle(m.caption.isEmpty() ? QApplication::applicationName() : m.caption);
        box.setText(m.text);
        switch (m.buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            if (m.defaultNo)
                box.setDefaultButton(QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    int execModal(QDialog* dialog) override { return dialog->exec(); }
    void beep() override { QApplication::beep(); }
};

Provider* current = nullptr;

// The window in use when a box or modal form opens: the one that must get the keyboard back.
QPointer<QWidget> callingWindow(QWidget* owner) {
    if (QWidget* focus = QApplication::focusWidget())
        return focus->window();
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return owner ? owner->window() : nullptr;
}

// Once a box or modal form has closed, the program itself activates the calling window, on the
// field it had or the one the caller moved the focus to meanwhile: without a window manager the
// window system leaves the keyboard on no window at all.
void giveKeyboardBack(const QPointer<QWidget>& window) {
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    if (QWidget* f = window->focusWidget())
        f->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

Provider& widgetsProvider() {
    static WidgetsProvider p;
    return p;
}

void setProvider(Provider* p) {
    current = p;
}

Provider& provider() {
    return current ? *current : widgetsProvider();
}

Answer message(QWidget* parent, const Message& m) {
    // A box without an owner belongs to the window in use; when it closes, that window gets the
    // keyboard back, on the field that had it (or the one the caller focused meanwhile).
    const QPointer<QWidget> window = callingWindow(nullptr);
    const Answer a = provider().message(parent ? parent : window.data(), m);
    giveKeyboardBack(window);
    return a;
}

void information(const QString& text, QWidget* parent) {
    message(parent, {Icon::Information, {}, text, Buttons::Ok});
}

void warning(const QString& text, QWidget* parent) {
    message(parent, {Icon::Warning, {}, text, Buttons::Ok});
}

void error(const QString& text, QWidget* parent) {
    message(parent, {Icon::Critical, {}, text, Buttons::Ok});
}

bool okCancel(const QString& text, QWidget* parent, Icon icon) {
    return message(parent, {icon, {}, text, Buttons::OkCancel}) == Answer::Ok;
}

bool yesNo(const QString& text, const QString& caption, QWidget* parent, bool defaultNo) {
    return message(parent, {Icon::Question, caption, text, Buttons::YesNo, defaultNo}) ==
           Answer::Yes;
}

QString openFileName(const QString& caption, const QString& dir, const QString& filter,
                     QWidget* parent) {
    const QPointer<QWidget> window = callingWindow(parent);
    const QString name = provider().openFileName(parent, caption, dir, filter);
    giveKeyboardBack(window);
    return name;
}

QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                     QWidget* parent) {
    const QPointer<QWidget> window = callingWindow(parent);
    const QString name = provider().saveFileName(parent, caption, dir, filter);
    giveKeyboardBack(window);
    return name;
}

int execModal(QDialog* dialog) {
    // A look-up, a preview, any modal form: the keyboard goes back to its caller afterwards.
    const QPointer<QWidget> window = callingWindow(dialog->parentWidget());
    const int result = provider().execModal(dialog);
    giveKeyboardBack(window);
    return result;
}

void beep() {
    provider().beep();
}

} // namespace dialogs
