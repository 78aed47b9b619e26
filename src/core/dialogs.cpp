#include "core/dialogs.h"

#include <QtGlobal>

namespace dialogs {

namespace {

// Without a widget side (a tool with no windows) a message goes to the log and every question is
// answered no.
class NoWindows final : public Provider {
public:
    Answer message(QWidget*, const Message& m) override {
        qWarning("%s", qPrintable(m.text));
        return m.buttons == Buttons::Ok         ? Answer::Ok
               : m.buttons == Buttons::OkCancel ? Answer::Cancel
                                                : Answer::No;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    int execModal(QDialog*) override { return 0; }
    void beep() override {}
};

Provider* current = nullptr;
Provider* standard = nullptr;
WindowTracker tracker;
unsigned long saidSoFar = 0;

CallingWindow callingWindow(QWidget* owner, QDialog* modal = nullptr) {
    return tracker ? tracker(owner, modal) : CallingWindow{};
}

void giveKeyboardBack(const CallingWindow& window) {
    if (window.giveBack)
        window.giveBack();
}

} // namespace

void setStandardProvider(Provider* p) {
    standard = p;
}

void setWindowTracker(WindowTracker t) {
    tracker = std::move(t);
}

void setProvider(Provider* p) {
    current = p;
}

Provider& provider() {
    static NoWindows none;
    return current ? *current : standard ? *standard : none;
}

Answer message(QWidget* parent, const Message& m) {
    ++saidSoFar;
    // A box without an owner belongs to the window in use; when it closes, that window gets the
    // keyboard back, on the field that had it (or the one the caller focused meanwhile).
    const CallingWindow window = callingWindow(nullptr);
    const Answer a = provider().message(parent ? parent : window.window, m);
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
    const CallingWindow window = callingWindow(parent);
    const QString name = provider().openFileName(parent, caption, dir, filter);
    giveKeyboardBack(window);
    return name;
}

QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                     QWidget* parent) {
    const CallingWindow window = callingWindow(parent);
    const QString name = provider().saveFileName(parent, caption, dir, filter);
    giveKeyboardBack(window);
    return name;
}

int execModal(QDialog* dialog) {
    ++saidSoFar;
    // A look-up, a preview, any modal form: the keyboard goes back to its caller afterwards.
    const CallingWindow window = callingWindow(nullptr, dialog);
    const int result = provider().execModal(dialog);
    giveKeyboardBack(window);
    return result;
}

void beep() {
    ++saidSoFar;
    provider().beep();
}

unsigned long said() {
    return saidSoFar;
}

} // namespace dialogs
